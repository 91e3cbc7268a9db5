/*
 * Builds the parts that dialogs share: a bottom row with a note and OK and Cancel buttons, a
 * standard OK and Cancel button box, and a guard that keeps one dialog from opening twice. The
 * callers add the returned layouts to their own dialogs; the dialog passed in is the context of
 * each connection, so the connections end when it is destroyed.
 */
#include "ui/entry_dialog_parts.h"

#include <QDialogButtonBox>

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace juv {

QFont boldFont(QFont font) {
    font.setBold(true);
    return font;
}

QHBoxLayout* noteAndButtons(QDialog* dialog, const QString& note, const QString& okText,
                            const QString& cancelText, const QString& okObjectName,
                            const std::function<void()>& onOk) {
    auto* noteLabel = new QLabel(note);
    noteLabel->setObjectName(QStringLiteral("note"));
    noteLabel->setFont(boldFont(noteLabel->font()));
    noteLabel->setWordWrap(true);
    noteLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* okButton = new QPushButton(okText);
    okButton->setObjectName(okObjectName);
    QObject::connect(okButton, &QPushButton::clicked, dialog, onOk);
    auto* cancelButton = new QPushButton(cancelText);
    cancelButton->setObjectName(QStringLiteral("cancel"));
    QObject::connect(cancelButton, &QPushButton::clicked, dialog, &QDialog::reject);
    okButton->setAutoDefault(false);
    cancelButton->setAutoDefault(false);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(noteLabel, 1);
    // A fixed 40-pixel gap keeps the note away from the buttons.
    bottom->addSpacing(40);
    bottom->addWidget(okButton, 0, Qt::AlignBottom);
    bottom->addWidget(cancelButton, 0, Qt::AlignBottom);
    return bottom;
}

QDialogButtonBox* okCancelButtons(QDialog* dialog, const QString& okText,
                                  const QString& cancelText) {
    // The standard buttons keep their accept and reject roles; only their texts are replaced.
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setText(okText);
    buttons->button(QDialogButtonBox::Cancel)->setText(cancelText);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}

void runOnce(bool& openFlag, const std::function<void()>& showModally) {
    // A second call while the first is still inside showModally, for example from its modal loop,
    // returns at once.
    if (openFlag) return;
    openFlag = true;
    // The guard's destructor clears the flag when the scope ends, even if showModally throws, so
    // the dialog can be opened again.
    struct Closed {
        bool& flag;
        ~Closed() { flag = false; }
    } closed{openFlag};
    showModally();
}

}  // namespace juv
