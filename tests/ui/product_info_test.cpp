// The "Information" dialog over the main window, offscreen, and the choice of the
// user-guide document by the interface language.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <map>
#include <memory>

#include "tests/ui/qt_application.h"
#include "tests/workflow/memory_catalogue.h"
#include "tests/workflow/message_log.h"
#include "ui/main_window.h"
#include "ui/product_info_dialog.h"
#include "ui/user_guide.h"
#include "workflow/design_workflow.h"

namespace juv {
namespace {

const char* const kChineseShown = "JUV光伏电站设计软件由JUV太阳能有限公司开发。";
const char* const kEnglishShown = "The English description as the dictionary gives it.";

// The lookup of the running program, reduced to the entries these tests need: the
// descriptions and captions come back as the dictionary would give them, every other
// text as designed.
class DictionaryDouble : public UserTexts {
public:
    std::string text(const std::string& designed) const override {
        const auto found = shown.find(designed);
        return found == shown.end() ? designed : found->second;
    }
    std::map<std::string, std::string> shown = {{kChineseDescription, kChineseShown},
                                                {kEnglishDescription, kEnglishShown},
                                                {"Information", "信息"},
                                                {kWebsiteCaption, "网址：www.juv-solar.com"},
                                                {"OK", "确定"}};
};

using testing::ensureApplication;

// A running program of one code page: the workflow and its main window, shown.
struct Program {
    explicit Program(int codePage, std::string version = JUV_VERSION_TEXT) {
        ensureApplication();
        app.UiCodePage = codePage;
        app.VersionText = std::move(version);
        window = std::make_unique<MainWindow>(workflow);
        window->show();
        QApplication::processEvents();
    }

    testing::MemoryCatalogue catalogue;
    DictionaryDouble texts;
    testing::MessageLog messages;
    ApplicationState app;
    DesignWorkflow workflow{catalogue, texts, messages, app};
    std::unique_ptr<MainWindow> window;
};

template <class Widget>
Widget* part(const QWidget& dialog, const char* name) {
    auto* widget = dialog.findChild<Widget*>(QString::fromLatin1(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
}

TEST(ProductInfoDialog, DescriptionOfTheInterfaceLanguageThroughTheLookup) {
    const struct {
        int codePage;
        const char* shown;
    } cases[] = {{936, kChineseShown}, {1252, kEnglishShown}, {950, kEnglishShown}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.codePage);
        Program program(c.codePage);
        ProductInfoDialog dialog(program.workflow, program.window.get());
        EXPECT_EQ(dialog.objectName(), "frm_ProductInfo");
        auto* description = part<QPlainTextEdit>(dialog, "Mo_info");
        ASSERT_NE(description, nullptr);
        EXPECT_EQ(description->toPlainText(), QString::fromUtf8(c.shown));
        EXPECT_TRUE(description->isReadOnly());
        // The fixed captions go through the same lookup.
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("信息"));
        EXPECT_EQ(part<QLabel>(dialog, "Label2")->text(),
                  QStringLiteral("网址：www.juv-solar.com"));
        EXPECT_EQ(part<QPushButton>(dialog, "Button1")->text(), QStringLiteral("确定"));
    }
}

TEST(ProductInfoDialog, VersionLabelShowsTheVersionOfTheMainWindowCaption) {
    // The program's own version, and none at all (no version resource).
    for (const std::string& version : {std::string(JUV_VERSION_TEXT), std::string()}) {
        SCOPED_TRACE(version);
        Program program(1252, version);
        const QString caption = program.window->windowTitle();
        const qsizetype at = caption.lastIndexOf(QStringLiteral(" V"));
        ASSERT_GE(at, 0) << caption.toStdString();
        const QString captionVersion = caption.mid(at + 2);
        EXPECT_EQ(captionVersion.toStdString(), version);

        ProductInfoDialog dialog(program.workflow, program.window.get());
        dialog.show();
        EXPECT_EQ(part<QLabel>(dialog, "Label1")->text(),
                  QStringLiteral("version: V") + captionVersion);
    }
}

TEST(ProductInfoDialog, FixedSizeCentredOverTheMainWindowAndClosedByOk) {
    Program program(1252);
    ProductInfoDialog dialog(program.workflow, program.window.get());
    dialog.show();
    QApplication::processEvents();
    // 166 pixels high as designed, and three lines more for the data sources.
    EXPECT_EQ(dialog.size(), QSize(511, 222));
    EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
    const QPoint offset = dialog.geometry().center() - program.window->geometry().center();
    EXPECT_LE(offset.manhattanLength(), 2) << offset.x() << "," << offset.y();

    auto* ok = part<QPushButton>(dialog, "Button1");
    ASSERT_NE(ok, nullptr);
    EXPECT_GE(ok->x() + ok->width(), 511 - 20) << "bottom right";
    EXPECT_GE(ok->y() + ok->height(), 222 - 20) << "bottom right";
    ok->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST(ProductInfoDialog, MenuCommandShowsItModallyAndDestroysItAfterwards) {
    Program program(936);
    QString shownModal;
    // Runs inside the dialog's modal loop.
    QTimer::singleShot(0, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr) return;
        shownModal = modal->objectName();
        if (auto* ok = modal->findChild<QPushButton*>(QStringLiteral("Button1"))) ok->click();
    });
    showProductInformation(program.window.get(), program.workflow);
    EXPECT_EQ(shownModal, "frm_ProductInfo");
    EXPECT_TRUE(program.window->findChildren<ProductInfoDialog*>().isEmpty());
}

// The dictionary the program ships must hold the Chinese wording under exactly the
// designed keys of the dialog, or the Chinese interface shows the designed English.
TEST(ProductInfoDialog, ShippedDictionaryHasTheChineseTextsOfTheDialog) {
    QFile file(QStringLiteral(JUV_FIXTURES_DIR "/../../data/chinatoEN.lng"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    // The description holds commas, so the table keeps it quoted.
    for (const QByteArray& key :
         {'"' + QByteArray(kChineseDescription) + '"', QByteArray(kWebsiteCaption)}) {
        SCOPED_TRACE(key.toStdString());
        const QByteArray start = key + ",936,0,";
        const auto record = std::find_if(lines.begin(), lines.end(), [&](const QByteArray& line) {
            return line.startsWith(start);
        });
        ASSERT_NE(record, lines.end());
        const QString shown = QString::fromUtf8(record->mid(start.size())).trimmed();
        EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [](QChar c) {
            return c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF;
        })) << shown.toStdString();
    }
}

TEST(UserGuide, DocumentOfTheInterfaceLanguageInTheProgramFolder) {
    const QString folder = QStringLiteral("/opt/juv design");
    EXPECT_EQ(userGuideFile(936, folder), QStringLiteral("/opt/juv design/cn.pdf"));
    EXPECT_EQ(userGuideFile(1252, folder), QStringLiteral("/opt/juv design/en.pdf"));
    EXPECT_EQ(userGuideFile(950, folder), QStringLiteral("/opt/juv design/en.pdf"));
    EXPECT_EQ(userGuideFile(0, folder), QStringLiteral("/opt/juv design/en.pdf"));
}

}  // namespace
}  // namespace juv
