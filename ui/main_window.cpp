#include "ui/main_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImage>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QScrollArea>
#include <QSettings>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <functional>

#include "engine/number_parse.h"
#include "report/picture_decode.h"
#include "ui/artwork.h"
#include "ui/coordinates_dialog.h"
#include "ui/design_file_commands.h"
#include "ui/economics_box.h"
#include "ui/focus_style.h"
#include "ui/losses_dialog.h"
#include "ui/page_builder.h"
#include "ui/pages.h"
#include "ui/sizing_dialogs.h"
#include "ui/string_diagram.h"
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

void nameApplication() { QCoreApplication::setApplicationName(QString::fromLatin1(kProgramName)); }

namespace {

const char* const kGeometryKey = "Window/Geometry";
const char* const kPrintHint = "Open the Result page to print";

// Ctrl+Tab, Ctrl+PgDown: +1; Ctrl+Shift+Tab, Ctrl+PgUp: -1; 0 for any other key.
int pageStep(const QKeyEvent& key) {
    const Qt::KeyboardModifiers mods =
        key.modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
    switch (key.key()) {
        case Qt::Key_Tab:
            return mods == Qt::ControlModifier ? 1 : 0;
        case Qt::Key_Backtab:
            return mods == (Qt::ControlModifier | Qt::ShiftModifier) ? -1 : 0;
        case Qt::Key_PageDown:
            return mods == Qt::ControlModifier ? 1 : 0;
        case Qt::Key_PageUp:
            return mods == Qt::ControlModifier ? -1 : 0;
        default:
            return 0;
    }
}

}  // namespace

MainWindow::MainWindow(DesignWorkflow& workflow, QWidget* parent)
    : QMainWindow(parent), workflow_(workflow) {
    setObjectName(QStringLiteral("frm_main"));
    installFocusFrames();
    buildPages();
    connectSizingButtons(this, workflow_);
    connectCoordinatesDialog(this, workflow_);
    buildMenus();
    // "Economics…" goes under the site model in the "Options" menu.
    QMenu* siteModelMenu = qobject_cast<QMenu*>(menuAction("Classic")->parent());
    connectEconomics(this, workflow_, qobject_cast<QMenu*>(siteModelMenu->parent()),
                     [this] { syncWindow(); });
    connectLosses(this, workflow_, [this] { syncWindow(); });

    binder_ = new WidgetBinder(workflow_.page(), this, this);
    connect(binder_, &WidgetBinder::windowChanged, this, &MainWindow::syncWindow);
    // The result's sketch draws the strings as their counts stand.
    if (auto* diagram = designPages_->findChild<StringDiagram*>()) {
        const auto showCounts = [this, diagram] {
            const auto& strings = DesignWorkflow::stringControls();
            for (int s = 0; s < 3; ++s) {
                int parallel = 0, perString = 0;
                const auto& c = strings[static_cast<size_t>(s)];
                if (!parseInteger(workflow_.page().text(c.stringsInput), parallel)) parallel = 0;
                if (!parseInteger(workflow_.page().text(c.perStringInput), perString))
                    perString = 0;
                diagram->setCounts(s, parallel, perString);
            }
        };
        countsListener_ = workflow_.page().addListener([showCounts](const std::string& name) {
            for (const auto& c : DesignWorkflow::stringControls())
                if (name == c.stringsInput || name == c.perStringInput) return showCounts();
        });
        showCounts();
    }

    workflow_.pictureDecodes = [](const std::string& bytes) { return pictureDecodes(bytes); };
    workflow_.createMainWindow();
    binder_->applyAll();

    // The status bar shows what a menu entry does, and why Print waits.
    statusBar()->setSizeGripEnabled(true);
    // The pages need 1024 x 700; a screen that cannot give that much scrolls them.
    const QSize least(kMinimumWidth, kMinimumHeight);
    centralWidget()
        ->findChild<QWidget*>(QStringLiteral("Page_client"))
        ->setMinimumSize(kMinimumWidth, kMinimumHeight - menuBar()->sizeHint().height() -
                                            statusBar()->sizeHint().height());
    const QScreen* shownOn = screen();
    setMinimumSize(shownOn ? least.boundedTo(shownOn->availableGeometry().size()) : least);
    resize(least);
    QCoreApplication::instance()->installEventFilter(this);
}

MainWindow::~MainWindow() {
    QCoreApplication::instance()->removeEventFilter(this);
    if (countsListener_ >= 0) workflow_.page().removeListener(countsListener_);
    workflow_.onCoordinates = nullptr;
    workflow_.onEconomics = nullptr;
    workflow_.onLosses = nullptr;
}

void MainWindow::keepGeometryIn(const QString& settingsFile) {
    geometryFile_ = settingsFile;
    if (!QFileInfo(settingsFile).isFile()) return;  // absent, or a pipe that never ends
    const QSettings settings(settingsFile, QSettings::IniFormat);
    geometryRestored_ = restoreGeometry(settings.value(kGeometryKey).toByteArray());
}

void MainWindow::stepPage(int direction) {
    const int count = designPages_->count();
    for (int i = 1; i < count; ++i) {
        const int index =
            ((workflow_.page().currentPage() + direction * i) % count + count) % count;
        if (workflow_.selectPage(index)) break;
    }
    syncWindow();
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    const bool key = event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!key || widget == nullptr || widget->window() != this) return false;
    const int step = pageStep(*static_cast<QKeyEvent*>(event));
    if (step == 0) return false;
    // The override is accepted so that no shortcut takes the key; the press then turns
    // the page, and nothing else sees it.
    event->accept();
    if (event->type() == QEvent::KeyPress) stepPage(step);
    return true;
}

namespace {

// The design pages ask for no more height than their least: the scroll area weighs the
// word-wrapped System List by height for width, and with it the pages' preferred height,
// which their wrapped hints make taller than they need (in Chinese past the least window).
class DesignPages : public QTabWidget {
public:
    QSize sizeHint() const override {
        return {QTabWidget::sizeHint().width(), minimumSizeHint().height()};
    }
};

}  // namespace

void MainWindow::buildPages() {
    const PageBuilder b(workflow_);
    auto* client = new QWidget;
    client->setObjectName(QStringLiteral("Page_client"));
    auto* columns = new QHBoxLayout(client);
    columns->setContentsMargins(0, 2, 0, 0);
    columns->setSpacing(0);

    designPages_ = new DesignPages;
    designPages_->setObjectName(QStringLiteral("RzPageControl1"));
    // The pages three quarters of the width and the System List one, whatever their
    // contents ask for.
    designPages_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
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
    columns->addWidget(designPages_, 3);

    sidePanel_ = new QTabWidget;
    sidePanel_->setObjectName(QStringLiteral("RzPageControl2"));
    sidePanel_->addTab(buildSystemListTab(b), b.tr("System List"));
    sidePanel_->addTab(buildHelpTab(b), b.tr("Help Info"));
    sidePanel_->setCurrentIndex(0);
    sidePanel_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    columns->addWidget(sidePanel_, 1);

    auto* scroller = new QScrollArea;
    scroller->setObjectName(QStringLiteral("Page_scroller"));
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setWidgetResizable(true);
    scroller->setWidget(client);
    setCentralWidget(scroller);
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
    // Printing waits for the "Result" page; the greyed entry says so.
    if (QAction* print = menuAction("Print")) {
        const QString hint =
            print->isEnabled() ? QString() : QString::fromStdString(workflow_.tr(kPrintHint));
        print->setToolTip(hint.isEmpty() ? print->text() : hint);
        print->setStatusTip(hint);
        if (auto* menu = qobject_cast<QMenu*>(print->parent())) {
            menu->setToolTipsVisible(true);
            menu->menuAction()->setStatusTip(hint);
        }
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
    if (geometryRestored_) return;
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
    if (!geometryFile_.isEmpty() && QDir().mkpath(QFileInfo(geometryFile_).absolutePath()) &&
        (!QFileInfo::exists(geometryFile_) || QFileInfo(geometryFile_).isFile())) {
        // Losing the window's place is no loss of work: a failed write is not reported.
        QSettings settings(geometryFile_, QSettings::IniFormat);
        settings.setValue(kGeometryKey, saveGeometry());
    }
    event->accept();
}

}  // namespace juv
