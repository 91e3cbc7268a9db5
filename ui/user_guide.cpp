#include "ui/user_guide.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QUrl>

namespace juv {

QString userGuideFile(int uiCodePage, const QString& programFolder) {
    const QString name = uiCodePage == 936 ? QStringLiteral("cn.pdf") : QStringLiteral("en.pdf");
    return QDir(programFolder).absoluteFilePath(name);
}

void openUserGuide(QWidget* /*parent*/, int uiCodePage) {
    const QString file = userGuideFile(uiCodePage, QCoreApplication::applicationDirPath());
    QDesktopServices::openUrl(QUrl::fromLocalFile(file));
}

}  // namespace juv
