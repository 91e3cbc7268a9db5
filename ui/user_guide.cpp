/*
 * Builds the guide's path from the code page and the executable's folder and asks the desktop to
 * open it; when the file is missing or opening fails, the path is reported through the message
 * port instead.
 */
#include "ui/user_guide.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace juv {

QString userGuideFile(int uiCodePage, const QString& programFolder) {
    const QString name = uiCodePage == 936 ? QStringLiteral("cn.pdf") : QStringLiteral("en.pdf");
    return QDir(programFolder).absoluteFilePath(name);
}

void openUserGuide(QWidget* /*parent*/, int uiCodePage, Messages& messages,
                   const UserTexts& texts) {
    const QString file = userGuideFile(uiCodePage, QCoreApplication::applicationDirPath());
    // The file is checked first, so openUrl is called only for a file that exists.
    if (QFileInfo(file).isFile() && QDesktopServices::openUrl(QUrl::fromLocalFile(file))) return;
    const QString text =
        QString::fromStdString(texts.text("The user guide could not be shown. It is here: %1"));
    messages.show(text.arg(QDir::toNativeSeparators(file)).toStdString());
}

}  // namespace juv
