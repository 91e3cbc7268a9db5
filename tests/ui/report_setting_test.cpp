// The preview's choice "Print design details", kept between runs in the user's settings
// file beside the site model.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

#include "ui/report_setting.h"
#include "ui/site_model_setting.h"

namespace juv {
namespace {

TEST(UserDetailsPrintSetting, IsOnUntilTurnedOffAndSharesTheFileOfTheOtherChoices) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("config/settings.ini"));
    UserDetailsPrintSetting setting(file);
    EXPECT_TRUE(setting.load()) << "no file yet";
    UserSiteModelSetting siteModel(file);
    ASSERT_TRUE(siteModel.store(SiteModelKind::Sky));
    EXPECT_TRUE(setting.load()) << "a file without the key";

    ASSERT_TRUE(setting.store(false));
    EXPECT_FALSE(UserDetailsPrintSetting(file).load());
    EXPECT_EQ(UserSiteModelSetting(file).load(), SiteModelKind::Sky) << "the other key is kept";
    ASSERT_TRUE(setting.store(true));
    EXPECT_TRUE(UserDetailsPrintSetting(file).load());

    // The default instance uses the same file as the site model.
    EXPECT_EQ(UserDetailsPrintSetting().file(), UserSiteModelSetting().file());

    // A folder that cannot be made: not kept, nothing breaks.
    QFile blocker(dir.filePath(QStringLiteral("plain")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_FALSE(
        UserDetailsPrintSetting(dir.filePath(QStringLiteral("plain/settings.ini"))).store(false));
}

// A pipe as settings.ini would hold up the start for good: neither choice reads it, and
// neither is stored into it; both keep their first-run values.
TEST(UserSettingsFile, APipeInItsPlaceIsNeitherReadNorWritten) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("settings.ini"));
    ASSERT_EQ(mkfifo(QFile::encodeName(file).constData(), 0600), 0);
    EXPECT_TRUE(UserDetailsPrintSetting(file).load());
    EXPECT_EQ(UserSiteModelSetting(file).load(), SiteModelKind::Classic);
    EXPECT_FALSE(UserDetailsPrintSetting(file).store(false));
    EXPECT_FALSE(UserSiteModelSetting(file).store(SiteModelKind::Sky));
    EXPECT_FALSE(QFileInfo(file).isFile());  // still the pipe
}

}  // namespace
}  // namespace juv
