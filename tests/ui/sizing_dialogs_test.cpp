// The sizing assistant's dialogs in the window: the buttons that open them, the table of
// models with "Use", the proposals with "Apply", and the module search with its filter.
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/number_format.h"
#include "tests/ui/qt_application.h"
#include "tests/workflow/harness.h"
#include "tests/workflow/memory_catalogue.h"
#include "tests/workflow/message_log.h"
#include "ui/main_window.h"
#include "ui/sizing_dialogs.h"
#include "workflow/design_workflow.h"
#include "workflow/sizing_assistant.h"

namespace juv {
namespace {

using testing::ensureApplication;

// The designed texts, but for those a test gives in other words (as a dictionary does).
struct Texts : UserTexts {
    std::map<std::string, std::string> other;
    std::string text(const std::string& designed) const override {
        const auto it = other.find(designed);
        return it == other.end() ? designed : it->second;
    }
};

// The window over the test catalogue, the site chosen, JUV-R1K5 (450 V, 100 V, 10 A,
// 1800 W) in use, and string A of Acme M250 when asked.
struct Window {
    explicit Window(bool withStringA = true)
        : catalogue(testing::standardCatalogue()), workflow(catalogue, texts, messages, app) {
        ensureApplication();
        window = std::make_unique<MainWindow>(workflow);
        choose("ComboBox1", "Testland");
        choose("ComboBox2", "Alpha");
        if (withStringA) {
            choose("ComboBox3", "Acme");
            choose("ComboBox4", "M250");
        }
    }
    void choose(const std::string& list, const std::string& item) {
        PageModel& p = workflow.page();
        const auto& items = p.control(list).items;
        const auto it = std::find(items.begin(), items.end(), item);
        ASSERT_NE(it, items.end()) << item;
        p.userChoose(list, static_cast<int>(it - items.begin()));
    }
    std::string text(const std::string& name) const { return workflow.page().text(name); }
    // Each display named shows its text.
    void expectTexts(const std::vector<std::pair<std::string, std::string>>& shown) const {
        for (const auto& [name, expected] : shown) EXPECT_EQ(text(name), expected) << name;
    }

    testing::MemoryCatalogue catalogue;
    Texts texts;
    testing::MessageLog messages;
    ApplicationState app;
    DesignWorkflow workflow;
    std::unique_ptr<MainWindow> window;
};

QString cellText(const QTableWidget* table, int row, int column) {
    const QTableWidgetItem* item = table->item(row, column);
    return item ? item->text() : QString();
}

// The texts of a row in the given columns, to hold a row against what it should show.
QStringList cells(const QTableView* table, int row, std::initializer_list<int> columns) {
    const QAbstractItemModel* model = table->model();
    QStringList texts;
    for (int column : columns) texts << model->data(model->index(row, column)).toString();
    return texts;
}

TEST(SizingButtons, OpenTheirDialogsAndProposeFollowsTheModuleType) {
    Window w;
    const auto button = [&](const std::string& name) {
        return w.window->findChild<QPushButton*>(QString::fromStdString(name));
    };
    QPushButton* proposeA = button("ProposeA");
    ASSERT_TRUE(proposeA && button("ProposeB") && button("ProposeC"));
    EXPECT_TRUE(proposeA->isEnabled());
    EXPECT_FALSE(button("ProposeB")->isEnabled());
    EXPECT_EQ(proposeA->text(), "Propose");

    const std::pair<const char*, const char*> opens[] = {
        {"ProposeA", "ProposalDialog"},
        {SizingAssistant::kInvertersButton, "InverterTableDialog"},
        {SizingAssistant::kModulesButton, "ModuleSearchDialog"}};
    for (const auto& [name, dialog] : opens) {
        SCOPED_TRACE(name);
        QString seen;
        QTimer::singleShot(0, [&] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                seen = modal->objectName();
                modal->close();
            }
        });
        button(name)->click();
        EXPECT_EQ(seen, dialog);
    }
}

TEST(InverterTable, EveryModelGreenFirstAndUseChoosesIt) {
    Window w;
    w.workflow.page().userType("SpinEdit7", "7");
    w.workflow.page().userType("SpinEdit6", "1");
    InverterTableDialog dialog(w.workflow);
    QTableWidget* table = dialog.table();
    ASSERT_EQ(table->rowCount(), static_cast<int>(DesignWorkflow::inverterModels().size()));
    // Green rows first, the DC/AC ratio closest to the target 1.10 first; models without a
    // catalogue row say so.
    bool greenEnded = false;
    double lastDistance = -1;
    int noData = 0;
    for (int r = 0; r < table->rowCount(); ++r) {
        const QString judged = cellText(table, r, 1);
        if (judged == "Fits") {
            EXPECT_FALSE(greenEnded) << r;
            const double distance = std::fabs(cellText(table, r, 3).toDouble() - 1.10);
            EXPECT_GE(distance, lastDistance) << r;
            lastDistance = distance;
        } else {
            greenEnded = true;
        }
        if (judged == "No data") {
            ++noData;
            EXPECT_TRUE(cellText(table, r, 2).isEmpty());
        }
    }
    EXPECT_EQ(noData, table->rowCount() - 4);  // the test catalogue has four models
    // DC/AC 1.17: 1750 W over 1.5 kW.
    EXPECT_EQ(cells(table, 0, {0, 2, 3, 4, 5}),
              (QStringList{"JUV-R1K5", "102.86%", "1.17", "5 - 11", "1"}));

    // "Use" waits for a row, then chooses the model as the inverter list does.
    EXPECT_FALSE(dialog.useButton()->isEnabled());
    int row = -1;
    for (int r = 0; r < table->rowCount(); ++r)
        if (cellText(table, r, 0) == "JUV-R5K") row = r;
    ASSERT_GE(row, 0);
    table->selectRow(row);
    EXPECT_TRUE(dialog.useButton()->isEnabled());
    dialog.useButton()->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(w.text("ComboBox17"), "JUV-R5K");
    EXPECT_EQ(w.workflow.design().Limits.MaxDCVoltage, 600);
    EXPECT_EQ(w.text("RangeA"), "Fits: 7 to 14 modules per string, up to 3 strings");
}

TEST(ProposalDialog, ApplyTypesTheSelectedCountsAndNoneSaysSo) {
    Window w;
    {
        ProposalDialog dialog(w.workflow, StrA);
        QTableWidget* table = dialog.table();
        // 1800 W for 250 W modules: 7, 8 and 9 in one string are green, 7 closest to 100 %.
        ASSERT_EQ(table->rowCount(), 3);
        EXPECT_EQ(cells(table, 0, {0, 1, 2, 3}), (QStringList{"1", "7", "7", "102.86%"}));
        EXPECT_EQ(cells(table, 2, {1, 3}), (QStringList{"9", "80.00%"}));
        EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("NoProposal")), nullptr);
        EXPECT_TRUE(dialog.applyButton()->isEnabled());  // the best row comes selected
        table->selectRow(1);
        dialog.applyButton()->click();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
    w.expectTexts({{"SpinEdit6", "1"}, {"SpinEdit7", "8"}, {"PowerRate", "90.00%"}});
    EXPECT_EQ(w.workflow.page().control("Image23").mark, cmOk);
    EXPECT_TRUE(w.messages.shown.empty());

    // A now has 2000 W (90 %): one more 300 W module in B takes the ratio under 80 %, so
    // nothing for B is all green.
    w.choose("ComboBox5", "O'Brien Solar");
    w.choose("ComboBox6", "OB [300]; \"x\"");
    ProposalDialog none(w.workflow, StrB);
    EXPECT_EQ(none.table()->rowCount(), 0);
    EXPECT_NE(none.findChild<QLabel*>(QStringLiteral("NoProposal")), nullptr);
    EXPECT_FALSE(none.applyButton()->isEnabled());
    none.apply();  // nothing selected: nothing typed
    EXPECT_EQ(w.text("SpinEdit8"), "0");
}

// Every column shows whole, with no scroll bar across, also when the last column is
// narrower than a column's default width (short headings, as the Chinese ones are).
TEST(SizingDialogs, AreAsWideAsTheirTables) {
    Window w;
    w.workflow.page().userType("SpinEdit7", "7");
    w.workflow.page().userType("SpinEdit6", "1");
    w.texts.other = {{"Max. parallel strings", "n"}, {"Nominal power ratio", "%"}};
    const auto shownWhole = [](QDialog& dialog, QTableView* table) {
        dialog.show();
        QApplication::processEvents();
        EXPECT_LE(table->horizontalHeader()->length(), table->viewport()->width());
        EXPECT_FALSE(table->horizontalScrollBar()->isVisible());
        dialog.close();
    };
    {
        SCOPED_TRACE("inverters");
        InverterTableDialog dialog(w.workflow);
        shownWhole(dialog, dialog.table());
    }
    {
        SCOPED_TRACE("proposals");
        ProposalDialog dialog(w.workflow, StrA);
        ASSERT_GT(dialog.table()->rowCount(), 0);
        shownWhole(dialog, dialog.table());
    }
}

TEST(ProposalDialog, LayoutsForTheWholeArrayAndApplyLayout) {
    Window w;
    // B in use before: the layout takes it out of use.
    w.choose("ComboBox5", "Acme");
    w.choose("ComboBox6", "M200");
    w.workflow.page().userType("SpinEdit9", "5");
    w.workflow.page().userType("SpinEdit8", "1");
    {
        ProposalDialog dialog(w.workflow, StrA);
        QTableWidget* layouts = dialog.layouts();
        ASSERT_NE(layouts, nullptr);
        // JUV-R1K5's one input of 10 A takes one string of 7 A: 7, 8 or 9 modules, the
        // DC/AC ratio nearest 1.10 first.
        ASSERT_EQ(layouts->rowCount(), 3);
        EXPECT_EQ(cells(layouts, 0, {0, 1, 3, 4, 5}),
                  (QStringList{"1 × 7", "", "7", "102.86%", "1.17"}));
        EXPECT_EQ(cellText(layouts, 2, 0), "1 × 9");
        EXPECT_FALSE(dialog.applyLayoutButton()->isEnabled());
        layouts->selectRow(1);
        dialog.applyLayoutButton()->click();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
    w.expectTexts(
        {{"SpinEdit6", "1"}, {"SpinEdit7", "8"}, {"SpinEdit8", "0"}, {"DcAcTotal", "1.33"}});
    EXPECT_EQ(w.workflow.page().control("Image23").mark, cmOk);
    // The other strings' dialogs have the one list.
    ProposalDialog b(w.workflow, StrB);
    EXPECT_EQ(b.layouts(), nullptr);
}

TEST(ModuleSearch, FiltersRanksAndUsesARow) {
    Window w(false);
    ModuleSearchDialog dialog(w.workflow);
    QComboBox* makers = dialog.makers();
    ASSERT_GE(makers->count(), 2);
    EXPECT_EQ(makers->itemText(0), "All manufacturers");
    EXPECT_GE(makers->findText("Acme"), 1);
    // Opened without a filter: every module type with a green layout on JUV-R1K5, in the
    // assistant's order.
    SizingAssistant& sizing = w.workflow.sizing();
    const auto& rows = sizing.moduleRows();
    ASSERT_GT(rows.size(), 1u);
    QTableView* table = dialog.table();
    EXPECT_EQ(table->model()->rowCount(), static_cast<int>(rows.size()));
    EXPECT_EQ(dialog.status()->text(), QString("Module types that fit: %1").arg(rows.size()));
    const auto at = [&](int row, int column) {
        return table->model()->data(table->model()->index(row, column)).toString();
    };
    for (int r = 0; r < table->model()->rowCount(); ++r) {
        const auto& row = rows[static_cast<std::size_t>(r)];
        EXPECT_EQ(at(r, 1).toStdString(), row.type);
        EXPECT_EQ(at(r, 7).toStdString(), row.dcAc);
    }

    makers->setCurrentIndex(makers->findText("Acme"));
    dialog.minPower()->setText("240");
    dialog.maxPower()->setText("250");
    dialog.search();
    // Both ends included: M250 only, with its best layout.
    ASSERT_EQ(table->model()->rowCount(), 1);
    EXPECT_EQ(cells(table, 0, {0, 1, 2, 4, 5, 6, 7}),
              (QStringList{"Acme", "M250", "250", "A 1 × 7", "7", "102.86%", "1.17"}));
    EXPECT_EQ(dialog.status()->text(), "Module types that fit: 1");

    // Bounds that are not numbers are no bounds; the efficiency bounds hold both ends
    // (M200: 200 W on 1.3 m2, 15.38 %; M250: 15.63 %).
    dialog.minPower()->setText("abc");
    dialog.maxPower()->clear();
    dialog.minEfficiency()->setText("15.5");
    dialog.search();
    ASSERT_EQ(table->model()->rowCount(), 1);
    EXPECT_EQ(at(0, 1), "M250");
    dialog.minEfficiency()->clear();
    dialog.maxEfficiency()->setText("15.5");
    dialog.search();
    for (int r = 0; r < table->model()->rowCount(); ++r) EXPECT_NE(at(r, 1), "M250");
    dialog.maxEfficiency()->clear();
    dialog.maxPower()->setText("100");
    dialog.minPower()->setText("100.5");
    dialog.search();
    EXPECT_EQ(table->model()->rowCount(), 0);
    EXPECT_FALSE(dialog.useButton()->isEnabled());
    EXPECT_EQ(dialog.status()->text(), "Module types that fit: 0");

    // Enter on a row uses it: maker and type on string A, the layout typed in.
    dialog.minPower()->clear();
    dialog.maxPower()->clear();
    dialog.search();
    int m250 = -1;
    for (int r = 0; r < table->model()->rowCount(); ++r)
        if (at(r, 1) == "M250") m250 = r;
    ASSERT_GE(m250, 0);
    table->setCurrentIndex(table->model()->index(m250, 0));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(table, &enter);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    w.expectTexts(
        {{"ComboBox3", "Acme"}, {"ComboBox4", "M250"}, {"SpinEdit6", "1"}, {"SpinEdit7", "7"}});
    EXPECT_EQ(w.workflow.page().control("Image23").mark, cmOk);
}

}  // namespace
}  // namespace juv
