// The sky model's losses in the window: "Options → Losses…" opens the dialog, which refuses
// what lies outside 0 … 100 and shows the cables' losses; the Result page's button opens the
// loss diagram with a row per stage, its last energy the yield shown.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableWidget>

#include "engine/design_table.h"
#include "engine/number_format.h"
#include "tests/ui/modal_dialog.h"
#include "tests/ui/qt_application.h"
#include "tests/workflow/harness.h"
#include "ui/losses_dialog.h"
#include "ui/main_window.h"

namespace juv {
namespace {

using testing::whenModal;

// The window over the test catalogue, and the steps of site_to_result in the sky model.
struct SkyWindow {
    Json skyDesign() const {
        Json scenario =
            parseJson(testing::readFile(testing::fixturePath("scenarios/site_to_result.json")));
        scenario["steps"].insert(scenario["steps"].begin(), Json{{"menu", "Sky model"}});
        return scenario;
    }
    bool application = (testing::ensureApplication(), true);  // before the window
    testing::MemoryCatalogue catalogue{testing::standardCatalogue()};
    DesignedTexts texts;
    RecordedMessages messages;
    ApplicationState app;
    DesignWorkflow workflow{catalogue, texts, messages, app};
    MainWindow window{workflow};
    ScenarioPlayer player{workflow, messages};
};

TEST(LossesWindow, TheDialogTakesTheInputsAndTheButtonShowsTheDiagram) {
    SkyWindow sky;
    DesignWorkflow& workflow = sky.workflow;
    MainWindow& window = sky.window;
    QAction* entry = window.menuAction(kLossesCommand);
    ASSERT_NE(entry, nullptr);
    EXPECT_FALSE(entry->isEnabled()) << "the classic model has no losses dialog";
    sky.player.play(sky.skyDesign());
    EXPECT_TRUE(entry->isEnabled());
    auto* button = window.findChild<QPushButton*>(QString::fromLatin1(kLossesButton));
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->isHidden());
    const std::string before = workflow.page().text("Power_Year");

    bool seen = false;
    whenModal([&](QDialog& shown) {
        seen = true;
        auto& dialog = static_cast<LossesDialog&>(shown);
        EXPECT_EQ(dialog.field("LossSoiling")->text(), "2.0");
        EXPECT_EQ(dialog.mounting()->currentText(), "Roof with gap");
        // the 1 m run of string A, as a share of the array's power
        const TDesignProject& d = workflow.design();
        EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("DcCableLoss"))->text().toStdString(),
                  formatFixed(100 * d.CableA.powerLoss / d.StringA.StringPower, 2) + " %");
        EXPECT_NE(dialog.findChild<QLabel*>(QStringLiteral("DcCableLoss"))->text(), "0.00 %");
        dialog.field("LossSoiling")->setText("100.5");
        EXPECT_FALSE(dialog.okButton()->isEnabled());
        dialog.field("LossSoiling")->setText("12");
        dialog.mounting()->setCurrentIndex(0);
        EXPECT_TRUE(dialog.okButton()->isEnabled());
        dialog.okButton()->click();
    });
    entry->trigger();
    ASSERT_TRUE(seen);
    EXPECT_DOUBLE_EQ(workflow.design().Losses.LossSoiling, 12);
    EXPECT_EQ(workflow.design().Losses.Mounting, MountingKind::FreeStanding);
    EXPECT_NE(workflow.page().text("Power_Year"), before);

    seen = false;
    whenModal([&](QDialog& shown) {
        seen = true;
        auto* table = static_cast<LossDiagramDialog&>(shown).table();
        EXPECT_EQ(table->rowCount(), static_cast<int>(kLossStages.size()));
        EXPECT_EQ(table->item(3, 0)->text(), "Soiling");
        EXPECT_TRUE(table->item(3, 2)->text().startsWith('-'));
        EXPECT_EQ(table->item(table->rowCount() - 1, 1)->text().toStdString(),
                  workflow.page().text("Power_Year"));
        shown.reject();
    });
    button->click();
    EXPECT_TRUE(seen);
}

// With a design in the sky model (its loss figures, the range texts, the customer), every
// page keeps to the least window: nothing scrolls.
TEST(LossesWindow, EveryPageOfASkyDesignKeepsToTheLeastWindow) {
    SkyWindow sky;
    DesignWorkflow& workflow = sky.workflow;
    MainWindow& window = sky.window;
    window.show();
    Json scenario = sky.skyDesign();
    scenario["steps"].push_back(Json{{"type", "CustomerName"}, {"text", "Familie Huber"}});
    scenario["steps"].push_back(
        Json{{"type", "CustomerAddress"}, {"text", "Lindenweg 3, 80331 München"}});
    scenario["steps"].push_back(Json{{"type", "Investment"}, {"text", "8000"}});
    sky.player.play(scenario);
    ASSERT_TRUE(workflow.lossChain());
    window.resize(MainWindow::kMinimumWidth, MainWindow::kMinimumHeight);
    auto* scroller = window.findChild<QScrollArea*>(QStringLiteral("Page_scroller"));
    ASSERT_NE(scroller, nullptr);
    QTabWidget* pages = window.designPages();
    for (int i = 0; i < pages->count(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(pages->isTabEnabled(i));
        pages->setCurrentIndex(i);
        QApplication::processEvents();
        EXPECT_FALSE(scroller->horizontalScrollBar()->isVisible());
        EXPECT_FALSE(scroller->verticalScrollBar()->isVisible());
    }
}

}  // namespace
}  // namespace juv
