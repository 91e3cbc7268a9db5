/*
 * A modal dialog shows the report through a QPrintPreviewWidget bound to its own high-resolution
 * printer, and paintPages answers each paintRequested signal. The toolbar prints, changes the page
 * setup, writes a PDF or a PNG, zooms and moves between pages, and the page label is refreshed
 * whenever the preview changes. Printing and page setup both act on printer_ and so share its
 * layout. The PDF and picture exports are rendered from the report copy by the render functions
 * and ignore that page setup.
 */
#include "report/report_preview.h"

#include <QAction>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPageLayout>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

#include "report/report_render.h"

namespace juv {

ReportPreviewDialog::ReportPreviewDialog(const ReportData& report, QWidget* parent)
    : QDialog(parent), report_(report), printer_(QPrinter::HighResolution) {
    setWindowTitle(tr("Report preview"));
    // A4 portrait with the report's margin on every side, in millimetres; paintPages reads these
    // margins back when the printer is set to full page.
    printer_.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                       QMarginsF(ReportPaper::margin, ReportPaper::margin,
                                                 ReportPaper::margin, ReportPaper::margin),
                                       QPageLayout::Millimeter));

    preview_ = new QPrintPreviewWidget(&printer_, this);
    // Every re-render, whether on opening, after page setup or when printing, paints through
    // paintPages onto the printer the widget passes in.
    connect(preview_, &QPrintPreviewWidget::paintRequested, this,
            [this](QPrinter* printer) { paintPages(printer); });
    connect(preview_, &QPrintPreviewWidget::previewChanged, this, [this] { showPageNumber(); });

    auto* bar = new QToolBar(this);
    auto icon = [this](QStyle::StandardPixmap pixmap) { return style()->standardIcon(pixmap); };
    // Adds a toolbar action, gives it a shortcut and connects its trigger to the lambda; the
    // default empty key sequence leaves it without a shortcut.
    auto add = [&](const QIcon& i, const QString& text, auto slot, QKeySequence key = {}) {
        QAction* action = bar->addAction(i, text);
        action->setShortcut(key);
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    add(
        QIcon::fromTheme(QStringLiteral("document-print")), tr("Print..."), [this] { print(); },
        QKeySequence::Print);
    add(QIcon::fromTheme(QStringLiteral("document-page-setup")), tr("Page setup..."),
        [this] { pageSetup(); });
    add(
        icon(QStyle::SP_DialogSaveButton), tr("Save as PDF..."), [this] { saveAsPdf(); },
        QKeySequence::Save);
    add(QIcon::fromTheme(QStringLiteral("image-x-generic")), tr("Export as picture..."),
        [this] { exportImage(); });
    bar->addSeparator();
    add(
        QIcon::fromTheme(QStringLiteral("zoom-out")), tr("Zoom out"),
        [this] { preview_->zoomOut(); }, QKeySequence::ZoomOut);
    // Leaves any fit-width mode for custom zoom and sets the factor to 1.0, the same view the
    // dialog opens with.
    add(QIcon::fromTheme(QStringLiteral("zoom-original")), tr("100 %"), [this] {
        preview_->setZoomMode(QPrintPreviewWidget::CustomZoom);
        preview_->setZoomFactor(1.0);
    });
    add(
        QIcon::fromTheme(QStringLiteral("zoom-in")), tr("Zoom in"), [this] { preview_->zoomIn(); },
        QKeySequence::ZoomIn);
    add(QIcon::fromTheme(QStringLiteral("zoom-fit-width")), tr("Fit width"),
        [this] { preview_->fitToWidth(); });
    bar->addSeparator();
    add(icon(QStyle::SP_MediaSkipBackward), tr("First page"),
        [this] { preview_->setCurrentPage(1); });
    add(icon(QStyle::SP_MediaSeekBackward), tr("Previous page"),
        [this] { preview_->setCurrentPage(preview_->currentPage() - 1); });
    pageNumber_ = new QLabel(bar);
    pageNumber_->setMargin(4);
    bar->addWidget(pageNumber_);
    add(icon(QStyle::SP_MediaSeekForward), tr("Next page"),
        [this] { preview_->setCurrentPage(preview_->currentPage() + 1); });
    add(icon(QStyle::SP_MediaSkipForward), tr("Last page"),
        [this] { preview_->setCurrentPage(preview_->pageCount()); });
    bar->addSeparator();
    add(icon(QStyle::SP_DialogCloseButton), tr("Close"), [this] { accept(); });
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(preview_);
    resize(1120, 900);

    preview_->setZoomMode(QPrintPreviewWidget::CustomZoom);
    preview_->setZoomFactor(1.0);
}

void ReportPreviewDialog::paintPages(QPrinter* printer) {
    QPainter painter;
    // If the printer cannot be painted on, nothing is drawn and the request simply ends.
    if (!painter.begin(printer)) return;
    // The painter starts at the paper's corner on a full-page printer, else at the
    // margins the page setup gives.
    const QMarginsF margins = printer->pageLayout().margins(QPageLayout::Millimeter);
    paintReport(painter, report_,
                printer->fullPage() ? QPointF(margins.left(), margins.top()) : QPointF(0, 0));
    painter.end();
}

void ReportPreviewDialog::showPageNumber() {
    pageNumber_->setText(
        QStringLiteral("%1 / %2").arg(preview_->currentPage()).arg(preview_->pageCount()));
}

void ReportPreviewDialog::print() {
    QPrintDialog dialog(&printer_, this);
    // The dialog edits printer_ in place; on acceptance the preview prints to it, which paints the
    // pages again through paintPages.
    if (dialog.exec() == QDialog::Accepted) preview_->print();
}

void ReportPreviewDialog::pageSetup() {
    QPageSetupDialog dialog(&printer_, this);
    // Redraws the preview so that a new paper size, orientation or margin shows at once.
    if (dialog.exec() == QDialog::Accepted) preview_->updatePreview();
}

void ReportPreviewDialog::saveAsPdf() {
    QString file = QFileDialog::getSaveFileName(
        this, tr("Save as PDF"), QStringLiteral("report.pdf"), tr("PDF files (*.pdf)"));
    if (file.isEmpty()) return;
    // A name typed without the suffix gets it: "report" becomes "report.pdf", while "Report.PDF"
    // stays as it is.
    if (!file.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive)) file += QStringLiteral(".pdf");
    // Written with the report's own A4 layout on a full page, not with the page setup chosen for
    // printer_.
    if (!writeReportPdf(report_, file))
        QMessageBox::warning(this, tr("Save as PDF"), tr("The file could not be written."));
}

void ReportPreviewDialog::exportImage() {
    QString file = QFileDialog::getSaveFileName(
        this, tr("Export as picture"), QStringLiteral("report.png"), tr("PNG pictures (*.png)"));
    if (file.isEmpty()) return;
    if (!file.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive)) file += QStringLiteral(".png");
    // Rendered at 150 dots per inch; a failed save only raises a warning and leaves the dialog
    // open.
    if (!renderReportImage(report_, 150).save(file, "PNG"))
        QMessageBox::warning(this, tr("Export as picture"), tr("The file could not be written."));
}

void showReportPreview(const ReportData& report, QWidget* parent) {
    // The dialog works on its own copy of the report and runs modally, so this returns only after
    // the user closes it.
    ReportPreviewDialog dialog(report, parent);
    dialog.exec();
}

}  // namespace juv
