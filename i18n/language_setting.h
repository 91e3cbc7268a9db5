// The interface language: the setting file "Language.ini" beside the executable (or, for a
// program installed where the user cannot write, in the user's configuration folder), the
// start-up reading, the language commands and the restart that makes a switch take effect.
#pragma once

#include <QString>
#include <QStringList>

#include <string>
#include <utility>

#include "engine/ports.h"

namespace juv {

inline constexpr int kEnglishCodePage = 1252;
inline constexpr int kChineseCodePage = 936;

// The folders "Language.ini" may live in. The file is kept beside the executable whenever
// it can be written there, so that a program run from its build folder keeps its language
// there. Where it cannot (a program installed for all users), the user's configuration
// folder takes its place: the user's own file is read and written, and a file beside the
// executable only gives the language until the user has one.
struct LanguageFolders {
    // Only the executable's folder: every read and write goes there.
    LanguageFolders(QString programFolder) : program(std::move(programFolder)) {}
    LanguageFolders(QString programFolder, QString userFolder)
        : program(std::move(programFolder)), user(std::move(userFolder)) {}

    QString program;  // the executable's folder
    QString user;     // the user's configuration folder; empty: none
};

// The executable's folder and the user's configuration folder. Needs the application.
LanguageFolders installedLanguageFolders();

// The full path of "Language.ini" in `folder` (the executable's folder).
QString languageIniPath(const QString& folder);

// The "Language.ini" that is read and written: beside the executable when it can be
// written there (or when there is no user folder), else the user's.
QString languageSettingFile(const LanguageFolders& folders);

// "Language" of section "LanguageOf" as a whole number. A missing file, section or key and
// a value that is not a whole number all give 0.
int readLanguageSetting(const LanguageFolders& folders);

// Writes the code page as "Language" of "LanguageOf", keeping the rest of the file; the
// user's folder is made when needed.
bool writeLanguageSetting(const LanguageFolders& folders, int codePage);

// The user text reported when the setting file cannot be written, with the file's full
// path in place of %s.
std::string unableToWriteText(const QString& iniPath, const UserTexts& texts);

struct StartUpLanguage {
    int codePage = kEnglishCodePage;  // becomes UiCodePage
    bool lookupsOn = true;            // false: every user text is shown as designed
};

// The language at start-up, before any window exists. A setting of 0 (or none) means
// English, and 1252 is written back. When that write fails the error is reported and the
// program runs in English without dictionary lookups.
StartUpLanguage startUpLanguage(const LanguageFolders& folders, Messages& messages);

// A language command: stores the code page for the next run. On failure the error is
// reported (in the running program's language) and false is returned; the caller then
// changes nothing and does not restart.
bool switchLanguage(const LanguageFolders& folders, int codePage, Messages& messages,
                    const UserTexts& texts);
bool switchLanguage(const LanguageFolders& folders, int codePage, Messages& messages);

// Starts a new process of the running executable in the current directory, with the
// given arguments (none but those that carry the open design over), and does not
// wait for it. A failed start is not reported.
void restartProgram(const QStringList& arguments = {});

}  // namespace juv
