/*
 * Builds the window for entering one inverter model: two bordered panels of captioned line edits
 * with format examples, a picture box filled from a chosen JPEG file, and a note with OK and
 * Cancel. The constructor puts the 23 edits into entries_ by index and then clears the form.
 * choosePicture hands the chosen file to loadPicture, which keeps the raw bytes and shows a
 * decoded preview. ok collects the texts, the picture flag and the bytes into an InverterEntries
 * and passes them, with this dialog as the EntryFormView, to inverterEntryOk, which can call back
 * focusEntry and clearForm; the dialog accepts only when that returns Saved.
 */
#include "ui/inverter_entry_dialog.h"

#include <QByteArray>
#include <QFile>
#include <QFileDialog>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "report/picture_decode.h"
#include "ui/entry_dialog_parts.h"
#include "ui/message_boxes.h"

namespace juv {

namespace {

// One row of the example column, indexed like entries_; red gives the example label red text,
// otherwise it is black.
struct EntryRow {
    const char* example;  // nullptr: no example
    bool red;             // the parts that must follow the example's format exactly
};

// Edit1 .. Edit23 beside their captions (kInverterEntryCaptions). The examples keep their
// trailing blanks: they line up the examples as the data sheets print them.
constexpr std::array<EntryRow, kInverterEntryCount> kRows = {{
    {nullptr, false},
    {"-25～＋60℃", false},
    {"IP65(outdoor)", false},
    {"<45", false},
    {"RS485", false},
    {"Frequency Transformer", false},
    {"436*298*231", false},
    {"30Kg", false},
    {"3     ", true},
    {"3.3  ", true},
    {"450", true},
    {"200", true},
    {"200-400", false},
    {"15", true},
    {"Dip water terminal Blocks", false},
    {"3", true},
    {"3.3", true},
    {"180～260VAC", false},
    {"50/60±1.5Hz", false},
    {"≤3%", false},
    {">0.99", false},
    {"0.947", true},
    {"0.934", true},
}};

// Passed through userText like every caption before it is shown beside the buttons.
constexpr const char* kNote =
    "Note: Please fill in strictly  according to the e.g. format, especially  the red part of "
    "the font, and pay attention to the accuracy between the units and numbers!";

// Both panels keep the same row pitch, so their rows line up.
constexpr int kRowPitch = 27;

// The frame has no parent here; it becomes the dialog's child once the panels layout is installed
// on the dialog.
QFrame* borderedPanel() {
    auto* panel = new QFrame;
    panel->setFrameShape(QFrame::Box);
    panel->setFrameShadow(QFrame::Sunken);
    return panel;
}

}  // namespace

InverterEntryDialog::InverterEntryDialog(Catalogue& catalogue, const UserTexts& texts,
                                         Messages& messages, QWidget* parent)
    : QDialog(parent), catalogue_(catalogue), texts_(texts), messages_(messages) {
    setObjectName(QStringLiteral("frm_inverter_new"));
    setWindowTitle(userText("NewInverter"));
    setModal(true);

    // One grid per panel: caption, entry, example.
    auto panelGrid = [this](QFrame* panel) {
        // The grid is installed on the panel. Row 0 holds only the green example head in column 2,
        // so the first entry lands in row 1. Column 1 stretches, so the edits take the spare
        // width.
        auto* grid = new QGridLayout(panel);
        grid->setContentsMargins(10, 6, 10, 6);
        grid->setVerticalSpacing(2);
        grid->setColumnStretch(1, 1);
        auto* head = new QLabel(userText("e.g. as follow"));
        head->setStyleSheet(QStringLiteral("color: green"));
        grid->addWidget(head, 0, 2);
        grid->setRowMinimumHeight(0, kRowPitch);
        return grid;
    };
    auto sectionHead = [this](QGridLayout* grid, const char* designed) {
        auto* head = new QLabel(userText(designed));
        head->setFont(boldFont(head->font()));
        // rowCount is the next free row, because every row is appended below the last one.
        const int line = grid->rowCount();
        grid->addWidget(head, line, 0, 1, 3);
        grid->setRowMinimumHeight(line, kRowPitch);
    };
    // Adds entries first..last inclusive, one new row each, and stores each edit in entries_ at
    // its index. The calls below must cover every index 0..22 exactly once: ok and clearForm go
    // through every slot of entries_.
    auto entryRows = [this](QGridLayout* grid, int first, int last) {
        for (int index = first; index <= last; ++index) {
            const EntryRow& row = kRows[static_cast<std::size_t>(index)];
            const int line = grid->rowCount();
            grid->setRowMinimumHeight(line, kRowPitch);
            grid->addWidget(
                new QLabel(userText(kInverterEntryCaptions[static_cast<std::size_t>(index)])), line,
                0);
            auto* edit = new QLineEdit;
            // Index 0 becomes "Edit1" and index 22 becomes "Edit23".
            edit->setObjectName(QStringLiteral("Edit%1").arg(index + 1));
            entries_[static_cast<std::size_t>(index)] = edit;
            grid->addWidget(edit, line, 1);
            // Only row 0 has no example, so its column 2 stays empty.
            if (row.example != nullptr) {
                auto* example = new QLabel(userText(row.example));
                example->setStyleSheet(row.red ? QStringLiteral("color: red")
                                               : QStringLiteral("color: black"));
                grid->addWidget(example, line, 2);
            }
        }
    };

    QFrame* left = borderedPanel();
    QGridLayout* leftGrid = panelGrid(left);
    // Left panel: entry 0, then Inverter Data 1..7 and DC Input Data 8..14. The right panel takes
    // AC Output Data 15..20 and Efficiency 21..22.
    entryRows(leftGrid, 0, 0);
    sectionHead(leftGrid, "Inverter Data");
    entryRows(leftGrid, 1, 7);
    sectionHead(leftGrid, "DC Input Data");
    entryRows(leftGrid, 8, 14);
    // A stretch row after the last entry keeps the rows at their pitch at the top instead of
    // spreading them over the panel.
    leftGrid->setRowStretch(leftGrid->rowCount(), 1);

    QFrame* right = borderedPanel();
    QGridLayout* rightGrid = panelGrid(right);
    sectionHead(rightGrid, "AC Output Data");
    entryRows(rightGrid, 15, 20);
    sectionHead(rightGrid, "Efficiency");
    entryRows(rightGrid, 21, 22);

    auto* load = new QPushButton(userText("Load  inverter picture"));
    load->setObjectName(QStringLiteral("load_picture"));
    connect(load, &QPushButton::clicked, this, &InverterEntryDialog::choosePicture);
    // A fixed 125 x 123 box; with scaled contents, any decoded picture fills the whole box.
    picture_ = new QLabel;
    picture_->setObjectName(QStringLiteral("img1"));
    picture_->setFixedSize(kPictureWidth, kPictureHeight);
    picture_->setFrameShape(QFrame::Box);
    picture_->setScaledContents(true);  // stretched to the box
    auto* pictureRow = new QHBoxLayout;
    pictureRow->addStretch(1);
    pictureRow->addWidget(load, 0, Qt::AlignVCenter);
    pictureRow->addSpacing(12);
    pictureRow->addWidget(picture_);
    pictureRow->addStretch(1);
    // Below the efficiency rows: a gap row of kRowPitch / 2 (13 px by integer division), the
    // button and picture row spanning all three columns, then a stretch row that takes the
    // leftover height.
    const int pictureLine = rightGrid->rowCount();
    rightGrid->setRowMinimumHeight(pictureLine, kRowPitch / 2);
    rightGrid->addLayout(pictureRow, pictureLine + 1, 0, 1, 3);
    rightGrid->setRowStretch(pictureLine + 2, 1);

    auto* panels = new QHBoxLayout;
    panels->setSpacing(8);
    panels->addWidget(left, 1);
    panels->addWidget(right, 1);

    QHBoxLayout* bottom = noteAndButtons(this, userText(kNote), userText("OK"), userText("Cancel"),
                                         QStringLiteral("newinverter_ok"), [this] { ok(); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addLayout(panels, 1);
    layout->addLayout(bottom);

    // The dialog is sized before it is centred, so rect() already has its final size. With no
    // primary screen it keeps the position Qt gives it.
    setFixedSize(kWidth, kHeight);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        move(screen->availableGeometry().center() - rect().center());
    }
    // Runs after every edit and the picture box exist, because clearForm goes through all of them.
    clearForm();
}

QString InverterEntryDialog::userText(const std::string& designed) const {
    return QString::fromStdString(texts_.text(designed));
}

// If the open or the decode fails, the message goes to messages_ and the function returns false,
// leaving picture_, pictureBytes_ and pictureLoaded_ as they were. The decoder is also given the
// box's size.
bool InverterEntryDialog::loadPicture(const QString& file) {
    QFile source(file);
    if (!source.open(QIODevice::ReadOnly)) {
        messages_.show(source.errorString().toStdString());
        return false;
    }
    const QByteArray bytes = source.readAll();
    QString error;
    const QImage image =
        decodePicture(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())),
                      picture_->size(), &error);
    if (image.isNull()) {
        messages_.show(error.toStdString());
        return false;
    }
    picture_->setPixmap(QPixmap::fromImage(image));
    // The stored bytes are the file's bytes, not the decoded image.
    pictureBytes_.assign(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    pictureLoaded_ = true;
    return true;
}

void InverterEntryDialog::choosePicture() {
    const QString file =
        QFileDialog::getOpenFileName(this, userText("Load  inverter picture"), QString(),
                                     QStringLiteral("JPEG (*.jpg *.jpeg *.jpe *.jfif)"), nullptr,
                                     // Qt's dialog speaks the dictionary's language
                                     QFileDialog::DontUseNativeDialog);
    // An empty name means the file dialog was cancelled.
    if (file.isEmpty()) return;
    loadPicture(file);
}

void InverterEntryDialog::ok() {
    InverterEntries form;
    form.texts.reserve(entries_.size());
    // Texts are gathered in entry order, so texts[i] is the text of Edit(i + 1).
    for (const QLineEdit* edit : entries_) form.texts.push_back(edit->text().toStdString());
    form.pictureLoaded = pictureLoaded_;
    form.picture = pictureBytes_;
    // inverterEntryOk may show messages and call focusEntry or clearForm through the view. Any
    // outcome other than Saved leaves the dialog open with the user's entries.
    if (inverterEntryOk(form, catalogue_, texts_, messages_, *this) == EntryOutcome::Saved) {
        accept();
    }
}

void InverterEntryDialog::focusEntry(int index) { entry(index)->setFocus(); }

void InverterEntryDialog::clearForm() {
    for (QLineEdit* edit : entries_) edit->clear();
    picture_->clear();
    pictureBytes_.clear();
    pictureLoaded_ = false;
}

// The flag is static, so every call shares it. messages is declared before dialog and is therefore
// destroyed after it, as the constructor's lifetime rule requires.
void openInverterEntry(QWidget* parent, Catalogue& catalogue, const UserTexts& texts) {
    static bool open = false;
    runOnce(open, [&] {
        MessageBoxes messages;
        InverterEntryDialog dialog(catalogue, texts, messages, parent);
        dialog.exec();
    });
}

}  // namespace juv
