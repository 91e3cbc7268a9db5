// The assistant's dialogs: which inverters fit, the proposals of a string, and which
// modules fit the inverter in use. They act on the design only through the page's own
// inputs (the model list, the count fields), so the usual handlers judge what they do.
#pragma once

#include <QDialog>
#include <string>
#include <vector>

#include "workflow/design_workflow.h"
#include "workflow/sizing_assistant.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QTableWidget;
class QVBoxLayout;

namespace juv {

class ModuleMatchModel;

// Connects the assistant's buttons of the page (found by name under `window`) to their
// dialogs.
void connectSizingButtons(QWidget* window, DesignWorkflow& workflow);

class InverterTableDialog : public QDialog {
    Q_OBJECT
public:
    explicit InverterTableDialog(DesignWorkflow& workflow, QWidget* parent = nullptr);
    QTableWidget* table() const { return table_; }
    QPushButton* useButton() const { return useButton_; }
    // Chooses the model of the current row through the inverter page.
    void use();

private:
    DesignWorkflow& workflow_;
    QTableWidget* table_;
    QPushButton* useButton_;
    std::vector<std::string> models_;  // by table row
};

class ProposalDialog : public QDialog {
    Q_OBJECT
public:
    ProposalDialog(DesignWorkflow& workflow, StringId s, QWidget* parent = nullptr);
    QTableWidget* table() const { return table_; }
    QPushButton* applyButton() const { return applyButton_; }
    // Types the proposal of the current row into the string's count fields.
    void apply();
    // String A's dialog: the layouts for the whole array and their "Apply layout".
    QTableWidget* layouts() const { return layouts_; }
    QPushButton* applyLayoutButton() const { return applyLayoutButton_; }
    // Types the layout of the current row of the second list into the page.
    void applyLayout();

private:
    void addLayouts(QVBoxLayout* layout);

    DesignWorkflow& workflow_;
    StringId string_;
    QTableWidget* table_;
    QPushButton* applyButton_;
    std::vector<TProposal> proposals_;
    QTableWidget* layouts_ = nullptr;
    QPushButton* applyLayoutButton_ = nullptr;
    std::vector<SizingAssistant::LayoutRow> layoutRows_;
};

class ModuleSearchDialog : public QDialog {
    Q_OBJECT
public:
    explicit ModuleSearchDialog(DesignWorkflow& workflow, QWidget* parent = nullptr);
    ~ModuleSearchDialog() override;
    QTableView* table() const { return table_; }
    QComboBox* makers() const { return makers_; }
    QLineEdit* minPower() const { return minPower_; }
    QLineEdit* maxPower() const { return maxPower_; }
    QLineEdit* minEfficiency() const { return minEfficiency_; }
    QLineEdit* maxEfficiency() const { return maxEfficiency_; }
    QLabel* status() const { return status_; }
    QPushButton* useButton() const { return useButton_; }
    // Searches with the filter as the fields stand.
    void search();
    // Chooses the current row's module on string A and applies its layout.
    void use();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    DesignWorkflow& workflow_;
    QComboBox* makers_;
    QLineEdit *minPower_, *maxPower_, *minEfficiency_, *maxEfficiency_;
    QPushButton* useButton_;
    QTableView* table_;
    ModuleMatchModel* matches_;
    QLabel* status_;
};

}  // namespace juv
