// Laying out the report page with QPainter: on a printer, into a PDF file or
// into an image.
#pragma once

#include <QFont>
#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <QPointF>
#include <QString>

#include "report/report_data.h"

namespace juv {

// The report's font: Arial, or its metric twin; characters neither has (Chinese,
// full-width signs) come from the CJK font.
QFont reportFont(double pointSize, bool bold, QPaintDevice* device);

// Paints the first page. The painter's origin is the paper's top-left corner;
// `printableOrigin` is where the printable area starts, in millimetres (the
// template's 10 mm margins unless a page setup moved them). Sizes follow the
// painter's device resolution.
void paintReport(QPainter& painter, const ReportData& report,
                 QPointF printableOrigin = {ReportPaper::margin, ReportPaper::margin});

// Paints page `page` (0 the first, 1 the design details when the report has them).
void paintReportPage(QPainter& painter, const ReportData& report, int page,
                     QPointF printableOrigin = {ReportPaper::margin, ReportPaper::margin});

// The whole A4 sheet of page `page` at `dpi` dots per inch on white.
QImage renderReportImage(const ReportData& report, double dpi = 150, int page = 0);

// Writes the report as an A4 PDF with text and vector drawings: the first page, and the
// design details as the second when the report has them. The file is written beside
// `file` and renamed over it when complete, so that `file` keeps its old content when
// writing fails. False when the file cannot be written.
bool writeReportPdf(const ReportData& report, const QString& file);
// The same on the paper of `layout`, placed as a printer with that layout places it:
// from the paper's corner with the layout's margins as the printable origin when
// `fullPage`, else from the corner of the printable area.
bool writeReportPdf(const ReportData& report, const QString& file, const QPageLayout& layout,
                    bool fullPage);

// Writes the whole sheet of page `page` as a PNG picture at `dpi`. False when the file
// cannot be written.
bool saveReportImage(const ReportData& report, const QString& file, double dpi = 150, int page = 0);

// Where a text field's current text lands, in millimetres from the printable
// area's top-left corner: the box of its shown lines from the first to the last
// that is not empty (a field that grows has been widened). Empty for a text that
// prints nothing.
QRectF laidOutTextRect(const ReportData& report, const ReportField& field);

}  // namespace juv
