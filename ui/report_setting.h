// The preview's choice "Print design details", kept between runs in the user's settings
// file beside the other choices.
#pragma once

#include <QString>

#include "ui/report_preview.h"

namespace juv {

class UserDetailsPrintSetting : public DetailsPrintSetting {
public:
    // The user's settings file.
    UserDetailsPrintSetting();
    // Another file, for tests.
    explicit UserDetailsPrintSetting(const QString& file);

    bool load() const override;
    bool store(bool on) override;

    const QString& file() const { return file_; }

private:
    QString file_;
};

}  // namespace juv
