// The site model in the window: the submenu, what it shows, and the settings file of
// the user that keeps the choice between runs.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QChart>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "tests/ui/qt_application.h"
#include "tests/workflow/memory_catalogue.h"
#include "tests/workflow/message_log.h"
#include "ui/energy_chart.h"
#include "ui/main_window.h"
#include "ui/site_model_setting.h"
#include "workflow/design_workflow.h"

namespace juv {
namespace {

using testing::ensureApplication;

// Round-trips both kinds through a settings file whose config folder does not exist yet, so the
// first store has to make the folder; a foreign key written beforehand shows that a store rewrites
// only its own entry.
TEST(UserSiteModelSetting, KeepsTheChoiceInAFileOfTheUser) {
    ensureApplication();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("config/settings.ini"));
    UserSiteModelSetting setting(file);
    // Loading from a missing file gives Classic rather than failing.
    EXPECT_EQ(setting.load(), SiteModelKind::Classic);  // no file yet
    {
        // The foreign key is written in its own scope, so the QSettings object syncs to disk and
        // is gone before the setting under test writes the same file.
        QDir().mkpath(dir.filePath(QStringLiteral("config")));
        QSettings other(file, QSettings::IniFormat);
        other.setValue("Other/Key", "kept");
    }
    ASSERT_TRUE(setting.store(SiteModelKind::Sky));
    EXPECT_EQ(UserSiteModelSetting(file).load(), SiteModelKind::Sky);
    EXPECT_EQ(QSettings(file, QSettings::IniFormat).value("Other/Key").toString(), "kept");
    ASSERT_TRUE(setting.store(SiteModelKind::Classic));
    EXPECT_EQ(UserSiteModelSetting(file).load(), SiteModelKind::Classic);

    // Anything unknown is the default.
    QSettings(file, QSettings::IniFormat).setValue("SiteModel/Model", "cloudy");
    EXPECT_EQ(UserSiteModelSetting(file).load(), SiteModelKind::Classic);

    // A folder that cannot be made: the choice is not kept, and nothing breaks.
    QFile blocker(dir.filePath(QStringLiteral("plain")));
    // A plain file named "plain" stands where the settings folder would have to be made, so making
    // plain/ fails and store reports false instead of throwing.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_FALSE(UserSiteModelSetting(dir.filePath(QStringLiteral("plain/settings.ini")))
                     .store(SiteModelKind::Sky));
}

TEST(UserSiteModelSetting, LivesInTheConfigurationFolderNotBesideTheProgram) {
    ensureApplication();
    // Test mode is switched on before the default instance is made, so its path comes from the
    // test locations and the real user configuration is not touched.
    QStandardPaths::setTestModeEnabled(true);
    const UserSiteModelSetting setting;
    // The program's one configuration folder of the user, beside its recent designs.
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    EXPECT_FALSE(folder.isEmpty());
    // The default file is settings.ini in a juv-design folder under the generic configuration
    // location.
    EXPECT_EQ(setting.file(), folder + "/juv-design/settings.ini");
    EXPECT_FALSE(setting.file().startsWith(QCoreApplication::applicationDirPath() + "/settings"));
}

TEST(SiteModelWindow, TheSubmenuChoosesAndEveryPlaceSaysWhichModel) {
    ensureApplication();
    testing::MemoryCatalogue catalogue;
    DesignedTexts texts;
    testing::MessageLog messages;
    ApplicationState app;
    DesignWorkflow workflow(catalogue, texts, messages, app);
    // No choice has been made yet, so the window starts with Classic checked and Sky unchecked.
    auto window = std::make_unique<MainWindow>(workflow);

    QAction* classic = window->menuAction("Classic");
    QAction* sky = window->menuAction("Sky model");
    ASSERT_TRUE(classic && sky);
    EXPECT_TRUE(classic->isCheckable());
    EXPECT_TRUE(sky->isCheckable());
    EXPECT_TRUE(classic->isChecked());
    EXPECT_FALSE(sky->isChecked());
    // Options -> Site model -> the two items.
    QMenu* siteModel = qobject_cast<QMenu*>(classic->parent());
    ASSERT_NE(siteModel, nullptr);
    EXPECT_EQ(siteModel->title(), "Site model");
    bool underOptions = false;
    // A submenu sits in another menu through its own menuAction, so Options counts only if its
    // actions include that action.
    for (QAction* top : window->menuBar()->actions())
        if (top->text() == "Options" && top->menu() &&
            top->menu()->actions().contains(siteModel->menuAction()))
            underOptions = true;
    EXPECT_TRUE(underOptions);

    // Triggering acts as a click from the menu, so the workflow, the exclusive check marks, the
    // chart note and title, and both labels must all follow from this one call.
    sky->trigger();
    EXPECT_EQ(workflow.siteModel(), SiteModelKind::Sky);
    EXPECT_TRUE(sky->isChecked());
    EXPECT_FALSE(classic->isChecked());
    auto* chart = window->findChild<EnergyChart*>(QStringLiteral("Chart1"));
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(chart->note(), "Site model: sky model");
    EXPECT_TRUE(chart->chart()->title().contains("Site model: sky model"));
    // Both labels show the same wording as the chart note.
    for (const char* name : {"SiteModel", "Label63"}) {
        auto* label = window->findChild<QLabel*>(QString::fromLatin1(name));
        ASSERT_NE(label, nullptr) << name;
        EXPECT_EQ(label->text(), "Site model: sky model") << name;
    }
    // Switching back shows the choice works both ways and updates the chart note again.
    classic->trigger();
    EXPECT_EQ(workflow.siteModel(), SiteModelKind::Classic);
    EXPECT_TRUE(classic->isChecked());
    EXPECT_FALSE(sky->isChecked());
    EXPECT_EQ(chart->note(), "Site model: classic");
}

}  // namespace
}  // namespace juv
