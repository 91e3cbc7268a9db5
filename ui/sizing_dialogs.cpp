/*
 * Builds the sizing assistant's three dialogs, an inverter table, a per-string proposal list and a
 * module search, and wires the main window's buttons to open them modally. Each dialog reads its
 * rows from `workflow.sizing()`, keeps them in a member vector in the same order as the table
 * rows, and on use or apply passes the selected entry back to the sizing assistant and accepts.
 * The module search shows its rows through a lazy table model that only points at the rows the
 * assistant returned. Catalogue failures are reported through the workflow's messages, and the
 * dialog still opens.
 */
#include "ui/sizing_dialogs.h"

#include <QAbstractTableModel>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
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

// Turns a designed text into the user's language through the workflow, as a QString ready for
// widgets.
QString userText(const DesignWorkflow& w, const std::string& designed) {
    return QString::fromStdString(w.tr(designed));
}

// No ratio gives an empty cell; otherwise the cell text comes from ratioText.
QString ratioCell(const std::optional<double>& ratio) {
    return ratio ? QString::fromStdString(ratioText(*ratio)) : QString();
}

// Shared by the table widgets and the module search's view: one whole row selected at a time and
// nothing editable, so the current row always names a single entry.
void setUpTable(QTableView* table) {
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->verticalHeader()->setVisible(false);
    table->setAlternatingRowColors(true);
    table->setWordWrap(false);
}

// Starts with no rows and as many columns as headers; callers append rows with insertRow.
QTableWidget* makeTable(const QStringList& headers) {
    auto* table = new QTableWidget(0, static_cast<int>(headers.size()));
    table->setHorizontalHeaderLabels(headers);
    setUpTable(table);
    return table;
}

// Vertical centring is added to whatever alignment is given, so Qt::AlignRight becomes right and
// vertically centred.
QTableWidgetItem* cell(const QString& value, Qt::Alignment alignment = Qt::AlignLeft) {
    auto* item = new QTableWidgetItem(value);
    item->setTextAlignment(alignment | Qt::AlignVCenter);
    return item;
}

// The buttons under a table: the action (enabled while a row is selected) and "Close".
QPushButton* buttonRow(QDialog* dialog, QVBoxLayout* layout, const QString& action,
                       const QString& close) {
    // The action button is returned unconnected: each caller connects it to its own slot and
    // enables it on selection. As the default button, it takes Return pressed in the dialog.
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
    // The width is the header's length (the sum of the fitted column widths), plus the frame on
    // both sides, the vertical scroll bar and the layout's side margins. For example, 500 + 2×1 +
    // 17 + 9 + 9 gives 537.
    const QMargins margins = dialog->layout()->contentsMargins();
    const int width = table->horizontalHeader()->length() + 2 * table->frameWidth() +
                      table->verticalScrollBar()->sizeHint().width() + margins.left() +
                      margins.right();
    // The width never drops below 360, however narrow the table. The height is the caller's.
    dialog->resize(std::max(width, 360), height);
    // Stretched only now: a last column stretched before its width was fitted to its
    // contents keeps the default width as its least, wider than the dialog was made for.
    table->horizontalHeader()->setStretchLastSection(true);
}

// Indexed by the StringId in ProposalDialog, so only the three string ids may reach it.
const char* const kStringCaptions[3] = {"String-A", "String-B", "String-C"};

}  // namespace

// ---------------------------------------------------------------------------------------

InverterTableDialog::InverterTableDialog(DesignWorkflow& workflow, QWidget* parent)
    : QDialog(parent), workflow_(workflow) {
    setObjectName(QStringLiteral("InverterTableDialog"));
    setWindowTitle(userText(workflow, "Which inverters fit?"));
    auto* layout = new QVBoxLayout(this);
    table_ = makeTable({userText(workflow, "Inverter model"), userText(workflow, "Judgement"),
                        userText(workflow, "Nominal power ratio"), userText(workflow, kDcAcCaption),
                        userText(workflow, "String-A: modules per string"),
                        userText(workflow, "Max. parallel strings")});
    layout->addWidget(table_);
    useButton_ = buttonRow(this, layout, userText(workflow, "Use"), userText(workflow, "Close"));

    // inverterTable reports a failure through this flag and still returns rows. The message waits
    // until the table is filled and sized.
    bool failed = false;
    const auto rows = workflow.sizing().inverterTable(&failed);
    const QColor dimmed = palette().color(QPalette::Disabled, QPalette::Text);
    for (const auto& row : rows) {
        const int r = table_->rowCount();
        table_->insertRow(r);
        // models_ grows in step with the table rows, and the table is never sorted, so use() maps
        // the current row straight to its model.
        models_.push_back(row.model);
        table_->setItem(r, 0, cell(QString::fromStdString(row.model)));
        const TCheckMark mark = row.judgement.mark;
        auto* judged = cell(QString::fromStdString(row.word));
        // Rows without a mark get a text only and no icon.
        if (mark != cmNone) judged->setIcon(QIcon(artwork::markPixmap(mark)));
        table_->setItem(r, 1, judged);
        table_->setItem(r, 2, cell(QString::fromStdString(row.ratio), Qt::AlignRight));
        table_->setItem(r, 3, cell(QString::fromStdString(row.dcAc), Qt::AlignRight));
        table_->setItem(r, 4, cell(QString::fromStdString(row.range), Qt::AlignCenter));
        table_->setItem(r, 5, cell(QString::fromStdString(row.strings), Qt::AlignCenter));
        // Rows the lookup did not find are drawn dimmed in every column but stay selectable and
        // usable.
        if (!row.found)
            for (int c = 0; c < table_->columnCount(); ++c)
                table_->item(r, c)->setForeground(dimmed);
        // The inverter currently chosen on the page is shown in bold in the model column.
        if (row.model == workflow.page().text("ComboBox17")) {
            QFont bold = table_->item(r, 0)->font();
            bold.setBold(true);
            table_->item(r, 0)->setFont(bold);
        }
    }
    // Must come before fitWidthToTable, which reads the header length these widths make up.
    table_->resizeColumnsToContents();
    connect(table_, &QTableWidget::itemSelectionChanged, this,
            [this] { useButton_->setEnabled(!table_->selectedItems().isEmpty()); });
    connect(useButton_, &QPushButton::clicked, this, &InverterTableDialog::use);
    // A double-click uses the row at once. use() itself checks that a valid row is current.
    connect(table_, &QTableWidget::cellDoubleClicked, this, [this] { use(); });
    // A fixed height of 560.
    fitWidthToTable(this, table_, 560);
    if (failed) workflow.messages().show(workflow.tr("Database review error"));
}

void InverterTableDialog::use() {
    const int r = table_->currentRow();
    // Returns quietly when no row is current (-1) or when the row has no model entry.
    if (r < 0 || r >= static_cast<int>(models_.size())) return;
    workflow_.sizing().useInverter(models_[static_cast<std::size_t>(r)]);
    // Accepts only after the assistant has taken the inverter, so exec() returns once the choice
    // is applied.
    accept();
}

// ---------------------------------------------------------------------------------------

ProposalDialog::ProposalDialog(DesignWorkflow& workflow, StringId s, QWidget* parent)
    : QDialog(parent), workflow_(workflow), string_(s) {
    setObjectName(QStringLiteral("ProposalDialog"));
    // The title names the string, e.g. "Proposals - String-B".
    setWindowTitle(userText(workflow, "Proposals") + QStringLiteral(" - ") +
                   userText(workflow, kStringCaptions[s]));
    auto* layout = new QVBoxLayout(this);
    table_ = makeTable(
        {userText(workflow, "Number of strings"), userText(workflow, "Mudules per string"),
         userText(workflow, "Total number of modules"), userText(workflow, "Nominal power ratio")});
    layout->addWidget(table_);
    // Kept so that apply() can map the selected row back to its proposal.
    proposals_ = workflow.sizing().proposals(s);
    // With no proposals, the table stays empty, a note is shown under it, and Apply never becomes
    // enabled.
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
    // Only string A gets the whole-array layouts. For the other strings layouts_ stays null, which
    // the height choice below and applyLayout() rely on.
    if (s == StrA) addLayouts(layout);
    applyButton_ =
        buttonRow(this, layout, userText(workflow, "Apply"), userText(workflow, "Close"));
    connect(table_, &QTableWidget::itemSelectionChanged, this,
            [this] { applyButton_->setEnabled(!table_->selectedItems().isEmpty()); });
    connect(applyButton_, &QPushButton::clicked, this, &ProposalDialog::apply);
    connect(table_, &QTableWidget::cellDoubleClicked, this, [this] { apply(); });
    // The selection handler is connected above, so selecting the first proposal here also enables
    // Apply.
    if (!proposals_.empty()) table_->selectRow(0);
    // Taller when there is a second table to show.
    fitWidthToTable(this, table_, layouts_ ? 560 : 360);
    if (layouts_) {
        // Stretched only after its columns were fitted to their contents, for the same reason as
        // in fitWidthToTable.
        layouts_->horizontalHeader()->setStretchLastSection(true);
        // Wide enough for the layouts too.
        const int wanted = layouts_->horizontalHeader()->length() + 2 * layouts_->frameWidth() +
                           layouts_->verticalScrollBar()->sizeHint().width() +
                           this->layout()->contentsMargins().left() +
                           this->layout()->contentsMargins().right();
        // Only ever widens the size set from the first table, never narrows it.
        if (wanted > width()) resize(wanted, height());
    }
}

// The second list: layouts of A's module over the whole array, with its own "Apply".
void ProposalDialog::addLayouts(QVBoxLayout* layout) {
    DesignWorkflow& workflow = workflow_;
    QLabel* heading = new QLabel(userText(workflow, "Layouts for the whole array"));
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    layout->addWidget(heading);
    layouts_ =
        makeTable({userText(workflow, "String-A"), userText(workflow, "String-B"),
                   userText(workflow, "String-C"), userText(workflow, "Total number of modules"),
                   userText(workflow, "Nominal power ratio"), userText(workflow, kDcAcCaption)});
    layouts_->setObjectName(QStringLiteral("Layouts"));
    layout->addWidget(layouts_);
    // Kept so that applyLayout() can map the selected row back to its layout.
    layoutRows_ = workflow.sizing().layouts();
    if (layoutRows_.empty()) {
        auto* none = new QLabel(
            userText(workflow, "No layout of these modules is all green with this inverter."));
        none->setObjectName(QStringLiteral("NoLayout"));
        none->setWordWrap(true);
        layout->addWidget(none);
    }
    for (const auto& row : layoutRows_) {
        const int r = layouts_->rowCount();
        layouts_->insertRow(r);
        // The first three columns are the texts of strings A, B and C, in the order of the
        // headers.
        for (int c = 0; c < 3; ++c)
            layouts_->setItem(r, c,
                              cell(QString::fromStdString(row.strings[static_cast<std::size_t>(c)]),
                                   Qt::AlignCenter));
        layouts_->setItem(r, 3, cell(QString::fromStdString(row.modules), Qt::AlignCenter));
        layouts_->setItem(r, 4, cell(QString::fromStdString(row.ratio), Qt::AlignRight));
        layouts_->setItem(r, 5, cell(QString::fromStdString(row.dcAc), Qt::AlignRight));
    }
    layouts_->resizeColumnsToContents();
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    applyLayoutButton_ = new QPushButton(userText(workflow, "Apply layout"));
    applyLayoutButton_->setObjectName(QStringLiteral("ApplyLayout"));
    applyLayoutButton_->setEnabled(false);
    // Keeps Return going to the default Apply button even while this one has focus.
    applyLayoutButton_->setAutoDefault(false);
    buttons->addWidget(applyLayoutButton_);
    layout->addLayout(buttons);
    connect(layouts_, &QTableWidget::itemSelectionChanged, this,
            [this] { applyLayoutButton_->setEnabled(!layouts_->selectedItems().isEmpty()); });
    connect(applyLayoutButton_, &QPushButton::clicked, this, &ProposalDialog::applyLayout);
    connect(layouts_, &QTableWidget::cellDoubleClicked, this, [this] { applyLayout(); });
}

void ProposalDialog::applyLayout() {
    // Without a layouts table there is no row, so nothing is applied.
    const int r = layouts_ ? layouts_->currentRow() : -1;
    if (r < 0 || r >= static_cast<int>(layoutRows_.size())) return;
    // Hands the row's layout, not its texts, to the assistant.
    workflow_.sizing().applyLayout(layoutRows_[static_cast<std::size_t>(r)].layout);
    accept();
}

void ProposalDialog::apply() {
    const int r = table_->currentRow();
    if (r < 0 || r >= static_cast<int>(proposals_.size())) return;
    workflow_.sizing().apply(string_, proposals_[static_cast<std::size_t>(r)]);
    accept();
}

// ---------------------------------------------------------------------------------------

// The rows of a search, as the assistant wrote them, made only for the rows in view: a
// search without a filter can match thousands of module types.
class ModuleMatchModel : public QAbstractTableModel {
public:
    // The headers are fixed at construction and set the column count.
    ModuleMatchModel(QStringList headers, QObject* parent)
        : QAbstractTableModel(parent), headers_(std::move(headers)) {}

    // The rows change under the model: between begin() and end() they are not read.
    void begin() { beginResetModel(); }
    // Keeps only a pointer: the vector must stay alive and unchanged until the next begin(). A
    // null pointer shows no rows.
    void end(const std::vector<SizingAssistant::ModuleRow>* rows) {
        rows_ = rows;
        endResetModel();
    }

    // A flat table: children of a valid parent have no rows.
    int rowCount(const QModelIndex& parent) const override {
        return parent.isValid() || rows_ == nullptr ? 0 : static_cast<int>(rows_->size());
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
        if (!index.isValid() || rows_ == nullptr || index.row() >= static_cast<int>(rows_->size()))
            return {};
        // Maker, type and layout (columns 0, 1 and 4) are left-aligned, the module count (column
        // 5) is centred, and the remaining figures are right-aligned.
        if (role == Qt::TextAlignmentRole)
            return QVariant::fromValue((index.column() < 2 || index.column() == 4 ? Qt::AlignLeft
                                        : index.column() == 5                     ? Qt::AlignCenter
                                                              : Qt::AlignRight) |
                                       Qt::AlignVCenter);
        if (role != Qt::DisplayRole) return {};
        const SizingAssistant::ModuleRow& row = (*rows_)[static_cast<std::size_t>(index.row())];
        // Same order as the headers the search dialog passes in.
        const std::string* texts[] = {&row.maker,      &row.type,    &row.power, &row.efficiency,
                                      &row.layoutText, &row.modules, &row.ratio, &row.dcAc};
        const auto column = static_cast<std::size_t>(index.column());
        // A column beyond the eight texts shows nothing.
        return column < std::size(texts) ? QString::fromStdString(*texts[column]) : QVariant();
    }

private:
    QStringList headers_;
    const std::vector<SizingAssistant::ModuleRow>* rows_ = nullptr;
};

ModuleSearchDialog::ModuleSearchDialog(DesignWorkflow& workflow, QWidget* parent)
    : QDialog(parent), workflow_(workflow) {
    setObjectName(QStringLiteral("ModuleSearchDialog"));
    // The title names the inverter currently chosen on the page.
    setWindowTitle(userText(workflow, "Which modules fit this inverter?") + QStringLiteral(" ") +
                   QString::fromStdString(workflow.page().text("ComboBox17")));
    auto* layout = new QVBoxLayout(this);
    auto* filters = new QHBoxLayout;
    makers_ = new QComboBox;
    makers_->setObjectName(QStringLiteral("Makers"));
    // Entry 0 means no maker filter; search() checks for index 0.
    makers_->addItem(userText(workflow, "All manufacturers"));
    // The kept list, unless modules were added or changed since it was read.
    workflow.sizing().forgetModuleListIfChanged();
    // If the catalogue fails, only "All manufacturers" is offered, and the message carries the
    // detail from currentFailure().
    try {
        for (const std::string& maker : workflow.sizing().moduleMakers())
            makers_->addItem(QString::fromStdString(maker));
    } catch (const CatalogueError&) {
        workflow.messages().showDetailed(workflow.tr("Database review error"), currentFailure());
    }
    makers_->setMaxVisibleItems(20);
    minPower_ = new QLineEdit;
    maxPower_ = new QLineEdit;
    minEfficiency_ = new QLineEdit;
    maxEfficiency_ = new QLineEdit;
    for (QLineEdit* e : {minPower_, maxPower_, minEfficiency_, maxEfficiency_}) {
        e->setMaximumWidth(60);
        e->setAlignment(Qt::AlignRight);
    }
    minPower_->setObjectName(QStringLiteral("MinPower"));
    maxPower_->setObjectName(QStringLiteral("MaxPower"));
    minEfficiency_->setObjectName(QStringLiteral("MinEfficiency"));
    maxEfficiency_->setObjectName(QStringLiteral("MaxEfficiency"));
    auto* searchButton = new QPushButton(userText(workflow, "Search"));
    searchButton->setObjectName(QStringLiteral("Search"));
    filters->addWidget(new QLabel(userText(workflow, "Manufacturer of solar module")));
    filters->addWidget(makers_, 1);
    filters->addSpacing(8);
    filters->addWidget(new QLabel(userText(workflow, "Power from [W]")));
    filters->addWidget(minPower_);
    filters->addWidget(new QLabel(userText(workflow, "to [W]")));
    filters->addWidget(maxPower_);
    filters->addSpacing(8);
    filters->addWidget(new QLabel(userText(workflow, "Efficiency from [%]")));
    filters->addWidget(minEfficiency_);
    filters->addWidget(new QLabel(userText(workflow, "to [%]")));
    filters->addWidget(maxEfficiency_);
    filters->addWidget(searchButton);
    layout->addLayout(filters);

    // These headers match, in order, the texts the model's data() returns.
    matches_ = new ModuleMatchModel(
        {userText(workflow, "Manufacturer"), userText(workflow, "Module type"),
         userText(workflow, "Power [W]"), userText(workflow, "Efficiency [%]"),
         userText(workflow, "Layout"), userText(workflow, "Total number of modules"),
         userText(workflow, "Nominal power ratio"), userText(workflow, kDcAcCaption)},
        this);
    table_ = new QTableView;
    setUpTable(table_);
    table_->horizontalHeader()->setStretchLastSection(true);
    table_->setModel(matches_);
    // Row height is the font height plus 6 pixels.
    table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 6);
    // Enter on a row uses it, as a double-click does.
    table_->installEventFilter(this);
    layout->addWidget(table_);
    status_ = new QLabel;
    status_->setObjectName(QStringLiteral("Found"));
    layout->addWidget(status_);
    auto* buttons = new QDialogButtonBox;
    useButton_ = buttons->addButton(userText(workflow, "Use"), QDialogButtonBox::AcceptRole);
    useButton_->setEnabled(false);
    QPushButton* close =
        buttons->addButton(userText(workflow, "Close"), QDialogButtonBox::RejectRole);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(useButton_, &QPushButton::clicked, this, &ModuleSearchDialog::use);
    layout->addWidget(buttons);
    connect(searchButton, &QPushButton::clicked, this, &ModuleSearchDialog::search);
    for (QLineEdit* e : {minPower_, maxPower_, minEfficiency_, maxEfficiency_})
        connect(e, &QLineEdit::returnPressed, this, &ModuleSearchDialog::search);
    // Choosing a maker in the list searches at once, with no need to press Search.
    connect(makers_, &QComboBox::activated, this, &ModuleSearchDialog::search);
    connect(table_, &QTableView::doubleClicked, this, [this] { use(); });
    // Return in a filter field searches; it must not close the dialog or use a row.
    searchButton->setAutoDefault(false);
    close->setAutoDefault(false);
    useButton_->setAutoDefault(false);
    resize(940, 560);
    // The first search runs with no filters, since the fields are empty and entry 0 is selected,
    // so every fitting module is listed when the dialog opens.
    search();
}

ModuleSearchDialog::~ModuleSearchDialog() = default;

bool ModuleSearchDialog::eventFilter(QObject* watched, QEvent* event) {
    // Only key presses on the table are handled; all other events go to QDialog.
    if (watched == table_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            use();
            // Consumed, so the view does not also act on the key.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void ModuleSearchDialog::search() {
    TModuleFilter filter;
    // Index 0 is "All manufacturers", so it leaves the maker unset.
    if (makers_->currentIndex() > 0) filter.maker = makers_->currentText().toStdString();
    // An empty or unreadable bound is no bound.
    const auto bound = [](QLineEdit* field, std::optional<double>& into) {
        double value = 0;
        // The text is trimmed before parsing: " 300 " becomes a bound of 300, while "abc" leaves
        // the optional empty.
        if (parseReal(field->text().trimmed().toStdString(), value)) into = value;
    };
    bound(minPower_, filter.minPower);
    bound(maxPower_, filter.maxPower);
    bound(minEfficiency_, filter.minEfficiency);
    bound(maxEfficiency_, filter.maxEfficiency);

    // The progress shows only when the search takes longer than a frame.
    QProgressDialog progress(userText(workflow_, "Searching the module catalogue..."), QString(), 0,
                             100, this);
    progress.setWindowModality(Qt::WindowModal);
    // The dialog appears only after 16 ms, so quick searches show no window.
    progress.setMinimumDuration(16);
    progress.setAutoClose(true);
    const std::vector<SizingAssistant::ModuleRow>* rows = nullptr;
    // The reset begins before the search, because findModules changes the rows the model may still
    // point into. The view reads nothing until end().
    matches_->begin();
    try {
        // The callback turns progress into a percentage, e.g. 250 of 1000 gives 25. A total of
        // zero gives 100 rather than dividing by zero.
        rows = &workflow_.sizing().findModules(filter, [&](std::size_t done, std::size_t total) {
            progress.setValue(total == 0 ? 100 : static_cast<int>(done * 100 / total));
        });
    } catch (const CatalogueError&) {
        // After a failure the model is given no rows, and the count below becomes 0.
        rows = nullptr;
        workflow_.messages().showDetailed(workflow_.tr("Database review error"), currentFailure());
    }
    // Reaching the maximum closes the progress dialog through autoClose.
    progress.setValue(100);
    matches_->end(rows);
    const int found = rows ? static_cast<int>(rows->size()) : 0;
    // Widths from the first rows only: the longest names of thousands of rows would cost
    // more than the search.
    table_->horizontalHeader()->setResizeContentsPrecision(200);
    // Only the first 200 rows are measured when sizing the columns.
    table_->verticalHeader()->setResizeContentsPrecision(200);
    table_->resizeColumnsToContents();
    // Use is enabled whenever something was found, and the first row is selected so that use() has
    // a valid current index.
    useButton_->setEnabled(found > 0);
    if (found > 0) table_->selectRow(0);
    // fillNumbers puts the count into %d, e.g. "Module types that fit: 42".
    status_->setText(
        QString::fromStdString(fillNumbers(workflow_.tr("Module types that fit: %d"), {found})));
}

void ModuleSearchDialog::use() {
    const QModelIndex current = table_->currentIndex();
    if (!current.isValid()) return;
    // The model's row index is passed as-is; the rows are in the order of the assistant's last
    // search, which is what the model shows.
    workflow_.sizing().useModule(static_cast<std::size_t>(current.row()));
    accept();
}

// ---------------------------------------------------------------------------------------

void connectSizingButtons(QWidget* window, DesignWorkflow& workflow) {
    // Looks the button up by object name among the window's descendants. A button that is not
    // there is simply not wired.
    const auto button = [window](const std::string& name) {
        return window->findChild<QPushButton*>(QString::fromStdString(name));
    };
    if (auto* b = button(SizingAssistant::kInvertersButton))
        QObject::connect(b, &QPushButton::clicked, window,
                         [window, &workflow] { InverterTableDialog(workflow, window).exec(); });
    if (auto* b = button(SizingAssistant::kModulesButton))
        QObject::connect(b, &QPushButton::clicked, window,
                         [window, &workflow] { ModuleSearchDialog(workflow, window).exec(); });
    // Each of the three strings gets its own proposal button, and its id is captured so the dialog
    // opens for that string.
    for (auto s : {StrA, StrB, StrC})
        if (auto* b = button(SizingAssistant::proposeButton(s)))
            QObject::connect(b, &QPushButton::clicked, window, [window, &workflow, s] {
                ProposalDialog(workflow, s, window).exec();
            });
}

}  // namespace juv
