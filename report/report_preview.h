// The report preview: the laid-out page at 100 % zoom, from which the user
// prints, sets up the page, or saves it as PDF or as a picture.
#pragma once

#include <QDialog>
#include <QPrinter>

#include "report/report_data.h"

class QLabel;
class QPrintPreviewWidget;

namespace juv {

class ReportPreviewDialog : public QDialog {
    Q_OBJECT
public:
    // Keeps a copy of the page as filled now; later changes do not reach it.
    explicit ReportPreviewDialog(const ReportData& report, QWidget* parent = nullptr);

    QPrinter& printer() { return printer_; }
    QPrintPreviewWidget* preview() const { return preview_; }

    void print();
    void pageSetup();
    void saveAsPdf();
    void exportImage();

private:
    void paintPages(QPrinter* printer);
    void showPageNumber();

    ReportData report_;
    QPrinter printer_;  // the system's default printer until the user picks another
    QPrintPreviewWidget* preview_ = nullptr;
    QLabel* pageNumber_ = nullptr;
};

// Lays out the page and shows the preview modally; returns when it is closed.
void showReportPreview(const ReportData& report, QWidget* parent);

}  // namespace juv
