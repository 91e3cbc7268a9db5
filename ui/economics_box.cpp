/*
 * Shows the plant's economic figures on the Result page and edits their inputs. EconomicsBox lays
 * out five caption and value pairs, a prompt and a CashFlowChart. showFigures reads the design's
 * inputs and the workflow's economics result: it shows the prompt alone while Investment is not
 * above zero, and it clears the figures while there is no result. EconomicsDialog starts from the
 * design's economics, reparses every field on each edit, and on OK passes input_ to the workflow's
 * result. connectEconomics points the workflow's onEconomics callback at the box and opens the
 * dialog from the box's button and from an options-menu entry.
 */
#include "ui/economics_box.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "engine/design_table.h"
#include "engine/number_format.h"
#include "ui/entry_dialog_parts.h"
#include "ui/page_builder.h"
#include "workflow/result_page.h"

namespace juv {

namespace {

QString qs(const std::string& text) { return QString::fromStdString(text); }

// The figures in the box's order, with their designed captions.
const std::pair<const char*, const char*> kFigures[] = {
    {"SavingsYear1", "Savings in year 1"},
    {"PaybackYear", "Payback year"},
    {"NetPresentValue", "Net present value"},
    {"CostOfEnergy", "Cost of energy (LCOE)"},
    {"Co2Avoided", "CO2 avoided"},
};

}  // namespace

// ---- chart ----------------------------------------------------------------------------

const QColor CashFlowChart::kNegative(200, 30, 30);
const QColor CashFlowChart::kPositive(40, 140, 60);

CashFlowChart::CashFlowChart(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("CashFlowChart"));
    setMinimumSize(160, 40);
}

// Takes the years by value and moves them in; update() only schedules a repaint, so paintEvent
// draws them later. paybackYear counts from 1, so year n is the bar at index n-1.
void CashFlowChart::setYears(std::vector<double> cumulative, std::optional<int> paybackYear) {
    cumulative_ = std::move(cumulative);
    payback_ = paybackYear;
    update();
}

void CashFlowChart::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), palette().base());
    // With no years only the base fill is drawn.
    if (cumulative_.empty()) return;
    const QFontMetrics fm(font());
    // Keeps a 4-pixel border plus one text line above the bars for the payback number and one
    // below for the year numbers.
    const QRectF area = QRectF(rect()).adjusted(4, 4 + fm.height(), -4, -4 - fm.height());
    // Both bounds start at 0, so zero is always inside the range and the axis line stays inside
    // the area even when every value has the same sign.
    double low = 0, high = 0;
    for (const double v : cumulative_) {
        low = std::min(low, v);
        high = std::max(high, v);
    }
    // All-zero values give a span of 0, and 1 is used instead. Example: values from -500 to 300
    // give a span of 800, and zero sits 500/800 of the height above the bottom.
    const double span = high - low > 0 ? high - low : 1;
    const auto yOf = [&](double v) { return area.bottom() - (v - low) / span * area.height(); };
    const double zero = yOf(0);
    // Each year gets an equal slot, and its bar fills 70% of it, centred and at least a pixel
    // wide. Example: the box's 180-pixel chart leaves an area 172 wide, so 20 years give a pitch
    // of 8.6 and bars of 6.02.
    const double pitch = area.width() / static_cast<double>(cumulative_.size());
    const double bar = std::max(1.0, pitch * 0.7);
    for (std::size_t i = 0; i < cumulative_.size(); ++i) {
        const double x = area.left() + pitch * static_cast<double>(i) + (pitch - bar) / 2;
        const double y = yOf(cumulative_[i]);
        // Bars grow up or down from the zero line; a zero value still gets a one-pixel bar, so
        // every year shows.
        const QRectF r(x, std::min(y, zero), bar, std::max(1.0, std::abs(zero - y)));
        p.fillRect(r, cumulative_[i] < 0 ? kNegative : kPositive);
        if (payback_ && static_cast<int>(i) + 1 == *payback_) {
            // the payback year: a dashed line through its bar, its number at the top
            const double centre = x + bar / 2;
            p.setPen(QPen(palette().text().color(), 1, Qt::DashLine));
            p.drawLine(QPointF(centre, area.top()), QPointF(centre, area.bottom()));
            const QString year = QString::number(*payback_);
            const double w = fm.horizontalAdvance(year);
            // Centres the number on the dashed line but keeps it inside the widget's left and
            // right edges.
            const double left = std::clamp(centre - w / 2, 0.0, width() - w);
            p.setPen(palette().text().color());
            p.drawText(QPointF(left, area.top() - fm.descent() - 1), year);
        }
    }
    // Resets the dashed pen before drawing the solid zero axis.
    p.setPen(QPen(palette().text().color(), 1));
    p.drawLine(QPointF(area.left(), zero), QPointF(area.right(), zero));
    // the first and the last year under the axis
    p.drawText(QPointF(area.left(), area.bottom() + fm.ascent() + 2), QStringLiteral("1"));
    // Only the first and last years are labelled; the last is the bar count, right-aligned to the
    // area.
    const QString last = QString::number(cumulative_.size());
    p.drawText(QPointF(area.right() - fm.horizontalAdvance(last), area.bottom() + fm.ascent() + 2),
               last);
}

// ---- box -------------------------------------------------------------------------------

// Across the page under the other boxes: the figures in two columns with the button under
// the second, the chart at the right end.
EconomicsBox::EconomicsBox(const PageBuilder& b, QWidget* parent)
    : QGroupBox(b.tr("Economics"), parent) {
    setObjectName(QStringLiteral("EconomicsBox"));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(8, 2, 8, 4);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(2);
    int at = 0;
    for (const auto& [name, caption] : kFigures) {
        auto* value = new QLabel;
        value->setObjectName(QString::fromLatin1(name));
        value->setFrameShape(QFrame::StyledPanel);
        value->setFrameShadow(QFrame::Sunken);
        value->setAutoFillBackground(true);
        value->setBackgroundRole(QPalette::Base);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        value->setIndent(4);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        value->setFixedHeight(PageBuilder::kRowHeight);
        // The map keys are the names from kFigures, which showFigures later looks up with at().
        figures_[name] = value;
        QLabel* label = b.caption(caption);
        // The five figures fill a three-row grid column by column: indices 0-2 go to columns 0 and
        // 1, indices 3-4 to columns 2 and 3. This leaves row 2 of columns 2 and 3 for the button.
        // Example: at = 4 gives row 1, column 2.
        const int row = at % 3, column = 2 * (at / 3);
        grid->addWidget(label, row, column);
        grid->addWidget(value, row, column + 1);
        figureParts_ << label << value;
        ++at;
    }
    // Only the value columns stretch, so the captions keep their natural width.
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    prompt_ = new QLabel(b.tr("Enter the plant's price to see the payback"));
    prompt_->setObjectName(QStringLiteral("EconomicsPrompt"));
    prompt_->setMinimumHeight(PageBuilder::kRowHeight);
    // The prompt spans the four figure columns of row 0. showFigures shows either the prompt or
    // the figures, never both.
    grid->addWidget(prompt_, 0, 0, 1, 4);
    button_ = new QPushButton(b.tr("Economics…"));
    button_->setObjectName(QStringLiteral("EconomicsButton"));
    // as tall as the figures, like the page builder's buttons
    button_->setMaximumHeight(PageBuilder::kRowHeight);
    grid->addWidget(button_, 2, 2, 1, 2, Qt::AlignRight);
    chart_ = new CashFlowChart;
    chart_->setToolTip(b.tr("Cumulative cash flow"));
    chart_->setFixedWidth(180);
    // The chart spans all three rows in column 4.
    grid->addWidget(chart_, 0, 4, 3, 1);
    // Starts in the unpriced state: only the prompt and the button are visible until showFigures
    // runs.
    for (QWidget* part : figureParts_) part->hide();
    chart_->hide();
}

void EconomicsBox::showFigures(const DesignWorkflow& workflow) {
    const TEconomics& input = workflow.design().Economics;
    const std::optional<EconomicsResult>& result = workflow.economics();
    // Visibility follows Investment, not whether a result exists. A priced plant without a result
    // shows empty figures and an empty chart.
    const bool priced = input.Investment > 0;
    prompt_->setVisible(!priced);
    for (QWidget* part : figureParts_) part->setVisible(priced);
    chart_->setVisible(priced);
    if (!result) {
        for (auto& [name, label] : figures_) label->clear();
        chart_->setYears({}, std::nullopt);
        return;
    }
    // The monetary figures get the input's currency after a space.
    const EconomicsTexts texts = economicsTexts(*result);
    const std::string currency = " " + input.Currency;
    figures_.at("SavingsYear1")->setText(qs(texts.savingsYear1 + currency));
    figures_.at("PaybackYear")
        ->setText(qs(result->paybackYear ? texts.paybackYear : workflow.tr(kNoPayback)));
    figures_.at("NetPresentValue")->setText(qs(texts.netPresentValue + currency));
    // Left blank when the result has no cost of energy.
    figures_.at("CostOfEnergy")
        ->setText(result->costOfEnergy ? qs(texts.costOfEnergy + currency + "/kWh") : QString());
    figures_.at("Co2Avoided")->setText(qs(texts.co2Avoided + " t"));
    std::vector<double> cumulative;
    // The chart needs only the cumulative cash flow of each year.
    for (const EconomicsYear& y : result->years) cumulative.push_back(y.cumulative);
    chart_->setYears(std::move(cumulative), result->paybackYear);
}

// ---- dialog ----------------------------------------------------------------------------

EconomicsDialog::EconomicsDialog(DesignWorkflow& workflow, QWidget* parent)
    : QDialog(parent), workflow_(workflow), input_(workflow.design().Economics) {
    setObjectName(QStringLiteral("frm_Economics"));
    setWindowTitle(qs(workflow_.tr("Economics")));
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    int row = 0;
    for (const EconomicsInputRow& input : economicsInputs()) {
        // Each field starts with the text of the design's current value.
        auto* field = new QLineEdit(qs(economicsText(input, input_)));
        field->setObjectName(QString::fromLatin1(input.name));
        // Text inputs are left-aligned and numbers right-aligned; only numeric inputs get their
        // allowed range as a tooltip.
        field->setAlignment(input.text ? Qt::AlignLeft : Qt::AlignRight);
        // Wide enough for about twelve digits.
        field->setMinimumWidth(field->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 12);
        if (input.text) {
            field->setMaxLength(4 * TEconomics::CurrencyMaxLength);
        } else {
            field->setToolTip(qs(formatGeneral(input.range.minimum) + " … " +
                                 formatGeneral(input.range.maximum)));
        }
        auto* unit = new QLabel;
        // Both maps use the input's name as the key, matching the at() lookups in fieldsChanged.
        fields_[input.name] = field;
        units_[input.name] = unit;
        grid->addWidget(new QLabel(qs(workflow_.tr(input.caption))), row, 0);
        grid->addWidget(field, row, 1);
        grid->addWidget(unit, row++, 2);
        // Any edit reparses every field, not only the one that changed.
        connect(field, &QLineEdit::textChanged, this, &EconomicsDialog::fieldsChanged);
    }
    QDialogButtonBox* buttons =
        okCancelButtons(this, qs(workflow_.tr("OK")), qs(workflow_.tr("Cancel")));
    ok_ = buttons->button(QDialogButtonBox::Ok);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // Runs once so that the units, the red marks and the OK state match the starting texts;
    // fields_, units_ and ok_ must all exist by then.
    fieldsChanged();
}

void EconomicsDialog::fieldsChanged() {
    bool valid = true;
    // Starts from the design's saved economics, not from input_, so each pass parses every field
    // onto the same base.
    TEconomics input = workflow_.design().Economics;
    for (const EconomicsInputRow& row : economicsInputs()) {
        QLineEdit* field = fields_.at(row.name);
        // setEconomicsText writes the parsed value into input and reports whether the text was
        // accepted; surrounding whitespace is ignored.
        const bool ok = setEconomicsText(row, input, field->text().trimmed().toStdString());
        // An empty style sheet restores a corrected field's normal colour.
        field->setStyleSheet(ok ? QString() : QStringLiteral("QLineEdit { color: #c81e1e; }"));
        // ok is computed before the &&, so every field is still checked and coloured after the
        // first failure.
        valid = valid && ok;
    }
    // The units follow the currency as it is typed, while it is one.
    const std::string& currency = input.Currency;
    for (const EconomicsInputRow& row : economicsInputs())
        units_.at(row.name)->setText(qs(economicsUnit(workflow_.tr(row.unit), currency)));
    ok_->setEnabled(valid);
    // input_ keeps the latest parse even when it is invalid; accept refuses it while OK is
    // disabled.
    input_ = input;
}

void EconomicsDialog::accept() {
    // Whatever route calls accept, nothing is applied while a field is invalid.
    if (!ok_->isEnabled()) return;
    QDialog::accept();
    // The dialog closes first, and then the workflow's result takes input_.
    workflow_.result().setEconomics(input_);
}

void connectEconomics(QWidget* window, DesignWorkflow& workflow, QMenu* optionsMenu,
                      const std::function<void()>& accepted) {
    // A QPointer, so the callback below can tell when the box has been destroyed.
    QPointer<EconomicsBox> box = window->findChild<EconomicsBox*>();
    // Captures workflow by reference, so the workflow must outlive the button and menu
    // connections. The dialog lives on the stack for one modal run.
    const auto open = [window, &workflow, accepted] {
        EconomicsDialog dialog(workflow, window);
        if (dialog.exec() == QDialog::Accepted && accepted) accepted();
    };
    if (box) {
        // Assigning onEconomics replaces any callback set earlier.
        workflow.onEconomics = [box, &workflow] {
            if (box) box->showFigures(workflow);
        };
        // Shows the current state at once rather than waiting for the first change.
        box->showFigures(workflow);
        // With window as the context, the connection ends when the window is destroyed.
        QObject::connect(box->button(), &QPushButton::clicked, window, open);
    }
    // A null menu just skips adding the entry.
    if (optionsMenu) {
        QAction* action = optionsMenu->addAction(qs(workflow.tr("Economics…")));
        action->setObjectName(QStringLiteral("EconomicsAction"));
        QObject::connect(action, &QAction::triggered, window, open);
    }
}

}  // namespace juv
