// The "NewPanel" dialog: adds one PV module with its data sheet to the catalogue.
// The checks and the saving are in workflow/entry_forms.h; this is the window around
// them.
#pragma once

#include <QDialog>
#include <QString>
#include <array>
#include <string>

#include "engine/ports.h"
#include "workflow/entry_forms.h"

class QLineEdit;

namespace juv {

class ModuleEntryDialog : public QDialog, private EntryFormView {
    Q_OBJECT
public:
    static constexpr int kWidth = 909;
    static constexpr int kHeight = 438;
    static constexpr int kLeft = 262;  // its designed place on the screen
    static constexpr int kTop = 196;

    // Opens cleared, with its captions in the current language. The catalogue, the
    // texts and the messages must outlive the dialog.
    ModuleEntryDialog(Catalogue& catalogue, const UserTexts& texts, Messages& messages,
                      QWidget* parent = nullptr);

    // Edit1 .. Edit15 by index, 0 being Edit1.
    QLineEdit* entry(int index) const { return entries_.at(static_cast<std::size_t>(index)); }

    // What OK does; the dialog closes only when the module was saved.
    void ok();

private:
    void focusEntry(int index) override;
    void clearForm() override;
    QString userText(const std::string& designed) const;

    Catalogue& catalogue_;
    const UserTexts& texts_;
    Messages& messages_;
    std::array<QLineEdit*, kModuleEntryCount> entries_{};
};

// The menu command "New Solar Panel": shows the dialog modally and destroys it when it
// closes. Does nothing while the dialog is already open.
void openModuleEntry(QWidget* parent, Catalogue& catalogue, const UserTexts& texts);

}  // namespace juv
