// Lays the page out field by field from the template table. Text goes through
// QTextLayout, which takes a text literally: brackets, semicolons, ampersands and
// anything that looks like markup print as they are.
#include "report/report_render.h"

#include "engine/ports.h"

#include <QBuffer>
#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextLayout>
#include <memory>

#include "report/details_render.h"
#include "report/picture_decode.h"
#include "report/report_artwork.h"

namespace juv {

namespace {

// The template measures gaps and line spacing in pixels of 1/96 inch.
constexpr double kPixel = 25.4 / 96;  // [mm]
constexpr double kGapX = 2 * kPixel;  // text inset from the field's left and right [mm]
constexpr double kGapY = 1 * kPixel;  // text inset from the field's top [mm]

QFont fieldFont(const ReportField& field, double pointSize, QPaintDevice* device) {
    return reportFont(pointSize, field.is(fsBold), device);
}

QString withLineSeparators(QString text) {
    text.replace(QStringLiteral("\r\n"), QString(QChar::LineSeparator));
    text.replace(QLatin1Char('\r'), QChar::LineSeparator);
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    return text;
}

// One text field laid out on a device; every measure in device pixels.
struct FieldLayout {
    std::unique_ptr<QTextLayout> text;
    QRectF field;          // the field, widened when it grows
    QPointF textOrigin;    // where the layout is drawn
    double textWidth = 0;  // widest line
    double textHeight = 0;
    double lineHeight = 0;  // of the field's font, for the ruled lines
    std::vector<double> lineBottoms;
    std::vector<double> lineTops;
    std::vector<bool> lineInked;  // the shown line holds more than blanks
    int shownLines = 0;           // the first lines of the layout that are drawn
    bool complete = true;         // every line is shown
};

FieldLayout layOutAt(const ReportField& field, const QString& text, QPaintDevice* device,
                     double dotsPerMm, double pointSize) {
    FieldLayout out;
    const QFont font = fieldFont(field, pointSize, device);
    out.lineHeight = QFontMetricsF(font, device).height();
    out.field = QRectF(field.x * dotsPerMm, field.y * dotsPerMm, field.width * dotsPerMm,
                       field.height * dotsPerMm);

    out.text = std::make_unique<QTextLayout>(withLineSeparators(text), font, device);
    QTextOption option;
    option.setWrapMode(field.is(fsGrows) ? QTextOption::NoWrap
                                         : QTextOption::WrapAtWordBoundaryOrAnywhere);
    out.text->setTextOption(option);
    const double available = out.field.width() - 2 * kGapX * dotsPerMm;
    const double spacing = field.lineSpacing * kPixel * dotsPerMm;
    double y = 0;
    int lines = 0;
    out.text->beginLayout();
    // A field that does not grow shows the lines that fit in its height (at least
    // one) and never runs over the field below it.
    const double room = out.field.height() - kGapY * dotsPerMm;
    for (QTextLine line = out.text->createLine(); line.isValid(); line = out.text->createLine()) {
        line.setLineWidth(available);
        if (!field.is(fsGrows) && lines > 0 && y + line.height() > room) {
            line.setPosition(QPointF(0, y));
            out.complete = false;
            continue;  // laid out, but not shown
        }
        line.setPosition(QPointF(0, y));
        out.textWidth = std::max(out.textWidth, line.naturalTextWidth());
        out.lineBottoms.push_back(y + line.height());
        out.lineTops.push_back(y);
        out.lineInked.push_back(
            !out.text->text().mid(line.textStart(), line.textLength()).trimmed().isEmpty());
        y += line.height() + spacing;
        ++lines;
    }
    out.text->endLayout();
    out.shownLines = lines;
    out.textHeight = lines > 0 ? y - spacing : 0;

    if (field.is(fsGrows))
        out.field.setWidth(std::max(out.field.width(), out.textWidth + 2 * kGapX * dotsPerMm));
    const double top =
        field.is(fsVCenter) ? (out.field.height() - out.textHeight) / 2 : kGapY * dotsPerMm;
    out.textOrigin = QPointF(out.field.left() + kGapX * dotsPerMm, out.field.top() + top);
    return out;
}

// The smallest size a shrinking field goes down to [pt].
constexpr double kSmallestShrunkSize = 5;
// The smallest size a growing field's text goes down to before it is elided [pt].
constexpr double kSmallestGrownSize = 6;

// A growing field holds one line: it widens to its text as far as the room beside it
// goes, then its text gets smaller and at last is elided. Line breaks print as blanks,
// so that a name never runs down over the fields below it.
FieldLayout layOutGrowing(const ReportField& field, const QString& text, QPaintDevice* device,
                          double dotsPerMm) {
    QString line = withLineSeparators(text);
    line.replace(QChar::LineSeparator, QLatin1Char(' '));
    const double room = (growRoom(field) - 2 * kGapX) * dotsPerMm;
    FieldLayout out = layOutAt(field, line, device, dotsPerMm, field.fontSize);
    for (double size = field.fontSize - 0.5; out.textWidth > room && size >= kSmallestGrownSize;
         size -= 0.5)
        out = layOutAt(field, line, device, dotsPerMm, size);
    if (out.textWidth <= room) return out;
    const QFontMetricsF metrics(fieldFont(field, kSmallestGrownSize, device), device);
    return layOutAt(field, metrics.elidedText(line, Qt::ElideRight, room), device, dotsPerMm,
                    kSmallestGrownSize);
}

FieldLayout layOut(const ReportField& field, const QString& text, QPaintDevice* device,
                   double dotsPerMm) {
    if (field.is(fsGrows)) return layOutGrowing(field, text, device, dotsPerMm);
    FieldLayout out = layOutAt(field, text, device, dotsPerMm, field.fontSize);
    if (!field.is(fsShrinks)) return out;
    for (double size = field.fontSize - 0.5; !out.complete && size >= kSmallestShrunkSize;
         size -= 0.5)
        out = layOutAt(field, text, device, dotsPerMm, size);
    return out;
}

void paintText(QPainter& painter, const ReportField& field, const ReportFieldState& state,
               double dotsPerMm) {
    const FieldLayout layout = layOut(field, state.text, painter.device(), dotsPerMm);
    painter.setPen(state.colour);
    for (int i = 0; i < layout.shownLines; ++i)
        layout.text->lineAt(i).draw(&painter, layout.textOrigin);
    if (!field.is(fsRuled)) return;

    // A rule under every text line, then on down through the field's height.
    painter.setPen(QPen(Qt::black, 0.2 * dotsPerMm));
    const double left = layout.field.left(), right = layout.field.right();
    double y = layout.textOrigin.y();
    for (double bottom : layout.lineBottoms) {
        y = layout.textOrigin.y() + bottom;
        painter.drawLine(QPointF(left, y), QPointF(right, y));
    }
    for (y += layout.lineHeight; y <= layout.field.bottom() + 0.01 * dotsPerMm;
         y += layout.lineHeight)
        painter.drawLine(QPointF(left, y), QPointF(right, y));
}

void paintPicture(QPainter& painter, const ReportField& field, const ReportFieldState& state,
                  double dotsPerMm) {
    const QRectF box(field.x * dotsPerMm, field.y * dotsPerMm, field.width * dotsPerMm,
                     field.height * dotsPerMm);
    if (!state.picture) {
        painter.save();
        painter.translate(box.topLeft());
        painter.scale(dotsPerMm, dotsPerMm);
        drawArtwork(painter, field.artwork, QSizeF(field.width, field.height), state.text);
        painter.restore();
        return;
    }
    const QImage image = decodePicture(
        std::string_view(state.picture->constData(), static_cast<size_t>(state.picture->size())),
        box.size().toSize());
    if (image.isNull()) return;
    // Scaled to fit, keeping its proportions.
    QSizeF size = image.size();
    size.scale(box.size(), Qt::KeepAspectRatio);
    QPointF at = box.topLeft();
    if (field.centred)
        at += QPointF((box.width() - size.width()) / 2, (box.height() - size.height()) / 2);
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(at, size), image);
    painter.restore();
}

}  // namespace

// Characters that Arial lacks (Chinese, full-width signs such as "～") come from the CJK
// font, so the Latin part of a text keeps Arial.
QFont reportFont(double pointSize, bool bold, QPaintDevice* device) {
    QFont font;
    font.setFamilies({QStringLiteral("Arial"), QStringLiteral("Liberation Sans"),
                      QStringLiteral("WenQuanYi Zen Hei")});
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    font.setHintingPreference(QFont::PreferNoHinting);
    return QFont(font, device);
}

void paintReport(QPainter& painter, const ReportData& report, QPointF printableOrigin) {
    const double dotsPerMm = painter.device()->logicalDpiX() / 25.4;
    painter.save();
    painter.translate(printableOrigin * dotsPerMm);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // Pictures first: the frames and the sketch lie under the texts.
    for (const ReportField& field : reportFields()) {
        const ReportFieldState& state = report.field(field);
        if (field.kind == FieldKind::Picture && state.visible)
            paintPicture(painter, field, state, dotsPerMm);
    }
    for (const ReportField& field : reportFields()) {
        const ReportFieldState& state = report.field(field);
        if (field.kind == FieldKind::Text && state.visible)
            paintText(painter, field, state, dotsPerMm);
    }
    painter.restore();
}

void paintReportPage(QPainter& painter, const ReportData& report, int page,
                     QPointF printableOrigin) {
    if (page >= 1 && report.details())
        paintDetails(painter, *report.details(), page - 1, printableOrigin);
    else
        paintReport(painter, report, printableOrigin);
}

QImage renderReportImage(const ReportData& report, double dpi, int page) {
    const int dots = qRound(dpi);
    QImage image(qRound(ReportPaper::width / 25.4 * dots),
                 qRound(ReportPaper::height / 25.4 * dots), QImage::Format_RGB32);
    image.setDotsPerMeterX(qRound(dots / 0.0254));
    image.setDotsPerMeterY(qRound(dots / 0.0254));
    image.fill(Qt::white);
    QPainter painter(&image);
    paintReportPage(painter, report, page);
    painter.end();
    return image;
}

bool writeReportPdf(const ReportData& report, const QString& file) {
    return writeReportPdf(report, file,
                          QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                      QMarginsF(ReportPaper::margin, ReportPaper::margin,
                                                ReportPaper::margin, ReportPaper::margin),
                                      QPageLayout::Millimeter),
                          true);
}

bool writeReportPdf(const ReportData& report, const QString& file, const QPageLayout& layout,
                    bool fullPage) {
    // Written beside the target and renamed over it when complete, so that a failure
    // never leaves a cut-off file in place of an earlier one.
    QByteArray pdf;
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setTitle(QStringLiteral("Design report"));
    writer.setCreator(QString::fromLatin1(kProgramName));
    writer.setResolution(1200);
    // A writer's painter starts at the margins of its layout: for a full page it gets
    // none, and the margins are applied when painting, as on a full-page printer.
    const QMarginsF margins = layout.margins(QPageLayout::Millimeter);
    QPageLayout paper = layout;
    paper.setUnits(QPageLayout::Millimeter);
    if (fullPage) paper.setMargins(QMarginsF(0, 0, 0, 0));
    writer.setPageLayout(paper);
    QPainter painter;
    if (!painter.begin(&writer)) return false;
    const QPointF origin = fullPage ? QPointF(margins.left(), margins.top()) : QPointF(0, 0);
    for (int page = 0; page < report.pageCount(); ++page) {
        if (page > 0 && !writer.newPage()) return false;
        paintReportPage(painter, report, page, origin);
    }
    if (!painter.end()) return false;
    QSaveFile out(file);
    return out.open(QIODevice::WriteOnly) && out.write(pdf) == pdf.size() && out.commit();
}

bool saveReportImage(const ReportData& report, const QString& file, double dpi, int page) {
    QSaveFile out(file);
    return out.open(QIODevice::WriteOnly) &&
           renderReportImage(report, dpi, page).save(&out, "PNG") && out.commit();
}

QRectF laidOutTextRect(const ReportData& report, const ReportField& field) {
    const QString& text = report.field(field).text;
    if (field.kind != FieldKind::Text || text.isEmpty()) return {};
    // Measured on a fine raster so that the result matches a PDF closely.
    static QImage device = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        image.setDotsPerMeterX(qRound(1200 / 0.0254));
        image.setDotsPerMeterY(qRound(1200 / 0.0254));
        return image;
    }();
    const double dotsPerMm = device.logicalDpiX() / 25.4;
    const FieldLayout layout = layOut(field, text, &device, dotsPerMm);
    // From the first to the last line that shows something: an empty line prints nothing.
    int first = 0, last = layout.shownLines - 1;
    while (first <= last && !layout.lineInked[static_cast<size_t>(first)]) ++first;
    while (last >= first && !layout.lineInked[static_cast<size_t>(last)]) --last;
    if (first > last) return {};
    const double top = layout.textOrigin.y() + layout.lineTops[static_cast<size_t>(first)];
    const double bottom = layout.textOrigin.y() + layout.lineBottoms[static_cast<size_t>(last)];
    return QRectF(layout.textOrigin.x() / dotsPerMm, top / dotsPerMm, layout.textWidth / dotsPerMm,
                  (bottom - top) / dotsPerMm);
}

}  // namespace juv
