// The report preview: the laid-out page at 100 % zoom, from which the user
// prints, sets up the page, or saves it as PDF or as a picture. Its texts are user
// texts in the interface language; the window fits the screen it opens on.
#pragma once

#include <QDialog>
#include <QPrinter>
#include <functional>

#include "engine/ports.h"
#include "report/report_data.h"

class QCheckBox;
class QLabel;
class QPrintPreviewWidget;

namespace juv {

// Where the choice "Print design details" of the preview is kept between runs.
class DetailsPrintSetting {
public:
    virtual ~DetailsPrintSetting() = default;
    virtual bool load() const = 0;  // on when nothing is kept yet
    virtual bool store(bool on) = 0;
};

class ReportPreviewDialog : public QDialog {
    Q_OBJECT
public:
    // Keeps a copy of the report as filled now; later changes do not reach it. `texts`
    // and `setting` must outlive the dialog; without a setting the details are printed
    // and the choice lasts as long as the dialog.
    ReportPreviewDialog(const ReportData& report, const UserTexts& texts, QWidget* parent = nullptr,
                        DetailsPrintSetting* setting = nullptr);

    // The size the preview asks for, cut to what the screen has room for.
    static constexpr int kWishedWidth = 1120;
    static constexpr int kWishedHeight = 900;

    QPrinter& printer() { return printer_; }
    QPrintPreviewWidget* preview() const { return preview_; }
    // "Print design details": the second page is shown, printed and saved while it is
    // checked; it is disabled for a report without that page.
    QCheckBox* detailsBox() const { return detailsBox_; }
    // The report as it prints now: without its second page while that is left out.
    ReportData printed() const;

    void print();
    // Prints on the printer as the print dialog left it. A PDF file goes through the
    // report's own PDF writer, so that it replaces an older file only when complete;
    // a file that cannot be written is reported in a message box. False on failure.
    bool printOnPrinter();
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
    QCheckBox* detailsBox_ = nullptr;
    DetailsPrintSetting* setting_ = nullptr;
};

// Lays out the page and shows the preview modally; returns when it is closed.
void showReportPreview(const ReportData& report, const UserTexts& texts, QWidget* parent,
                       DetailsPrintSetting* setting = nullptr);

}  // namespace juv
