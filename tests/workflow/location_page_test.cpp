// The location page: choosing country and city, the reference-site note, tilt
// and azimuth, and what a bad catalogue row does.
#include <gtest/gtest.h>

#include "tests/workflow/harness.h"

namespace juv::testing {
namespace {

const std::string kNote = "Surface Radiation every month of this city is the reference in";

TEST(LocationPage, ChoosingACityLoadsTheSiteAndWritesEveryDisplay) {
    Harness h;
    h.choose("ComboBox1", "Testland");
    EXPECT_EQ(h.text("ComboBox2"), "Choose city!");
    EXPECT_EQ(h.page().control("ComboBox2").items,
              (std::vector<std::string>{"Alpha", "Beta", "Alpha"}));  // store order, repeats kept
    EXPECT_TRUE(h.page().control("SpinEdit4").readOnly);
    EXPECT_EQ(h.enabledPages(), (std::vector<bool>{true, false, false, false, false}));

    h.choose("ComboBox2", "Alpha");
    const TSiteClimate& site = h.workflow.design().Site;
    EXPECT_EQ(site.optimalTilt, 40);
    EXPECT_EQ(site.tilt, 40);
    EXPECT_EQ(site.latitude, 40);  // the first of the two "Alpha" rows
    EXPECT_EQ(h.text("Energy"), "732.46");
    EXPECT_EQ(h.text("SpinEdit4"), "40");
    EXPECT_FALSE(h.page().control("SpinEdit4").readOnly);
    EXPECT_EQ(h.text("Label57"), "Tilt angle:40 Degree");
    EXPECT_EQ(h.text("Position"), "Alpha;Testland");
    EXPECT_EQ(h.text("Temp"), "50");
    const Control& chart = h.page().control("Chart1");
    ASSERT_EQ(chart.values.size(), 12u);
    EXPECT_EQ(chart.items.front(), "1");
    EXPECT_EQ(chart.items.back(), "12");
    EXPECT_NEAR(chart.values[0], 59.56, 0.005);
    // Row 3 of the gating, with the first inverter model selected.
    EXPECT_EQ(h.enabledPages(), (std::vector<bool>{true, true, true, false, false}));
    EXPECT_EQ(h.text("ComboBox17"), "JUV-R1K5");
}

TEST(LocationPage, ReferenceSiteNote) {
    struct Case {
        const char* country;
        const char* city;
        bool shown;
        const char* ending;
    };
    const Case cases[] = {
        {"Australien", "Sydney", true, "canberra."}, {"Irland", "London", true, "Dubin."},
        {"Irland", "Nottingham ", true, "Dubin."},   {"Irland", "Nottingham", false, nullptr},
        {"Testland", "Alpha", false, nullptr},
    };
    for (const Case& c : cases) {
        Harness h;
        h.choose("ComboBox1", c.country);
        h.choose("ComboBox2", c.city);
        EXPECT_EQ(h.page().control("Memo2").visible, c.shown) << c.city;
        if (c.ending) {
            EXPECT_EQ(h.text("Memo2"), kNote + " " + c.ending) << c.city;
        }
    }
}

TEST(LocationPage, SouthernSiteHasOptimalTiltZero) {
    Harness h;
    h.choose("ComboBox1", "Australien");
    h.choose("ComboBox2", "Sydney");
    EXPECT_EQ(h.text("qing_jiao"), "0");
    EXPECT_EQ(h.text("Label57"), "Tilt angle:0 Degree");
}

TEST(LocationPage, TiltAndAzimuthChangeTheEnergyButNotTheOptimalTilt) {
    Harness h;
    h.choose("ComboBox1", "Testland");
    h.choose("ComboBox2", "Alpha");
    h.type("SpinEdit4", "30");
    EXPECT_EQ(h.text("Label57"), "Tilt angle:30 Degree");
    EXPECT_EQ(h.text("qing_jiao"), "40");
    const std::string at30 = h.text("Energy");
    EXPECT_NE(at30, "732.46");
    h.type("SpinEdit5", "-30");
    const std::string west = h.text("Energy");
    EXPECT_EQ(h.text("Label58"), "Azimuth:-30 Degree");
    h.type("SpinEdit5", "30");
    EXPECT_EQ(h.text("Energy"), west);
    EXPECT_NE(west, at30);
    // Half-typed texts are ignored silently; the last good figures stay. Set from code
    // straight into the handler: the field itself refuses "3x".
    for (const char* text : {"-", "3x", ""}) h.page().userType("SpinEdit5", text);
    EXPECT_EQ(h.text("Energy"), west);
    EXPECT_EQ(h.text("Label58"), "Azimuth:30 Degree");
    EXPECT_TRUE(h.messages.entries.empty());
    // The design temperatures enter no energy figure; the project temperature goes to the result.
    h.type("SpinEdit1", "60");
    h.type("SpinEdit3", "45");
    EXPECT_EQ(h.text("Energy"), west);
    EXPECT_EQ(h.text("Temp"), "45");
}

TEST(LocationPage, TiltBeforeAnyCityFallsBackToZeroAndLocks) {
    Harness h;
    h.type("SpinEdit4", "25");
    EXPECT_EQ(h.text("SpinEdit4"), "0");
    EXPECT_TRUE(h.page().control("SpinEdit4").readOnly);
}

TEST(LocationPage, AValueThatDoesNotConvertKeepsWhatCameBeforeIt) {
    Harness h;
    h.choose("ComboBox1", "Testland");
    h.choose("ComboBox2", "Alpha");
    h.choose("ComboBox1", "Badland");
    h.choose("ComboBox2", "Bad month");  // height 100 and latitude 45 convert, March does not
    ASSERT_EQ(h.messageTexts(), std::vector<std::string>{"Database review error"});
    const TSiteClimate& site = h.workflow.design().Site;
    EXPECT_EQ(site.height, 100);
    EXPECT_EQ(site.latitude, 45);
    EXPECT_EQ(site.optimalTilt, 40);  // the site model did not run again
    EXPECT_EQ(site.city, "Alpha");
    EXPECT_EQ(h.text("Energy"), "732.46");
    // The handler still finishes: labels name the new city, tilt is editable.
    EXPECT_EQ(h.text("Label64"), "City:Bad month");
    EXPECT_EQ(h.text("Position"), "Bad month;Badland");
    EXPECT_FALSE(h.page().control("SpinEdit4").readOnly);

    h.choose("ComboBox2", "Decimal height");
    EXPECT_EQ(h.messageTexts().size(), 2u);
    EXPECT_EQ(site.height, 100);  // a height with a decimal part is not taken
}

TEST(LocationPage, DesignTemperaturesFollowTheirInputs) {
    Harness h;
    TDesignProject& d = h.workflow.design();
    h.type("SpinEdit1", "65");
    h.type("SpinEdit2", "-25");
    h.type("SpinEdit3", "45");
    EXPECT_EQ(d.MaxPvTemp, 65);
    EXPECT_EQ(d.MinPvTemp, -25);
    EXPECT_EQ(d.ProjectTemp, 45);
    h.type("SpinEdit2", "-");  // half-typed: the last value stays
    EXPECT_EQ(d.MinPvTemp, -25);
    h.menu("New Design");
    EXPECT_EQ(d.MaxPvTemp, 70);
    EXPECT_EQ(d.MinPvTemp, -10);
    EXPECT_EQ(d.ProjectTemp, 50);
}

}  // namespace
}  // namespace juv::testing
