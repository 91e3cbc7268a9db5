// What the plant earns, in the window: the "Economics" box of the Result page with its five
// figures and the cumulative cash flow by year, and the "Economics…" dialog of its inputs.
#pragma once

#include <QDialog>
#include <QGroupBox>
#include <QList>
#include <QString>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/economics.h"

class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;

namespace juv {

class DesignWorkflow;
class PageBuilder;

// The cumulative cash flow as bars by year: below zero in red, from zero in green, the
// payback year's bar outlined and marked with its number.
class CashFlowChart : public QWidget {
    Q_OBJECT
public:
    explicit CashFlowChart(QWidget* parent = nullptr);
    // No years: an empty chart.
    void setYears(std::vector<double> cumulative, std::optional<int> paybackYear);
    const std::vector<double>& cumulative() const { return cumulative_; }
    std::optional<int> paybackYear() const { return payback_; }

    static const QColor kNegative, kPositive;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<double> cumulative_;
    std::optional<int> payback_;
};

// The box on the Result page. Its figure displays are named as the figures
// ("SavingsYear1", "PaybackYear", "NetPresentValue", "CostOfEnergy", "Co2Avoided"), the chart
// "CashFlowChart", the prompt shown instead while Investment is 0 "EconomicsPrompt", and its
// button "EconomicsButton".
class EconomicsBox : public QGroupBox {
    Q_OBJECT
public:
    explicit EconomicsBox(const PageBuilder& b, QWidget* parent = nullptr);
    // Shows the workflow's figures, or the prompt while Investment is 0.
    void showFigures(const DesignWorkflow& workflow);

    QPushButton* button() const { return button_; }
    QLabel* figure(const std::string& name) const { return figures_.at(name); }
    QLabel* prompt() const { return prompt_; }
    CashFlowChart* chart() const { return chart_; }

private:
    std::map<std::string, QLabel*> figures_;
    QList<QWidget*> figureParts_;  // captions and values
    QLabel* prompt_;
    CashFlowChart* chart_;
    QPushButton* button_;
};

// The eleven inputs, each a field named as its input ("Investment" ...) with its unit; "OK"
// stays disabled while a field holds a text outside its input's range, which shows red.
class EconomicsDialog : public QDialog {
    Q_OBJECT
public:
    explicit EconomicsDialog(DesignWorkflow& workflow, QWidget* parent = nullptr);
    // OK: the workflow takes the inputs and the figures follow.
    void accept() override;

    QLineEdit* field(const std::string& name) const { return fields_.at(name); }
    QPushButton* okButton() const { return ok_; }

private:
    void fieldsChanged();

    DesignWorkflow& workflow_;
    TEconomics input_;
    std::map<std::string, QLineEdit*> fields_;
    std::map<std::string, QLabel*> units_;
    QPushButton* ok_ = nullptr;
};

// The Result page's box shows the figures as they change, its button and the entry
// "Economics…" of `optionsMenu` open the dialog; `accepted` runs after the dialog's OK.
void connectEconomics(QWidget* window, DesignWorkflow& workflow, QMenu* optionsMenu,
                      const std::function<void()>& accepted);

}  // namespace juv
