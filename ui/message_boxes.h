// Message boxes of the running program: plain, captioned with the application
// title, one OK button, modal over the active window.
#pragma once

#include <QString>

#include "engine/ports.h"

namespace juv {

class MessageBoxes : public Messages {
public:
    explicit MessageBoxes(QString title = QString::fromLatin1(kProgramName));
    void show(const std::string& text) override;
    // The detail goes behind the box's "Show Details..." button: a cause for whoever
    // looks after the catalogue, not for every designer.
    void showDetailed(const std::string& text, const std::string& detail) override;

private:
    QString title_;
};

}  // namespace juv
