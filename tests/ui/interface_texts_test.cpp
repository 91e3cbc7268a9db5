// What the window system and Qt's own dialogs show: captions exactly as designed, Qt's
// buttons and labels in the interface language, lists that filter as the user types.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QKeyEvent>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <vector>

#include "i18n/dictionary.h"
#include "tests/ui/qt_application.h"
#include "ui/choice_box.h"
#include "ui/main_window.h"
#include "ui/message_boxes.h"
#include "ui/report_preview.h"

namespace juv {
namespace {

using testing::ensureApplication;

// Runs `inspect` on the modal dialog that `open` shows, then closes that dialog.
void whileModal(const std::function<void()>& open, const std::function<void(QWidget*)>& inspect) {
    bool seen = false;
    QTimer::singleShot(0, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        ASSERT_NE(modal, nullptr);
        seen = true;
        inspect(modal);
        modal->close();
    });
    open();
    EXPECT_TRUE(seen) << "no dialog was shown";
}

// A Chinese dictionary in a folder of its own, with Qt's texts installed through it.
class ChineseQtTexts : public ::testing::Test {
protected:
    void SetUp() override {
        ensureApplication();
        ASSERT_TRUE(folder.isValid());
        QFile file(folder.filePath("zh.lng"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(
            "DDKey,CodePage,SeqNo,DisplayValue\n"
            "OK,936,0,确定\n"
            "Save as PDF,936,0,另存为PDF\n"
            "PDF files (*.pdf),936,0,PDF文件 (*.pdf)\n"
            "Look in:,936,0,查找范围：\n"
            "File &name:,936,0,文件名(&N)：\n"
            "&Save,936,0,保存(&S)\n"
            "Cancel,936,0,取消\n"
            "Print,936,0,打印\n");
        file.close();
        QCoreApplication::installTranslator(&translator);
    }
    void TearDown() override { QCoreApplication::removeTranslator(&translator); }

    QTemporaryDir folder;
    Dictionary dictionary{folder.path(), QStringLiteral("zh.lng")};
    DictionaryTexts texts{dictionary, 936};
    DictionaryTranslator translator{texts};
};

TEST_F(ChineseQtTexts, MessageBoxesAnswerWithTheDictionarysOk) {
    MessageBoxes boxes;
    whileModal([&] { boxes.show("Database review error"); },
               [](QWidget* modal) {
                   auto* box = qobject_cast<QMessageBox*>(modal);
                   ASSERT_NE(box, nullptr);
                   EXPECT_EQ(box->windowTitle(), "JUV Design");
                   ASSERT_NE(box->button(QMessageBox::Ok), nullptr);
                   EXPECT_EQ(box->button(QMessageBox::Ok)->text(), QString::fromUtf8("确定"));
               });
}

TEST_F(ChineseQtTexts, ThePreviewsFileDialogSpeaksTheDictionary) {
    ReportPreviewDialog preview(ReportData(), texts);
    whileModal(
        [&] { preview.saveAsPdf(); },
        [](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->windowTitle(), QString::fromUtf8("另存为PDF"));
            EXPECT_EQ(dialog->nameFilters(), QStringList{QString::fromUtf8("PDF文件 (*.pdf)")});
            EXPECT_EQ(dialog->labelText(QFileDialog::LookIn), QString::fromUtf8("查找范围："));
            EXPECT_EQ(dialog->labelText(QFileDialog::FileName), QString::fromUtf8("文件名(&N)："));
            const auto* buttons = dialog->findChild<QDialogButtonBox*>();
            ASSERT_NE(buttons, nullptr);
            EXPECT_EQ(buttons->button(QDialogButtonBox::Cancel)->text(), QString::fromUtf8("取消"));
        });
}

TEST_F(ChineseQtTexts, ShortcutKeyNamesStayQts) {
    EXPECT_EQ(QKeySequence(Qt::Key_Print).toString(QKeySequence::NativeText), "Print");
    EXPECT_EQ(QKeySequence::fromString("Print", QKeySequence::NativeText),
              QKeySequence(Qt::Key_Print));
}

TEST(WindowSystem, AppendsNothingToTheCaptions) {
    ensureApplication();
    nameApplication();
    EXPECT_EQ(QCoreApplication::applicationName(), "JUV Design");
    // A display name of its own is what window systems append to every title (" — ...");
    // without one it follows the application name.
    QCoreApplication::setApplicationName("probe");
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), "probe");
    nameApplication();
}

// --- type-to-filter --------------------------------------------------------------------

void type(QWidget* target, const QString& text) {
    for (QChar ch : text) {
        QKeyEvent down(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(target, &down);
    }
}

void press(QWidget* target, int key) {
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(target, &down);
}

QStringList shownRows(ChoiceBox& box) {
    auto* list = qobject_cast<QListView*>(box.view());
    QStringList rows;
    for (int i = 0; i < box.count(); ++i)
        if (!list->isRowHidden(i)) rows << box.itemText(i);
    return rows;
}

TEST(ChoiceBoxFilter, MatchesTheTypedTextAnywhereInTheName) {
    ensureApplication();
    ChoiceBox box;
    box.addItems({"JKM-400M-54HL4", "TSM-405DE09", "CS3W-405P", "LR4-72HPH-450M"});
    box.show();

    box.showPopup();
    QApplication::processEvents();
    const int fullHeight = box.view()->window()->height();
    box.hidePopup();
    type(&box, "405");  // in the middle of two names, at the start of none
    EXPECT_TRUE(box.view()->isVisible()) << "typing opens the list";
    EXPECT_EQ(shownRows(box), (QStringList{"TSM-405DE09", "CS3W-405P"}));
    type(box.view(), "p");  // letter case does not matter
    EXPECT_EQ(shownRows(box), QStringList{"CS3W-405P"});
    // The popup shrinks to its matches, no blank rows below them.
    QApplication::processEvents();
    EXPECT_LT(box.view()->window()->height(), fullHeight);
    press(box.view(), Qt::Key_Backspace);
    EXPECT_EQ(shownRows(box), (QStringList{"TSM-405DE09", "CS3W-405P"}));

    // Enter picks the first match, by its index in the whole list.
    std::vector<int> picked;
    QObject::connect(&box, &QComboBox::activated, [&](int index) { picked.push_back(index); });
    press(box.view(), Qt::Key_Return);
    EXPECT_EQ(picked, std::vector<int>{1});
    EXPECT_FALSE(box.view()->isVisible());
    EXPECT_EQ(box.filterText(), QString());
    EXPECT_EQ(shownRows(box).size(), 4) << "the next popup shows every item";
}

}  // namespace
}  // namespace juv
