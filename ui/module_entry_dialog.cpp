/*
 * Builds the modal form for entering one PV module: the line edits in a two-column grid, each row
 * a caption, an entry and an example, above a note with OK and Cancel. OK gathers the entry texts
 * in index order and hands them to moduleEntryOk, which does the checking and saving against the
 * catalogue and can call back focusEntry or clearForm through the EntryFormView base. The dialog
 * accepts only when that call reports Saved. openModuleEntry keeps a single instance open by
 * sharing one static flag across all calls.
 */
#include "ui/module_entry_dialog.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/entry_dialog_parts.h"
#include "ui/message_boxes.h"

namespace juv {

namespace {

// Edit1 .. Edit15: the examples beside the entries (the captions are the form's own,
// kModuleEntryCaptions); the first eight rows fill the left column, the others the right one.
constexpr std::array<const char*, kModuleEntryCount> kExamples = {
    "3S",    "Solar Generator MegaSlate",
    "136",   "30.00",
    "4.60",  "36.00",
    "4.90",  "715",
    "10.60", "1.28",
    "POLY",  "-0.33",
    "0.05",  "-118.80",
    "2.45",
};
constexpr int kLeftColumnRows = 8;
// Every row gets this minimum height in pixels, so the two columns stay level even where a right
// caption wraps onto two lines.
constexpr int kRowPitch = 38;

constexpr const char* kNote =
    "Note: Please fill in strictly  according to the e.g. format,  and pay attention to the "
    "accuracy between the units and numbers!";

}  // namespace

ModuleEntryDialog::ModuleEntryDialog(Catalogue& catalogue, const UserTexts& texts,
                                     Messages& messages, QWidget* parent)
    : QDialog(parent), catalogue_(catalogue), texts_(texts), messages_(messages) {
    setObjectName(QStringLiteral("frm_panel_new"));
    setWindowTitle(userText("NewPanel"));
    setModal(true);

    auto* panel = new QFrame;
    panel->setFrameShape(QFrame::Box);
    panel->setFrameShadow(QFrame::Sunken);
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(10, 6, 10, 6);
    grid->setVerticalSpacing(6);
    grid->setHorizontalSpacing(8);
    // Two columns of rows, each caption | entry | example; a gap column between them.
    for (const int column : {0, 4}) {
        auto* head = new QLabel(userText("e.g."));
        head->setFont(boldFont(head->font()));
        grid->addWidget(head, 0, column + 2);
        grid->setColumnStretch(column + 1, 1);
    }
    grid->setColumnMinimumWidth(3, 16);
    for (int index = 0; index < kModuleEntryCount; ++index) {
        const bool left = index < kLeftColumnRows;
        // Row 0 holds the "e.g." heads, so entries start on row 1.
        const int line = 1 + (left ? index : index - kLeftColumnRows);
        const int column = left ? 0 : 4;
        grid->setRowMinimumHeight(line, kRowPitch);
        auto* caption = new QLabel(userText(kModuleEntryCaptions[static_cast<std::size_t>(index)]));
        // The long coefficient captions of the right column take two lines.
        caption->setWordWrap(!left);
        grid->addWidget(caption, line, column);
        auto* edit = new QLineEdit;
        edit->setObjectName(QStringLiteral("Edit%1").arg(index + 1));
        entries_[static_cast<std::size_t>(index)] = edit;
        grid->addWidget(edit, line, column + 1);
        grid->addWidget(new QLabel(userText(kExamples[static_cast<std::size_t>(index)])), line,
                        column + 2);
    }
    // The row below the left column's last row (row 9 with eight left rows) takes any spare
    // height, keeping the rows packed at the top.
    grid->setRowStretch(kLeftColumnRows + 1, 1);

    QHBoxLayout* bottom = noteAndButtons(this, userText(kNote), userText("OK"), userText("Cancel"),
                                         QStringLiteral("newpanel_ok"), [this] { ok(); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(panel, 1);
    layout->addLayout(bottom);

    // The dialog has a fixed size and a fixed place rather than one centred on its parent.
    setFixedSize(kWidth, kHeight);
    move(kLeft, kTop);
    // Guarantees the form opens with every entry empty.
    clearForm();
}

QString ModuleEntryDialog::userText(const std::string& designed) const {
    return QString::fromStdString(texts_.text(designed));
}

void ModuleEntryDialog::ok() {
    std::vector<std::string> texts;
    texts.reserve(entries_.size());
    for (const QLineEdit* edit : entries_) texts.push_back(edit->text().toStdString());
    // On any outcome but Saved the dialog stays open with the user's texts; moduleEntryOk reports
    // its own problems through messages_.
    if (moduleEntryOk(texts, catalogue_, texts_, messages_, *this) == EntryOutcome::Saved) {
        accept();
    }
}

void ModuleEntryDialog::focusEntry(int index) { entry(index)->setFocus(); }

void ModuleEntryDialog::clearForm() {
    for (QLineEdit* edit : entries_) edit->clear();
}

void openModuleEntry(QWidget* parent, Catalogue& catalogue, const UserTexts& texts) {
    static bool open = false;
    // While the flag is set, another "New Solar Panel" does nothing; the message boxes and the
    // dialog live only for the duration of exec.
    runOnce(open, [&] {
        MessageBoxes messages;
        ModuleEntryDialog dialog(catalogue, texts, messages, parent);
        dialog.exec();
    });
}

}  // namespace juv
