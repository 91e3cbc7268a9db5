// The right-hand panel: the running summary ("System List") and the guidance
// text under a picture ("Help Info").
#include <QLabel>
#include <QVBoxLayout>

#include "engine/design_table.h"
#include "ui/artwork.h"
#include "ui/pages.h"

namespace juv {

// A line of the summary wraps to at most this many lines, the rest is elided: a
// 10,000-character module name must leave room for the rest of the summary.
constexpr int kLinesPerParagraph = 2;

QWidget* buildSystemListTab(const PageBuilder& b) {
    auto* tab = new QWidget;
    tab->setObjectName(QStringLiteral("TabSheet1"));
    auto* lines = new QVBoxLayout(tab);
    lines->setContentsMargins(8, 6, 6, 6);
    lines->setSpacing(1);
    const int lineHeight = tab->fontMetrics().lineSpacing();

    auto heading = [&](const char* name) {
        QLabel* label = b.fittedLine(name, 1);
        QFont bold = label->font();
        bold.setBold(true);
        label->setFont(bold);
        if (lines->count() > 0) lines->addSpacing(6);
        lines->addWidget(label);
        lines->addWidget(b.separator());
    };
    // `lineCount`: the room a line keeps, so the blocks below do not move.
    auto line = [&](const char* name, int lineCount = 1) {
        QLabel* label = b.fittedLine(name, kLinesPerParagraph);
        label->setIndent(4);
        label->setMinimumHeight(lineCount * lineHeight);
        lines->addWidget(label);
    };

    heading("Label55");
    for (const char* name : {"Label56", "Label64", "Label58", "Label57", "Label63"}) line(name);
    heading("Label59");
    for (const char* name : {"Label60", "Label61", "Label62"}) line(name, 5);
    heading("Label65");
    for (const char* name : {"Label66", "Label67", "Label68", "Label69", "Label70", "Label71",
                             "Label72", kDcAcSystemLine})
        line(name);
    line("Label48", 2);
    lines->addStretch(1);
    return tab;
}

QWidget* buildHelpTab(const PageBuilder& b) {
    auto* tab = new QWidget;
    tab->setObjectName(QStringLiteral("TabSheet2"));
    auto* column = new QVBoxLayout(tab);
    column->setContentsMargins(4, 4, 4, 4);
    column->setSpacing(6);

    auto* picture = new QLabel;
    picture->setObjectName(QStringLiteral("suiImagePanel1"));
    picture->setPixmap(artwork::helpPicture(QSize(236, 150)));
    picture->setAlignment(Qt::AlignCenter);
    column->addWidget(picture);

    auto* panel = new QWidget;
    panel->setObjectName(QStringLiteral("Page_info"));
    auto* inner = new QVBoxLayout(panel);
    inner->setContentsMargins(0, 0, 0, 0);
    inner->addWidget(b.memo("Memo1"));
    column->addWidget(panel, 1);
    return tab;
}

}  // namespace juv
