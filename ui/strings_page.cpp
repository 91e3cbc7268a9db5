// "Multi-String": the check results of strings A, B and C side by side, each value
// with its mark, the array totals, and the inputs of the three strings.
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <vector>

#include "engine/design_table.h"
#include "engine/number_format.h"
#include "ui/caption_column.h"
#include "ui/pages.h"
#include "workflow/design_workflow.h"
#include "workflow/sizing_assistant.h"

namespace juv {

namespace {

const char* const kStringCaptions[3] = {"String-A", "String-B", "String-C"};

}  // namespace

QWidget* buildStringsPage(const PageBuilder& b) {
    QWidget* page = b.page("Page5");
    auto* grid = new QGridLayout(page);
    grid->setContentsMargins(8, 6, 8, 6);
    grid->setHorizontalSpacing(4);
    // close rows, so that the sky model's plane row keeps the page within the least window
    grid->setVerticalSpacing(1);
    // columns: caption | value A, mark A | value B, mark B | value C, mark C
    const auto& strings = DesignWorkflow::stringControls();
    for (int s = 0; s < 3; ++s) {
        grid->setColumnStretch(1 + 2 * s, 1);
        grid->setColumnMinimumWidth(2 + 2 * s, 22);
        QLabel* head = b.heading(kStringCaptions[s]);
        head->setAlignment(Qt::AlignCenter);
        grid->addWidget(head, 0, 1 + 2 * s, 1, 2);
    }

    int r = 1;
    for (const StringRow& row : stringRows()) {
        grid->addWidget(b.caption(row.caption), r, 0);
        for (std::size_t s = 0; s < 3; ++s) {
            const int column = 1 + 2 * static_cast<int>(s);
            grid->addWidget(b.value(row.display[s], Qt::AlignRight), r, column);
            if (row.checked()) grid->addWidget(b.mark(row.mark[s]), r, column + 1, Qt::AlignCenter);
        }
        ++r;
    }

    // Array totals, two to a line, in the value columns of A and C.
    grid->setRowMinimumHeight(r++, 4);
    grid->addWidget(b.separator(), r++, 0, 1, 7);
    auto total = [&](int row, int column, const char* caption, const char* name) {
        QLabel* label = b.caption(caption);
        // the right-hand caption reaches into A's mark column, so B's values keep
        // the width of the others
        if (column == 1) {
            grid->addWidget(label, row, 0);
        } else {
            grid->addWidget(label, row, 2, 1, 3, Qt::AlignRight);
        }
        grid->addWidget(b.value(name, Qt::AlignRight), row, column);
    };
    total(r, 1, "Total number of modules", "SumNum");
    total(r++, 5, "Area of PV-generator[m2]", "Area");
    total(r, 1, "Total nominal power[W]", "Power");
    total(r, 5, kPowerRatioCaption, kPowerRatioDisplay);
    grid->addWidget(b.mark(kPowerRatioMark), r++, 6, Qt::AlignCenter);
    // The DC/AC ratio and the assistant's target for it beside the input currents, in the
    // value column of C: rows of their own would not leave the page within the least window.
    total(r, 5, kDcAcCaption, kDcAcTotalsDisplay);
    grid->addWidget(b.caption(kDcAcTargetCaption), r + 1, 2, 1, 3, Qt::AlignRight);
    QWidget* target = b.list(inputs::DcAcTarget.name);
    // no taller than the value above it: a taller row would make the page scroll
    target->setMaximumHeight(grid->itemAtPosition(r, 5)->widget()->sizeHint().height());
    grid->addWidget(target, r + 1, 5);
    // The current of each inverter input, in the value column of A.
    for (std::size_t i = 0; i < kInputCurrentDisplays.size(); ++i) {
        auto* caption = new QLabel(QString::fromStdString(
            fillNumbers(b.tr(kInputCurrentCaption).toStdString(), {static_cast<int>(i) + 1})));
        grid->addWidget(caption, r, 0);
        grid->addWidget(b.value(kInputCurrentDisplays[i], Qt::AlignRight), r, 1);
        grid->addWidget(b.mark(kInputCurrentMarks[i]), r++, 2, Qt::AlignCenter);
    }
    grid->setRowMinimumHeight(r++, 2);

    // Inputs: the captions follow the rows of the string groups. The panel has its
    // own columns: its captions are shorter, which leaves the lists room for their
    // prompts.
    auto* panel = new QHBoxLayout;
    panel->setSpacing(6);
    grid->addLayout(panel, r, 0, 1, 7);
    auto* captions = new CaptionColumn;
    panel->addWidget(captions);
    for (int s = 0; s < 3; ++s) {
        const StringControls& c = strings[s];
        QGroupBox* box = b.groupBox(kStringCaptions[s]);
        auto* inputs = new QVBoxLayout(box);
        inputs->setContentsMargins(4, 1, 4, 1);
        inputs->setSpacing(1);
        ChoiceBox* maker = b.list(c.makerList);
        ChoiceBox* type = b.list(c.typeList);
        NumberField* parallel = b.number(c.stringsInput);
        NumberField* perString = b.number(c.perStringInput);
        for (QWidget* w : {static_cast<QWidget*>(maker), static_cast<QWidget*>(type)})
            inputs->addWidget(w);
        // The inverter input beside the parallel strings, on two-input models.
        auto* parallelRow = new QHBoxLayout;
        parallelRow->addWidget(parallel);
        parallelRow->addStretch(1);
        parallelRow->addWidget(b.line(c.inputCaption));
        parallelRow->addWidget(b.list(c.inputList));
        inputs->addLayout(parallelRow);
        // "Propose" on the row of the counts it fills in.
        auto* counts = new QHBoxLayout;
        counts->addWidget(perString);
        counts->addStretch(1);
        counts->addWidget(
            b.button(SizingAssistant::proposeButton(static_cast<StringId>(s)), "Propose"));
        inputs->addLayout(counts);
        // The sky model's plane of the string; its own tilt and azimuth beside the choice.
        const PlaneControls& plane = planeControls()[static_cast<std::size_t>(s)];
        auto* planeRow = new QHBoxLayout;
        planeRow->setSpacing(2);
        ChoiceBox* planeChoice = b.list(plane.choice);
        // narrow, so that the row keeps the group boxes within the least window
        planeChoice->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        planeChoice->setMinimumContentsLength(4);
        planeRow->addWidget(planeChoice, 1);
        for (const std::string* angle : {&plane.tilt, &plane.azimuth}) {
            NumberField* field = b.number(*angle);
            // typed rather than stepped: without arrows the choice keeps room for its text
            field->setButtonSymbols(QAbstractSpinBox::NoButtons);
            field->setMaximumWidth(40);
            planeRow->addWidget(field);
        }
        inputs->addLayout(planeRow);
        // What fits, under the inputs it is about.
        QLabel* range = b.line(SizingAssistant::rangeDisplay(static_cast<StringId>(s)));
        range->setWordWrap(true);
        // it wraps onto a further line rather than widening the page beyond the least window
        range->setMinimumWidth(120);
        inputs->addWidget(range);
        panel->addWidget(box, 1);
        if (s == 0) {
            captions->addCaption(b.tr("Manufacturer of solar module"), maker);
            captions->addCaption(b.tr("Moudle-type"), type);
            captions->addCaption(b.tr("Number of strings"), parallel);
            captions->addCaption(b.tr("Mudules per string"), perString);
            captions->addCaption(b.tr("Plane, tilt, azimuth"), planeChoice)
                ->setObjectName(QString::fromLatin1(kPlaneCaption));
        }
    }
    // The assistant's questions about the whole design, above the check captions: a line of
    // their own would not leave the page within the least window.
    auto* questions = new QHBoxLayout;
    questions->setSpacing(8);
    questions->addWidget(b.button(SizingAssistant::kInvertersButton, "Which inverters fit?"));
    questions->addWidget(b.button(SizingAssistant::kModulesButton, "Which modules fit?"));
    questions->addStretch(1);
    grid->addLayout(questions, 0, 0);
    grid->setRowStretch(r + 1, 1);
    return page;
}

}  // namespace juv
