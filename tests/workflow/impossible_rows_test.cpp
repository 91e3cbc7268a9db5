// A catalogue row holding a value that cannot exist is read as a row that does not
// convert: "Database review error" at the step that reads it, and the data in use stay.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/workflow/harness.h"

namespace juv::testing {
namespace {

enum class Kind { Site, Module, Inverter };

struct Impossible {
    const char* what;
    Kind kind;
    const char* column;
    const char* value;
};

const std::vector<Impossible> kImpossible = {
    {"latitude above 90", Kind::Site, "latitude", "95"},
    {"latitude below -90", Kind::Site, "latitude", "-95"},
    {"latitude far beyond", Kind::Site, "latitude", "1000"},
    {"height below -500 m", Kind::Site, "height", "-501"},
    {"height above 9000 m", Kind::Site, "height", "9001"},
    {"a negative month", Kind::Site, "jul", "-1"},
    {"module power 0", Kind::Module, "power", "0"},
    {"module power negative", Kind::Module, "power", "-250"},
    {"MPP voltage 0", Kind::Module, "MPP_V", "0"},
    {"MPP current negative", Kind::Module, "mpp_i", "-1"},
    {"open-circuit voltage 0", Kind::Module, "kailu_V", "0"},
    {"short-circuit current 0", Kind::Module, "duanlu_i", "0"},
    {"area 0", Kind::Module, "area", "0"},
    {"open-circuit voltage below the MPP voltage", Kind::Module, "kailu_V", "29"},
    {"short-circuit current below the MPP current", Kind::Module, "duanlu_i", "5"},
    {"DC power limit 0", Kind::Inverter, "power_DC_MAX", "0"},
    {"maximum DC voltage negative", Kind::Inverter, "max_v", "-600"},
    {"lowest MPP voltage 0", Kind::Inverter, "MPP_min", "0"},
    {"maximum DC current 0", Kind::Inverter, "input_maxI", "0"},
    {"AC power negative", Kind::Inverter, "output_ACpower", "-3"},
};

// The standard catalogue's row of the first matching entry, renamed and with one value changed.
Json changedCopy(const Json& rows, const char* key, const char* from, const char* to,
                 const char* column, const char* value) {
    for (const Json& row : rows) {
        if (row.at(key) != from) continue;
        Json copy = row;
        copy[key] = to;
        copy[column] = value;
        return copy;
    }
    throw std::logic_error(std::string("no row ") + from);
}

struct Outcome {
    TDesignProject before, after;
    Json model;  // the page model and the messages after the step
};

// A design on Testland/Alpha, module M250 and JUV-R3KTL; then the step that reads the
// catalogue's copy of a row with `value` in `column`.
Outcome chooseChangedRow(Kind kind, const char* column, const char* value) {
    Json catalogue = standardCatalogue();
    if (kind == Kind::Site) {
        Json row = changedCopy(catalogue["sites"], "city", "Beta", "Gamma", column, value);
        row["country"] = "Nowhere";
        catalogue["sites"].push_back(row);
    } else if (kind == Kind::Module) {
        catalogue["modules"].push_back(
            changedCopy(catalogue["modules"], "strings_type", "M250", "M251", column, value));
    } else {
        catalogue["inverters"].push_back(changedCopy(catalogue["inverters"], "inverter_type",
                                                     "JUV-R4KTL", "JUV-R10K", column, value));
    }
    Harness h(catalogue);
    h.choose("ComboBox1", "Testland");
    h.choose("ComboBox2", "Alpha");
    h.choose("ComboBox3", "Acme");
    h.choose("ComboBox4", "M250");
    h.type("SpinEdit6", "1");
    h.type("SpinEdit7", "10");
    h.choose("ComboBox17", "JUV-R3KTL");
    EXPECT_TRUE(h.messages.entries.empty());
    Outcome out;
    out.before = h.workflow.design();
    if (kind == Kind::Site) {
        h.choose("ComboBox1", "Nowhere");
        h.choose("ComboBox2", "Gamma");
    } else if (kind == Kind::Module) {
        h.choose("ComboBox4", "M251");
    } else {
        h.choose("ComboBox17", "JUV-R10K");
    }
    out.after = h.workflow.design();
    out.model = pageModelJson(h.workflow, h.messages);
    return out;
}

TEST(ImpossibleRows, AreADatabaseErrorAtTheirStepAndTheDataInUseStay) {
    for (const Impossible& c : kImpossible) {
        SCOPED_TRACE(c.what);
        const Outcome impossible = chooseChangedRow(c.kind, c.column, c.value);
        // The window shows what a value that does not convert gives at the same step.
        const Outcome unconverted = chooseChangedRow(c.kind, c.column, "n/a");
        // The one message, at the step that reads the row (the city's for a site).
        const Json message{{"step", c.kind == Kind::Site ? 8 : 7},
                           {"text", "Database review error"}};
        EXPECT_EQ(impossible.model["messages"].dump(), Json::array({message}).dump());
        EXPECT_EQ(impossible.model.dump(), unconverted.model.dump());

        // None of the row's values is taken, not even those before the impossible one.
        const TDesignProject& was = impossible.before;
        const TDesignProject& now = impossible.after;
        EXPECT_EQ(now.Site.height, was.Site.height);
        EXPECT_EQ(now.Site.latitude, was.Site.latitude);
        EXPECT_EQ(now.Site.monthly, was.Site.monthly);
        EXPECT_EQ(now.Site.city, "Alpha");
        EXPECT_EQ(now.StringA.Module.power, 250);
        EXPECT_EQ(now.StringA.Module.MPP_V, 30);
        EXPECT_EQ(now.StringA.Module.kailu_V, 36);
        EXPECT_EQ(now.StringA.Module.duanlu_i, 7);
        EXPECT_EQ(now.StringA.Module.area, 1.6);
        EXPECT_EQ(now.Inverter.inverter_type, "JUV-R3KTL");
        EXPECT_EQ(now.Limits.MaxPVPower, was.Limits.MaxPVPower);
        EXPECT_EQ(now.Limits.MaxDCVoltage, was.Limits.MaxDCVoltage);
        EXPECT_EQ(now.Limits.MinMPPVoltage, was.Limits.MinMPPVoltage);
        EXPECT_EQ(now.Limits.MaxDCCurrent, was.Limits.MaxDCCurrent);
        EXPECT_EQ(now.Limits.MaxACPower, was.Limits.MaxACPower);
    }
}

// Values at the edge of what exists, and temperature coefficients of an unusual sign, are
// used as they stand.
TEST(ImpossibleRows, EdgesAndUnusualCoefficientsAreUsed) {
    Json catalogue = standardCatalogue();
    Json site = catalogue["sites"][0];
    site["country"] = "Edge";
    site["city"] = "Pole";
    site["latitude"] = "-90";
    site["height"] = "9000";
    site["dec"] = "0";
    catalogue["sites"].push_back(site);
    Json module = catalogue["modules"][0];
    module["strings_type"] = "Warm";
    module["kailu_kx"] = "0.2";
    module["mpp_mx"] = "5";
    catalogue["modules"].push_back(module);
    Harness h(catalogue);
    h.choose("ComboBox1", "Edge");
    h.choose("ComboBox2", "Pole");
    h.choose("ComboBox3", "Acme");
    h.choose("ComboBox4", "Warm");
    h.type("SpinEdit6", "1");
    h.type("SpinEdit7", "10");
    EXPECT_TRUE(h.messages.entries.empty());
    EXPECT_EQ(h.workflow.design().Site.latitude, -90);
    EXPECT_EQ(h.workflow.design().Site.height, 9000);
    EXPECT_EQ(h.workflow.design().StringA.Module.kailu_kx, 0.2);
}

}  // namespace
}  // namespace juv::testing
