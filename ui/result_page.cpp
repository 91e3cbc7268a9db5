// "Result": project data, PV generator, inverter with the yearly yield, the string
// wiring picture, what the plant earns and the disclaimer.
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "engine/design_table.h"
#include "ui/economics_box.h"
#include "ui/pages.h"
#include "ui/string_diagram.h"
#include "workflow/design_workflow.h"

namespace juv {

QWidget* buildResultPage(const PageBuilder& b) {
    QWidget* page = b.page("Page7");
    auto* outer = new QVBoxLayout(page);
    outer->setContentsMargins(8, 8, 8, 8);
    outer->setSpacing(8);
    auto* columns = new QHBoxLayout;
    columns->setSpacing(12);
    outer->addLayout(columns, 1);

    auto* left = new QVBoxLayout;
    left->setSpacing(8);
    columns->addLayout(left, 1);
    QList<QWidget*> captions;
    auto rows = [&](QWidget* container,
                    const std::vector<std::pair<const char*, QWidget*>>& entries) {
        auto* grid = new QGridLayout(container);
        grid->setHorizontalSpacing(8);
        grid->setVerticalSpacing(4);
        grid->setColumnStretch(1, 1);
        int r = 0;
        for (const auto& [designed, value] : entries) {
            QLabel* caption = b.caption(designed);
            captions << caption;
            grid->addWidget(caption, r, 0);
            grid->addWidget(value, r++, 1);
        }
    };

    auto* project = new QWidget;
    rows(project, {{"Project design unit", b.field("Edit2")},
                   {"Project designer", b.field("Edit3")},
                   {"Customer name", b.field("CustomerName")},
                   {"Customer address", b.field("CustomerAddress")},
                   {"Project reference", b.field("ProjectRef")},
                   {"Project location", b.value("Position")},
                   {"Project temp.[Deg.C]", b.value("Temp")}});
    // the same insets as the group boxes below, so all values share one column; across the
    // page, so that a long design unit or designer shows whole
    project->layout()->setContentsMargins(12, 0, 12, 0);
    // seven rows: closer together, so that the page keeps to the window's least height
    static_cast<QGridLayout*>(project->layout())->setVerticalSpacing(2);
    outer->insertWidget(0, project);

    QGroupBox* generator = b.groupBox("PV-generator");
    rows(generator, {{"PV peak power[KWp]", b.value("PV_Power", Qt::AlignRight)},
                     {"Total number of modules", b.value("PV_Num", Qt::AlignRight)},
                     {"Area of PV-generator[m2]", b.value("Pv_Area", Qt::AlignRight)}});
    left->addWidget(generator);

    QGroupBox* inverter = b.groupBox("Inverter");
    rows(inverter, {{"Max. PV-generator power [KW] ", b.value("DCMAX_Power", Qt::AlignRight)},
                    {"Max.AC power[KW]", b.value("AVMAX_Power", Qt::AlignRight)},
                    {"Nominal power ratio", b.value("Power_Rate", Qt::AlignRight)},
                    {"Inverter  efficiency", b.value("Inverter_rate", Qt::AlignRight)},
                    {"Yearly en.yield[KWh]", b.value("Power_Year", Qt::AlignRight)}});
    // The sky model's loss chain: its two figures under the yield, and the diagram's button.
    auto* chain = static_cast<QGridLayout*>(inverter->layout());
    for (const auto& [caption, value] :
         {std::pair{kSpecificYieldCaption, kSpecificYieldDisplay},
          std::pair{kPerformanceRatioCaption, kPerformanceRatioDisplay}}) {
        const int r = chain->rowCount();
        QLabel* label = b.line(caption);
        captions << label;
        chain->addWidget(label, r, 0);
        chain->addWidget(b.value(value, Qt::AlignRight), r, 1);
    }
    chain->addWidget(b.button(kLossesButton, "Losses"), chain->rowCount(), 1, Qt::AlignRight);
    left->addWidget(inverter);
    left->addStretch(1);
    PageBuilder::sameWidth(captions);

    auto* diagram = new StringDiagram;
    const auto& strings = DesignWorkflow::stringControls();
    for (int s = 0; s < 3; ++s)
        diagram->placeLabels(s, b.line(strings[s].parallelText), b.line(strings[s].seriesText));
    columns->addWidget(diagram, 0, Qt::AlignTop);

    outer->addWidget(new EconomicsBox(b));

    QPlainTextEdit* disclaimer = b.memo("Memo6");
    QFont bold = disclaimer->font();
    bold.setBold(true);
    disclaimer->setFont(bold);
    // two lines hold it at the least window width, in either language; narrower, it scrolls
    disclaimer->setFixedHeight(2 * QFontMetrics(bold).lineSpacing() + 10);
    disclaimer->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    outer->addWidget(disclaimer);
    return page;
}

}  // namespace juv
