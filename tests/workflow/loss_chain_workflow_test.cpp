// The sky model's yield is the loss chain's: each input of the losses dialog, typed by name,
// moves its own stage; the cables of the cabling page and the mounting reach the chain; the
// classic model keeps its yield and shows nothing of the chain.
#include <gtest/gtest.h>

#include "engine/array_totals.h"
#include "engine/design_table.h"
#include "engine/number_format.h"
#include "tests/workflow/harness.h"

namespace juv::testing {
namespace {

// Testland Beta (52.5 N) with one string of 10 Acme M250 on a JUV-R3KTL, on the Result page.
void design(Harness& h, bool sky) {
    if (sky) h.menu("Sky model");
    h.choose("ComboBox1", "Testland");
    h.choose("ComboBox2", "Beta");
    h.choose("ComboBox17", "JUV-R3KTL");
    h.select("Page5");
    h.choose("ComboBox3", "Acme");
    h.choose("ComboBox4", "M250");
    h.type("SpinEdit6", "1");
    h.type("SpinEdit7", "10");
    h.select("Page6");
    h.select("Page7");
}

std::size_t stageIndex(const std::string& name) {
    for (std::size_t i = 0; i < kLossStages.size(); ++i)
        if (name == kLossStages[i]) return i;
    ADD_FAILURE() << "no stage " << name;
    return 0;
}

double energyAt(const Harness& h, const std::string& stage) {
    return h.workflow.lossChain()->diagram.at(stageIndex(stage)).energy;
}

TEST(LossChainWorkflow, TheSkyYieldIsTheChainsAndItsFiguresShow) {
    Harness h;
    design(h, true);
    const std::optional<LossChainResult>& chain = h.workflow.lossChain();
    ASSERT_TRUE(chain);
    const LossChainTexts texts = lossChainTexts(*chain);
    EXPECT_EQ(h.text("Power_Year"), texts.diagram.back().second);
    EXPECT_DOUBLE_EQ(*h.workflow.yieldInUse(), chain->diagram.back().energy);
    EXPECT_FALSE(texts.specificYield.empty());
    EXPECT_EQ(h.text(kSpecificYieldDisplay), texts.specificYield);
    EXPECT_EQ(h.text(kPerformanceRatioDisplay), texts.performanceRatio);
    // the specific yield is the yield per kWp of the 2.5 kWp string
    EXPECT_EQ(texts.specificYield, formatFixed(chain->yield / 2.5, 0));
    for (const char* name : {kSpecificYieldCaption, kSpecificYieldDisplay, kLossesButton})
        EXPECT_TRUE(h.page().control(name).visible) << name;
    EXPECT_TRUE(h.page().effectivelyEnabled(kLossesButton));
    EXPECT_EQ(h.text(kEnergyCaption), kSkyEnergyCaption);
    const Json model = pageModelJson(h.workflow, h.messages);
    ASSERT_TRUE(model["yieldChain"].is_array());
    EXPECT_EQ(model["yieldChain"].size(), kLossStages.size());
    EXPECT_EQ(model["yieldChain"].back()[1], h.text("Power_Year"));
    EXPECT_TRUE(model["menu"][kLossesCommand].get<bool>());
}

TEST(LossChainWorkflow, TheClassicModelKeepsItsYieldAndShowsNothingOfTheChain) {
    Harness classic, sky;
    design(classic, false);
    design(sky, true);
    EXPECT_FALSE(classic.workflow.lossChain());
    const Json model = pageModelJson(classic.workflow, classic.messages);
    EXPECT_TRUE(model["yieldChain"].is_null());
    EXPECT_FALSE(model["menu"][kLossesCommand].get<bool>());
    for (const char* name : {kSpecificYieldCaption, kSpecificYieldDisplay, kPerformanceRatioCaption,
                             kPerformanceRatioDisplay, kLossesButton})
        EXPECT_FALSE(classic.page().control(name).visible) << name;
    EXPECT_EQ(classic.text(kEnergyCaption), kClassicEnergyCaption);
    // the dialog cannot be reached, so its inputs refuse
    EXPECT_THROW(classic.type("LossSoiling", "5"), ScenarioError);
    EXPECT_THROW(classic.choose(kMountingInput, "Free-standing"), ScenarioError);
    // back to classic: the classic yield of the strings (at the tilt the sky model proposed),
    // and no chain
    sky.menu("Classic");
    const TDesignProject& d = sky.workflow.design();
    EXPECT_EQ(sky.text("Power_Year"),
              formatFixed(yearlyYield(d.StringA, d.StringB, d.StringC, d.Limits.MaxEfficiency), 1));
    EXPECT_NE(sky.text("Power_Year"), "");
    EXPECT_FALSE(sky.workflow.lossChain());
    EXPECT_FALSE(sky.page().control(kLossesButton).visible);
}

// Each percentage typed by its name takes effect at its own stage: the stage of the same
// caption is the one before it times (1 - the loss).
TEST(LossChainWorkflow, EachInputMovesItsOwnStage) {
    for (const LossInputRow& row : lossInputs()) {
        SCOPED_TRACE(row.name);
        Harness h;
        design(h, true);
        h.type(row.name, "10");
        EXPECT_DOUBLE_EQ(h.workflow.design().Losses.*row.value, 10);
        const std::size_t at = stageIndex(row.caption);
        const auto& diagram = h.workflow.lossChain()->diagram;
        EXPECT_NEAR(diagram[at].energy, diagram[at - 1].energy * 0.9, 1e-9);
    }
}

TEST(LossChainWorkflow, TheInputsRefuseWhatTheDialogRefuses) {
    const std::pair<const char*, const char*> refused[] = {
        {"LossSoiling", "-0.1"}, {"LossSoiling", "100.1"}, {"LossAge", "x"},
        {"LossAge", "nan"},      {"LossNameplate", ""},    {"LossShading", "5,5"}};
    for (const auto& [name, text] : refused) {
        SCOPED_TRACE(std::string(name) + " " + text);
        Harness h;
        design(h, true);
        const std::string before = h.text("Power_Year");
        EXPECT_THROW(h.type(name, text), ScenarioError);
        EXPECT_TRUE(h.workflow.design().Losses == TLossSettings{});
        EXPECT_EQ(h.text("Power_Year"), before);
    }
    Harness h;
    design(h, true);
    EXPECT_THROW(h.choose(kMountingInput, "On a pole"), ScenarioError);
    // one decimal is kept
    h.type("LossMismatch", "2.26");
    EXPECT_DOUBLE_EQ(h.workflow.design().Losses.LossMismatch, 2.3);
}

// Availability comes after the inverter's non-linear curve, so it scales the yield exactly.
TEST(LossChainWorkflow, AvailabilityScalesTheYield) {
    Harness h;
    design(h, true);
    const double before = h.workflow.lossChain()->yield;
    h.type("LossAvailability", "13");
    EXPECT_NEAR(h.workflow.lossChain()->yield, before * 0.87 / 0.97, 1e-9);
    EXPECT_EQ(h.text("Power_Year"), formatFixed(h.workflow.lossChain()->yield, 1));
}

// A cooler mounting yields more; the choice is taken by its name.
TEST(LossChainWorkflow, TheMountingSetsTheCellTemperature) {
    std::vector<double> yields;
    for (const char* mounting : {"Free-standing", "Roof with gap", "Roof-integrated"}) {
        Harness h;
        design(h, true);
        h.choose(kMountingInput, mounting);
        EXPECT_EQ(mountingName(h.workflow.design().Losses.Mounting), mounting);
        yields.push_back(energyAt(h, "Temperature"));
    }
    EXPECT_GT(yields[0], yields[1]);
    EXPECT_GT(yields[1], yields[2]);
}

// The cable runs of the cabling page reach the chain as fractions of the array's power.
TEST(LossChainWorkflow, TheCablesOfTheCablingPageReachTheChain) {
    Harness h;
    design(h, true);
    h.select("Page6");
    h.type("SpinEdit12", "60");  // string A's DC run
    h.type("SpinEdit13", "40");  // the AC run
    const TDesignProject& d = h.workflow.design();
    ASSERT_GT(d.CableA.powerLoss, 0);
    ASSERT_GT(d.CableAC.powerLoss, 0);
    const double dc = d.CableA.powerLoss / d.StringA.StringPower;
    const double ac = d.CableAC.powerLoss / (d.ArrayPower70 * d.Limits.EuroEfficiency);
    EXPECT_NEAR(energyAt(h, "DC cables"), energyAt(h, "Age") * (1 - dc), 1e-9);
    EXPECT_NEAR(energyAt(h, "AC cable"), energyAt(h, "Inverter power limit") * (1 - ac), 1e-9);
    // a longer run loses more, and the yield shown follows at once
    const double before = h.workflow.lossChain()->yield;
    h.type("SpinEdit12", "120");
    EXPECT_LT(h.workflow.lossChain()->yield, before);
    EXPECT_EQ(h.text("Power_Year"), formatFixed(h.workflow.lossChain()->yield, 1));
}

TEST(LossChainWorkflow, ANewDesignStartsFromTheStartLosses) {
    Harness h;
    design(h, true);
    h.type("LossSoiling", "7.5");
    h.choose(kMountingInput, "Free-standing");
    h.menu("New Design");
    EXPECT_TRUE(h.workflow.design().Losses == TLossSettings{});
}

// A string's own plane: the choice shows in the sky model only, its angles start at the
// site's, the chain and the System List follow them, and back on the site plane every figure
// is the single plane's again.
TEST(LossChainWorkflow, AStringOnItsOwnPlane) {
    Harness classic;
    design(classic, false);
    for (const char* name : {"PlaneA", "TiltA", "AzimuthA", kPlaneCaption, kPlanesBox})
        EXPECT_FALSE(classic.page().control(name).visible) << name;
    EXPECT_THROW(classic.choose("PlaneA", "Own plane"), ScenarioError);

    Harness h;
    design(h, true);
    const std::string siteYield = h.text("Power_Year");
    const std::string siteList = h.text("Label60");
    const Json sitePlanes = planesJson(h.workflow);
    ASSERT_EQ(sitePlanes.size(), 1u);
    EXPECT_EQ(sitePlanes[0]["string"], "A");
    EXPECT_EQ(sitePlanes[0]["tilt"], std::stoi(h.text("SpinEdit4")));
    EXPECT_EQ(sitePlanes[0]["share"], "100.0%");
    EXPECT_TRUE(h.page().control(kPlanesBox).visible);
    EXPECT_TRUE(h.page().control("PlaneSeries1").visible);
    EXPECT_FALSE(h.page().control("PlaneSeries2").visible);
    EXPECT_FALSE(h.page().control("TiltA").visible);

    h.select("Page5");
    h.choose("PlaneA", "Own plane");
    EXPECT_TRUE(h.page().control("TiltA").visible);
    EXPECT_EQ(h.text("TiltA"), h.text("SpinEdit4"));
    EXPECT_EQ(h.text("AzimuthA"), h.text("SpinEdit5"));
    EXPECT_EQ(h.text("Power_Year"), siteYield) << "the site's angles: the same plane";
    h.type("AzimuthA", "90");
    EXPECT_EQ(h.workflow.design().Planes[0],
              (TStringPlane{true, std::stoi(h.text("SpinEdit4")), 90}));
    EXPECT_NE(h.text("Power_Year"), siteYield);
    EXPECT_NE(h.text("Label60").find("Plane: " + h.text("SpinEdit4") + "°, 90°"), std::string::npos)
        << h.text("Label60");
    const Json west = planesJson(h.workflow);
    EXPECT_EQ(west[0]["azimuth"], 90);
    EXPECT_LT(std::stod(west[0]["irradiation"].get<std::string>()),
              std::stod(sitePlanes[0]["irradiation"].get<std::string>()));
    EXPECT_EQ(h.text("PlaneAzimuthA"), "90");
    // An angle out of its range is not taken.
    h.type("AzimuthA", "200");
    EXPECT_EQ(h.workflow.design().Planes[0].azimuth, 90);
    h.type("AzimuthA", "90");

    h.choose("PlaneA", "Site plane");
    EXPECT_FALSE(h.page().control("TiltA").visible);
    EXPECT_EQ(h.text("Power_Year"), siteYield);
    EXPECT_EQ(h.text("Label60"), siteList);
    EXPECT_EQ(planesJson(h.workflow).dump(), sitePlanes.dump());

    // The classic model hides the choice and computes as before; New Design forgets it.
    h.choose("PlaneA", "Own plane");
    h.type("TiltA", "60");
    h.menu("Classic");
    EXPECT_FALSE(h.page().control("PlaneA").visible);
    EXPECT_EQ(h.text("Label60"), siteList);
    Harness reference;  // the same design, never on a plane of its own
    design(reference, true);
    reference.menu("Classic");
    EXPECT_EQ(h.text("Power_Year"), reference.text("Power_Year"));
    h.menu("Sky model");
    EXPECT_EQ(h.text("TiltA"), "60");
    h.menu("New Design");
    EXPECT_EQ(h.text("PlaneA"), "Site plane");
    EXPECT_TRUE(h.workflow.design().Planes == (std::array<TStringPlane, 3>{}));
}

}  // namespace
}  // namespace juv::testing
