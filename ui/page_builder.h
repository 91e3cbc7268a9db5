// Makes the widgets of the pages: static captions through the user-text lookup,
// and for each named display the widget class the binder expects for its kind.
#pragma once

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QString>
#include <string>

#include "engine/page_model.h"
#include "ui/choice_box.h"
#include "ui/energy_chart.h"
#include "ui/number_field.h"

namespace juv {

class DesignWorkflow;

class PageBuilder {
public:
    explicit PageBuilder(const DesignWorkflow& workflow);

    // The user text of a designed English caption.
    QString tr(const std::string& designed) const;

    // --- static texts ----------------------------------------------------------
    QLabel* caption(const std::string& designed) const;
    QLabel* heading(const std::string& designed) const;  // bold block heading
    QGroupBox* groupBox(const std::string& designed) const;
    QWidget* separator() const;  // a thin horizontal line

    // --- named displays --------------------------------------------------------
    QLabel* value(const std::string& name, Qt::Alignment alignment = Qt::AlignLeft) const;
    QLabel* line(const std::string& name) const;  // unframed text line
    // An unframed text that keeps to its width: each of its lines wraps to at most
    // `linesPerParagraph` lines, elided after that, with the whole text as tooltip.
    QLabel* fittedLine(const std::string& name, int linesPerParagraph) const;
    QLineEdit* field(const std::string& name) const;
    NumberField* number(const std::string& name) const;
    ChoiceBox* list(const std::string& name) const;
    QLabel* mark(const std::string& name) const;
    QPlainTextEdit* memo(const std::string& name) const;
    QLabel* picture(const std::string& name) const;
    QGroupBox* group(const std::string& name, const std::string& designedCaption) const;
    EnergyChart* chart(const std::string& name, const ChartCaptions& captions) const;
    QPushButton* button(const std::string& name, const std::string& designedCaption) const;
    QWidget* page(const std::string& name) const;

    // Gives the widgets the width of the widest, so the columns beside them line up.
    static void sameWidth(const QList<QWidget*>& widgets);

    static constexpr int kRowHeight = 22;

private:
    const PageModel& model_;
    const DesignWorkflow& workflow_;
    void expect(const std::string& name, ControlKind kind) const;
};

}  // namespace juv
