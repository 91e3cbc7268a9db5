// "Options" -> "Site model": the choice, where it is kept, and what it recomputes.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "engine/sky_model.h"
#include "tests/workflow/harness.h"

namespace juv::testing {
namespace {

// A setting that remembers what was stored and can refuse to keep it.
class RecordingSetting : public SiteModelSetting {
public:
    explicit RecordingSetting(SiteModelKind start) : kind(start) {}
    SiteModelKind load() const override { return kind; }
    bool store(SiteModelKind k) override {
        ++stores;
        if (refuse) return false;
        kind = k;
        return true;
    }
    SiteModelKind kind;
    int stores = 0;
    bool refuse = false;
};

void expectShowsModel(Harness& h, SiteModelKind kind) {
    const bool sky = kind == SiteModelKind::Sky;
    const std::string text = sky ? "Site model: sky model" : "Site model: classic";
    EXPECT_EQ(h.workflow.siteModel(), kind);
    EXPECT_EQ(h.page().menuItem("Sky model").checked, sky);
    EXPECT_EQ(h.page().menuItem("Classic").checked, !sky);
    for (const char* name : {"SiteModel", "Label63", "Chart1"})
        EXPECT_EQ(h.text(name), text) << name;
    EXPECT_EQ(h.page().control("SpinEdit5").minimum, sky ? -180 : -91);
    EXPECT_EQ(h.page().control("SpinEdit5").maximum, sky ? 180 : 89);
}

TEST(SiteModelMenu, StartsClassicAndSaysSoEverywhere) {
    Harness h;
    expectShowsModel(h, SiteModelKind::Classic);
    EXPECT_EQ(h.page().menuItem("Classic").menu, "Options/Site model");
    EXPECT_EQ(pageModelJson(h.workflow, h.messages)["siteModel"].get<std::string>(), "classic");
    h.menu("Sky model");
    expectShowsModel(h, SiteModelKind::Sky);
    EXPECT_EQ(pageModelJson(h.workflow, h.messages)["siteModel"].get<std::string>(), "sky");
    h.menu("Classic");
    expectShowsModel(h, SiteModelKind::Classic);
}

TEST(SiteModelMenu, TheChoiceIsReadAtStartAndKeptOnEveryChange) {
    MemoryCatalogue catalogue(standardCatalogue());
    DesignedTexts texts;
    RecordedMessages messages;
    ApplicationState app;
    DesignWorkflow workflow(catalogue, texts, messages, app);
    RecordingSetting setting(SiteModelKind::Sky);
    workflow.useSiteModelSetting(setting);
    workflow.createMainWindow();
    EXPECT_EQ(workflow.siteModel(), SiteModelKind::Sky);
    EXPECT_TRUE(workflow.page().menuItem("Sky model").checked);
    EXPECT_EQ(setting.stores, 0);

    ScenarioPlayer player(workflow, messages);
    player.playStep(parseJson(R"({"menu": "Classic"})"), 0);
    EXPECT_EQ(setting.kind, SiteModelKind::Classic);
    // A choice the file cannot keep still holds for this run.
    setting.refuse = true;
    player.playStep(parseJson(R"({"menu": "Sky model"})"), 1);
    EXPECT_EQ(setting.stores, 2);
    EXPECT_EQ(setting.kind, SiteModelKind::Classic);
    EXPECT_EQ(workflow.siteModel(), SiteModelKind::Sky);
    EXPECT_TRUE(messages.entries.empty());
}

// A design file of the sky model opens in it, but the user's default stays: the next
// New Design starts in the default again, and only the menu changes it.
TEST(SiteModelMenu, ADesignFilesModelHoldsForThatDesignOnly) {
    const std::string file =
        (std::filesystem::temp_directory_path() / ("juv-sky-" + std::to_string(getpid()) + ".juvd"))
            .string();
    {
        Harness saving;
        saving.menu("Sky model");
        saving.choose("ComboBox1", "Testland");
        saving.choose("ComboBox2", "Alpha");
        ASSERT_TRUE(saving.document.save(file));
    }
    MemoryCatalogue catalogue(standardCatalogue());
    DesignedTexts texts;
    RecordedMessages messages;
    ApplicationState app;
    DesignWorkflow workflow(catalogue, texts, messages, app);
    RecordingSetting setting(SiteModelKind::Classic);
    workflow.useSiteModelSetting(setting);
    workflow.createMainWindow();
    DesignDocument document(workflow, catalogue, messages);
    ASSERT_TRUE(document.open(file));
    std::filesystem::remove(file);
    EXPECT_EQ(workflow.siteModel(), SiteModelKind::Sky);
    EXPECT_TRUE(workflow.page().menuItem("Sky model").checked);
    EXPECT_EQ(setting.stores, 0);
    EXPECT_EQ(setting.kind, SiteModelKind::Classic);

    ScenarioPlayer player(workflow, messages);
    player.playStep(parseJson(R"({"menu": "New Design"})"), 0);
    EXPECT_EQ(workflow.siteModel(), SiteModelKind::Classic);
    EXPECT_TRUE(workflow.page().menuItem("Classic").checked);
    player.playStep(parseJson(R"({"menu": "Sky model"})"), 1);
    player.playStep(parseJson(R"({"menu": "New Design"})"), 2);
    EXPECT_EQ(setting.kind, SiteModelKind::Sky);
    EXPECT_EQ(workflow.siteModel(), SiteModelKind::Sky);
}

// A city chosen in the sky model: its optimal tilt, facing the equator.
TEST(SiteModelMenu, ACityChoiceInTheSkyModelFacesTheEquatorAtItsOptimalTilt) {
    struct Case {
        const char* country;
        const char* city;
        const char* azimuth;
    } cases[] = {{"Testland", "Beta", "0"}, {"Australien", "Sydney", "180"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.city);
        Harness h;
        h.menu("Sky model");
        h.choose("ComboBox1", c.country);
        h.choose("ComboBox2", c.city);
        const TSiteClimate& site = h.workflow.design().Site;
        EXPECT_EQ(site.optimalTilt, sky::optimalTilt(site));
        EXPECT_EQ(h.text("qing_jiao"), std::to_string(site.optimalTilt));
        EXPECT_EQ(h.text("SpinEdit4"), std::to_string(site.optimalTilt));
        EXPECT_EQ(h.text("pian_jiao"), c.azimuth);
        EXPECT_EQ(h.text("SpinEdit5"), c.azimuth);
        EXPECT_EQ(h.text("Label58"), std::string("Azimuth:") + c.azimuth + " Degree");
        EXPECT_EQ(site.monthEnergy, sky::monthSolar(site).monthEnergy);
        EXPECT_EQ(site.monthTemp, sky::monthTemperatures(site));
    }
}

// Switching the model on a chosen site keeps the roof as the user set it and
// recomputes the energies as a tilt change does.
TEST(SiteModelMenu, SwitchingRecomputesTheSiteAsATiltChangeDoes) {
    Harness h;
    h.choose("ComboBox1", "Australien");
    h.choose("ComboBox2", "Sydney");
    h.type("SpinEdit4", "30");
    h.type("SpinEdit5", "-40");
    const std::string classicEnergy = h.text("Energy");
    h.menu("Sky model");
    const TSiteClimate& site = h.workflow.design().Site;
    EXPECT_EQ(site.tilt, 30);
    EXPECT_EQ(site.azimuth, -40);
    EXPECT_EQ(h.text("SpinEdit4"), "30");
    EXPECT_EQ(h.text("SpinEdit5"), "-40");
    EXPECT_EQ(site.monthEnergy, sky::monthSolar(site).monthEnergy);
    EXPECT_EQ(site.monthTemp, sky::monthTemperatures(site));
    EXPECT_EQ(h.text("qing_jiao"), std::to_string(sky::optimalTilt(site)));
    EXPECT_NE(h.text("Energy"), classicEnergy);
    // Turned the other way, the same year (east and west mirror each other).
    const std::string west = h.text("Energy");
    h.type("SpinEdit5", "40");
    EXPECT_EQ(h.text("Energy"), west);
    h.type("SpinEdit5", "-40");

    h.menu("Classic");
    EXPECT_EQ(h.text("Energy"), classicEnergy);
    EXPECT_EQ(site.monthTemp, month_temp_cha(site));
    EXPECT_EQ(h.text("qing_jiao"), std::to_string(maxsun(site)));
}

// A design made in the sky model and switched back is the classic design of the same
// events, display for display.
TEST(SiteModelMenu, BackToClassicIsExactlyTheClassicDesign) {
    const auto design = [](Harness& h) {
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
    };
    Harness sky;
    sky.menu("Sky model");
    design(sky);
    const std::string skyYield = sky.text("Power_Year");
    const std::string skyTilt = sky.text("SpinEdit4");
    sky.menu("Classic");

    Harness classic;
    design(classic);
    EXPECT_NE(classic.text("Power_Year"), skyYield);
    classic.type("SpinEdit4", skyTilt);  // the roof the sky model had chosen
    EXPECT_EQ(pageModelJson(sky.workflow, sky.messages).dump(),
              pageModelJson(classic.workflow, classic.messages).dump());
}

// Facing north is no classic azimuth: back in Classic it becomes the nearest one.
TEST(SiteModelMenu, AnAzimuthBeyondTheClassicRangeIsBroughtIntoIt) {
    Harness h;
    h.menu("Sky model");
    h.choose("ComboBox1", "Australien");
    h.choose("ComboBox2", "Sydney");
    ASSERT_EQ(h.text("SpinEdit5"), "180");
    h.menu("Classic");
    EXPECT_EQ(h.text("SpinEdit5"), "89");
    EXPECT_EQ(h.workflow.design().Site.azimuth, 89);
    EXPECT_EQ(h.text("Label58"), "Azimuth:89 Degree");
    EXPECT_EQ(h.workflow.design().Site.monthEnergy,
              month_solar(h.workflow.design().Site).monthEnergy);
}

// Without a city there is nothing to recompute: the pages stay as they were.
TEST(SiteModelMenu, WithoutACityOnlyTheChoiceChanges) {
    Harness h;
    h.choose("ComboBox1", "Testland");
    const Json before = pageModelJson(h.workflow, h.messages);
    h.menu("Sky model");
    h.menu("Classic");
    EXPECT_EQ(pageModelJson(h.workflow, h.messages).dump(), before.dump());
    EXPECT_EQ(h.text("Energy"), "");
}

}  // namespace
}  // namespace juv::testing
