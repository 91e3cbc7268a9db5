// "Cabling": the three DC runs in "DC-Side" and the AC run in "AC-Side", one group
// box per run with its inputs, its four results and its mark.
#include <QGridLayout>
#include <QVBoxLayout>

#include "engine/design_table.h"
#include "ui/caption_column.h"
#include "ui/pages.h"
#include "workflow/design_workflow.h"

namespace juv {

namespace {

// The group box of one run; `rows` receives the widget of each of its seven rows.
QGroupBox* cableGroup(const PageBuilder& b, const CableControls& c, const char* caption,
                      std::vector<QWidget*>& rows) {
    // The grid gives column 0 to the seven rows and column 1, at least 18 pixels wide, to the
    // mark.
    QGroupBox* box = b.group(c.group, caption);
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(6, 4, 6, 6);
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(4);
    grid->setColumnStretch(0, 1);
    grid->setColumnMinimumWidth(1, 18);
    ChoiceBox* material = b.list(c.material);
    ChoiceBox* section = b.list(c.crossSection);
    for (ChoiceBox* list : {material, section}) list->setMinimumContentsLength(4);
    NumberField* length = b.number(c.length);
    length->setToolTip(b.tr("Length of one conductor; count both conductors of a run"));
    // The order here must match kCableRowCaptions, because buildCablingPage pairs caption r with
    // rows[r] of the first group.
    rows = {material,
            length,
            section,
            b.value(c.resistance, Qt::AlignRight),
            b.value(c.voltageDrop, Qt::AlignRight),
            b.value(c.powerLoss, Qt::AlignRight),
            b.value(c.lossRate, Qt::AlignRight)};
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) grid->addWidget(rows[r], r, 0);
    // The mark goes into column 1 of the last row, beside the loss rate (row 6 of 0 to 6).
    grid->addWidget(b.mark(c.mark), static_cast<int>(rows.size()) - 1, 1, Qt::AlignCenter);
    return box;
}

}  // namespace

QWidget* buildCablingPage(const PageBuilder& b) {
    QWidget* page = b.page("Page6");
    auto* grid = new QGridLayout(page);
    grid->setContentsMargins(8, 6, 8, 6);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(4);
    const auto& cables = DesignWorkflow::cableControls();
    // Indexed like `cables`: entries 0 to 2 belong to the DC panel and entry 3 to the AC panel.
    const char* const captions[] = {"String-A", "String-B", "String-C", "String-A"};

    // A panel puts its heading on grid row `row` across four columns, and on row + 1 the caption
    // column in column 0 and its groups in columns 1 to `count`.
    auto panel = [&](int row, const char* title, int first, int count) {
        grid->addWidget(b.heading(title), row, 0, 1, 4);
        auto* column = new CaptionColumn;
        grid->addWidget(column, row + 1, 0);
        for (int i = 0; i < count; ++i) {
            std::vector<QWidget*> rows;
            QGroupBox* box = cableGroup(b, cables[first + i], captions[first + i], rows);
            grid->addWidget(box, row + 1, 1 + i);
            // Only the first group gives captions: one caption column serves every group of the
            // panel, and it tracks that group's rows.
            if (i == 0)
                for (size_t r = 0; r < rows.size(); ++r)
                    column->addCaption(b.tr(kCableRowCaptions[r]), rows[r]);
        }
    };
    panel(0, "DC-Side", 0, 3);
    // Row 2 stays empty as a 6-pixel gap between the DC panel (rows 0 and 1) and the AC panel
    // (rows 3 and 4).
    grid->setRowMinimumHeight(2, 6);
    panel(3, "AC-Side", 3, 1);
    for (int c = 1; c <= 3; ++c) grid->setColumnStretch(c, 1);
    // Row 5, below the AC panel, takes the spare height, so the panels keep their natural height
    // at the top.
    grid->setRowStretch(5, 1);
    return page;
}

}  // namespace juv
