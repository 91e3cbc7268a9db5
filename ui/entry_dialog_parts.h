// What the two catalogue entry dialogs share: the bold note with OK and Cancel at
// the bottom, and showing a dialog once at a time.
#pragma once

#include <QFont>
#include <QString>

#include <functional>

class QDialog;
class QDialogButtonBox;
class QHBoxLayout;

namespace juv {

QFont boldFont(QFont font);

// The note (bold, no border) on the left, "OK" and "Cancel" at the bottom right. OK
// runs `onOk`; Cancel rejects the dialog. Enter in an entry does not press OK, so
// nothing closes the dialog past its checks.
QHBoxLayout* noteAndButtons(QDialog* dialog, const QString& note, const QString& okText,
                            const QString& cancelText, const QString& okObjectName,
                            const std::function<void()>& onOk);

// "OK" and "Cancel" with the user's texts, accepting and rejecting `dialog`: the button box
// of the settings dialogs (economics, losses, coordinates).
QDialogButtonBox* okCancelButtons(QDialog* dialog, const QString& okText,
                                  const QString& cancelText);

// Runs `showModally` unless the same dialog (`openFlag`) is already open.
void runOnce(bool& openFlag, const std::function<void()>& showModally);

}  // namespace juv
