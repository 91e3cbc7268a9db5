// The user guide: a PDF document in the interface language in the program's folder,
// shown by the system's viewer for PDF documents.
#pragma once

#include <QString>

class QWidget;

namespace juv {

// The guide of the interface code page: "cn.pdf" for 936, "en.pdf" for any other,
// with the full path in `programFolder`.
QString userGuideFile(int uiCodePage, const QString& programFolder);

// The menu command "User Guide": asks the desktop to open the guide of the program's
// folder and returns at once. A missing file or viewer gets no message of ours; the
// desktop's own reaction is all the user sees. `parent` is the window the command
// came from; the desktop services place the viewer themselves.
void openUserGuide(QWidget* parent, int uiCodePage);

}  // namespace juv
