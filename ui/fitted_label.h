// A label that keeps to the width its layout gives it, however long its text: the text
// wraps at word boundaries or, within a long word, anywhere; each of its lines (as
// broken by the text itself) takes at most a few display lines, the last of them elided.
// Whatever is cut off is in the label's tooltip, with the whole text.
#pragma once

#include <QLabel>

namespace juv {

// A text for a tooltip: the text, or its first 20,000 characters and "…".
QString tooltipText(const QString& text);

class FittedLabel : public QLabel {
    Q_OBJECT
public:
    explicit FittedLabel(int linesPerParagraph, QWidget* parent = nullptr);

    // Whether the text shows whole at the label's present width.
    bool showsWholeText() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    struct Lines {
        QStringList shown;  // display lines, the cut ones elided
        bool whole = true;
    };
    Lines layOut(int width) const;
    int textWidth(int width) const;  // room for the text at a label width

    int linesPerParagraph_;
};

}  // namespace juv
