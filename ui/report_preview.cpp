/*
 * Shows a report in a print preview and prints or saves it. The preview widget asks for pages
 * through paintRequested, and paintPages draws each page with paintReportPage. Printing, PDF and
 * picture export all draw from printed(), a copy of the report without its details when the check
 * box is off, so every output matches the preview. printer_ holds the page layout that the
 * preview, the print dialog and the page setup share, and the check box state is stored through
 * the optional DetailsPrintSetting.
 */
#include "ui/report_preview.h"

#include <QAction>
#include <QCheckBox>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPageLayout>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QScreen>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>

#include "report/report_render.h"

namespace juv {

ReportPreviewDialog::ReportPreviewDialog(const ReportData& report, const UserTexts& texts,
                                         QWidget* parent, DetailsPrintSetting* setting)
    : QDialog(parent),
      report_(report),
      texts_(texts),
      printer_(QPrinter::HighResolution),
      setting_(setting) {
    setWindowTitle(text("Report preview"));
    // A4 portrait with ReportPaper::margin millimetres on every side, until the page setup or the
    // print dialog changes it.
    printer_.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                       QMarginsF(ReportPaper::margin, ReportPaper::margin,
                                                 ReportPaper::margin, ReportPaper::margin),
                                       QPageLayout::Millimeter));

    preview_ = new QPrintPreviewWidget(&printer_, this);
    // The preview asks for painting when it is first shown and on every updatePreview, and each
    // request redraws all pages.
    connect(preview_, &QPrintPreviewWidget::paintRequested, this,
            [this](QPrinter* printer) { paintPages(printer); });
    connect(preview_, &QPrintPreviewWidget::previewChanged, this, [this] { showPageNumber(); });

    auto* bar = new QToolBar(this);
    auto icon = [this](QStyle::StandardPixmap pixmap) { return style()->standardIcon(pixmap); };
    // Each action gets its translated caption and an optional shortcut, where an empty key
    // sequence means none; using this as the context object ends the connection together with the
    // dialog.
    auto add = [&](const QIcon& i, const char* designed, auto slot, QKeySequence key = {}) {
        QAction* action = bar->addAction(i, text(designed));
        action->setShortcut(key);
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    add(
        QIcon::fromTheme(QStringLiteral("document-print")), "Print...", [this] { print(); },
        QKeySequence::Print);
    add(QIcon::fromTheme(QStringLiteral("document-page-setup")), "Page setup...",
        [this] { pageSetup(); });
    add(
        icon(QStyle::SP_DialogSaveButton), "Save as PDF...", [this] { saveAsPdf(); },
        QKeySequence::Save);
    add(QIcon::fromTheme(QStringLiteral("image-x-generic")), "Export as picture...",
        [this] { exportImage(); });
    bar->addSeparator();
    add(
        QIcon::fromTheme(QStringLiteral("zoom-out")), "Zoom out", [this] { preview_->zoomOut(); },
        QKeySequence::ZoomOut);
    add(QIcon::fromTheme(QStringLiteral("zoom-original")), "100 %", [this] {
        preview_->setZoomMode(QPrintPreviewWidget::CustomZoom);
        preview_->setZoomFactor(1.0);
    });
    add(
        QIcon::fromTheme(QStringLiteral("zoom-in")), "Zoom in", [this] { preview_->zoomIn(); },
        QKeySequence::ZoomIn);
    add(QIcon::fromTheme(QStringLiteral("zoom-fit-width")), "Fit width",
        [this] { preview_->fitToWidth(); });
    bar->addSeparator();
    add(icon(QStyle::SP_MediaSkipBackward), "First page", [this] { preview_->setCurrentPage(1); });
    add(icon(QStyle::SP_MediaSeekBackward), "Previous page",
        [this] { preview_->setCurrentPage(preview_->currentPage() - 1); });
    pageNumber_ = new QLabel(bar);
    pageNumber_->setMargin(4);
    bar->addWidget(pageNumber_);
    add(icon(QStyle::SP_MediaSeekForward), "Next page",
        [this] { preview_->setCurrentPage(preview_->currentPage() + 1); });
    add(icon(QStyle::SP_MediaSkipForward), "Last page",
        [this] { preview_->setCurrentPage(preview_->pageCount()); });
    // The report's option on a row of its own, so that no width of the dialog hides it in
    // the toolbar's overflow menu.
    auto* options = new QToolBar(this);
    options->setObjectName(QStringLiteral("ReportOptions"));
    detailsBox_ = new QCheckBox(text("Print design details"), options);
    detailsBox_->setObjectName(QStringLiteral("PrintDetails"));
    // Without a setting the box starts checked; otherwise it starts as stored.
    detailsBox_->setChecked(setting_ == nullptr || setting_->load());
    // A report without details has nothing to leave out, so the box is disabled.
    detailsBox_->setEnabled(report_.details().has_value());
    connect(detailsBox_, &QCheckBox::toggled, this, [this](bool on) {
        // The choice is stored at once, and then the preview repaints through printed().
        if (setting_ != nullptr) setting_->store(on);
        preview_->updatePreview();
    });
    options->addWidget(detailsBox_);
    bar->addSeparator();
    add(icon(QStyle::SP_DialogCloseButton), "Close", [this] { accept(); });
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(options);
    layout->addWidget(preview_);
    fitToScreen();

    preview_->setZoomMode(QPrintPreviewWidget::CustomZoom);
    preview_->setZoomFactor(1.0);
}

QString ReportPreviewDialog::text(const char* designed) const {
    return QString::fromStdString(texts_.text(designed));
}

void ReportPreviewDialog::fitToScreen() {
    // Takes the screen of the parent's top-level window, or the primary screen when there is no
    // parent.
    const QWidget* anchor = parentWidget() != nullptr ? parentWidget()->window() : nullptr;
    const QScreen* screen = anchor != nullptr ? anchor->screen() : QGuiApplication::primaryScreen();
    QSize size(kWishedWidth, kWishedHeight);
    if (screen == nullptr) {
        // Without a screen, the wished size is kept and the position is left to the window system.
        resize(size);
        return;
    }
    // The frame is not known before the window is shown; the main window's is a fair
    // guess, as both get theirs from the same window system.
    QSize frame(0, 0);
    if (anchor != nullptr && anchor->isVisible())
        frame = anchor->frameGeometry().size() - anchor->geometry().size();
    const QRect area = screen->availableGeometry();
    size = size.boundedTo(area.size() - frame);
    resize(size);
    // On an available area of 1920 x 1040 at (0, 0) with that frame, the size is bounded to 1904 x
    // 1000, and a 1200 x 900 dialog is moved to (352, 50).
    move(area.left() + (area.width() - size.width() - frame.width()) / 2,
         area.top() + (area.height() - size.height() - frame.height()) / 2);
}

void ReportPreviewDialog::paintPages(QPrinter* printer) {
    QPainter painter;
    if (!painter.begin(printer)) return;
    // The painter starts at the paper's corner on a full-page printer, else at the
    // margins the page setup gives.
    const QMarginsF margins = printer->pageLayout().margins(QPageLayout::Millimeter);
    const QPointF origin =
        printer->fullPage() ? QPointF(margins.left(), margins.top()) : QPointF(0, 0);
    // printed() is read once, so all pages of one pass share the same details choice.
    const ReportData report = printed();
    for (int page = 0; page < report.pageCount(); ++page) {
        // A failed newPage stops the pass, and the pages drawn so far stay.
        if (page > 0 && !printer->newPage()) break;
        paintReportPage(painter, report, page, origin);
    }
    painter.end();
}

ReportData ReportPreviewDialog::printed() const {
    ReportData report = report_;
    // Only the copy loses its details, so checking the box again brings them back.
    if (!detailsBox_->isChecked()) report.setDetails(std::nullopt);
    return report;
}

void ReportPreviewDialog::showPageNumber() {
    // currentPage counts from 1, so the third of seven pages reads "3 / 7".
    pageNumber_->setText(
        QStringLiteral("%1 / %2").arg(preview_->currentPage()).arg(preview_->pageCount()));
}

void ReportPreviewDialog::print() {
    QPrintDialog dialog(&printer_, this);
    // A cancelled print dialog prints nothing; accepted settings stay in printer_ for the preview
    // and for later prints.
    if (dialog.exec() == QDialog::Accepted) printOnPrinter();
}

bool ReportPreviewDialog::printOnPrinter() {
    const QString file = printer_.outputFileName();
    // A printer writes its file in place: a failure half-way would leave a cut-off
    // file where the old one was.
    if (printer_.outputFormat() != QPrinter::PdfFormat || file.isEmpty()) {
        // Any printer other than a PDF file gets the preview's pages.
        preview_->print();
        return true;
    }
    // A PDF file is written by writeReportPdf with the dialog's page layout and full-page flag;
    // print() ignores the returned result.
    if (writeReportPdf(printed(), file, printer_.pageLayout(), printer_.fullPage())) return true;
    QMessageBox box(QMessageBox::Warning, text("Print..."), text("The file could not be written."),
                    QMessageBox::Ok, this);
    box.exec();
    return false;
}

void ReportPreviewDialog::pageSetup() {
    QPageSetupDialog dialog(&printer_, this);
    if (dialog.exec() == QDialog::Accepted) preview_->updatePreview();
}

QString ReportPreviewDialog::saveFileName(const char* title, const QString& proposed,
                                          const char* filter) {
    // Qt's own dialog, whose labels and buttons go through the dictionary like every
    // other text; a desktop's dialog would speak the desktop's language.
    QFileDialog dialog(this, text(title), proposed, text(filter));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // A cancelled dialog or an empty selection gives an empty name, which saveFile takes as a
    // cancel.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().constFirst();
}

void ReportPreviewDialog::saveFile(const char* title, const QString& proposed, const char* filter,
                                   const QString& suffix,
                                   const std::function<bool(const QString&)>& write) {
    QString file = saveFileName(title, proposed, filter);
    if (file.isEmpty()) return;
    // The comparison ignores case, so "Plan.PDF" is kept as it is and "plan" becomes "plan.pdf".
    if (!file.endsWith(suffix, Qt::CaseInsensitive)) file += suffix;
    if (write(file)) return;
    // A failed write gets a warning titled with the same translated caption as the file dialog.
    QMessageBox box(QMessageBox::Warning, text(title), text("The file could not be written."),
                    QMessageBox::Ok, this);
    box.exec();
}

void ReportPreviewDialog::saveAsPdf() {
    saveFile("Save as PDF", QStringLiteral("report.pdf"), "PDF files (*.pdf)",
             QStringLiteral(".pdf"),
             [this](const QString& file) { return writeReportPdf(printed(), file); });
}

void ReportPreviewDialog::exportImage() {
    saveFile("Export as picture", QStringLiteral("report.png"), "PNG pictures (*.png)",
             QStringLiteral(".png"), [this](const QString& file) {
                 // the page the preview shows
                 const ReportData report = printed();
                 const int page =
                     std::clamp(preview_->currentPage() - 1, 0, report.pageCount() - 1);
                 return saveReportImage(report, file, 150, page);
             });
}

void showReportPreview(const ReportData& report, const UserTexts& texts, QWidget* parent,
                       DetailsPrintSetting* setting) {
    // The dialog runs modally and is destroyed when the function returns.
    ReportPreviewDialog dialog(report, texts, parent, setting);
    dialog.exec();
}

}  // namespace juv
