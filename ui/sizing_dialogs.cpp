#include "ui/sizing_dialogs.h"

#include <QAbstractTableModel>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

#include "engine/design_table.h"
#include "engine/number_format.h"
#include "engine/number_parse.h"
#include "ui/artwork.h"

namespace juv {

namespace {

QString userText(const DesignWorkflow& w, const std::string& designed) {
    return QString::fromStdString(w.tr(designed));
}

QString ratioCell(const std::optional<double>& ratio) {
    return ratio ? QString::fromStdString(ratioText(*ratio)) : QString();
}

void setUpTable(QTableView* table) {
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->verticalHeader()->setVisible(false);
    table->setAlternatingRowColors(true);
    table->setWordWrap(false);
}

QTableWidget* makeTable(const QStringList& headers) {
    auto* table = new QTableWidget(0, static_cast<int>(headers.size()));
    table->setHorizontalHeaderLabels(headers);
    setUpTable(table);
    return table;
}

QTableWidgetItem* cell(const QString& value, Qt::Alignment alignment = Qt::AlignLeft) {
    auto* item = new QTableWidgetItem(value);
    item->setTextAlignment(alignment | Qt::AlignVCenter);
    return item;
}

// The buttons under a table: the action (enabled while a row is selected) and "Close".
QPushButton* buttonRow(QDialog* dialog, QVBoxLayout* layout, const QString& action,
                       const QString& close) {
    auto* buttons = new QDialogButtonBox;
    QPushButton* act = buttons->addButton(action, QDialogButtonBox::AcceptRole);
    act->setEnabled(false);
    act->setDefault(true);
    QPushButton* closeButton = buttons->addButton(close, QDialogButtonBox::RejectRole);
    QObject::connect(closeButton, &QPushButton::clicked, dialog, &QDialog::reject);
    layout->addWidget(buttons);
    return act;
}

// Wide enough for every column of the table, once they are sized to their contents: a
// column cut off at the right edge would hide the last figure of each row.
void fitWidthToTable(QDialog* dialog, QTableView* table, int height) {
    const QMargins margins = dialog->layout()->contentsMargins();
    const int width = table->horizontalHeader()->length() + 2 * table->frameWidth() +
                      table->verticalScrollBar()->sizeHint().width() + margins.left() +
                      margins.right();
    dialog->resize(std::max(width, 360), height);
    // Stretched only now: a last column stretched before its width was fitted to its
    // contents keeps the default width as its least, wider than the dialog was made for.
    table->horizontalHeader()->setStretchLastSection(true);
}

const char* const kStringCaptions[3] = {"String-A", "String-B", "String-C"};

}  // namespace

// ---------------------------------------------------------------------------------------

InverterTableDialog::InverterTableDialog(DesignWorkflow& workflow, QWidget* parent)
    : QDialog(parent), workflow_(workflow) {
    setObjectName(QStringLiteral("InverterTableDialog"));
    setWindowTitle(userText(workflow, "Which inverters fit?"));
    auto* layout = new QVBoxLayout(this);
    table_ = makeTable({userText(workflow, "Inverter model"), userText(workflow, "Judgement"),
                        userText(workflow, "Nominal power ratio"),
                        userText(workflow, "String-A: modules per string"),
                        userText(workflow, "Max. parallel strings")});
    layout->addWidget(table_);
    useButton_ = buttonRow(this, layout, userText(workflow, "Use"), userText(workflow, "Close"));

    bool failed = false;
    auto rows = workflow.sizing().inverterTable(&failed);
    SizingAssistant::sortForDisplay(rows);
    const QColor dimmed = palette().color(QPalette::Disabled, QPalette::Text);
    for (const auto& row : rows) {
        const int r = table_->rowCount();
        table_->insertRow(r);
        models_.push_back(row.model);
        table_->setItem(r, 0, cell(QString::fromStdString(row.model)));
        // A model without a row has no data; one with a row but no string in use has
        // nothing to judge and shows no word.
        const TCheckMark mark = row.judgement.mark;
        const char* word = !row.found          ? "No data"
                           : mark == cmOk      ? "Fits"
                           : mark == cmWarning ? "Warning"
                           : mark == cmDanger  ? "Danger"
                                               : nullptr;
        auto* judged = cell(word ? userText(workflow, word) : QString());
        if (mark != cmNone) judged->setIcon(QIcon(artwork::markPixmap(mark)));
        table_->setItem(r, 1, judged);
        table_->setItem(r, 2, cell(ratioCell(row.judgement.ratio), Qt::AlignRight));
        QString range, strings;
        if (row.fitA) {
            range = row.fitA->perString ? QStringLiteral("%1 - %2")
                                              .arg(row.fitA->perString->low)
                                              .arg(row.fitA->perString->high)
                                        : QStringLiteral("-");
            strings = QString::number(row.fitA->maxStrings);
        }
        table_->setItem(r, 3, cell(range, Qt::AlignCenter));
        table_->setItem(r, 4, cell(strings, Qt::AlignCenter));
        if (!row.found)
            for (int c = 0; c < table_->columnCount(); ++c)
                table_->item(r, c)->setForeground(dimmed);
        if (row.model == workflow.page().text("ComboBox17")) {
            QFont bold = table_->item(r, 0)->font();
            bold.setBold(true);
            table_->item(r, 0)->setFont(bold);
        }
    }
    table_->resizeColumnsToContents();
    connect(table_, &QTableWidget::itemSelectionChanged, this,
            [this] { useButton_->setEnabled(!table_->selectedItems().isEmpty()); });
    connect(useButton_, &QPushButton::clicked, this, &InverterTableDialog::use);
    connect(table_, &QTableWidget::cellDoubleClicked, this, [this] { use(); });
    fitWidthToTable(this, table_, 560);
    if (failed) workflow.messages().show(workflow.tr("Database review error"));
}

void InverterTableDialog::use() {
    const int r = table_->currentRow();
    if (r < 0 || r >= static_cast<int>(models_.size())) return;
    workflow_.sizing().useInverter(models_[static_cast<std::size_t>(r)]);
    accept();
}

// ---------------------------------------------------------------------------------------

ProposalDialog::ProposalDialog(DesignWorkflow& workflow, StringId s, QWidget* parent)
    : QDialog(parent), workflow_(workflow), string_(s) {
    setObjectName(QStringLiteral("ProposalDialog"));
    setWindowTitle(userText(workflow, "Proposals") + QStringLiteral(" - ") +
                   userText(workflow, kStringCaptions[s]));
    auto* layout = new QVBoxLayout(this);
    table_ = makeTable(
        {userText(workflow, "Number of strings"), userText(workflow, "Mudules per string"),
         userText(workflow, "Total number of modules"), userText(workflow, "Nominal power ratio")});
    layout->addWidget(table_);
    proposals_ = workflow.sizing().proposals(s);
    if (proposals_.empty()) {
        auto* none = new QLabel(userText(
            workflow, "No proposal: no count of these modules is all green with this inverter."));
        none->setObjectName(QStringLiteral("NoProposal"));
        none->setWordWrap(true);
        layout->addWidget(none);
    }
    for (const TProposal& p : proposals_) {
        const int r = table_->rowCount();
        table_->insertRow(r);
        table_->setItem(r, 0, cell(QString::number(p.strings), Qt::AlignCenter));
        table_->setItem(r, 1, cell(QString::number(p.perString), Qt::AlignCenter));
        table_->setItem(
            r, 2, cell(QString::number(moduleCount(p.strings, p.perString)), Qt::AlignCenter));
        table_->setItem(r, 3, cell(ratioCell(p.ratio), Qt::AlignRight));
    }
    table_->resizeColumnsToContents();
    applyButton_ =
        buttonRow(this, layout, userText(workflow, "Apply"), userText(workflow, "Close"));
    connect(table_, &QTableWidget::itemSelectionChanged, this,
            [this] { applyButton_->setEnabled(!table_->selectedItems().isEmpty()); });
    connect(applyButton_, &QPushButton::clicked, this, &ProposalDialog::apply);
    connect(table_, &QTableWidget::cellDoubleClicked, this, [this] { apply(); });
    if (!proposals_.empty()) table_->selectRow(0);
    fitWidthToTable(this, table_, 360);
}

void ProposalDialog::apply() {
    const int r = table_->currentRow();
    if (r < 0 || r >= static_cast<int>(proposals_.size())) return;
    workflow_.sizing().apply(string_, proposals_[static_cast<std::size_t>(r)]);
    accept();
}

// ---------------------------------------------------------------------------------------

// The matches of a search as table rows, made only for the rows in view: a search without
// a filter can match thousands of module types.
class ModuleMatchModel : public QAbstractTableModel {
public:
    ModuleMatchModel(QStringList headers, QObject* parent)
        : QAbstractTableModel(parent), headers_(std::move(headers)) {}

    void setMatches(const std::vector<TModuleData>* modules, std::vector<TModuleMatch> matches) {
        beginResetModel();
        modules_ = modules;
        matches_ = std::move(matches);
        endResetModel();
    }

    int rowCount(const QModelIndex& parent) const override {
        return parent.isValid() ? 0 : static_cast<int>(matches_.size());
    }
    int columnCount(const QModelIndex& parent) const override {
        return parent.isValid() ? 0 : static_cast<int>(headers_.size());
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
            section < headers_.size())
            return headers_[section];
        return {};
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || modules_ == nullptr ||
            index.row() >= static_cast<int>(matches_.size()))
            return {};
        const TModuleMatch& match = matches_[static_cast<std::size_t>(index.row())];
        if (role == Qt::TextAlignmentRole)
            return QVariant::fromValue((index.column() < 2    ? Qt::AlignLeft
                                        : index.column() == 5 ? Qt::AlignRight
                                                              : Qt::AlignCenter) |
                                       Qt::AlignVCenter);
        if (role != Qt::DisplayRole) return {};
        const TModuleData& m = (*modules_)[match.index];
        switch (index.column()) {
            case 0:
                return QString::fromStdString(m.product_name);
            case 1:
                return QString::fromStdString(m.strings_type);
            case 2:
                return QString::fromStdString(formatGeneral(m.power));
            case 3:
                return match.best.strings;
            case 4:
                return match.best.perString;
            default:
                return ratioCell(match.best.ratio);
        }
    }

private:
    QStringList headers_;
    const std::vector<TModuleData>* modules_ = nullptr;
    std::vector<TModuleMatch> matches_;
};

ModuleSearchDialog::ModuleSearchDialog(DesignWorkflow& workflow, QWidget* parent)
    : QDialog(parent), workflow_(workflow) {
    setObjectName(QStringLiteral("ModuleSearchDialog"));
    setWindowTitle(userText(workflow, "Which modules fit this inverter?") + QStringLiteral(" ") +
                   QString::fromStdString(workflow.page().text("ComboBox17")));
    auto* layout = new QVBoxLayout(this);
    auto* filters = new QHBoxLayout;
    makers_ = new QComboBox;
    makers_->setObjectName(QStringLiteral("Makers"));
    makers_->addItem(userText(workflow, "All manufacturers"));
    // The kept list, unless modules were added or changed since it was read.
    workflow.sizing().forgetModuleListIfChanged();
    try {
        for (const std::string& maker : workflow.sizing().moduleMakers())
            makers_->addItem(QString::fromStdString(maker));
    } catch (const CatalogueError&) {
        workflow.messages().showDetailed(workflow.tr("Database review error"), currentFailure());
    }
    makers_->setMaxVisibleItems(20);
    minPower_ = new QLineEdit;
    maxPower_ = new QLineEdit;
    for (QLineEdit* e : {minPower_, maxPower_}) {
        e->setMaximumWidth(70);
        e->setAlignment(Qt::AlignRight);
    }
    minPower_->setObjectName(QStringLiteral("MinPower"));
    maxPower_->setObjectName(QStringLiteral("MaxPower"));
    auto* searchButton = new QPushButton(userText(workflow, "Search"));
    searchButton->setObjectName(QStringLiteral("Search"));
    filters->addWidget(new QLabel(userText(workflow, "Manufacturer of solar module")));
    filters->addWidget(makers_, 1);
    filters->addSpacing(8);
    filters->addWidget(new QLabel(userText(workflow, "Power from [W]")));
    filters->addWidget(minPower_);
    filters->addWidget(new QLabel(userText(workflow, "to [W]")));
    filters->addWidget(maxPower_);
    filters->addWidget(searchButton);
    layout->addLayout(filters);

    matches_ = new ModuleMatchModel(
        {userText(workflow, "Manufacturer"), userText(workflow, "Module type"),
         userText(workflow, "Power [W]"), userText(workflow, "Number of strings"),
         userText(workflow, "Mudules per string"), userText(workflow, "Nominal power ratio")},
        this);
    table_ = new QTableView;
    setUpTable(table_);
    table_->horizontalHeader()->setStretchLastSection(true);
    table_->setModel(matches_);
    table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 6);
    layout->addWidget(table_);
    status_ = new QLabel;
    status_->setObjectName(QStringLiteral("Found"));
    layout->addWidget(status_);
    auto* buttons = new QDialogButtonBox;
    QPushButton* close =
        buttons->addButton(userText(workflow, "Close"), QDialogButtonBox::RejectRole);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    layout->addWidget(buttons);
    connect(searchButton, &QPushButton::clicked, this, &ModuleSearchDialog::search);
    for (QLineEdit* e : {minPower_, maxPower_})
        connect(e, &QLineEdit::returnPressed, this, &ModuleSearchDialog::search);
    connect(makers_, &QComboBox::activated, this, &ModuleSearchDialog::search);
    // Return in a power field searches; it must not close the dialog.
    searchButton->setAutoDefault(false);
    close->setAutoDefault(false);
    resize(800, 560);
    search();
}

ModuleSearchDialog::~ModuleSearchDialog() = default;

void ModuleSearchDialog::search() {
    TModuleFilter filter;
    if (makers_->currentIndex() > 0) filter.maker = makers_->currentText().toStdString();
    // An empty or unreadable bound is no bound.
    double value = 0;
    if (parseReal(minPower_->text().trimmed().toStdString(), value)) filter.minPower = value;
    if (parseReal(maxPower_->text().trimmed().toStdString(), value)) filter.maxPower = value;

    // The progress shows only when the search takes longer than a frame.
    QProgressDialog progress(userText(workflow_, "Searching the module catalogue..."), QString(), 0,
                             100, this);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(16);
    progress.setAutoClose(true);
    std::vector<TModuleMatch> matches;
    const std::vector<TModuleData>* modules = nullptr;
    try {
        matches =
            workflow_.sizing().searchModules(filter, [&](std::size_t done, std::size_t total) {
                progress.setValue(total == 0 ? 100 : static_cast<int>(done * 100 / total));
            });
        modules = &workflow_.sizing().moduleList();
    } catch (const CatalogueError&) {
        matches.clear();
        workflow_.messages().showDetailed(workflow_.tr("Database review error"), currentFailure());
    }
    progress.setValue(100);
    const int found = static_cast<int>(matches.size());
    matches_->setMatches(modules, std::move(matches));
    // Widths from the first rows only: the longest names of thousands of rows would cost
    // more than the search.
    table_->horizontalHeader()->setResizeContentsPrecision(200);
    table_->verticalHeader()->setResizeContentsPrecision(200);
    table_->resizeColumnsToContents();
    status_->setText(
        QString::fromStdString(fillNumbers(workflow_.tr("Module types that fit: %d"), {found})));
}

// ---------------------------------------------------------------------------------------

void connectSizingButtons(QWidget* window, DesignWorkflow& workflow) {
    const auto button = [window](const std::string& name) {
        return window->findChild<QPushButton*>(QString::fromStdString(name));
    };
    if (auto* b = button(SizingAssistant::kInvertersButton))
        QObject::connect(b, &QPushButton::clicked, window,
                         [window, &workflow] { InverterTableDialog(workflow, window).exec(); });
    if (auto* b = button(SizingAssistant::kModulesButton))
        QObject::connect(b, &QPushButton::clicked, window,
                         [window, &workflow] { ModuleSearchDialog(workflow, window).exec(); });
    for (auto s : {StrA, StrB, StrC})
        if (auto* b = button(SizingAssistant::proposeButton(s)))
            QObject::connect(b, &QPushButton::clicked, window, [window, &workflow, s] {
                ProposalDialog(workflow, s, window).exec();
            });
}

}  // namespace juv
