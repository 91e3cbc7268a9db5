// What the plant earns in the window: the Result page's box, its button and the Options
// menu entry open the dialog, the dialog refuses what lies outside an input's range, and
// the box shows the workflow's figures with the currency.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <functional>

#include "tests/ui/modal_dialog.h"
#include "tests/ui/qt_application.h"
#include "tests/workflow/harness.h"
#include "ui/economics_box.h"
#include "ui/main_window.h"

namespace juv {
namespace {

using testing::whenModal;

TEST(EconomicsWindow, TheDialogTakesTheInputsAndTheBoxShowsTheFigures) {
    testing::ensureApplication();
    testing::MemoryCatalogue catalogue(testing::standardCatalogue());
    DesignedTexts texts;
    RecordedMessages messages;
    ApplicationState app;
    DesignWorkflow workflow(catalogue, texts, messages, app);
    MainWindow window(workflow);
    ScenarioPlayer player(workflow, messages);
    // The scenario leaves the design on the Result page with no investment yet, so the box starts
    // with its prompt and a hidden chart.
    player.play(
        parseJson(testing::readFile(testing::fixturePath("scenarios/site_to_result.json"))));

    auto* box = window.findChild<EconomicsBox*>();
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->prompt()->isHidden()) << "Investment 0 asks for the price";
    EXPECT_EQ(box->prompt()->text(), "Enter the plant's price to see the payback");
    EXPECT_TRUE(box->chart()->isHidden());
    auto* entry = window.findChild<QAction*>(QStringLiteral("EconomicsAction"));
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->text(), "Economics…");

    bool seen = false;
    // The inspection is set up before the entry is triggered; seen proves it really ran on the
    // dialog that opened.
    whenModal([&](QDialog& shown) {
        seen = true;
        auto& dialog = static_cast<EconomicsDialog&>(shown);
        EXPECT_EQ(dialog.field("ElectricityPrice")->text(), "0.3");
        EXPECT_EQ(dialog.field("Lifetime")->text(), "20");
        // -5 lies below the investment's range, so OK is disabled until 2000 is typed; the
        // currency is set while the form is valid.
        dialog.field("Investment")->setText("-5");
        EXPECT_FALSE(dialog.okButton()->isEnabled());
        dialog.field("Investment")->setText("2000");
        dialog.field("Currency")->setText("CHF");
        EXPECT_TRUE(dialog.okButton()->isEnabled());
        dialog.okButton()->click();
    });
    entry->trigger();
    ASSERT_TRUE(seen);
    // Only OK writes the dialog's inputs into the design; the Cancel case below checks that
    // rejecting leaves them as they were.
    EXPECT_EQ(workflow.design().Economics.Investment, 2000);
    EXPECT_EQ(workflow.design().Economics.Currency, "CHF");

    // Each figure must match economicsJson's text, followed by its unit: " CHF" for savings, "
    // CHF/kWh" for the cost of energy, " t" for CO2. The payback year has no unit.
    const Json figures = economicsJson(workflow);
    ASSERT_FALSE(figures.is_null());
    EXPECT_TRUE(box->prompt()->isHidden());
    EXPECT_EQ(box->figure("SavingsYear1")->text().toStdString(),
              figures["savingsYear1"].get<std::string>() + " CHF");
    EXPECT_EQ(box->figure("PaybackYear")->text().toStdString(), figures["paybackYear"]);
    EXPECT_EQ(box->figure("CostOfEnergy")->text().toStdString(),
              figures["lcoe"].get<std::string>() + " CHF/kWh");
    EXPECT_EQ(box->figure("Co2Avoided")->text().toStdString(),
              figures["co2"].get<std::string>() + " t");
    // The chart has one cumulative value per year, 20 here, matching the lifetime of 20 the dialog
    // showed.
    EXPECT_EQ(box->chart()->cumulative().size(), 20u);
    EXPECT_EQ(box->chart()->paybackYear(), workflow.economics()->paybackYear);

    // Cancel changes nothing; the box's button opens the same dialog.
    seen = false;
    whenModal([&](QDialog& shown) {
        seen = true;
        // 9000 is typed and then rejected, so the stored investment must stay 2000.
        static_cast<EconomicsDialog&>(shown).field("Investment")->setText("9000");
        shown.reject();
    });
    box->button()->click();
    ASSERT_TRUE(seen);
    EXPECT_EQ(workflow.design().Economics.Investment, 2000);
}

}  // namespace
}  // namespace juv
