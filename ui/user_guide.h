// The user guide: a PDF document in the interface language in the program's folder,
// shown by the system's viewer for PDF documents.
#pragma once

#include <QString>

#include "engine/ports.h"

class QWidget;

namespace juv {

// The guide of the interface code page: "cn.pdf" for 936, "en.pdf" for any other,
// with the full path in `programFolder`.
QString userGuideFile(int uiCodePage, const QString& programFolder);

// The menu command "User Guide": asks the desktop to open the guide of the program's
// folder and returns at once. When the guide is missing or no viewer can be started, one
// message names the guide's full path, so that the user can open it another way.
// `parent` is the window the command came from; the desktop services place the viewer.
void openUserGuide(QWidget* parent, int uiCodePage, Messages& messages, const UserTexts& texts);

}  // namespace juv
