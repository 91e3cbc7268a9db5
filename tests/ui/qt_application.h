// The one QApplication of the ui tests, made on first use (offscreen unless the
// environment names another platform).
#pragma once

#include <QApplication>

namespace juv::testing {

inline void ensureApplication() {
    static int argc = 1;
    static char name[] = "ui_tests";
    static char* argv[] = {name, nullptr};
    if (QApplication::instance() != nullptr) return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    new QApplication(argc, argv);
}

}  // namespace juv::testing
