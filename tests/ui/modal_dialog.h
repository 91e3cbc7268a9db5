// Acts on a modal dialog from inside its own event loop.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QObject>
#include <QTimer>
#include <functional>

namespace juv::testing {

// Runs `act` on the modal dialog once it is up (a dialog may open only after its lists
// have settled), polling every few milliseconds.
inline void whenModal(const std::function<void(QDialog&)>& act) {
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, act] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr) return;
        poll->stop();
        poll->deleteLater();
        act(*dialog);
    });
    poll->start(5);
}

}  // namespace juv::testing
