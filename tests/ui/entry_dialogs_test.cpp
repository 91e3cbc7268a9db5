// The two catalogue entry dialogs, offscreen: their entries and size, OK on an empty
// form, and the inverter picture going to the catalogue as the file's own bytes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <memory>

#include "tests/workflow/memory_catalogue.h"
#include "tests/workflow/message_log.h"
#include "ui/inverter_entry_dialog.h"
#include "ui/module_entry_dialog.h"

namespace juv {
namespace {

using testing::MemoryCatalogue;

// One application for these tests; left alone when another test made one already.
class EntryDialogs : public ::testing::Test {
protected:
    // A QApplication made by another test is reused as it is. The offscreen platform is used only
    // when none was chosen. argc and argv are static because QApplication keeps references to them
    // for as long as it lives.
    static void SetUpTestSuite() {
        if (QApplication::instance() != nullptr) return;
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "ui_tests";
        static char* argv[] = {name, nullptr};
        application_ = new QApplication(argc, argv);
    }
    // This deletes only the application this suite made; when it reused another one, application_
    // is null and the delete does nothing.
    static void TearDownTestSuite() {
        delete application_;
        application_ = nullptr;
    }

    // Presses a dialog's button as the user does.
    static void click(const QWidget& dialog, const char* button) {
        // The button is looked up by its object name; a missing one fails the test but returns
        // only from this helper.
        auto* pressed = dialog.findChild<QPushButton*>(QString::fromLatin1(button));
        ASSERT_NE(pressed, nullptr) << button;
        pressed->click();
    }

    MemoryCatalogue catalogue;
    DesignedTexts texts;
    testing::MessageLog messages;

private:
    static inline QApplication* application_ = nullptr;
};

template <typename Dialog>
void expectEntries(const Dialog& dialog, int count) {
    // The loop runs one past count. For example, with a count of 23, Edit1 to Edit23 must each be
    // the dialog's entry 0 to 22 and start empty, and Edit24 must not exist.
    for (int number = 1; number <= count + 1; ++number) {
        // Dialog is a template type, so the template keyword is needed to call the member template
        // findChild.
        auto* edit = dialog.template findChild<QLineEdit*>(QStringLiteral("Edit%1").arg(number));
        if (number <= count) {
            ASSERT_NE(edit, nullptr) << "Edit" << number;
            EXPECT_EQ(edit, dialog.entry(number - 1));
            EXPECT_TRUE(edit->text().isEmpty());
        } else {
            EXPECT_EQ(edit, nullptr) << "Edit" << number;
        }
    }
}

TEST_F(EntryDialogs, EmptyInverterFormFocusesEdit1) {
    InverterEntryDialog dialog(catalogue, texts, messages);
    EXPECT_EQ(dialog.objectName(), "frm_inverter_new");
    EXPECT_EQ(dialog.windowTitle(), "NewInverter");
    EXPECT_EQ(dialog.size(), QSize(1050, 606));
    expectEntries(dialog, kInverterEntryCount);
    const auto* picture = dialog.findChild<QLabel*>(QStringLiteral("img1"));
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->size(), QSize(125, 123));

    dialog.show();
    // Focus is moved away from Edit1 first, so that OK on the empty form can be seen to bring it
    // back there. The dialog stays open, shows one message and stores nothing.
    dialog.entry(5)->setFocus();
    click(dialog, "newinverter_ok");
    EXPECT_EQ(dialog.focusWidget(), dialog.entry(0));
    EXPECT_EQ(messages.shown, std::vector<std::string>{"Please check if some unit not filled!"});
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(catalogue.inverters.empty());
}

TEST_F(EntryDialogs, EmptyModuleFormFocusesEdit1) {
    ModuleEntryDialog dialog(catalogue, texts, messages);
    EXPECT_EQ(dialog.objectName(), "frm_panel_new");
    EXPECT_EQ(dialog.windowTitle(), "NewPanel");
    EXPECT_EQ(dialog.size(), QSize(909, 438));
    // Unlike the inverter dialog, the module dialog also has a fixed position on screen.
    EXPECT_EQ(dialog.pos(), QPoint(262, 196));
    expectEntries(dialog, kModuleEntryCount);

    dialog.show();
    dialog.entry(9)->setFocus();
    click(dialog, "newpanel_ok");
    EXPECT_EQ(dialog.focusWidget(), dialog.entry(0));
    EXPECT_EQ(messages.shown, std::vector<std::string>{"Please check if some unit not filled!"});
    EXPECT_TRUE(dialog.isVisible());
}

TEST_F(EntryDialogs, StoresThePictureFileUnchangedAndRefusesOtherFiles) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString jpeg = folder.filePath(QStringLiteral("inverter.jpg"));
    QImage image(60, 40, QImage::Format_RGB32);
    image.fill(QColor(30, 90, 160));
    ASSERT_TRUE(image.save(jpeg, "JPG"));
    // These are PNG bytes under a .jpg name, so the file name cannot be what decides whether a
    // picture is refused.
    const QString notJpeg = folder.filePath(QStringLiteral("inverter.png.jpg"));
    ASSERT_TRUE(image.save(notJpeg, "PNG"));

    InverterEntryDialog dialog(catalogue, texts, messages);
    const auto* picture = dialog.findChild<QLabel*>(QStringLiteral("img1"));
    ASSERT_TRUE(dialog.loadPicture(jpeg));
    ASSERT_FALSE(picture->pixmap().isNull());
    // The cache key identifies the pixmap on show, so the refused load can be checked not to
    // replace it.
    const qint64 shownKey = picture->pixmap().cacheKey();

    // Refused with the decoder's own message; the box keeps its picture.
    EXPECT_FALSE(dialog.loadPicture(notJpeg));
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_FALSE(messages.shown[0].empty());
    EXPECT_TRUE(dialog.pictureLoaded());
    EXPECT_EQ(picture->pixmap().cacheKey(), shownKey);

    // The example holds 23 texts, and the loop reads kInverterEntryCount of them, so the two must
    // agree. Its full-width and symbol characters pass through fromUtf8.
    const char* example[] = {"JUV-T1",      "-25～＋60℃", "IP65(outdoor)",
                             "<45",         "RS485",      "Frequency Transformer",
                             "436*298*231", "30Kg",       "3",
                             "3.3",         "450",        "200",
                             "200-400",     "15",         "Dip water terminal Blocks",
                             "3",           "3.3",        "180～260VAC",
                             "50/60±1.5Hz", "≤3%",        ">0.99",
                             "0.947",       "0.934"};
    for (int index = 0; index < kInverterEntryCount; ++index) {
        dialog.entry(index)->setText(QString::fromUtf8(example[index]));
    }
    dialog.ok();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    ASSERT_EQ(catalogue.inverters.size(), 1u);
    QFile file(jpeg);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The stored picture is compared with the JPEG file's own bytes, not with a re-encoding of the
    // shown pixmap.
    EXPECT_EQ(catalogue.inverters[0]["pic"], file.readAll().toStdString());
}

}  // namespace
}  // namespace juv
