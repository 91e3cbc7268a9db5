#include "i18n/language_setting.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>

#include "textfiles/ini_file.h"

namespace juv {

namespace {

const QString kSection = QStringLiteral("LanguageOf");
const QString kKey = QStringLiteral("Language");

}  // namespace

QString languageIniPath(const QString& folder) {
    return QDir(folder).absoluteFilePath(QStringLiteral("Language.ini"));
}

int readLanguageSetting(const QString& folder) {
    const std::optional<QString> value = readIniValue(languageIniPath(folder), kSection, kKey);
    if (!value) return 0;
    bool whole = false;
    const int codePage = value->toInt(&whole);
    return whole ? codePage : 0;
}

bool writeLanguageSetting(const QString& folder, int codePage) {
    return writeIniValue(languageIniPath(folder), kSection, kKey, QString::number(codePage));
}

std::string unableToWriteText(const QString& iniPath, const UserTexts& texts) {
    std::string text = texts.text("Unable to write to %s");
    const std::string path = QDir::toNativeSeparators(iniPath).toStdString();
    if (const auto at = text.find("%s"); at != std::string::npos) text.replace(at, 2, path);
    return text;
}

StartUpLanguage startUpLanguage(const QString& folder, Messages& messages) {
    StartUpLanguage language;
    language.codePage = readLanguageSetting(folder);
    if (language.codePage != 0) return language;

    language.codePage = kEnglishCodePage;
    if (!writeLanguageSetting(folder, kEnglishCodePage)) {
        // No lookups yet: the message is shown as designed.
        messages.show(unableToWriteText(languageIniPath(folder), DesignedTexts()));
        language.lookupsOn = false;
    }
    return language;
}

bool switchLanguage(const QString& folder, int codePage, Messages& messages,
                    const UserTexts& texts) {
    if (writeLanguageSetting(folder, codePage)) return true;
    messages.show(unableToWriteText(languageIniPath(folder), texts));
    return false;
}

bool switchLanguage(const QString& folder, int codePage, Messages& messages) {
    return switchLanguage(folder, codePage, messages, DesignedTexts());
}

void restartProgram(const QStringList& arguments) {
    QProcess::startDetached(QCoreApplication::applicationFilePath(), arguments,
                            QDir::currentPath());
}

}  // namespace juv
