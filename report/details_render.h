// Laying out and painting the second page, "Design details", from its model. The page
// flows from top to bottom in sections; every text gets one line or a few (wrapped, the
// last elided), so that nothing runs into its neighbour and the page ends on A4.
#pragma once

#include <QColor>
#include <QLineF>
#include <QPainter>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <vector>

#include "report/design_details.h"
#include "report/report_template.h"

namespace juv {

// One line of text where it lands, in millimetres from the printable area's top-left
// corner: its box is the ink's advance and the font's line height (turned upright for
// a vertical text, which reads from bottom to top).
struct PlacedText {
    QRectF box;
    QString text;
    double pointSize = 0;
    bool bold = false;
    QColor colour = Qt::black;
    bool vertical = false;
};

struct DetailsLayout {
    std::vector<PlacedText> texts;
    std::vector<std::pair<QRectF, TCheckMark>> marks;
    std::vector<QRectF> bars;  // the chart's bars
    // The cash-flow bars in their colours, and the payback year's outline.
    std::vector<std::pair<QRectF, QColor>> fills;
    std::vector<QRectF> outlines;
    std::vector<QRectF> shades;  // table heads
    std::vector<QLineF> rules;
    double bottom = 0;  // [mm] below the last thing placed
};

// The details take one sheet, or run onto more when their sections do not fit one (the
// sky model's loss diagram with every check of three strings), each further sheet under
// the page's title; what the plant earns, when the design has it, takes a sheet of its
// own after them.
int detailsSheetCount(const DesignDetails& details);

// Sheet `sheet` (0 to detailsSheetCount - 1) laid out for `device`, whose font metrics
// decide the line breaks; which section goes on which sheet is the same for every device.
DetailsLayout layOutDetails(const DesignDetails& details, QPaintDevice* device, int sheet = 0);

// Paints a sheet; the painter's origin is the paper's top-left corner, as for the first page.
void paintDetails(QPainter& painter, const DesignDetails& details, int sheet = 0,
                  QPointF printableOrigin = {ReportPaper::margin, ReportPaper::margin});

}  // namespace juv
