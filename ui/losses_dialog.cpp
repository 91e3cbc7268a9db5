/*
 * Three windows around the energy losses. LossesDialog edits the design's loss settings,
 * LossWaterfall draws a chain of energy stages as horizontal bars, and LossDiagramDialog puts that
 * chart beside a table of the same stages. LossesDialog starts from workflow.design().Losses,
 * re-reads every field on each edit into input_, and hands input_ to the result through setLosses
 * only when OK is enabled. connectLosses wires the workflow's onLosses hook to the settings dialog
 * and the losses button to the diagram, which opens only when the workflow has a loss chain.
 */
#include "ui/losses_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "engine/design_table.h"
#include "engine/number_format.h"
#include "ui/economics_box.h"
#include "ui/entry_dialog_parts.h"
#include "workflow/result_page.h"

namespace juv {

namespace {

// Converts with QString::fromStdString, which reads the bytes as UTF-8.
QString qs(const std::string& text) { return QString::fromStdString(text); }

// A fraction as the dialog shows a cable's loss: "1.25 %".
QString percentText(double fraction) { return qs(formatFixed(fraction * 100, 2) + " %"); }

}  // namespace

// ---- dialog ----------------------------------------------------------------------------

LossesDialog::LossesDialog(DesignWorkflow& workflow, QWidget* parent)
    : QDialog(parent), workflow_(workflow), input_(workflow.design().Losses) {
    setObjectName(QStringLiteral("frm_Losses"));
    setWindowTitle(qs(workflow_.tr("Losses")));
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    int row = 0;
    mounting_ = new QComboBox;
    mounting_->setObjectName(QString::fromLatin1(kMountingInput));
    // Each item's data holds the kind as an int, which fieldsChanged reads back. If no kind
    // matches the stored setting, the combo stays on its first item, which Qt selects when that
    // item is added.
    for (MountingKind kind : mountingKinds()) {
        mounting_->addItem(qs(workflow_.tr(mountingName(kind))), static_cast<int>(kind));
        if (kind == input_.Mounting) mounting_->setCurrentIndex(mounting_->count() - 1);
    }
    grid->addWidget(new QLabel(qs(workflow_.tr("Mounting"))), row, 0);
    grid->addWidget(mounting_, row++, 1, 1, 2);
    for (const LossInputRow& input : lossInputs()) {
        // Each field starts with the stored setting's text and is at least eight digit widths
        // wide. Its tooltip shows the allowed range, kLossMinimum … kLossMaximum %.
        auto* field = new QLineEdit(qs(lossText(input, input_)));
        field->setObjectName(QString::fromLatin1(input.name));
        field->setAlignment(Qt::AlignRight);
        field->setMinimumWidth(field->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 8);
        field->setToolTip(
            qs(formatGeneral(kLossMinimum) + " … " + formatGeneral(kLossMaximum) + " %"));
        // Keyed by row name; fieldsChanged finds each row's field by that name.
        fields_[input.name] = field;
        grid->addWidget(new QLabel(qs(workflow_.tr(input.caption))), row, 0);
        grid->addWidget(field, row, 1);
        grid->addWidget(new QLabel(QStringLiteral("%")), row++, 2);
        // textChanged is connected after the field already has its text, so fieldsChanged cannot
        // run before ok_ exists.
        connect(field, &QLineEdit::textChanged, this, &LossesDialog::fieldsChanged);
    }
    // The cables' losses come from the cabling page; they show here for the whole picture.
    const TDesignProject& d = workflow_.design();
    // The DC cable loss is taken against the summed power of all chained strings A, B and C.
    double totalPower = 0;
    for (const ChainString& s : chainStrings(d.StringA, d.StringB, d.StringC))
        totalPower += s.stringPower;
    // Read-only labels. The object name is chosen by the caption's first letter: "DC cables" gives
    // DcCableLoss and "AC cable" gives AcCableLoss.
    const std::pair<const char*, double> cables[] = {
        {"DC cables", dcCableLossFraction(d.CableA, d.CableB, d.CableC, totalPower)},
        {"AC cable", acCableLossFraction(d.CableAC, d.ArrayPower70, d.Limits.EuroEfficiency)}};
    for (const auto& [caption, fraction] : cables) {
        auto* value = new QLabel(percentText(fraction));
        value->setObjectName(caption[0] == 'D' ? QStringLiteral("DcCableLoss")
                                               : QStringLiteral("AcCableLoss"));
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        value->setToolTip(qs(workflow_.tr("From the cabling page")));
        grid->addWidget(new QLabel(qs(workflow_.tr(caption))), row, 0);
        grid->addWidget(value, row++, 1);
    }
    QDialogButtonBox* buttons =
        okCancelButtons(this, qs(workflow_.tr("OK")), qs(workflow_.tr("Cancel")));
    ok_ = buttons->button(QDialogButtonBox::Ok);
    // Connected once ok_ is set; the call at the end of the constructor sets OK's state and input_
    // from the starting texts.
    connect(mounting_, &QComboBox::currentIndexChanged, this, &LossesDialog::fieldsChanged);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    fieldsChanged();
}

void LossesDialog::fieldsChanged() {
    bool valid = true;
    // Starts each time from the design's stored losses, not from input_, so only the current texts
    // count. A field that fails to parse turns red, and any failing field disables OK. input_ is
    // updated even then, but accept refuses while OK is disabled.
    TLossSettings input = workflow_.design().Losses;
    input.Mounting = static_cast<MountingKind>(mounting_->currentData().toInt());
    for (const LossInputRow& row : lossInputs()) {
        QLineEdit* field = fields_.at(row.name);
        const bool ok = setLossText(row, input, field->text().trimmed().toStdString());
        field->setStyleSheet(ok ? QString() : QStringLiteral("QLineEdit { color: #c81e1e; }"));
        valid = valid && ok;
    }
    ok_->setEnabled(valid);
    input_ = input;
}

void LossesDialog::accept() {
    // Guards paths that call accept without the button, such as the Enter key, while a field is
    // invalid.
    if (!ok_->isEnabled()) return;
    QDialog::accept();
    // The result receives the new settings after the dialog is marked accepted.
    workflow_.result().setLosses(input_);
}

// ---- waterfall --------------------------------------------------------------------------

LossWaterfall::LossWaterfall(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("LossWaterfall"));
    setMinimumSize(240, 160);
}

void LossWaterfall::setEntries(std::vector<LossEntry> entries) {
    entries_ = std::move(entries);
    update();
}

// top and pitch come from the diagram's table, so each bar sits beside its row. With a pitch of
// zero or less, paintEvent spreads the rows over the whole height instead.
void LossWaterfall::alignRows(int top, int pitch) {
    top_ = top;
    pitch_ = pitch;
    update();
}

QSize LossWaterfall::sizeHint() const { return {300, 300}; }

void LossWaterfall::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), palette().base());
    if (entries_.empty()) return;
    double high = 0;
    // The scale's top is the largest energy before or after any stage. With no entries, or no
    // positive energy, only the background is drawn.
    for (const LossEntry& e : entries_) high = std::max({high, e.energy, e.energy - e.change});
    if (high <= 0) return;
    const QRectF area = pitch_ > 0 ? QRectF(rect()).adjusted(6, top_, -6, 0)
                                   : QRectF(rect()).adjusted(6, 6, -6, -6);
    // Without a given pitch, the height is shared evenly: for example, 10 entries over 300 px give
    // a pitch of 30, a bar of 18 and a 6 px gap above each bar.
    const double pitch = pitch_ > 0 ? pitch_ : area.height() / static_cast<double>(entries_.size());
    const double bar = std::max(1.0, pitch * 0.6);
    const auto xOf = [&](double energy) { return area.left() + energy / high * area.width(); };
    const QColor whole = palette().mid().color();
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const LossEntry& e = entries_[i];
        const double y = area.top() + pitch * static_cast<double>(i) + (pitch - bar) / 2;
        // The first and last entries are drawn whole, from zero to their energy, in the mid
        // colour. The stages in between are drawn only as their step, from energy − change to
        // energy: with high 1000 and a width of 200 starting at 6, energy 900 with change −100
        // gives a bar from 186, 20 px wide, in the negative colour.
        const bool ends = i == 0 || i + 1 == entries_.size();
        const double from = ends ? 0 : e.energy - e.change;
        const double left = xOf(std::min(from, e.energy));
        const double width = std::max(1.0, std::abs(xOf(e.energy) - xOf(from)));
        if (!ends && e.change == 0) continue;  // a stage that changes nothing has no step
        const QColor colour = ends           ? whole
                              : e.change < 0 ? CashFlowChart::kNegative
                                             : CashFlowChart::kPositive;
        p.fillRect(QRectF(left, y, width, bar), colour);
    }
}

// ---- diagram -----------------------------------------------------------------------------

LossDiagramDialog::LossDiagramDialog(const DesignWorkflow& workflow, const LossChainResult& chain,
                                     QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("frm_LossDiagram"));
    setWindowTitle(qs(workflow.tr("Loss diagram")));
    auto* chart = new LossWaterfall;
    chart->setEntries(chain.diagram);
    // One row per diagram entry, with three columns.
    table_ = new QTableWidget(static_cast<int>(chain.diagram.size()), 3);
    table_->setObjectName(QStringLiteral("LossTable"));
    // the report's columns
    table_->setHorizontalHeaderLabels({qs(workflow.tr("Stage")),
                                       qs(workflow.tr("Energy after the stage") + " [kWh]"),
                                       qs(workflow.tr("Change") + " [kWh]")});
    table_->verticalHeader()->hide();
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionMode(QAbstractItemView::NoSelection);
    const LossChainTexts texts = lossChainTexts(chain);
    for (std::size_t i = 0; i < chain.diagram.size(); ++i) {
        const int r = static_cast<int>(i);
        const LossEntry& e = chain.diagram[i];
        table_->setItem(r, 0, new QTableWidgetItem(qs(workflow.tr(e.name))));
        auto* energy = new QTableWidgetItem(qs(texts.diagram[i].second));
        energy->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        table_->setItem(r, 1, energy);
        // The first row has no change. The others show the signed change to one decimal, coloured
        // like the waterfall's steps.
        auto* change = new QTableWidgetItem(i == 0 ? QString() : qs(formatSigned(e.change, 1)));
        change->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        if (i > 0 && e.change > 0) change->setForeground(CashFlowChart::kPositive);
        if (i > 0 && e.change < 0) change->setForeground(CashFlowChart::kNegative);
        table_->setItem(r, 2, change);
    }
    table_->resizeColumnsToContents();
    table_->resizeRowsToContents();
    // The minimum width covers every column plus the frames, so no horizontal scroll bar is
    // needed. The minimum height covers the header and every row, so all rows show at the dialog's
    // smallest size.
    int tableWidth = table_->frameWidth() * 2;
    for (int c = 0; c < table_->columnCount(); ++c) tableWidth += table_->columnWidth(c);
    table_->setMinimumWidth(tableWidth + 2);
    int tableHeight = table_->frameWidth() * 2 + table_->horizontalHeader()->sizeHint().height();
    for (int r = 0; r < table_->rowCount(); ++r) tableHeight += table_->rowHeight(r);
    table_->setMinimumHeight(tableHeight + 2);
    table_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    table_->setFocusPolicy(Qt::NoFocus);
    // each bar beside its row
    chart->alignRows(table_->frameWidth() + table_->horizontalHeader()->sizeHint().height(),
                     table_->rowHeight(0));

    // the figures under their Result page captions
    const PageModel& page = workflow.page();
    auto* figures =
        new QLabel(qs(page.text(kSpecificYieldCaption) + ": " + texts.specificYield + "    " +
                      page.text(kPerformanceRatioCaption) + ": " + texts.performanceRatio));
    figures->setObjectName(QStringLiteral("LossFigures"));
    auto* columns = new QHBoxLayout;
    columns->addWidget(chart, 1);
    columns->addWidget(table_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    buttons->button(QDialogButtonBox::Close)->setText(qs(workflow.tr("Close")));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns, 1);
    layout->addWidget(figures);
    layout->addWidget(buttons);
}

void connectLosses(QWidget* window, DesignWorkflow& workflow,
                   const std::function<void()>& accepted) {
    // The hook captures workflow by reference, so workflow must outlive any call to it. accepted
    // runs only when the dialog was accepted and a callback was given.
    workflow.onLosses = [window, &workflow, accepted] {
        LossesDialog dialog(workflow, window);
        if (dialog.exec() == QDialog::Accepted && accepted) accepted();
    };
    // Without a button of that name, the diagram is not wired to anything.
    if (auto* button = window->findChild<QPushButton*>(QString::fromLatin1(kLossesButton))) {
        QObject::connect(button, &QPushButton::clicked, window, [window, &workflow] {
            // With no loss chain, the click does nothing.
            if (!workflow.lossChain()) return;
            LossDiagramDialog dialog(workflow, *workflow.lossChain(), window);
            dialog.exec();
        });
    }
}

}  // namespace juv
