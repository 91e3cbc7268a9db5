/*
 * Creates the widgets of the design pages. Static texts take their wording from the workflow's
 * lookup and get no object name. Each named display first passes expect, which checks the page
 * model for a control of that name and kind, and then gets the name as its object name. The
 * widgets are made without a parent, so the caller must put each into a layout or parent that
 * takes ownership. The builder keeps references to the workflow and to its page model, and both
 * must outlive it.
 */
#include "ui/page_builder.h"

#include <QFrame>
#include <algorithm>
#include <stdexcept>

#include "ui/artwork.h"
#include "ui/fitted_label.h"
#include "workflow/design_workflow.h"

namespace juv {

PageBuilder::PageBuilder(const DesignWorkflow& workflow)
    : model_(workflow.page()), workflow_(workflow) {}

QString PageBuilder::tr(const std::string& designed) const {
    return QString::fromStdString(workflow_.tr(designed));
}

// A widget that does not match its display's kind would silently stay unbound.
void PageBuilder::expect(const std::string& name, ControlKind kind) const {
    // A missing name and a name of another kind both throw, so page("x") on a control of kind
    // Label fails while the page is built instead of returning a page.
    if (!model_.has(name) || model_.control(name).kind != kind)
        throw std::logic_error("no display of this kind: " + name);
}

QLabel* PageBuilder::caption(const std::string& designed) const {
    auto* label = new QLabel(tr(designed));
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // kRowHeight of 22 pixels keeps a caption as tall as the fields beside it in the same row.
    label->setMinimumHeight(kRowHeight);
    return label;
}

QLabel* PageBuilder::heading(const std::string& designed) const {
    auto* label = new QLabel(tr(designed));
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

QGroupBox* PageBuilder::groupBox(const std::string& designed) const {
    // An empty caption gives an untitled box without going through the lookup.
    return new QGroupBox(designed.empty() ? QString() : tr(designed));
}

QWidget* PageBuilder::separator() const {
    auto* line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

QLabel* PageBuilder::value(const std::string& name, Qt::Alignment alignment) const {
    expect(name, ControlKind::Label);
    auto* label = new QLabel;
    label->setObjectName(QString::fromStdString(name));
    label->setFrameShape(QFrame::StyledPanel);
    label->setFrameShadow(QFrame::Sunken);
    label->setAutoFillBackground(true);
    label->setBackgroundRole(QPalette::Base);
    // Vertical centring is added to whatever horizontal alignment the caller passes, so
    // value(name, Qt::AlignRight) gives text that is right-aligned and vertically centred.
    label->setAlignment(alignment | Qt::AlignVCenter);
    label->setIndent(4);
    label->setMinimumHeight(kRowHeight);
    // The user can select and copy the shown value with the mouse.
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

QLabel* PageBuilder::line(const std::string& name) const {
    expect(name, ControlKind::Label);
    auto* label = new QLabel;
    label->setObjectName(QString::fromStdString(name));
    // With no minimum height and top alignment, text of several lines starts at the top of the
    // space the layout gives it.
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

QLabel* PageBuilder::fittedLine(const std::string& name, int linesPerParagraph) const {
    expect(name, ControlKind::Label);
    // The FittedLabel is returned as a plain QLabel, and linesPerParagraph goes to it unchanged.
    auto* label = new FittedLabel(linesPerParagraph);
    label->setObjectName(QString::fromStdString(name));
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

QLineEdit* PageBuilder::field(const std::string& name) const {
    expect(name, ControlKind::TextField);
    auto* edit = new QLineEdit;
    edit->setObjectName(QString::fromStdString(name));
    edit->setMinimumHeight(kRowHeight);
    return edit;
}

NumberField* PageBuilder::number(const std::string& name) const {
    expect(name, ControlKind::NumberInput);
    // A new NumberField has the range 0 to 99 until its own setRange is called.
    auto* field = new NumberField;
    field->setObjectName(QString::fromStdString(name));
    field->setMinimumHeight(kRowHeight);
    return field;
}

ChoiceBox* PageBuilder::list(const std::string& name) const {
    expect(name, ControlKind::List);
    auto* box = new ChoiceBox;
    box->setObjectName(QString::fromStdString(name));
    box->setMinimumHeight(kRowHeight);
    return box;
}

QLabel* PageBuilder::mark(const std::string& name) const {
    expect(name, ControlKind::Mark);
    auto* label = new QLabel;
    label->setObjectName(QString::fromStdString(name));
    // Square and fixed in size, so the layout cannot stretch the mark.
    label->setFixedSize(artwork::kMarkSize, artwork::kMarkSize);
    label->setAttribute(Qt::WA_TranslucentBackground);
    return label;
}

QPlainTextEdit* PageBuilder::memo(const std::string& name) const {
    expect(name, ControlKind::Memo);
    auto* memo = new QPlainTextEdit;
    memo->setObjectName(QString::fromStdString(name));
    memo->setReadOnly(true);
    memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    return memo;
}

QLabel* PageBuilder::picture(const std::string& name) const {
    expect(name, ControlKind::Picture);
    auto* label = new QLabel;
    label->setObjectName(QString::fromStdString(name));
    label->setScaledContents(true);
    return label;
}

QGroupBox* PageBuilder::group(const std::string& name, const std::string& designedCaption) const {
    expect(name, ControlKind::GroupBox);
    auto* box = new QGroupBox(tr(designedCaption));
    box->setObjectName(QString::fromStdString(name));
    return box;
}

EnergyChart* PageBuilder::chart(const std::string& name, const ChartCaptions& captions) const {
    expect(name, ControlKind::Chart);
    auto* chart = new EnergyChart(captions);
    chart->setObjectName(QString::fromStdString(name));
    return chart;
}

QPushButton* PageBuilder::button(const std::string& name,
                                 const std::string& designedCaption) const {
    expect(name, ControlKind::Button);
    auto* button = new QPushButton(tr(designedCaption));
    button->setObjectName(QString::fromStdString(name));
    // as tall as the fields beside it: a Chinese caption would make it two pixels taller
    // and push the pages past the least window
    button->setMaximumHeight(kRowHeight);
    return button;
}

QWidget* PageBuilder::page(const std::string& name) const {
    expect(name, ControlKind::Page);
    auto* page = new QWidget;
    page->setObjectName(QString::fromStdString(name));
    return page;
}

void PageBuilder::sameWidth(const QList<QWidget*>& widgets) {
    int width = 0;
    // Two passes: the widest size hint is found first, then every widget is fixed to it, so hints
    // of 80, 120 and 95 all become 120. The hints are read at this moment, so texts set later do
    // not widen the fixed widgets, and an empty list changes nothing.
    for (QWidget* w : widgets) width = std::max(width, w->sizeHint().width());
    for (QWidget* w : widgets) w->setFixedWidth(width);
}

}  // namespace juv
