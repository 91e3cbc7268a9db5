#include "ui/message_boxes.h"

#include <QApplication>
#include <QMessageBox>

namespace juv {

MessageBoxes::MessageBoxes(QString title) : title_(std::move(title)) {}

void MessageBoxes::show(const std::string& text) {
    QMessageBox box(QMessageBox::NoIcon, title_, QString::fromStdString(text), QMessageBox::Ok,
                    QApplication::activeWindow());
    box.exec();
}

}  // namespace juv
