// The "NewInverter" dialog: adds one inverter model with its data sheet and product
// picture to the catalogue. The checks and the saving are in workflow/entry_forms.h;
// this is the window around them.
#pragma once

#include <QDialog>
#include <QString>
#include <array>
#include <string>

#include "engine/ports.h"
#include "workflow/entry_forms.h"

class QLabel;
class QLineEdit;

namespace juv {

class InverterEntryDialog : public QDialog, private EntryFormView {
    Q_OBJECT
public:
    static constexpr int kWidth = 1050;
    static constexpr int kHeight = 606;
    static constexpr int kPictureWidth = 125;
    static constexpr int kPictureHeight = 123;

    // Opens cleared, with its captions in the current language. The catalogue, the
    // texts and the messages must outlive the dialog.
    InverterEntryDialog(Catalogue& catalogue, const UserTexts& texts, Messages& messages,
                        QWidget* parent = nullptr);

    // Edit1 .. Edit23 by index, 0 being Edit1.
    QLineEdit* entry(int index) const { return entries_.at(static_cast<std::size_t>(index)); }

    // Reads a picture file and shows it. A file that is not JPEG data is refused with
    // the decoder's message and the picture box keeps what it showed. The bytes of the
    // file, unchanged, are what OK stores.
    bool loadPicture(const QString& file);
    bool pictureLoaded() const { return pictureLoaded_; }

    // What OK does; the dialog closes only when the model was saved.
    void ok();

private:
    void choosePicture();
    void focusEntry(int index) override;
    void clearForm() override;
    QString userText(const std::string& designed) const;

    Catalogue& catalogue_;
    const UserTexts& texts_;
    Messages& messages_;
    std::array<QLineEdit*, kInverterEntryCount> entries_{};
    QLabel* picture_ = nullptr;  // img1
    std::string pictureBytes_;
    bool pictureLoaded_ = false;
};

// The menu command "New Inverter": shows the dialog modally and destroys it when it
// closes. Does nothing while the dialog is already open.
void openInverterEntry(QWidget* parent, Catalogue& catalogue, const UserTexts& texts);

}  // namespace juv
