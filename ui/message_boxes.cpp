/*
 * Shows the program's messages as modal Qt message boxes with no icon and a single OK button,
 * titled with the title given at construction; show is showDetailed with an empty detail.
 */
#include "ui/message_boxes.h"

#include <QApplication>
#include <QMessageBox>

namespace juv {

MessageBoxes::MessageBoxes(QString title) : title_(std::move(title)) {}

void MessageBoxes::show(const std::string& text) { showDetailed(text, {}); }

void MessageBoxes::showDetailed(const std::string& text, const std::string& detail) {
    QMessageBox box(QMessageBox::NoIcon, title_, QString::fromStdString(text), QMessageBox::Ok,
                    QApplication::activeWindow());
    // An empty detail leaves the box without a details section.
    if (!detail.empty()) box.setDetailedText(QString::fromStdString(detail));
    box.exec();
}

}  // namespace juv
