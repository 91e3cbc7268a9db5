#include "ui/fitted_label.h"

#include <QEvent>
#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QTextLayout>
#include <QToolTip>

namespace juv {

QString tooltipText(const QString& text) {
    // A tooltip shows what a screen can hold; a longer text would only stall the window.
    constexpr qsizetype kMost = 20000;
    return text.size() <= kMost ? text : text.left(kMost) + QStringLiteral("…");
}

FittedLabel::FittedLabel(int linesPerParagraph, QWidget* parent)
    : QLabel(parent), linesPerParagraph_(std::max(1, linesPerParagraph)) {
    setTextFormat(Qt::PlainText);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

int FittedLabel::textWidth(int width) const {
    const QMargins m = contentsMargins();
    const int indentation = std::max(indent(), 0);
    return std::max(1, width - m.left() - m.right() - 2 * margin() - indentation);
}

FittedLabel::Lines FittedLabel::layOut(int width) const {
    Lines out;
    const QFontMetrics metrics = fontMetrics();
    const int room = textWidth(width);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    // What the shown lines can hold, at a pixel or more a character: a name of a megabyte
    // is laid out no further than that (laying out all of it takes minutes).
    const qsizetype reach = qsizetype(linesPerParagraph_) * (room + 1) + 1;
    for (QString paragraph : text().split(QLatin1Char('\n'))) {
        if (paragraph.size() > reach) {
            paragraph.truncate(reach);
            out.whole = false;
        }
        QTextLayout layout(paragraph, font());
        layout.setTextOption(option);
        layout.beginLayout();
        QStringList lines;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(room);
            lines << paragraph.mid(line.textStart(), line.textLength());
        }
        layout.endLayout();
        if (lines.isEmpty()) lines << QString();
        if (lines.size() > linesPerParagraph_) {
            out.whole = false;
            // The last shown line runs on to the paragraph's end, elided.
            QString rest;
            for (int i = linesPerParagraph_ - 1; i < lines.size() && rest.size() <= room; ++i)
                rest += lines[i];
            lines = lines.mid(0, linesPerParagraph_ - 1);
            lines << metrics.elidedText(rest, Qt::ElideRight, room);
        }
        out.shown += lines;
    }
    return out;
}

bool FittedLabel::showsWholeText() const { return layOut(width()).whole; }

int FittedLabel::heightForWidth(int width) const {
    const QMargins m = contentsMargins();
    const int lines = static_cast<int>(layOut(width).shown.size());
    return lines * fontMetrics().lineSpacing() + m.top() + m.bottom() + 2 * margin();
}

QSize FittedLabel::sizeHint() const {
    // Measured on the text's start only: no more than 200 pixels of it count.
    const QMargins m = contentsMargins();
    const int width = std::min(
        fontMetrics().horizontalAdvance(text().left(200)) + m.left() + m.right() + 2 * margin(),
        200);
    return {width, heightForWidth(this->width() > 0 ? this->width() : width)};
}

QSize FittedLabel::minimumSizeHint() const {
    return {fontMetrics().horizontalAdvance(QStringLiteral("M…")), fontMetrics().lineSpacing()};
}

bool FittedLabel::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        // The whole text when the label cuts it; its own tooltip otherwise.
        auto* help = static_cast<QHelpEvent*>(event);
        if (!showsWholeText()) {
            QToolTip::showText(help->globalPos(), tooltipText(text()), this);
            return true;
        }
    }
    return QLabel::event(event);
}

void FittedLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    drawFrame(&painter);
    const QRect area =
        contentsRect().marginsRemoved(QMargins(margin(), margin(), margin(), margin()));
    const int left = area.left() + std::max(indent(), 0);
    const QFontMetrics metrics = fontMetrics();
    const Lines lines = layOut(width());
    const int height = static_cast<int>(lines.shown.size()) * metrics.lineSpacing();
    int y = area.top();
    if (alignment() & Qt::AlignVCenter) y += (area.height() - height) / 2;
    painter.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()));
    for (const QString& line : lines.shown) {
        const int lineWidth = metrics.horizontalAdvance(line);
        int x = left;
        if (alignment() & Qt::AlignRight) x = area.right() - lineWidth;
        if (alignment() & Qt::AlignHCenter) x = left + (area.right() - left - lineWidth) / 2;
        painter.drawText(x, y + metrics.ascent(), line);
        y += metrics.lineSpacing();
    }
}

}  // namespace juv
