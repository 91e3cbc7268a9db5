// Shows the page model in the window's widgets and hands the user's edits back to
// it. Each display is bound to the one widget that carries its name as object
// name; the widget's class follows the display's kind:
//   Label -> QLabel, TextField -> QLineEdit, NumberInput -> NumberField,
//   List -> QComboBox (ChoiceBox to show texts that are not items), Memo ->
//   QPlainTextEdit, Mark and Picture -> QLabel, GroupBox -> QGroupBox, Page -> a
//   tab page of a QTabWidget, Chart -> EnergyChart, Button -> QAbstractButton.
// Model -> view happens on every change notification, with the widget's signals
// blocked; view -> model only for what the user does.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <map>
#include <string>
#include <vector>

#include "engine/page_model.h"

namespace juv {

class WidgetBinder : public QObject {
    Q_OBJECT
public:
    // Binds every display of `page` to its widget below `root` and starts
    // listening. The page model outlives the binder, which stops listening when it goes.
    WidgetBinder(PageModel& page, QWidget* root, QObject* parent = nullptr);
    ~WidgetBinder() override;

    void applyAll();
    void apply(const std::string& name);

    QWidget* widget(const std::string& name) const;
    // Displays for which no widget of the right class was found.
    const std::vector<std::string>& unbound() const { return unbound_; }

    // A model text as the widgets show it: "\r\n" and a lone "\r" become line breaks.
    static QString shownText(const std::string& text);

signals:
    // The window-level state changed: caption, current page or menu.
    void windowChanged();

private:
    void bind(const std::string& name, QWidget* widget);
    void applyCommon(const Control& c, QWidget* w);
    void applyList(const Control& c, QWidget* w);
    void applyPicture(const std::string& name, const Control& c, QWidget* w);
    void applyPage(const Control& c, QWidget* w);
    void userChose(const std::string& name, int index);
    void userTyped(const std::string& name, const QString& text);

    PageModel& page_;
    std::map<std::string, QPointer<QWidget>> widgets_;
    std::map<std::string, std::string> shownPictures_;  // bytes last decoded, by name
    std::vector<std::string> unbound_;
    int listenerKey_ = 0;
};

}  // namespace juv
