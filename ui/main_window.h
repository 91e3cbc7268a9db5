// The main window: the five design pages on the left, the summary and help on the
// right, the menu bar. It is a view of the workflow's page model; every user
// action goes to the workflow.
#pragma once

#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <map>
#include <string>

class QAction;
class QMenu;
class QTabWidget;

namespace juv {

class DesignDocument;
class DesignFileCommands;
class DesignWorkflow;
class WidgetBinder;

// Names the application "JUV Design" for the task bar and the message boxes. No display
// name is set: window systems append it to every window title, and each caption must stay
// exactly the window's own.
void nameApplication();

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    // The smallest window that shows every page whole; a smaller screen gets scroll bars.
    static constexpr int kMinimumWidth = 1024;
    static constexpr int kMinimumHeight = 700;

    // Builds the window over `workflow`, which must outlive it, installs the
    // picture codec, runs the workflow's window-creation steps and shows their
    // result. The first show runs the workflow's show steps (version in the caption).
    explicit MainWindow(DesignWorkflow& workflow, QWidget* parent = nullptr);
    ~MainWindow() override;

    WidgetBinder& binder() const { return *binder_; }
    QTabWidget* designPages() const { return designPages_; }
    // The menu entry of a designed caption ("Print", "Database Update" ...).
    QAction* menuAction(const std::string& caption) const;

    // Design files: the "File" menu gains Open, Save, Save As and the last
    // designs; the caption names the file; unsaved changes are asked about
    // before New Design, "Cancel", closing and a language switch.
    void attachDocument(DesignDocument& document);
    DesignFileCommands* designFiles() const { return designFiles_; }

    // Keeps the window's size and position in `settingsFile` (an INI file of the user):
    // restores them now, stores them when the window closes.
    void keepGeometryIn(const QString& settingsFile);
    // The next (+1) or previous (-1) page that can be entered, round the tabs.
    void stepPage(int direction);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // The page keys work wherever the focus is, before any list can take them.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildPages();
    void buildMenus();
    void syncWindow();
    void runMenuCommand(const std::string& caption);
    void userSelectedPage(int index);

    DesignWorkflow& workflow_;
    QTabWidget* designPages_ = nullptr;
    QTabWidget* sidePanel_ = nullptr;
    WidgetBinder* binder_ = nullptr;
    std::map<std::string, QAction*> actions_;  // by designed caption
    bool shown_ = false;
    QString geometryFile_;
    bool geometryRestored_ = false;
    int countsListener_ = -1;
    DesignDocument* document_ = nullptr;
    DesignFileCommands* designFiles_ = nullptr;
};

}  // namespace juv
