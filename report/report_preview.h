// The report preview: the laid-out page at 100 % zoom, from which the user
// prints, sets up the page, or saves it as PDF or as a picture. Its texts are user
// texts in the interface language; the window fits the screen it opens on.
#pragma once

#include <QDialog>
#include <QPrinter>
#include <functional>

#include "engine/ports.h"
#include "report/report_data.h"

class QLabel;
class QPrintPreviewWidget;

namespace juv {

class ReportPreviewDialog : public QDialog {
    Q_OBJECT
public:
    // Keeps a copy of the page as filled now; later changes do not reach it. `texts`
    // must outlive the dialog.
    ReportPreviewDialog(const ReportData& report, const UserTexts& texts,
                        QWidget* parent = nullptr);

    // The size the preview asks for, cut to what the screen has room for.
    static constexpr int kWishedWidth = 1120;
    static constexpr int kWishedHeight = 900;

    QPrinter& printer() { return printer_; }
    QPrintPreviewWidget* preview() const { return preview_; }

    void print();
    void pageSetup();
    void saveAsPdf();
    void exportImage();

private:
    void paintPages(QPrinter* printer);
    void showPageNumber();
    void fitToScreen();
    QString text(const char* designed) const;
    // The file the user picks in a save dialog; empty when cancelled.
    QString saveFileName(const char* title, const QString& proposed, const char* filter);
    void saveFile(const char* title, const QString& proposed, const char* filter,
                  const QString& suffix, const std::function<bool(const QString&)>& write);

    ReportData report_;
    const UserTexts& texts_;
    QPrinter printer_;  // the system's default printer until the user picks another
    QPrintPreviewWidget* preview_ = nullptr;
    QLabel* pageNumber_ = nullptr;
};

// Lays out the page and shows the preview modally; returns when it is closed.
void showReportPreview(const ReportData& report, const UserTexts& texts, QWidget* parent);

}  // namespace juv
