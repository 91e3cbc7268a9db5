// "ProjectInfo": site, design temperatures, mounting, and the monthly energy chart.
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "engine/design_table.h"
#include "ui/pages.h"

namespace juv {

namespace {
constexpr int kValueWidth = 150;
constexpr int kNumberWidth = 80;
}  // namespace

QWidget* buildLocationPage(const PageBuilder& b) {
    QWidget* page = b.page("Page3");
    auto* columns = new QHBoxLayout(page);
    columns->setContentsMargins(8, 8, 8, 8);
    columns->setSpacing(10);

    auto* left = new QVBoxLayout;
    left->setSpacing(8);
    columns->addLayout(left);
    QList<QWidget*> captions;

    // One caption-value grid per group; the caption columns share one width.
    auto grid = [&](QGroupBox* box) {
        auto* g = new QGridLayout(box);
        g->setHorizontalSpacing(8);
        g->setVerticalSpacing(5);
        g->setColumnStretch(2, 1);
        left->addWidget(box);
        return g;
    };
    auto row = [&](QGridLayout* g, const char* designed, QWidget* value, int width,
                   QLabel* named = nullptr) {
        const int r = g->rowCount();
        QLabel* caption = named ? named : b.caption(designed);
        captions << caption;
        value->setFixedWidth(width);
        g->addWidget(caption, r, 0);
        g->addWidget(value, r, 1);
    };

    QGridLayout* location = grid(b.groupBox("Location"));
    row(location, "Country", b.list("ComboBox1"), kValueWidth);
    row(location, "City", b.list("ComboBox2"), kValueWidth);

    QGridLayout* temperatures = grid(b.groupBox("PV-design temperatrue"));
    row(temperatures, "Maximum PV temp.[Deg.C]", b.number("SpinEdit1"), kNumberWidth);
    row(temperatures, "Minimum PV temp.[Deg.C]", b.number("SpinEdit2"), kNumberWidth);
    row(temperatures, "Project design temp.[Deg.C]", b.number("SpinEdit3"), kNumberWidth);

    QGridLayout* mounting = grid(b.groupBox({}));
    row(mounting, "Mounting style of PV modules", b.field("RzEdit3"), kNumberWidth);
    row(mounting, "Optimal tilt angle[Degree]", b.field("qing_jiao"), kNumberWidth);
    row(mounting, "Optimal bias angle[Degree]", b.field("pian_jiao"), kNumberWidth);

    QGridLayout* roof = grid(b.groupBox({}));
    row(roof, "Roof pitch[Degree]", b.number("SpinEdit4"), kNumberWidth);
    row(roof, "Azimuth[Degree]", b.number("SpinEdit5"), kNumberWidth);
    // Its caption follows the site model; the sky model's longer one wraps in the captions'
    // column rather than widening it (the chart's month labels need the room).
    QLabel* energyCaption = b.line(kEnergyCaption);
    energyCaption->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    energyCaption->setWordWrap(true);
    row(roof, nullptr, b.field("Energy"), kNumberWidth, energyCaption);
    // The site model the energy comes from, under its value: a column of its own would
    // take the width the chart's month labels need.
    QLabel* model = b.line("SiteModel");
    model->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    roof->addWidget(model, roof->rowCount(), 1, 1, 2);
    left->addStretch(1);
    PageBuilder::sameWidth(captions);

    auto* right = new QVBoxLayout;
    right->setSpacing(6);
    columns->addLayout(right, 1);
    EnergyChart* chart =
        b.chart("Chart1", {b.tr("Sunshine distribution"), b.tr("Month"), b.tr("KWh/KWp")});
    right->addWidget(chart, 1);
    QPlainTextEdit* note = b.memo("Memo2");
    note->setFixedHeight(2 * note->fontMetrics().lineSpacing() + 12);
    note->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QSizePolicy keepRoom = note->sizePolicy();
    keepRoom.setRetainSizeWhenHidden(true);  // the chart does not jump when the note shows
    note->setSizePolicy(keepRoom);
    right->addWidget(note);
    return page;
}

}  // namespace juv
