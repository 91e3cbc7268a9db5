// Laying out the report page with QPainter: on a printer, into a PDF file or
// into an image.
#pragma once

#include <QImage>
#include <QPainter>
#include <QPointF>
#include <QString>

#include "report/report_data.h"

namespace juv {

// Paints the page. The painter's origin is the paper's top-left corner;
// `printableOrigin` is where the printable area starts, in millimetres (the
// template's 10 mm margins unless a page setup moved them). Sizes follow the
// painter's device resolution.
void paintReport(QPainter& painter, const ReportData& report,
                 QPointF printableOrigin = {ReportPaper::margin, ReportPaper::margin});

// The whole A4 sheet at `dpi` dots per inch on white.
QImage renderReportImage(const ReportData& report, double dpi = 150);

// Writes the page as a one-page A4 PDF with text and vector drawings. False when
// the file cannot be written.
bool writeReportPdf(const ReportData& report, const QString& file);

// Writes the whole sheet as a PNG picture at `dpi`. False when the file cannot be written.
bool saveReportImage(const ReportData& report, const QString& file, double dpi = 150);

// Where a text field's current text lands, in millimetres from the printable
// area's top-left corner: the box of its shown lines from the first to the last
// that is not empty (a field that grows has been widened). Empty for a text that
// prints nothing.
QRectF laidOutTextRect(const ReportData& report, const ReportField& field);

}  // namespace juv
