// The five design pages of the left page control and the two tabs of the right
// one. Each builder returns the page widget, named as its display.
#pragma once

#include <QWidget>

#include "ui/page_builder.h"

namespace juv {

QWidget* buildLocationPage(const PageBuilder& b);   // "ProjectInfo", Page3
QWidget* buildInverterPage(const PageBuilder& b);   // "Inverter Select ", Page4
QWidget* buildStringsPage(const PageBuilder& b);    // "Multi-String", Page5
QWidget* buildCablingPage(const PageBuilder& b);    // "Cabling", Page6
QWidget* buildResultPage(const PageBuilder& b);     // "Result", Page7
QWidget* buildSystemListTab(const PageBuilder& b);  // "System List", TabSheet1
QWidget* buildHelpTab(const PageBuilder& b);        // "Help Info", TabSheet2

}  // namespace juv
