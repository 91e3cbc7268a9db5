#include "ui/main_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTabWidget>
#include <functional>

#include "report/picture_decode.h"
#include "ui/artwork.h"
#include "ui/coordinates_dialog.h"
#include "ui/design_file_commands.h"
#include "ui/economics_box.h"
#include "ui/page_builder.h"
#include "ui/pages.h"
#include "ui/sizing_dialogs.h"
#include "ui/widget_binder.h"
#include "workflow/design_document.h"
#include "workflow/design_workflow.h"

namespace juv {

namespace {

bool isLanguageCommand(const std::string& caption) {
    return caption == "Chinese" || caption == "English";
}

bool isCheckableCommand(const std::string& caption) {
    return isLanguageCommand(caption) || caption == "Classic" || caption == "Sky model";
}

}  // namespace

void nameApplication() { QCoreApplication::setApplicationName(QStringLiteral("CJUVDesign")); }

MainWindow::MainWindow(DesignWorkflow& workflow, QWidget* parent)
    : QMainWindow(parent), workflow_(workflow) {
    setObjectName(QStringLiteral("frm_main"));
    // A fixed frame: close and minimise only.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    buildPages();
    connectSizingButtons(this, workflow_);
    connectCoordinatesDialog(this, workflow_);
    buildMenus();
    // "Economics…" goes under the site model in the "Options" menu.
    QMenu* siteModelMenu = qobject_cast<QMenu*>(menuAction("Classic")->parent());
    connectEconomics(this, workflow_, qobject_cast<QMenu*>(siteModelMenu->parent()),
                     [this] { syncWindow(); });

    binder_ = new WidgetBinder(workflow_.page(), this, this);
    connect(binder_, &WidgetBinder::windowChanged, this, &MainWindow::syncWindow);

    workflow_.pictureDecodes = [](const std::string& bytes) { return pictureDecodes(bytes); };
    workflow_.createMainWindow();
    binder_->applyAll();

    setFixedSize(kClientWidth, kClientHeight + menuBar()->sizeHint().height());
}

MainWindow::~MainWindow() {
    workflow_.onCoordinates = nullptr;
    workflow_.onEconomics = nullptr;
}

void MainWindow::buildPages() {
    const PageBuilder b(workflow_);
    auto* client = new QWidget;
    auto* columns = new QHBoxLayout(client);
    columns->setContentsMargins(0, 2, 0, 0);
    columns->setSpacing(0);

    designPages_ = new QTabWidget;
    designPages_->setObjectName(QStringLiteral("RzPageControl1"));
    designPages_->setFixedWidth(qRound(kClientWidth * 3 / 4.0));
    const std::pair<QWidget*, const char*> pages[] = {{buildLocationPage(b), "ProjectInfo"},
                                                      {buildInverterPage(b), "Inverter Select "},
                                                      {buildStringsPage(b), "Multi-String"},
                                                      {buildCablingPage(b), "Cabling"},
                                                      {buildResultPage(b), "Result"}};
    int number = 1;
    for (const auto& [page, caption] : pages) {
        const int index = designPages_->addTab(page, b.tr(caption));
        auto* badge = new QLabel;
        badge->setPixmap(artwork::pageBadge(number++));
        badge->setAttribute(Qt::WA_TransparentForMouseEvents);
        designPages_->tabBar()->setTabButton(index, QTabBar::RightSide, badge);
    }
    connect(designPages_, &QTabWidget::currentChanged, this, &MainWindow::userSelectedPage);

    // The logo on the tab row, at the right end of the design pages.
    auto* corner = new QWidget;
    auto* cornerLayout = new QHBoxLayout(corner);
    cornerLayout->setContentsMargins(0, 0, 5, 0);
    auto* logo = new QLabel;
    logo->setObjectName(QStringLiteral("suiImagePanel3"));
    logo->setFixedSize(80, 32);
    logo->setAlignment(Qt::AlignCenter);
    logo->setPixmap(artwork::logo(QCoreApplication::applicationDirPath(), logo->size()));
    cornerLayout->addWidget(logo);
    designPages_->setCornerWidget(corner, Qt::TopRightCorner);
    columns->addWidget(designPages_);

    sidePanel_ = new QTabWidget;
    sidePanel_->setObjectName(QStringLiteral("RzPageControl2"));
    sidePanel_->addTab(buildSystemListTab(b), b.tr("System List"));
    sidePanel_->addTab(buildHelpTab(b), b.tr("Help Info"));
    sidePanel_->setCurrentIndex(0);
    // A quarter of the window, whatever its texts.
    sidePanel_->setFixedWidth(qRound(kClientWidth / 4.0));
    columns->addWidget(sidePanel_);

    setCentralWidget(client);
}

// The menus follow the page model's menu items: an item without a menu is a menu
// of its own ("Database Update"), the others are entries of their menu. A menu
// "Options/Site model" is the submenu "Site model" of the menu "Options".
void MainWindow::buildMenus() {
    std::map<std::string, QMenu*> menus;
    std::function<QMenu*(const std::string&, const QString&)> menuFor = [&](const std::string& menu,
                                                                            const QString& title) {
        auto it = menus.find(menu);
        if (it != menus.end()) return it->second;
        const size_t slash = menu.rfind('/');
        QMenu* created = nullptr;
        if (slash == std::string::npos) {
            created = menuBar()->addMenu(title);
        } else {
            const std::string parent = menu.substr(0, slash);
            created = menuFor(parent, QString::fromStdString(workflow_.tr(parent)))
                          ->addMenu(QString::fromStdString(workflow_.tr(menu.substr(slash + 1))));
        }
        menus[menu] = created;
        return created;
    };
    for (const MenuItem& item : workflow_.page().menuItems()) {
        const QString text = QString::fromStdString(item.text);
        if (item.menu.empty()) {
            actions_[item.caption] = menuFor(item.caption, text)->menuAction();
            continue;
        }
        QMenu* menu = menuFor(item.menu, QString::fromStdString(workflow_.tr(item.menu)));
        QAction* action = menu->addAction(text);
        action->setCheckable(isCheckableCommand(item.caption));
        const std::string caption = item.caption;
        connect(action, &QAction::triggered, this, [this, caption] { runMenuCommand(caption); });
        actions_[item.caption] = action;
    }
}

QAction* MainWindow::menuAction(const std::string& caption) const {
    auto it = actions_.find(caption);
    return it == actions_.end() ? nullptr : it->second;
}

void MainWindow::attachDocument(DesignDocument& document) {
    document_ = &document;
    QAction* cancel = menuAction("Cancel");
    QAction* newDesign = menuAction("New Design");
    QMenu* fileMenu = qobject_cast<QMenu*>(cancel->parent());
    newDesign->setShortcut(QKeySequence::New);
    designFiles_ = new DesignFileCommands(*this, workflow_, document, *fileMenu, cancel);
    connect(designFiles_, &DesignFileCommands::captionChanged, this, &MainWindow::syncWindow);
    syncWindow();
}

void MainWindow::syncWindow() {
    const PageModel& page = workflow_.page();
    setWindowTitle(QString::fromStdString(document_ ? document_->windowCaption() : page.caption()));
    {
        const QSignalBlocker blocker(designPages_);
        if (designPages_->currentIndex() != page.currentPage())
            designPages_->setCurrentIndex(page.currentPage());
    }
    for (const MenuItem& item : page.menuItems()) {
        QAction* action = menuAction(item.caption);
        if (action == nullptr) continue;
        action->setText(QString::fromStdString(item.text));
        action->setEnabled(item.enabled);
        action->setVisible(item.visible);
        if (action->isCheckable()) action->setChecked(item.checked);
    }
}

void MainWindow::runMenuCommand(const std::string& caption) {
    // Commands that end the design ask first about unsaved changes.
    const bool endsDesign =
        caption == "New Design" || caption == "Cancel" || isLanguageCommand(caption);
    if (endsDesign && designFiles_ && !designFiles_->mayLeaveDesign()) {
        syncWindow();
        return;
    }
    const bool ran = workflow_.menuCommand(caption);
    syncWindow();  // a checkable entry toggles itself; the model says what is checked
    // "Cancel" and a language switch that took effect end this window.
    if (ran && workflow_.closed()) close();
}

void MainWindow::userSelectedPage(int index) {
    if (workflow_.selectPage(index)) return;
    const QSignalBlocker blocker(designPages_);
    designPages_->setCurrentIndex(workflow_.page().currentPage());
}

void MainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (shown_) return;
    shown_ = true;
    workflow_.showMainWindow();
    if (const QScreen* screen = this->screen()) {
        const QRect area = screen->availableGeometry();
        move(area.center() - QPoint(frameGeometry().width() / 2, frameGeometry().height() / 2));
    }
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // The close button does what "Cancel" does, asking first about unsaved changes.
    if (!workflow_.closed()) {
        if (designFiles_ && !designFiles_->mayLeaveDesign()) {
            event->ignore();
            return;
        }
        workflow_.menuCommand("Cancel");
    }
    event->accept();
}

}  // namespace juv
