// Every layout the assistant lists, applied through the page, leaves every mark of the
// design green: a sample of the seed catalogue's modules on every inverter model.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <algorithm>

#include "catalogue/sql_catalogue.h"
#include "engine/inverter_inputs.h"
#include "tools/scenario/scenario.h"
#include "workflow/design_workflow.h"
#include "workflow/sizing_assistant.h"

namespace juv {
namespace {

// The fixture opens the seed catalogue beside the executable and a design workflow over it. Every
// test is skipped when that file is absent.
class SeedLayouts : public ::testing::Test {
protected:
    void SetUp() override {
        if (!QFileInfo::exists(path)) GTEST_SKIP() << "no seed catalogue at " << path.toStdString();
        catalogue = std::make_unique<SqlCatalogue>(path);
        workflow = std::make_unique<DesignWorkflow>(*catalogue, texts, messages, app);
        // The main window has to exist before the page's controls are chosen. Both combo boxes are
        // then set to their first entry, so each run starts from the same choice.
        workflow->createMainWindow();
        workflow->page().userChoose("ComboBox1", 0);
        workflow->page().userChoose("ComboBox2", 0);
    }
    // Selects an entry of a list control by its text, passing the index of the first equal item to
    // userChoose as a user pick would. An absent item changes nothing and returns false, which the
    // callers turn into a failed assertion.
    bool choose(const std::string& list, const std::string& item) {
        PageModel& p = workflow->page();
        const auto& items = p.control(list).items;
        const auto it = std::find(items.begin(), items.end(), item);
        if (it == items.end()) return false;
        p.userChoose(list, static_cast<int>(it - items.begin()));
        return true;
    }

    const QString path = QStringLiteral(JUV_BIN_DIR "/catalogue.sqlite");
    std::unique_ptr<SqlCatalogue> catalogue;
    DesignedTexts texts;
    RecordedMessages messages;
    ApplicationState app;
    // Declared last, so it is destroyed first, before the catalogue and the other objects its
    // constructor was given.
    std::unique_ptr<DesignWorkflow> workflow;
};

TEST_F(SeedLayouts, EveryListedLayoutAppliedIsAllGreen) {
    SizingAssistant& sizing = workflow->sizing();
    const std::vector<TModuleData> modules = sizing.moduleList();
    ASSERT_GT(modules.size(), 10000u);
    // Eleven modules spread over the makers, CS3U-350P among them.
    std::vector<TModuleData> sample;
    // The stride is a tenth of the list. With 16,005 modules it is 1,600, and i takes 0, 1,600 and
    // so on up to 16,000: eleven picks. The next loop adds every module of that type name.
    for (std::size_t i = 0; i < modules.size(); i += modules.size() / 10)
        sample.push_back(modules[i]);
    for (const TModuleData& m : modules)
        if (m.strings_type == "CS3U-350P") sample.push_back(m);
    const auto& strings = DesignWorkflow::stringControls();
    int applied = 0, twoStrings = 0;
    for (const std::string& model : DesignWorkflow::inverterModels()) {
        ASSERT_TRUE(sizing.useInverter(model));
        for (const TModuleData& m : sample) {
            SCOPED_TRACE(model + " " + m.product_name + " " + m.strings_type);
            // Every string count is typed back to 0 first, so the layout applied for the previous
            // module leaves nothing on the page when the next module is chosen.
            for (const StringControls& c : strings) workflow->page().userType(c.stringsInput, "0");
            ASSERT_TRUE(choose(strings[StrA].makerList, m.product_name));
            ASSERT_TRUE(choose(strings[StrA].typeList, m.strings_type));
            const auto rows = sizing.layouts();
            // The best, the middle and the last: each typed in through the page.
            for (const std::size_t at : {std::size_t{0}, rows.size() / 2, rows.size() - 1}) {
                // An empty list ends the loop before any index is used. With 7 rows the indices
                // are 0, 3 and 6. With one row all three are 0, so that layout is applied three
                // times.
                if (rows.empty()) break;
                const TLayout& layout = rows[at].layout;
                // Cleared before each apply, so the check below sees only the messages this layout
                // raised.
                messages.entries.clear();
                ASSERT_TRUE(sizing.applyLayout(layout));
                ++applied;
                twoStrings += layout.stringsInUse() > 1 ? 1 : 0;
                const PageModel& page = workflow->page();
                EXPECT_TRUE(messages.entries.empty());
                // All three strings must show their count, unused ones too. Only strings in use
                // have their per-string count and row marks checked, and only the rows whose
                // checked() holds.
                for (std::size_t s = 0; s < 3; ++s) {
                    const TLayoutString& x = layout.string[s];
                    EXPECT_EQ(page.text(strings[s].stringsInput), std::to_string(x.strings));
                    if (!x.inUse()) continue;
                    EXPECT_EQ(page.text(strings[s].perStringInput), std::to_string(x.perString));
                    for (const StringRow& row : stringRows()) {
                        if (row.checked()) {
                            EXPECT_EQ(page.control(row.mark[s]).mark, cmOk) << row.mark[s];
                        }
                    }
                }
                // An input current mark may also be blank: cmNone passes as well as cmOk.
                for (std::size_t i = 0; i < kMostInputs; ++i) {
                    const TCheckMark mark = page.control(kInputCurrentMarks[i]).mark;
                    EXPECT_TRUE(mark == cmOk || mark == cmNone) << kInputCurrentMarks[i];
                }
                EXPECT_EQ(page.control(kPowerRatioMark).mark, cmOk);
                // The page's totals and power ratio texts must equal the texts the assistant
                // listed with that row.
                EXPECT_EQ(page.text(kDcAcTotalsDisplay), rows[at].dcAc);
                EXPECT_EQ(page.text(kPowerRatioDisplay), rows[at].ratio);
            }
        }
    }
    // The sample reaches layouts of one string and of several.
    EXPECT_GT(applied, 100);
    // Counts the applied layouts that have more than one string in use.
    EXPECT_GT(twoStrings, 10);
}

}  // namespace
}  // namespace juv
