// The main window over a workflow with a tiny catalogue, offscreen: every display
// has its one widget, the widgets show what the page model holds, and what the
// user does in the widgets reaches the model.
//
// With JUV_UI_SCREENSHOTS=<folder> the user-edit test also saves a picture of
// every page there, for looking at the layout.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QBarSet>
#include <QBuffer>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QHelpEvent>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolTip>
#include <memory>
#include <set>
#include <tuple>

#include "i18n/dictionary.h"
#include "tests/large_photo.h"
#include "tests/workflow/memory_catalogue.h"
#include "tests/workflow/message_log.h"
#include "ui/artwork.h"
#include "ui/choice_box.h"
#include "ui/energy_chart.h"
#include "ui/focus_style.h"
#include "ui/main_window.h"
#include "ui/number_field.h"
#include "ui/planes_chart.h"
#include "ui/string_diagram.h"
#include "ui/widget_binder.h"
#include "workflow/design_workflow.h"

namespace juv {
namespace {

std::string jpegBytes() {
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(QColor(30, 90, 160));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    return bytes.toStdString();
}

// Two countries, one maker with one module type, and every inverter model with the
// same data sheet and picture.
class TinyCatalogue : public testing::MemoryCatalogue {
public:
    TinyCatalogue() {
        const char* months[] = {"jan", "feb", "mar", "apr", "may", "jun",
                                "jul", "aug", "sep", "oct", "nov", "dec"};
        const char* radiation[] = {"60",  "80",  "110", "140", "170", "180",
                                   "175", "150", "120", "90",  "65",  "50"};
        for (const auto& [country, city, latitude] : {std::tuple{"Australien", "Sydney", "-33.9"},
                                                      std::tuple{"Australien", "Perth", "-33.9"},
                                                      std::tuple{"Germany", "Berlin", "52.5"}}) {
            Row site{
                {"country", country}, {"city", city}, {"height", "40"}, {"latitude", latitude}};
            for (int m = 0; m < 12; ++m) site[months[m]] = radiation[m];
            sites.push_back(site);
        }
        modules.push_back({{"product_name", "SunMaker"},
                           {"strings_type", "SM-250"},
                           {"power", "250"},
                           {"MPP_V", "30.5"},
                           {"mpp_i", "8.2"},
                           {"kailu_V", "37.5"},
                           {"duanlu_i", "8.8"},
                           {"area", "1.63"},
                           {"kailu_kx", "-0.33"},
                           {"mpp_mx", "-110"}});
        for (const std::string& model : DesignWorkflow::inverterModels())
            inverters.push_back({{"inverter_type", model},
                                 {"work_temp", "-25~60"},
                                 {"protect_grade", "IP65"},
                                 {"noise_grade", "<40"},
                                 {"pinterface", "RS485/RS232"},
                                 {"geli_type", "HF transformer"},
                                 {"ssize", "420*350*160"},
                                 {"weight", "18"},
                                 {"power_DC_MAX", "2.2"},
                                 {"max_v", "500"},
                                 {"MPP_min", "150"},
                                 {"mpp_range", "150-450"},
                                 {"input_maxI", "10"},
                                 {"wire_type", "MC4"},
                                 {"output_ACpower", "1.5"},
                                 {"range_v", "180-260"},
                                 {"range_hz", "47-52"},
                                 {"zongxiebo", "<3%"},
                                 {"factor_power", "1"},
                                 {"xiaolv_max", "96.5%"},
                                 {"xiaolv_ouzhou", "95.6%"},
                                 {"xiaolv_erding", "0.956"},
                                 {"xiaolv_zuida", "0.965"},
                                 {"pic", picture}});
    }

    std::string picture = jpegBytes();
};

QApplication& application() {
    static int argc = 1;
    static char name[] = "ui_tests";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static auto* app = new QApplication(argc, argv);
    return *app;
}

// --- what the user does ---------------------------------------------------------

void press(QWidget* target, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
           const QString& text = {}) {
    QKeyEvent down(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(target, &down);
    QKeyEvent up(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(target, &up);
}

// Replaces the text of a spin field keystroke by keystroke.
void typeInto(NumberField* field, const QString& text) {
    field->setFocus();
    press(field->lineEdit(), Qt::Key_A, Qt::ControlModifier);
    for (QChar ch : text) press(field->lineEdit(), ch.unicode(), Qt::NoModifier, QString(ch));
}

// --- the fixture ------------------------------------------------------------------

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        application();
        workflow = std::make_unique<DesignWorkflow>(catalogue, texts, messages, app);
        window = std::make_unique<MainWindow>(*workflow);
        window->show();
    }
    void TearDown() override {
        window.reset();
        workflow.reset();
    }

    PageModel& page() { return workflow->page(); }
    template <class W>
    W* widget(const char* name) {
        auto* w = window->findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // The user picks the item below the current one (the first one from a prompt).
    void pickNext(const char* list) { press(widget<QComboBox>(list), Qt::Key_Down); }

    // Every display shows what the model holds for it.
    void expectViewMatchesModel(const std::string& step) {
        SCOPED_TRACE(step);
        for (const std::string& name : page().names()) {
            SCOPED_TRACE(name);
            const Control& c = page().control(name);
            QWidget* w = window->binder().widget(name);
            ASSERT_NE(w, nullptr);
            const QString text = WidgetBinder::shownText(c.text);
            if (c.kind == ControlKind::Page) {
                const int index = window->designPages()->indexOf(w);
                EXPECT_EQ(window->designPages()->isTabEnabled(index), c.enabled);
                EXPECT_EQ(window->designPages()->isTabVisible(index), c.visible);
                continue;
            }
            EXPECT_EQ(!w->isHidden(), c.visible);
            EXPECT_EQ(!w->testAttribute(Qt::WA_ForceDisabled), c.enabled);
            if (!c.group.empty()) {
                EXPECT_EQ(w->isEnabledTo(w->parentWidget()->parentWidget()),
                          page().effectivelyEnabled(name));
            }
            switch (c.kind) {
                case ControlKind::Label:
                    EXPECT_EQ(static_cast<QLabel*>(w)->text(), text);
                    break;
                case ControlKind::TextField:
                    EXPECT_EQ(static_cast<QLineEdit*>(w)->text(), text);
                    EXPECT_EQ(static_cast<QLineEdit*>(w)->isReadOnly(), c.readOnly);
                    break;
                case ControlKind::NumberInput: {
                    auto* field = static_cast<NumberField*>(w);
                    EXPECT_EQ(field->text(), text);
                    EXPECT_EQ(field->isReadOnly(), c.readOnly);
                    EXPECT_EQ(field->minimum(), c.minimum);
                    EXPECT_EQ(field->maximum(), c.maximum);
                    break;
                }
                case ControlKind::List: {
                    auto* box = static_cast<ChoiceBox*>(w);
                    EXPECT_EQ(box->shownText(), text);
                    ASSERT_EQ(box->count(), static_cast<int>(c.items.size()));
                    for (int i = 0; i < box->count(); ++i)
                        EXPECT_EQ(box->itemText(i).toStdString(), c.items[static_cast<size_t>(i)]);
                    break;
                }
                case ControlKind::Memo:
                    EXPECT_EQ(static_cast<QPlainTextEdit*>(w)->toPlainText(), text);
                    break;
                case ControlKind::Mark: {
                    const QPixmap shown = static_cast<QLabel*>(w)->pixmap();
                    EXPECT_EQ(shown.isNull(), c.mark == cmNone);
                    if (c.mark != cmNone) {
                        EXPECT_EQ(shown.toImage(), artwork::markPixmap(c.mark).toImage());
                    }
                    break;
                }
                case ControlKind::Picture:
                    EXPECT_EQ(static_cast<QLabel*>(w)->pixmap().isNull(), c.picture.empty());
                    EXPECT_EQ(w->geometry(), QRect(c.left, c.top, c.width, c.height));
                    break;
                case ControlKind::Chart: {
                    // a series of the planes' chart holds its values for the chart
                    if (auto* series = qobject_cast<PlaneSeries*>(w)) {
                        EXPECT_EQ(series->values(), c.values);
                        EXPECT_EQ(series->shown(), c.visible);
                        break;
                    }
                    QBarSet* bars = static_cast<EnergyChart*>(w)->bars();
                    ASSERT_EQ(bars->count(), static_cast<int>(c.values.size()));
                    for (int i = 0; i < bars->count(); ++i)
                        EXPECT_DOUBLE_EQ(bars->at(i), c.values[static_cast<size_t>(i)]);
                    break;
                }
                default:
                    break;
            }
        }
        EXPECT_EQ(window->designPages()->currentIndex(), page().currentPage());
        EXPECT_EQ(window->windowTitle().toStdString(), page().caption());
        for (const MenuItem& item : page().menuItems()) {
            QAction* action = window->menuAction(item.caption);
            ASSERT_NE(action, nullptr) << item.caption;
            EXPECT_EQ(action->isEnabled(), item.enabled) << item.caption;
            EXPECT_EQ(action->isVisible(), item.visible) << item.caption;
            if (action->isCheckable()) {
                EXPECT_EQ(action->isChecked(), item.checked) << item.caption;
            }
        }
    }

    // Runs the design through to the "Result" page, all by user input.
    void designThroughToResult() {
        pickNext("ComboBox1");  // Australien
        pickNext("ComboBox2");  // Sydney
        pickNext("ComboBox3");  // SunMaker
        pickNext("ComboBox4");  // SM-250
        typeInto(widget<NumberField>("SpinEdit6"), "1");
        typeInto(widget<NumberField>("SpinEdit7"), "8");
    }

    // Pictures of every page that can be entered, and of the help tab.
    void saveScreens(const QString& prefix) {
        const QString folder = qEnvironmentVariable("JUV_UI_SCREENSHOTS");
        if (folder.isEmpty()) return;
        QDir().mkpath(folder);
        auto save = [&](const QString& what) {
            QApplication::processEvents();
            window->grab().save(QDir(folder).filePath(prefix + what + ".png"));
        };
        for (int i = 0; i < window->designPages()->count(); ++i)
            if (workflow->selectPage(i)) save(QString("page%1").arg(i + 1));
        auto* side = window->findChild<QTabWidget*>("RzPageControl2");
        side->setCurrentIndex(1);
        save("help");
        side->setCurrentIndex(0);
    }

    TinyCatalogue catalogue;
    DesignedTexts texts;
    testing::MessageLog messages;
    ApplicationState app;
    std::unique_ptr<DesignWorkflow> workflow;
    std::unique_ptr<MainWindow> window;
};

// --- the tests ------------------------------------------------------------------------

TEST_F(MainWindowTest, EveryDisplayHasExactlyOneWidgetAndEveryNamedWidgetADisplay) {
    EXPECT_TRUE(window->binder().unbound().empty());
    for (const std::string& name : page().names())
        EXPECT_EQ(window->findChildren<QWidget*>(QString::fromStdString(name)).size(), 1) << name;

    // The window's own structure; every other named widget is a display. The tab
    // bars' scroll buttons are Qt's. The economics box shows the workflow's figures,
    // which the page model does not hold.
    const std::set<QString> structure{
        "frm_main",       "RzPageControl1",  "RzPageControl2", "TabSheet1",       "TabSheet2",
        "suiImagePanel1", "suiImagePanel3",  "Page_info",      "Page_scroller",   "Page_client",
        "EconomicsBox",   "SavingsYear1",    "PaybackYear",    "NetPresentValue", "CostOfEnergy",
        "Co2Avoided",     "EconomicsPrompt", "CashFlowChart",  "EconomicsButton"};
    for (const QWidget* w : window->findChildren<QWidget*>()) {
        const QString name = w->objectName();
        if (name.isEmpty() || name.startsWith("qt_") || structure.count(name)) continue;
        if (qobject_cast<const QTabBar*>(w->parentWidget())) continue;
        EXPECT_TRUE(page().has(name.toStdString())) << name.toStdString();
    }
    for (const QString& name : structure)
        EXPECT_EQ(window->findChildren<QWidget*>(name).size() + (name == "frm_main"), 1)
            << name.toStdString();
}

TEST_F(MainWindowTest, WidgetsShowWhatTheModelHolds) {
    expectViewMatchesModel("start-up");
    saveScreens("start-");
    // Right after start-up: the first model's data sheet and picture are shown.
    EXPECT_EQ(widget<QLabel>("Label94")->text(), "IP65");
    EXPECT_FALSE(widget<QLabel>("Image26")->pixmap().isNull());

    struct Change {
        const char* what;
        std::function<void(PageModel&)> apply;
    };
    const std::vector<Change> changes{
        {"text with lone CRs", [](PageModel& p) { p.setText("Label60", "String-A:\r\r  x"); }},
        {"CR LF in a memo", [](PageModel& p) { p.setText("Memo1", "one\r\ntwo\rthree"); }},
        {"warning mark", [](PageModel& p) { p.setMark("Image5", cmWarning); }},
        {"danger mark", [](PageModel& p) { p.setMark("Image23", cmDanger); }},
        {"mark cleared", [](PageModel& p) { p.setMark("Image5", cmNone); }},
        {"group disabled", [](PageModel& p) { p.setEnabled("RzGroupBox6", false); }},
        {"spin field read-only", [](PageModel& p) { p.setReadOnly("SpinEdit9", true); }},
        {"editable text field", [](PageModel& p) { p.setReadOnly("Energy", false); }},
        {"note shown", [](PageModel& p) { p.setVisible("Memo2", true); }},
        {"value hidden", [](PageModel& p) { p.setVisible("PowerB", false); }},
        {"items with a prompt",
         [](PageModel& p) {
             p.setItems("ComboBox2", {"Sydney", "Perth"});
             p.setText("ComboBox2", "Choose city!");
         }},
        {"item selected", [](PageModel& p) { p.setItemIndex("ComboBox2", 1); }},
        {"tab enabled", [](PageModel& p) { p.setEnabled("Page6", true); }},
        {"bars",
         [](PageModel& p) {
             p.setBars("Chart1", {"1", "2"}, {12.5, 30});
         }},
        {"picture moved and removed",
         [](PageModel& p) {
             p.setGeometry("Image26", 345, 120, 85);
             p.setPicture("Image26", "");
         }},
        {"menu entry enabled", [](PageModel& p) { p.setMenuEnabled("Print", true); }},
        {"caption", [](PageModel& p) { p.setCaption("Other caption"); }},
    };
    for (const Change& change : changes) {
        change.apply(page());
        expectViewMatchesModel(change.what);
    }
    // The displays of a disabled group cannot be used.
    EXPECT_FALSE(widget<QComboBox>("ComboBox11")->isEnabled());
    EXPECT_EQ(widget<QLabel>("Label60")->text(), "String-A:\n\n  x");
    EXPECT_EQ(widget<QPlainTextEdit>("Memo1")->toPlainText(), "one\ntwo\nthree");
    EXPECT_EQ(widget<ChoiceBox>("ComboBox2")->currentIndex(), 1);
}

TEST_F(MainWindowTest, UserEditsReachTheModelAndRunTheirHandlers) {
    pickNext("ComboBox1");
    EXPECT_EQ(page().text("ComboBox1"), "Australien");
    EXPECT_EQ(page().text("ComboBox2"), "Choose city!");  // the country handler ran
    expectViewMatchesModel("country chosen");

    pickNext("ComboBox2");
    EXPECT_EQ(page().text("ComboBox2"), "Sydney");
    EXPECT_FALSE(page().text("Energy").empty());  // the city handler ran
    EXPECT_TRUE(page().control("Memo2").visible);
    EXPECT_TRUE(page().control("Page4").enabled);
    expectViewMatchesModel("city chosen");

    // Every keystroke reaches the model: "3", then "35".
    auto* tilt = widget<NumberField>("SpinEdit4");
    typeInto(tilt, "35");
    EXPECT_EQ(page().text("SpinEdit4"), "35");
    EXPECT_EQ(page().text("Label57"), "Tilt angle:35 Degree");
    typeInto(tilt, "-");  // half-typed: the text is free, the handler ignores it
    EXPECT_EQ(page().text("SpinEdit4"), "-");
    EXPECT_EQ(page().text("Label57"), "Tilt angle:35 Degree");

    // The arrows step within the range: the design temperature stops at 70.
    auto* temperature = widget<NumberField>("SpinEdit3");
    typeInto(temperature, "70");
    press(temperature, Qt::Key_Up);
    EXPECT_EQ(page().text("SpinEdit3"), "70");
    press(temperature, Qt::Key_Down);
    EXPECT_EQ(page().text("SpinEdit3"), "69");
    EXPECT_EQ(page().text("Temp"), "69");
    // A number out of range typed by hand goes back into the range on leaving.
    typeInto(temperature, "95");
    emit temperature->editingFinished();
    EXPECT_EQ(page().text("SpinEdit3"), "70");

    // Counts before a module type: the handler puts the field back to 0, read-only.
    auto* strings = widget<NumberField>("SpinEdit6");
    pickNext("ComboBox3");
    typeInto(strings, "2");
    EXPECT_EQ(strings->text(), "0");
    EXPECT_TRUE(strings->isReadOnly());

    pickNext("ComboBox4");
    EXPECT_FALSE(strings->isReadOnly());
    typeInto(strings, "1");
    typeInto(widget<NumberField>("SpinEdit7"), "8");
    EXPECT_EQ(page().text("SumNum"), "8");
    EXPECT_NE(page().control("Image7").mark, cmNone);
    EXPECT_TRUE(page().control("Page7").enabled);
    expectViewMatchesModel("string A in use");

    // A read-only field does not step.
    page().setReadOnly("SpinEdit7", true);
    press(widget<NumberField>("SpinEdit7"), Qt::Key_Up);
    EXPECT_EQ(page().text("SpinEdit7"), "8");
    page().setReadOnly("SpinEdit7", false);

    // Cabling: the AC length and material are the user's.
    auto* acLength = widget<NumberField>("SpinEdit13");
    const std::string before = page().text("AC_zukang");
    typeInto(acLength, "40");
    EXPECT_EQ(page().text("SpinEdit13"), "40");
    EXPECT_NE(page().text("AC_zukang"), before);
    pickNext("ComboBox12");  // Cu -> Al
    EXPECT_EQ(page().text("ComboBox12"), "Al");
    widget<QLineEdit>("Edit2")->setFocus();
    press(widget<QLineEdit>("Edit2"), Qt::Key_J, Qt::NoModifier, "J");
    EXPECT_EQ(page().text("Edit2"), "J");
    expectViewMatchesModel("cabling changed");

    saveScreens("design-");
}

TEST_F(MainWindowTest, TabsFollowThePageFlowAndMenusTheModel) {
    QTabWidget* tabs = window->designPages();
    EXPECT_EQ(tabs->currentIndex(), 0);
    EXPECT_FALSE(window->menuAction("Print")->isEnabled());
    // The greyed entry says why, in its tooltip and in the status bar.
    EXPECT_EQ(window->menuAction("Print")->toolTip(), "Open the Result page to print");
    EXPECT_EQ(window->menuAction("Print")->statusTip(), "Open the Result page to print");
    EXPECT_FALSE(window->menuAction("Database Update")->isVisible());
    EXPECT_FALSE(window->menuAction("New Inverter")->isVisible());
    EXPECT_TRUE(window->menuAction("English")->isChecked());
    EXPECT_FALSE(window->menuAction("Chinese")->isChecked());
    EXPECT_EQ(window->windowTitle(), "Inverter Selection Software of JUV V");
    EXPECT_EQ(window->size(), QSize(MainWindow::kMinimumWidth, MainWindow::kMinimumHeight));

    // A locked tab cannot be entered: the view stays on the model's page.
    tabs->setCurrentIndex(4);
    EXPECT_EQ(tabs->currentIndex(), 0);
    EXPECT_EQ(page().currentPage(), 0);

    designThroughToResult();
    tabs->setCurrentIndex(4);
    EXPECT_EQ(page().currentPage(), 4);
    EXPECT_TRUE(window->menuAction("Print")->isEnabled());
    EXPECT_EQ(window->menuAction("Print")->statusTip(), "");
    EXPECT_NE(page().text("Memo1"), "");
    expectViewMatchesModel("result page");

    // New Design locks the later tabs and shows the first page.
    window->menuAction("New Design")->trigger();
    EXPECT_FALSE(tabs->isTabEnabled(4));
    EXPECT_EQ(tabs->currentIndex(), 0);
    expectViewMatchesModel("new design");

    // A checkable entry shows the model's state, not its own toggle.
    // A language switch that could not store the setting leaves the window open;
    // one that did closes it.
    bool stored = false;
    int switches = 0;
    workflow->onLanguage = [&](int) {
        ++switches;
        if (stored) workflow->requestClose();
    };
    window->menuAction("English")->trigger();
    EXPECT_EQ(switches, 1);
    EXPECT_TRUE(window->menuAction("English")->isChecked());
    EXPECT_TRUE(window->isVisible());
    stored = true;
    window->menuAction("Chinese")->trigger();
    EXPECT_EQ(switches, 2);
    EXPECT_FALSE(window->isVisible());

    window->show();
    window->menuAction("Cancel")->trigger();
    EXPECT_TRUE(workflow->closed());
    EXPECT_FALSE(window->isVisible());
}

// The disclaimer, which may scroll at the least window, reads whole in a roomy one.
TEST_F(MainWindowTest, TheDisclaimerReadsWholeInARoomyWindow) {
    designThroughToResult();
    ASSERT_TRUE(workflow->selectPage(4));
    auto* disclaimer = widget<QPlainTextEdit>("Memo6");
    const QScrollBar* bar = disclaimer->verticalScrollBar();
    window->resize(1600, 1000);
    QApplication::processEvents();
    EXPECT_EQ(bar->maximum(), 0);
    EXPECT_FALSE(disclaimer->toPlainText().trimmed().isEmpty());
}

// The page keys turn the pages from wherever the focus is, past the tabs that cannot
// be entered and round the ends; the list that had the focus keeps its value.
TEST_F(MainWindowTest, PageKeysTurnThePagesFromAnywhereAndNeverChangeAList) {
    auto* city = widget<ChoiceBox>("ComboBox2");
    // Only "ProjectInfo" can be entered: the keys stay on it.
    press(widget<QComboBox>("ComboBox1"), Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(page().currentPage(), 0);
    EXPECT_EQ(page().text("ComboBox1"), "Choose Country !");

    designThroughToResult();
    workflow->selectPage(0);
    page().setEnabled("Page6", false);  // a locked tab is passed by
    const std::string chosen = page().text("ComboBox2");
    struct Key {
        QWidget* target;
        int key;
        Qt::KeyboardModifiers modifiers;
        int page;
    };
    const Key keys[] = {
        {city, Qt::Key_PageDown, Qt::ControlModifier, 1},
        {city, Qt::Key_PageDown, Qt::ControlModifier, 2},
        {widget<NumberField>("SpinEdit7")->lineEdit(), Qt::Key_Tab, Qt::ControlModifier, 4},
        {widget<QLineEdit>("Edit2"), Qt::Key_Tab, Qt::ControlModifier, 0},
        {widget<QPlainTextEdit>("Memo1"), Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier,
         4},
        {city, Qt::Key_PageUp, Qt::ControlModifier, 2},
        {widget<QComboBox>("ComboBox3"), Qt::Key_PageUp, Qt::ControlModifier, 1},
    };
    for (const Key& k : keys) {
        press(k.target, k.key, k.modifiers);
        EXPECT_EQ(page().currentPage(), k.page) << k.target->objectName().toStdString();
        EXPECT_EQ(window->designPages()->currentIndex(), k.page);
    }
    EXPECT_EQ(page().text("ComboBox2"), chosen);
    EXPECT_EQ(city->shownText().toStdString(), chosen);
    EXPECT_EQ(page().text("ComboBox3"), "SunMaker");
    // Without Ctrl the keys are the list's own.
    const std::string before = page().text("ComboBox2");
    press(city, Qt::Key_Down);
    EXPECT_NE(page().text("ComboBox2"), before);
}

// The result's sketch draws what the design has: one row of modules for a single string,
// two for parallel strings, nothing (and no texts) for a string without modules.
TEST_F(MainWindowTest, TheSketchDrawsTheStringsTheDesignHas) {
    auto* diagram = window->findChild<StringDiagram*>();
    ASSERT_NE(diagram, nullptr);
    designThroughToResult();  // A: 1 string of 8
    ASSERT_TRUE(workflow->selectPage(4));
    QApplication::processEvents();
    const QColor base = diagram->palette().color(QPalette::Base);
    const auto moduleAt = [&](int x, int y) {
        return diagram->grab().toImage().pixelColor(x, y) != base;
    };
    EXPECT_EQ(diagram->drawnRows(0), 1);
    EXPECT_EQ(diagram->drawnRows(1), 0);
    EXPECT_EQ(diagram->drawnRows(2), 0);
    EXPECT_TRUE(moduleAt(35, 31));    // A's first row
    EXPECT_FALSE(moduleAt(35, 48));   // no second row for one string
    EXPECT_FALSE(moduleAt(35, 123));  // nothing of B
    EXPECT_FALSE(moduleAt(35, 215));  // nor of C
    EXPECT_TRUE(widget<QLabel>("StringsA_Num")->isVisible());
    EXPECT_EQ(widget<QLabel>("StringsA_Num")->text(), "Parallel 1 Group");
    for (const char* unused : {"StringsB_Num", "StringB_Num", "StringsC_Num", "StringC_Num"})
        EXPECT_FALSE(widget<QLabel>(unused)->isVisible()) << unused;

    workflow->selectPage(2);
    typeInto(widget<NumberField>("SpinEdit6"), "2");
    workflow->selectPage(4);
    QApplication::processEvents();
    EXPECT_EQ(diagram->drawnRows(0), 2);
    EXPECT_TRUE(moduleAt(35, 48));
    EXPECT_EQ(widget<QLabel>("StringsA_Num")->text(), "Parallel 2 Group");
}

// Outputs are no Tab stops: Tab goes from input to input.
TEST_F(MainWindowTest, ReadOnlyOutputsAreNoTabStops) {
    int outputs = 0;
    for (QLineEdit* edit : window->findChildren<QLineEdit*>()) {
        if (!edit->isReadOnly() || qobject_cast<NumberField*>(edit->parentWidget())) continue;
        ++outputs;
        EXPECT_FALSE(edit->focusPolicy() & Qt::TabFocus) << edit->objectName().toStdString();
    }
    for (QPlainTextEdit* memo : window->findChildren<QPlainTextEdit*>()) {
        ++outputs;
        EXPECT_FALSE(memo->focusPolicy() & Qt::TabFocus) << memo->objectName().toStdString();
    }
    EXPECT_GE(outputs, 5);
    EXPECT_TRUE(widget<QLineEdit>("Edit2")->focusPolicy() & Qt::TabFocus);
    // A field the workflow makes editable becomes a stop again.
    page().setReadOnly("Energy", false);
    EXPECT_TRUE(widget<QLineEdit>("Energy")->focusPolicy() & Qt::TabFocus);
}

// The window grows and shrinks: the pages take the room, the System List keeps a quarter,
// below 1024 x 700 the pages scroll; its size and place are kept for the next run.
TEST_F(MainWindowTest, ResizesWithAQuarterForTheSystemListAndKeepsItsPlace) {
    const QSize least(MainWindow::kMinimumWidth, MainWindow::kMinimumHeight);
    EXPECT_EQ(window->minimumSize(), least.boundedTo(window->screen()->availableGeometry().size()));
    EXPECT_FALSE(window->windowFlags() & Qt::CustomizeWindowHint);  // maximise button
    auto* side = widget<QTabWidget>("RzPageControl2");
    auto* scroller = widget<QScrollArea>("Page_scroller");
    // the sky model adds its loss figures to the Result page
    for (const char* model : {"Classic", "Sky model"}) {
        workflow->menuCommand(model);
        for (const QSize size : {least, QSize(1600, 1000)}) {
            window->resize(size);
            QApplication::processEvents();
            EXPECT_EQ(side->width(), size.width() / 4) << size.width();
            EXPECT_EQ(window->designPages()->width(), size.width() - size.width() / 4);
            EXPECT_EQ(window->designPages()->height(), side->height());
            EXPECT_GT(window->designPages()->height(), size.height() - 120);
            EXPECT_FALSE(scroller->horizontalScrollBar()->isVisible()) << model;
            EXPECT_FALSE(scroller->verticalScrollBar()->isVisible()) << model;
        }
    }
    workflow->menuCommand("Classic");
    window->setMinimumSize(0, 0);  // a screen smaller than the window needs
    window->resize(800, 560);
    QApplication::processEvents();
    EXPECT_TRUE(scroller->horizontalScrollBar()->isVisible());
    EXPECT_TRUE(scroller->verticalScrollBar()->isVisible());
    EXPECT_EQ(side->width(), MainWindow::kMinimumWidth / 4);

    QTemporaryDir folder;
    const QString settings = folder.filePath("config/settings.ini");
    window->keepGeometryIn(settings);
    window->resize(1300, 900);
    window->move(40, 30);
    window->close();
    window.reset();
    window = std::make_unique<MainWindow>(*workflow);
    window->keepGeometryIn(settings);
    window->show();
    EXPECT_EQ(window->size(), QSize(1300, 900));
    EXPECT_EQ(window->pos(), QPoint(40, 30));
}

// The push button that has the focus wears a frame in the highlight colour.
TEST(FocusFrame, TheFocusedButtonIsFramed) {
    application();
    installFocusFrames();
    QStyleOptionButton option;
    option.rect = QRect(0, 0, 80, 26);
    option.text = QStringLiteral("Propose");
    option.state = QStyle::State_Enabled | QStyle::State_Raised;
    option.palette = QApplication::palette();
    const auto paint = [&](bool focused) {
        QImage image(option.rect.size(), QImage::Format_ARGB32);
        image.fill(Qt::white);
        QStyleOptionButton o = option;
        if (focused) o.state |= QStyle::State_HasFocus;
        QPainter painter(&image);
        QApplication::style()->drawControl(QStyle::CE_PushButton, &o, &painter);
        return image;
    };
    const QImage plain = paint(false), focused = paint(true);
    const QColor highlight = option.palette.color(QPalette::Highlight);
    EXPECT_EQ(focused.pixelColor(40, 1), highlight);
    EXPECT_EQ(focused.pixelColor(1, 13), highlight);
    EXPECT_NE(plain.pixelColor(40, 1), highlight);
}

// Every text of a window, as the user reads it.
QStringList shownTexts(const MainWindow& window) {
    QStringList texts{window.windowTitle()};
    for (const QLabel* label : window.findChildren<QLabel*>()) texts << label->text();
    for (const QGroupBox* box : window.findChildren<QGroupBox*>()) texts << box->title();
    for (const QPlainTextEdit* memo : window.findChildren<QPlainTextEdit*>())
        texts << memo->toPlainText();
    for (const QTabWidget* tabs : window.findChildren<QTabWidget*>())
        for (int i = 0; i < tabs->count(); ++i) texts << tabs->tabText(i);
    for (const QAction* action : window.findChildren<QAction*>()) texts << action->text();
    return texts;
}

// A whole text pasted into a spin field stands only if the field's rule takes it: the
// same texts the replay tool refuses as a step error.
TEST(NumberField, AcceptsAPastedTextOnlyIfItIsAHalfTypedOrWholeInteger) {
    application();
    NumberField field;
    field.setRange(-40, 20);
    const struct {
        const char* text;
        bool stands;
    } cases[] = {
        {"-", true},           {"-40", true},          {"123456789", true},
        {" 5", false},         {"5 ", false},          {"+5", false},
        {"1e3", false},        {"0x10", false},        {"5,5", false},
        {"nan", false},        {"inf", false},         {"\xD9\xA3", false},
        {"1234567890", false}, {"-2147483649", false}, {"99999999999999999999", false},
    };
    for (const auto& c : cases) {
        field.lineEdit()->clear();
        field.lineEdit()->insert(QString::fromUtf8(c.text));
        EXPECT_EQ(field.text(), c.stands ? QString::fromUtf8(c.text) : QString()) << c.text;
    }
}

TEST(EnglishInterface, ShowsCorrectEnglishWhereTheDesignedTextsHaveTypos) {
    application();
    const Dictionary shipped(QStringLiteral(JUV_BIN_DIR), QStringLiteral("chinatoEN.lng"));
    const DictionaryTexts english(shipped, 1252);
    TinyCatalogue catalogue;
    testing::MessageLog messages;
    ApplicationState app;
    DesignWorkflow workflow(catalogue, english, messages, app);
    MainWindow window(workflow);
    window.show();
    QStringList texts;
    // The guidance of every page, as the page flow shows it.
    for (int page = 0; page < 5; ++page) {
        workflow.page().setEnabled(workflow.page().pageNames()[static_cast<size_t>(page)], true);
        ASSERT_TRUE(workflow.selectPage(page));
        texts << shownTexts(window);
    }
    const QRegularExpression typo(
        "temperatrue|moudle|mudules|lenth|gride|calulation|increace|over1\\.0%",
        QRegularExpression::CaseInsensitiveOption);
    for (const QString& text : texts) EXPECT_FALSE(text.contains(typo)) << text.toStdString();
    // The corrected texts are really shown.
    const QString all = texts.join('\n');
    for (const char* corrected :
         {"PV-design temperature", "Modules per string", "Module type", "Single cable length[m]",
          "The calculation of the yield", "increase cross-sectional area", "Grid voltage[V]:"})
        EXPECT_TRUE(all.contains(QString::fromLatin1(corrected))) << corrected;
}

// Chinese captions and buttons stand a little taller than English ones: a finished design
// in the sky model still fits the least window on every page.
TEST(ChineseInterface, EveryPageOfAFinishedDesignFitsTheLeastWindow) {
    application();
    const Dictionary shipped(QStringLiteral(JUV_BIN_DIR), QStringLiteral("chinatoEN.lng"));
    const DictionaryTexts chinese(shipped, 936);
    TinyCatalogue catalogue;
    for (auto& row : catalogue.inverters) {  // as long as the seed's, wrapped on the page
        row["geli_type"] = "Frequency Transformer";
        row["factor_power"] = "\u22650.99 (0.9 leading\uff5e0.9 lagging)";
    }
    testing::MessageLog messages;
    ApplicationState app;
    DesignWorkflow workflow(catalogue, chinese, messages, app);
    MainWindow window(workflow);
    window.show();
    for (const char* list : {"ComboBox1", "ComboBox2", "ComboBox3", "ComboBox4"})
        press(window.findChild<QComboBox*>(list), Qt::Key_Down);
    typeInto(window.findChild<NumberField*>("SpinEdit6"), "1");
    typeInto(window.findChild<NumberField*>("SpinEdit7"), "8");
    workflow.menuCommand("Sky model");
    window.resize(MainWindow::kMinimumWidth, MainWindow::kMinimumHeight);
    const auto* scroller = window.findChild<QScrollArea*>("Page_scroller");
    for (int page = 0; page < 5; ++page) {
        ASSERT_TRUE(workflow.selectPage(page));
        QApplication::processEvents();
        EXPECT_FALSE(scroller->horizontalScrollBar()->isVisible()) << page;
        EXPECT_FALSE(scroller->verticalScrollBar()->isVisible()) << page;
    }
}

// A photograph far larger than Qt decodes at full size by default (6000 x 6000 needs
// 144 MB) shows in its box, and only bytes that are no JPEG are called broken.
TEST(InverterPicture, ALargeValidJpegShowsAndOnlyABrokenOneIsReported) {
    application();
    const QByteArray jpeg = test::largePhotoJpeg();
    ASSERT_FALSE(jpeg.isEmpty());
    const std::string error = "The picture in database is error,please check!";

    struct Case {
        const char* label;
        std::string picture;
        bool shown;
    };
    const Case cases[] = {{"6000 x 6000 JPEG", jpeg.toStdString(), true},
                          {"cut-off JPEG", jpeg.left(200).toStdString(), false},
                          {"PNG bytes", std::string("\x89PNG\r\n\x1a\n", 8), false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        TinyCatalogue catalogue;
        catalogue.picture = c.picture;
        for (auto& row : catalogue.inverters) row["pic"] = c.picture;
        testing::MessageLog messages;
        DesignedTexts texts;
        ApplicationState app;
        DesignWorkflow workflow(catalogue, texts, messages, app);
        MainWindow window(workflow);
        auto* picture = window.findChild<QLabel*>("Image26");
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(!picture->pixmap().isNull(), c.shown);
        if (c.shown) {
            EXPECT_LE(picture->pixmap().width(), 1000) << "decoded at the size it is shown";
            EXPECT_GT(qRed(picture->pixmap().toImage().pixel(2, 2)), 150);
        }
        EXPECT_EQ(std::count(messages.shown.begin(), messages.shown.end(), error), c.shown ? 0 : 1);
    }
}

// Module names of 46 and of 10,000 characters, one with a line break: the right page
// control keeps its quarter of the window, the design pages theirs, and what the
// summary cannot show whole is elided with the whole text in its tooltip.
TEST(SystemList, KeepsAQuarterOfTheWindowWithLongNames) {
    application();
    const std::string longType = "JAM72S30-545/MR 1500V Bifacial Double Glass HC";  // 46
    const std::string hugeType(10000, 'W');
    for (const auto& [maker, type] :
         {std::pair{std::string("SunMaker"), longType},
          std::pair{std::string("Sun\nMaker ") + std::string(40, 'X'), hugeType}}) {
        SCOPED_TRACE(type.size());
        TinyCatalogue catalogue;
        auto module = catalogue.modules.front();
        module["product_name"] = maker;
        module["strings_type"] = type;
        catalogue.modules = {module};
        testing::MessageLog messages;
        DesignedTexts texts;
        ApplicationState app;
        DesignWorkflow workflow(catalogue, texts, messages, app);
        MainWindow window(workflow);
        window.show();
        PageModel& page = workflow.page();
        page.userChoose("ComboBox1", 0);
        page.userChoose("ComboBox2", 0);
        page.userChoose("ComboBox3", 0);
        page.userChoose("ComboBox4", 0);
        page.userType("SpinEdit6", "1");
        page.userType("SpinEdit7", "8");
        ASSERT_NE(page.text("Label60").find(type), std::string::npos);
        for (int p = 0; p < 5; ++p) workflow.selectPage(p);
        QApplication::processEvents();

        auto* side = window.findChild<QTabWidget*>("RzPageControl2");
        EXPECT_EQ(side->width(), MainWindow::kMinimumWidth / 4);
        EXPECT_EQ(window.designPages()->width(), MainWindow::kMinimumWidth * 3 / 4);
        EXPECT_LE(side->geometry().right(), window.centralWidget()->width());
        auto* summary = window.findChild<QLabel*>("Label60");
        ASSERT_NE(summary, nullptr);
        EXPECT_LE(summary->geometry().right(), side->width());
        const QString shown = WidgetBinder::shownText(page.text("Label60"));
        if (type.size() > 100) {
            // The summary cannot hold 10,000 letters: its tooltip has them all.
            QHelpEvent help(QEvent::ToolTip, QPoint(2, 2), summary->mapToGlobal(QPoint(2, 2)));
            QApplication::sendEvent(summary, &help);
            EXPECT_EQ(QToolTip::text(), shown);
            EXPECT_LT(summary->height(), 20 * summary->fontMetrics().lineSpacing());
        }
        if (qEnvironmentVariableIsSet("JUV_UI_SCREENSHOTS")) {
            QDir().mkpath(qEnvironmentVariable("JUV_UI_SCREENSHOTS"));
            for (int p = 0; p < 5; ++p) {
                workflow.selectPage(p);
                QApplication::processEvents();
                window.grab().save(
                    QDir(qEnvironmentVariable("JUV_UI_SCREENSHOTS"))
                        .filePath(QString("long%1-page%2.png").arg(type.size()).arg(p + 1)));
            }
        }
    }
}

}  // namespace
}  // namespace juv
