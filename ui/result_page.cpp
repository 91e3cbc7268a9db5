// "Result": project data, PV generator, inverter with the yearly yield, the string
// wiring picture, what the plant earns and the disclaimer.
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "engine/design_table.h"
#include "ui/economics_box.h"
#include "ui/pages.h"
#include "ui/planes_chart.h"
#include "ui/string_diagram.h"
#include "workflow/design_workflow.h"

namespace juv {

namespace {

// The sky model's planes of the strings in use: a line of each in a table.
QGroupBox* planesBox(const PageBuilder& b) {
    QGroupBox* box = b.group(kPlanesBox, kPlanesBoxCaption);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(6, 2, 6, 4);
    layout->setSpacing(2);
    auto* table = new QGridLayout;
    table->setHorizontalSpacing(8);
    table->setVerticalSpacing(0);
    for (std::size_t c = 0; c < kPlaneTableCaptions.size(); ++c) {
        QLabel* head = b.caption(kPlaneTableCaptions[c]);
        head->setWordWrap(true);
        head->setAlignment(c == 0 ? Qt::AlignLeft | Qt::AlignBottom
                                  : Qt::AlignRight | Qt::AlignBottom);
        table->addWidget(head, 0, static_cast<int>(c));
    }
    int row = 1;
    for (const PlaneControls& p : planeControls()) {
        int column = 0;
        for (const std::string* name :
             {&p.rowString, &p.rowTilt, &p.rowAzimuth, &p.rowIrradiation, &p.rowShare}) {
            QLabel* cell = b.line(*name);
            cell->setAlignment(column == 0 ? Qt::AlignLeft : Qt::AlignRight);
            table->addWidget(cell, row, column++);
        }
        ++row;
    }
    layout->addLayout(table);
    auto* chart = new PlanesChart(b.tr(kPlanesChartTitle), QString());
    for (const PlaneControls& p : planeControls())
        chart->addSeries(QString::fromStdString(p.series));
    chart->setMinimumSize(420, 240);
    layout->addWidget(chart, 1);
    return box;
}

}  // namespace

QWidget* buildResultPage(const PageBuilder& b) {
    QWidget* page = b.page("Page7");
    auto* outer = new QVBoxLayout(page);
    outer->setContentsMargins(8, 8, 8, 8);
    // close together, so that the page keeps to the window's least height with the sky
    // model's figures too
    outer->setSpacing(6);
    auto* columns = new QHBoxLayout;
    columns->setSpacing(12);
    outer->addLayout(columns, 1);

    auto* left = new QVBoxLayout;
    left->setSpacing(6);
    columns->addLayout(left, 1);
    QList<QWidget*> captions;
    auto rows = [&](QWidget* container,
                    const std::vector<std::pair<const char*, QWidget*>>& entries) {
        auto* grid = new QGridLayout(container);
        grid->setHorizontalSpacing(8);
        grid->setVerticalSpacing(2);
        grid->setColumnStretch(1, 1);
        int r = 0;
        for (const auto& [designed, value] : entries) {
            QLabel* caption = b.caption(designed);
            captions << caption;
            grid->addWidget(caption, r, 0);
            grid->addWidget(value, r++, 1);
        }
    };

    // The project block two entries a line, the address across: four lines, so that the page
    // keeps to the window's least height also with the sky model's figures.
    auto* project = new QWidget;
    auto* projectGrid = new QGridLayout(project);
    projectGrid->setHorizontalSpacing(8);
    projectGrid->setVerticalSpacing(2);
    projectGrid->setColumnStretch(1, 1);
    projectGrid->setColumnStretch(3, 1);
    const auto entry = [&](const char* designed, QWidget* value, int row, int column,
                           int span = 1) {
        QLabel* caption = b.caption(designed);
        if (column == 0) captions << caption;
        projectGrid->addWidget(caption, row, column);
        projectGrid->addWidget(value, row, column + 1, 1, span);
    };
    entry("Project design unit", b.field("Edit2"), 0, 0);
    entry("Project designer", b.field("Edit3"), 0, 2);
    entry("Customer name", b.field("CustomerName"), 1, 0);
    entry("Project reference", b.field("ProjectRef"), 1, 2);
    entry("Customer address", b.field("CustomerAddress"), 2, 0, 3);
    entry("Project location", b.value("Position"), 3, 0);
    entry("Project temp.[Deg.C]", b.value("Temp"), 3, 2);
    // the same insets as the group boxes below, so that the first values share their column
    project->layout()->setContentsMargins(12, 0, 12, 0);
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
                    {kDcAcCaption, b.value(kDcAcDisplay, Qt::AlignRight)},
                    {"Inverter  efficiency", b.value("Inverter_rate", Qt::AlignRight)},
                    {"Yearly en.yield[KWh]", b.value("Power_Year", Qt::AlignRight)}});
    // The sky model's loss chain: its two figures under the yield, the diagram's button beside
    // the second. The captions keep out of the common width: they show in the sky model only.
    auto* chain = static_cast<QGridLayout*>(inverter->layout());
    int at = chain->rowCount();
    const auto chainCaption = [&](const char* name) {
        QLabel* label = b.line(name);
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);  // level with its value
        return label;
    };
    chain->addWidget(chainCaption(kSpecificYieldCaption), at, 0);
    // each of the two rows one button, so that the values keep their width
    auto* specificRow = new QWidget;
    auto* specific = new QHBoxLayout(specificRow);
    specific->setContentsMargins(0, 0, 0, 0);
    specific->setSpacing(6);
    QPushButton* planesButton = b.button(kPlanesButton, kPlanesBoxCaption);
    QWidget* specificValue = b.value(kSpecificYieldDisplay, Qt::AlignRight);
    specific->addWidget(planesButton);
    specific->addWidget(specificValue, 1);
    chain->addWidget(specificRow, at++, 1);
    auto* ratioRow = new QWidget;  // a widget, so that the grid's columns keep their stretch
    auto* ratio = new QHBoxLayout(ratioRow);
    ratio->setContentsMargins(0, 0, 0, 0);
    ratio->setSpacing(6);
    ratio->addWidget(b.button(kLossesButton, "Losses"));
    ratio->addWidget(b.value(kPerformanceRatioDisplay, Qt::AlignRight), 1);
    chain->addWidget(chainCaption(kPerformanceRatioCaption), at, 0);
    chain->addWidget(ratioRow, at, 1);
    left->addWidget(inverter);
    left->addStretch(1);
    PageBuilder::sameWidth(captions);

    auto* diagram = new StringDiagram;
    const auto& strings = DesignWorkflow::stringControls();
    for (int s = 0; s < 3; ++s)
        diagram->placeLabels(s, b.line(strings[s].parallelText), b.line(strings[s].seriesText));
    columns->addWidget(diagram, 0, Qt::AlignTop);
    // The table and chart of the planes find no room on the page within the least window:
    // they live in a window of their own that the "Planes" button opens and that follows
    // the design while it is open.
    auto* planes = new QDialog(page);
    planes->setWindowTitle(b.tr(kPlanesBoxCaption));
    auto* planesLayout = new QVBoxLayout(planes);
    planesLayout->addWidget(planesBox(b));
    QObject::connect(planesButton, &QPushButton::clicked, planes, [planes] {
        planes->show();
        planes->raise();
        planes->activateWindow();
    });

    outer->addWidget(new EconomicsBox(b));

    QPlainTextEdit* disclaimer = b.memo("Memo6");
    QFont bold = disclaimer->font();
    bold.setBold(true);
    disclaimer->setFont(bold);
    // Two lines at the least window, where the rest scrolls; in a taller window up to five,
    // which hold the whole text (it starts with an empty line) in either language.
    const int line = QFontMetrics(bold).lineSpacing();
    disclaimer->setMinimumHeight(2 * line + 10);
    disclaimer->setMaximumHeight(5 * line + 10);
    disclaimer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    disclaimer->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    outer->addWidget(disclaimer);
    return page;
}

}  // namespace juv
