/*
 * Reads and writes the interface code page, kept as key Language of section LanguageOf in a
 * Language.ini that sits either beside the executable or in the user's configuration folder.
 * languageSettingFile picks the one file that every read and write uses. readLanguageSetting falls
 * back to the file beside the executable when the chosen file gives 0. startUpLanguage writes
 * English back when nothing is set, and switchLanguage stores a new choice; both report a failed
 * write through Messages. restartProgram launches a fresh process so that a stored choice takes
 * effect.
 */
#include "i18n/language_setting.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include "textfiles/ini_file.h"
#include "textfiles/setting_folders.h"

namespace juv {

namespace {

const QString kSection = QStringLiteral("LanguageOf");
const QString kKey = QStringLiteral("Language");

// Any read failure, and any value that is not a whole number such as "936x", gives 0, so 0 also
// means "not set".
int codePageIn(const QString& file) {
    const std::optional<QString> value = readIniValue(file, kSection, kKey);
    if (!value) return 0;
    bool whole = false;
    const int codePage = value->toInt(&whole);
    return whole ? codePage : 0;
}

}  // namespace

LanguageFolders installedLanguageFolders() {
    return {QCoreApplication::applicationDirPath(), userConfigFolder()};
}

QString languageIniPath(const QString& folder) {
    return QDir(folder).absoluteFilePath(QStringLiteral("Language.ini"));
}

QString languageSettingFile(const LanguageFolders& folders) {
    const QString beside = languageIniPath(folders.program);
    // The user's folder is used only when one is given and canReplaceFile rejects the file beside
    // the executable.
    if (folders.user.isEmpty() || canReplaceFile(beside)) return beside;
    return languageIniPath(folders.user);
}

int readLanguageSetting(const LanguageFolders& folders) {
    const QString file = languageSettingFile(folders);
    const int codePage = codePageIn(file);
    const QString beside = languageIniPath(folders.program);
    // A file beside a read-only executable is the installation's choice for users who
    // have not chosen yet.
    return codePage == 0 && file != beside ? codePageIn(beside) : codePage;
}

bool writeLanguageSetting(const LanguageFolders& folders, int codePage) {
    const QString file = languageSettingFile(folders);
    // The folder is made first so that the user's configuration folder exists before the first
    // write; mkpath's result is ignored, and the write's result is what is returned.
    QDir().mkpath(QFileInfo(file).absolutePath());
    return writeIniValue(file, kSection, kKey, QString::number(codePage));
}

std::string unableToWriteText(const QString& iniPath, const UserTexts& texts) {
    std::string text = texts.text("Unable to write to %s");
    const std::string path = QDir::toNativeSeparators(iniPath).toStdString();
    // Only the first %s is replaced; a text without one is returned unchanged.
    if (const auto at = text.find("%s"); at != std::string::npos) text.replace(at, 2, path);
    return text;
}

StartUpLanguage startUpLanguage(const LanguageFolders& folders, Messages& messages) {
    StartUpLanguage language;
    language.codePage = readLanguageSetting(folders);
    // A stored non-zero code page is taken as it is, and nothing is written.
    if (language.codePage != 0) return language;

    language.codePage = kEnglishCodePage;
    if (!writeLanguageSetting(folders, kEnglishCodePage)) {
        // No lookups yet: the message is shown as designed.
        messages.show(unableToWriteText(languageSettingFile(folders), DesignedTexts()));
        language.lookupsOn = false;
    }
    return language;
}

bool switchLanguage(const LanguageFolders& folders, int codePage, Messages& messages,
                    const UserTexts& texts) {
    if (writeLanguageSetting(folders, codePage)) return true;
    messages.show(unableToWriteText(languageSettingFile(folders), texts));
    return false;
}

bool switchLanguage(const LanguageFolders& folders, int codePage, Messages& messages) {
    return switchLanguage(folders, codePage, messages, DesignedTexts());
}

void restartProgram(const QStringList& arguments) {
    // The current directory is passed on so that relative paths in the arguments resolve as they
    // did in this process.
    QProcess::startDetached(QCoreApplication::applicationFilePath(), arguments,
                            QDir::currentPath());
}

}  // namespace juv
