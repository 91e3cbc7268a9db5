// The inverter page and the cabling page over a design with strings in use.
#include <gtest/gtest.h>

#include "tests/workflow/harness.h"

namespace juv::testing {
namespace {

// Alpha in Testland, string A of `strings` x `perString` modules "M250" (Isc 7 A).
void designWithStringA(Harness& h, const char* strings, const char* perString) {
    h.choose("ComboBox1", "Testland");
    h.choose("ComboBox2", "Alpha");
    h.choose("ComboBox3", "Acme");
    h.choose("ComboBox4", "M250");
    h.type("SpinEdit6", strings);
    h.type("SpinEdit7", perString);
}

TEST(InverterPage, PictureBoxGeometryFollowsTheModelClass) {
    struct Case {
        const char* model;
        int top, height, width;
    };
    const Case cases[] = {
        {"JUV-R3KTL", 365, 90, 65},    {"JUV-R2KTL-AU", 365, 90, 65}, {"JUV-R250K", 345, 120, 85},
        {"JUV-R500KTL", 345, 120, 85}, {"JUV-R5K", 340, 120, 70},     {"JUV-R2K2", 370, 80, 85},
        {"JUV-R1K5LV", 370, 80, 85},   {"JUV-R10K", 340, 123, 69},    {"JUV-R250KTL", 345, 120, 85},
    };
    for (const Case& c : cases) {
        Harness h;
        h.page().userChoose("ComboBox17", 0);  // the page is reachable only later; the list works
        const auto& models = h.page().control("ComboBox17").items;
        h.page().userChoose(
            "ComboBox17",
            static_cast<int>(std::find(models.begin(), models.end(), c.model) - models.begin()));
        const Control& picture = h.page().control("Image26");
        EXPECT_EQ(picture.top, c.top) << c.model;
        EXPECT_EQ(picture.height, c.height) << c.model;
        EXPECT_EQ(picture.width, c.width) << c.model;
        EXPECT_EQ(picture.left, 22) << c.model;
    }
}

TEST(InverterPage, DoubleInputModelShowsTwoTimesButChecksAgainstTheCatalogueCurrent) {
    Harness h;
    designWithStringA(h, "2", "10");    // 2 x 7 A = 14 A
    h.choose("ComboBox17", "JUV-R5K");  // 25 A per input
    EXPECT_EQ(h.page().control("Image9").mark, cmOk);
    h.choose("ComboBox17", "JUV-R4KTL");
    EXPECT_EQ(h.text("Label116"), "2*12");
    EXPECT_EQ(h.workflow.design().Limits.MaxDCCurrent, 12);
    EXPECT_EQ(h.text("IAmax"), "12");
    EXPECT_EQ(h.page().control("Image9").mark, cmWarning);
    EXPECT_EQ(h.text("Label47"), "4.4");  // 4 kW * 1.1
    EXPECT_EQ(h.text("Label68"), "Max.AC power[KW]:4.4");
    EXPECT_EQ(h.text("Label113"), "4.4");
    EXPECT_EQ(h.text("DCMAX_Power"), "4.4");
    EXPECT_EQ(h.text("Inverter_rate"), "97.5%");
    EXPECT_EQ(h.text("Label66"), "Module type:JUV-R4KTL");
}

TEST(InverterPage, AnotherModelOnACompleteDesignRefreshesLimitsChecksAndYield) {
    Harness h;
    designWithStringA(h, "1", "10");
    h.choose("ComboBox17", "JUV-R3KTL");
    const std::string yieldR3 = h.text("Power_Year");
    EXPECT_EQ(h.text("PowerRate"), "132.00%");
    h.choose("ComboBox17", "JUV-R4KTL");
    EXPECT_EQ(h.text("PowerRate"), "176.00%");  // 4400 / 2500
    EXPECT_EQ(h.text("Power_Rate"), "176.00%");
    EXPECT_NE(h.text("Power_Year"), yieldR3);  // maximum efficiency 0.975 instead of 0.97
    EXPECT_EQ(h.text("AVMAX_Power"), "4.4");
}

// A model without a row used to keep the previous model's sheet and limits silently,
// so the page passed them off as this model's: it is now reported and leaves no sheet
// (missing_inverter_test.cpp covers the rest).
TEST(InverterPage, AModelWithoutARowIsReportedLeavesNoSheetButStillRechecks) {
    Harness h;
    designWithStringA(h, "1", "10");
    h.choose("ComboBox17", "JUV-R3KTL");
    h.page().setText("MPPA70", "scribbled");
    h.choose("ComboBox17", "JUV-R10K");  // not in the catalogue
    EXPECT_EQ(h.text("Label113"), "");
    EXPECT_EQ(h.text("MPPA70"), "246.54");  // string A checked again, without limits
    EXPECT_EQ(h.text("MPPAmin"), "");
    EXPECT_EQ(h.text("Label66"), "Module type:JUV-R10K");
    EXPECT_EQ(h.messageTexts(), std::vector<std::string>{"Database review error"});
}

TEST(InverterPage, APictureThatDoesNotDecodeIsReportedAndTheSheetStillLoads) {
    Harness h;
    h.choose("ComboBox17", "JUV-R5K");
    EXPECT_EQ(h.messageTexts(),
              std::vector<std::string>{"The picture in database is error,please check!"});
    EXPECT_EQ(h.page().control("Image26").picture, "");
    EXPECT_EQ(h.text("Label113"), "5.5");
    EXPECT_EQ(h.text("Label47"), "5.5");
}

TEST(InverterPage, AValueThatDoesNotConvertIsADatabaseErrorAndStepsAfterItAreSkipped) {
    Harness h;
    h.catalogue.inverters.push_back(
        {{"inverter_type", "JUV-R6K"}, {"power_DC_MAX", "6.6"}, {"max_v", "n/a"}});
    h.choose("ComboBox17", "JUV-R6K");
    EXPECT_EQ(h.messageTexts(), std::vector<std::string>{"Database review error"});
    EXPECT_EQ(h.text("Label113"), "1.8");  // still the first model's sheet
    EXPECT_EQ(h.text("Label66"), "Module type:JUV-R1K5");
}

TEST(CablingPage, EachRunFollowsItsOwnInputsOnly) {
    Harness h;
    designWithStringA(h, "1", "10");
    h.choose("ComboBox17", "JUV-R3KTL");
    const auto pagesBefore = h.enabledPages();
    const std::string yield = h.text("Power_Year");
    const std::string ac = h.text("AC_powerlossrate");
    EXPECT_EQ(h.text("DCA_powerloss"), "1.1654");

    h.choose("ComboBox9", "Al");  // resistance, drop and loss grow by 2.78 / 1.7
    EXPECT_EQ(h.text("DCA_zukang"), "0.0185");
    EXPECT_EQ(h.text("DCA_powerloss"), "1.9057");
    EXPECT_EQ(h.text("AC_powerlossrate"), ac);
    EXPECT_EQ(h.text("Power_Year"), yield);
    EXPECT_EQ(h.enabledPages(), pagesBefore);

    // Loss rate against 3300 W: Al 1.5 mm2, 1 m loses 1.9057 W (0.0577 %).
    // 18 m: 18 * 1.9057 / 3300 = 1.0395 % (warning); 26 m: 1.5015 % (danger).
    h.type("SpinEdit12", "18");
    EXPECT_EQ(h.page().control("Image1").mark, cmWarning);
    h.type("SpinEdit12", "26");
    EXPECT_EQ(h.page().control("Image1").mark, cmDanger);
    h.type("SpinEdit12", "");  // an emptied field changes nothing
    EXPECT_EQ(h.page().control("Image1").mark, cmDanger);
    EXPECT_EQ(h.text("DCA_powerlossrate"), "1.5015%");

    h.choose("ComboBox13", "4");  // AC cross-section
    EXPECT_NE(h.text("AC_powerlossrate"), ac);
    EXPECT_EQ(h.text("DCA_powerlossrate"), "1.5015%");
    EXPECT_TRUE(h.messages.entries.empty());
}

}  // namespace
}  // namespace juv::testing
