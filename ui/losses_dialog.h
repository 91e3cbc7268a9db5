// The sky model's losses: the dialog of the mounting and the loss percentages, and the
// loss diagram of the yield as a waterfall with its table.
#pragma once

#include <QDialog>
#include <QWidget>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/design_state.h"
#include "engine/loss_chain.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace juv {

class DesignWorkflow;

// The mounting (a list named "Mounting") and the nine percentages, each a field named as
// its input ("LossSoiling" …); the DC and AC cable losses of the cabling page beside them,
// read-only. "OK" stays disabled while a field holds a text outside 0 … 100, which shows red.
class LossesDialog : public QDialog {
    Q_OBJECT
public:
    explicit LossesDialog(DesignWorkflow& workflow, QWidget* parent = nullptr);
    // OK: the workflow takes the inputs and the yield follows.
    void accept() override;

    QComboBox* mounting() const { return mounting_; }
    QLineEdit* field(const std::string& name) const { return fields_.at(name); }
    QPushButton* okButton() const { return ok_; }

private:
    void fieldsChanged();

    DesignWorkflow& workflow_;
    TLossSettings input_;
    QComboBox* mounting_ = nullptr;
    std::map<std::string, QLineEdit*> fields_;
    QPushButton* ok_ = nullptr;
};

// The energy after each stage as a waterfall: the first and the last entry as whole bars,
// each stage between as the step it makes, a loss in red and a gain in green.
class LossWaterfall : public QWidget {
    Q_OBJECT
public:
    explicit LossWaterfall(QWidget* parent = nullptr);
    void setEntries(std::vector<LossEntry> entries);
    // The bars in rows of `pitch` pixels from `top` down, beside a table's rows; without it
    // they share the height.
    void alignRows(int top, int pitch);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<LossEntry> entries_;
    int top_ = 0, pitch_ = 0;
};

// The loss diagram of the design's chain: the waterfall, and beside it the table of the
// stages with the energy after each and its change, then the specific yield and the
// performance ratio.
class LossDiagramDialog : public QDialog {
    Q_OBJECT
public:
    LossDiagramDialog(const DesignWorkflow& workflow, const LossChainResult& chain,
                      QWidget* parent = nullptr);
    QTableWidget* table() const { return table_; }

private:
    QTableWidget* table_ = nullptr;
};

// "Options" → "Losses…" opens the dialog, the Result page's button the diagram;
// `accepted` runs after the dialog's OK.
void connectLosses(QWidget* window, DesignWorkflow& workflow,
                   const std::function<void()>& accepted);

}  // namespace juv
