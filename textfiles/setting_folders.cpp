/*
 * Resolves settings paths: the user's file is preferred over the program folder's, and writes are
 * checked first so a temporary beside the file can replace it.
 */
#include "textfiles/setting_folders.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace juv {

QString userConfigFolder() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .absoluteFilePath(QStringLiteral("juv-design"));
}

QString userConfigFile(const QString& name) { return QDir(userConfigFolder()).filePath(name); }

QString userFirstSettingsFile(const QString& name, const QString& programFolder) {
    const QString user = userConfigFile(name);
    // Only a regular file counts, so a folder of that name falls back to the program's.
    if (QFileInfo(user).isFile()) return user;
    return QDir(programFolder).absoluteFilePath(name);
}

bool canReplaceFile(const QString& file) {
    const QFileInfo info(file);
    const QFileInfo folder(info.absolutePath());
    // The temporary file is created and renamed in this folder, so it must be writable.
    if (!folder.isDir() || !folder.isWritable()) return false;
    // A missing file passes; an existing directory or read-only file does not.
    return !info.exists() || (info.isFile() && info.isWritable());
}

}  // namespace juv
