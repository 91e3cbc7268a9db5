// A site by coordinates: the irradiation of its grid cell, everything downstream as for a
// catalogue city, the point without a cell, and the design file that keeps the site.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <set>

#include "tests/workflow/harness.h"
#include "workflow/location_page.h"

namespace juv::testing {
namespace {

// Alpha of the standard catalogue (latitude 40, height 0, 100 each month) as a grid cell,
// and where Alpha and Beta lie.
Json catalogueWithGrid() {
    // Adds two grid cells and a table of positions to the standard catalogue; cell values are
    // strings, as in the other catalogue rows.
    Json rows = standardCatalogue();
    Json cell = {{"lat", "40"}, {"lon", "10"}};
    for (const char* month :
         {"jan", "feb", "mar", "apr", "may", "jun", "jul", "aug", "sep", "oct", "nov", "dec"})
        cell[month] = "100";
    // The second cell is a copy moved to latitude -20 with May set to -1, so it exists yet is
    // refused as a source of irradiation.
    Json negative = cell;
    negative["lat"] = "-20";
    negative["may"] = "-1";
    rows["grid"] = Json::array({cell, negative});
    // Alpha lies 0.7 degrees east of the cell at (40, 10); this gives the 60 km of the
    // nearest-city test.
    rows["positions"] = Json::array(
        {{{"country", "Testland"}, {"city", "Alpha"}, {"latitude", "40"}, {"longitude", "10.7"}},
         {{"country", "Testland"}, {"city", "Beta"}, {"latitude", "52.5"}, {"longitude", "13.4"}}});
    return rows;
}

// An empty name leaves the name key out, so the workflow gives the site its default name, which is
// its formatted coordinates.
Json coordinatesStep(double lat, double lon, int height, const std::string& name) {
    Json point = {{"lat", lat}, {"lon", lon}, {"height", height}};
    if (!name.empty()) point["name"] = name;
    return {{"coordinates", point}};
}

// The fixture is read and parsed again on every call, so each caller gets its own copy.
Json siteToResult() { return parseJson(readFile(fixturePath("scenarios/site_to_result.json"))); }

// The site_to_result steps with its country and city replaced by `site`.
Json throughToResult(const Json& site) {
    // Drops the fixture's first two steps, the country and city choices, and puts the given step
    // in their place; the rest of the scenario plays as written.
    Json steps = siteToResult().at("steps");
    steps.erase(steps.begin(), steps.begin() + 2);
    steps.insert(steps.begin(), site);
    return {{"steps", steps}};
}

// Texts that name the site itself; every other display is the same for any site with
// the same data.
const std::set<std::string> kSiteNames = {"ComboBox1", "ComboBox2", "Label56", "Label64",
                                          "Position"};

// Takes the model by value, so the caller's copy is untouched; with the site-naming texts and both
// site lists removed, two runs for different sites can be compared whole.
Json withoutSiteNames(Json model) {
    for (const std::string& name : kSiteNames) model["texts"].erase(name);
    model["items"].erase("ComboBox1");
    model["items"].erase("ComboBox2");
    return model;
}

TEST(CoordinatesSite, GoesToTheResultAsTheCatalogueCityWithTheSameData) {
    for (const char* model : {"Classic", "Sky model"}) {
        SCOPED_TRACE(model);
        Harness city(catalogueWithGrid());
        Harness point(catalogueWithGrid());
        // Both harnesses get the same site model from the menu before playing, so the comparison
        // holds for either model.
        for (Harness* h : {&city, &point}) h->menu(model);
        city.player.play(siteToResult());
        // Cell (40, 10) holds the point; at latitude 40 it is Alpha to the last figure.
        point.player.play(throughToResult(coordinatesStep(40, 10.9, 0, "Gamma")));
        EXPECT_TRUE(point.messageTexts().empty());
        // dump(1) indents the JSON, so a mismatch shows up line by line.
        EXPECT_EQ(withoutSiteNames(pageModelJson(point.workflow, point.messages)).dump(1),
                  withoutSiteNames(pageModelJson(city.workflow, city.messages)).dump(1));
        if (std::string(model) == "Classic") {
            // The fixture's hand-checked figures, for the point as for the city. The fixture is
            // held here: a range over a part of a temporary would outlive it.
            const Json fixture = siteToResult();
            for (const auto& [name, value] : fixture["expect"]["texts"].items()) {
                if (kSiteNames.count(name) == 0) {
                    EXPECT_EQ(point.text(name), value.get<std::string>()) << name;
                }
            }
        }
        // The point is named by its coordinates to two decimals in the country place and by its
        // name in the city place; Position joins the two as name;coordinates.
        EXPECT_EQ(point.text("ComboBox1"), "40.00, 10.90");
        EXPECT_EQ(point.text("ComboBox2"), "Gamma");
        EXPECT_EQ(point.text("Position"), "Gamma;40.00, 10.90");
        EXPECT_EQ(point.text("Label56"), "Country:40.00, 10.90");
        EXPECT_EQ(point.text("Label64"), "City:Gamma");
    }
}

TEST(CoordinatesSite, TheSiteTakesThePointItsHeightAndItsName) {
    Harness h(catalogueWithGrid());
    h.choose("ComboBox1", "Testland");  // the item asks for the dialog: the list stays
    h.step(coordinatesStep(40.5, 10.25, 494, ""));
    const TSiteClimate& site = h.workflow.design().Site;
    EXPECT_EQ(site.latitude, 40.5);
    EXPECT_EQ(site.height, 494);
    // Index 4 is May, taken from the cell at (40, 10); the -1 of the other cell does not reach
    // this point.
    EXPECT_EQ(site.monthly[4], 100);
    EXPECT_EQ(h.text("ComboBox2"), "40.50, 10.25");  // the default name
    ASSERT_TRUE(h.workflow.coordinateSite().has_value());
    EXPECT_EQ(h.workflow.coordinateSite()->longitude, 10.25);
    // While a point is the site, the city list holds no items.
    EXPECT_TRUE(h.page().control("ComboBox2").items.empty());
    // The country list offers its countries again; one takes the place of the point.
    h.choose("ComboBox1", "Testland");
    EXPECT_FALSE(h.workflow.coordinateSite().has_value());
    EXPECT_EQ(h.page().control("ComboBox2").items,
              (std::vector<std::string>{"Alpha", "Beta", "Alpha"}));
}

// Each case first chooses Beta, then steps to a point with no usable cell; the page, the monthly
// irradiation and the empty coordinate site must stay as before, with one message.
TEST(CoordinatesSite, APointWithoutACellChangesNothing) {
    struct Case {
        const char* what;
        Json catalogue;
        double lat, lon;
    };
    const Case cases[] = {
        {"no such cell", catalogueWithGrid(), -33.9, 151.2},
        {"a cell with a negative month", catalogueWithGrid(), -19.5, 10.5},
        {"a catalogue without the grid", standardCatalogue(), 40.5, 10.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Harness h(c.catalogue);
        h.choose("ComboBox1", "Testland");
        h.choose("ComboBox2", "Beta");
        const std::string before = pageModelJson(h.workflow, h.messages).dump();
        const TSiteClimate site = h.workflow.design().Site;
        h.step(coordinatesStep(c.lat, c.lon, 10, "Nowhere"));
        EXPECT_EQ(h.messageTexts(), std::vector<std::string>{"Database review error"});
        // pageModelJson takes the message log, so the expected message is cleared before the page
        // is compared with the one made before the step.
        h.messages.entries.clear();
        EXPECT_EQ(pageModelJson(h.workflow, h.messages).dump(), before);
        EXPECT_EQ(h.workflow.design().Site.monthly, site.monthly);
        EXPECT_FALSE(h.workflow.coordinateSite().has_value());
    }
}

TEST(CoordinatesSite, TheReplayStepRefusesWhatTheDialogRefuses) {
    // Each step breaks one rule: latitude past 90, longitude past -180, height 9001, no height, a
    // latitude given as text, a fractional height, or a name that is not a string.
    const Json steps[] = {
        coordinatesStep(90.5, 0, 0, "x"),
        coordinatesStep(0, -180.5, 0, "x"),
        coordinatesStep(0, 0, 9001, "x"),
        {{"coordinates", {{"lat", 40}, {"lon", 10}}}},                   // no height
        {{"coordinates", {{"lat", "40"}, {"lon", 10}, {"height", 0}}}},  // text
        {{"coordinates", {{"lat", 40}, {"lon", 10}, {"height", 1.5}}}},  // fraction
        {{"coordinates", {{"lat", 40}, {"lon", 10}, {"height", 0}, {"name", 5}}}},
    };
    for (const Json& step : steps) {
        SCOPED_TRACE(step.dump());
        Harness h(catalogueWithGrid());
        // Each bad step throws, and the workflow keeps no coordinate site.
        EXPECT_THROW(h.step(step), ScenarioError);
        EXPECT_FALSE(h.workflow.coordinateSite().has_value());
    }
}

TEST(CoordinatesSite, NamesTheNearestCatalogueCity) {
    Harness h(catalogueWithGrid());
    // 0.7 degrees of longitude at 40 N: 59.6 km.
    EXPECT_EQ(h.workflow.location().nearestSiteText(40, 10),
              "Nearest city: Alpha, Testland, 60 km");
    // Beta at (52.5, 13.4) is the city nearest to (52, 13), at 62 km.
    EXPECT_EQ(h.workflow.location().nearestSiteText(52, 13), "Nearest city: Beta, Testland, 62 km");
    Harness none;  // a catalogue that knows no position
    // With no positions known, the text is empty rather than naming a city.
    EXPECT_EQ(none.workflow.location().nearestSiteText(40, 10), "");
}

TEST(CoordinatesSite, TheDesignFileOpensOnACatalogueWithoutTheGrid) {
    const std::string file =
        (std::filesystem::temp_directory_path() / "juv-coordinates-site.juvd").string();
    Harness saved(catalogueWithGrid());
    saved.player.play(throughToResult(coordinatesStep(40.25, 10.5, 494, "Gamma")));
    ASSERT_TRUE(saved.document.save(file));
    const Json written = parseJson(readFile(file));
    // The point is written with its own twelve months, so the file does not depend on a grid to
    // open again.
    EXPECT_EQ(written["location"]["coordinates"],
              parseJson(R"({"latitude": 40.25, "longitude": 10.5, "height": 494, "name": "Gamma",
                  "irradiation": [100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100]})"));
    // A point site writes no country.
    EXPECT_TRUE(written["location"]["country"].is_null());

    Harness opened;  // the standard catalogue: no grid
    ASSERT_TRUE(opened.document.open(file));
    // The file is removed right after opening, before the checks, so a failed expectation leaves
    // no file behind.
    std::remove(file.c_str());
    EXPECT_TRUE(opened.messageTexts().empty());
    EXPECT_EQ(pageModelJson(opened.workflow, opened.messages)["texts"].dump(1),
              pageModelJson(saved.workflow, saved.messages)["texts"].dump(1));
    EXPECT_EQ(opened.workflow.coordinateSite(), saved.workflow.coordinateSite());
    // Opening a file does not count as a change to the design.
    EXPECT_FALSE(opened.document.modified());
}

TEST(CoordinatesSite, AFileWithAnImpossibleSiteIsRefused) {
    const std::string valid = R"({"format": "JUV design", "version": 1, "location": {
        "coordinates": {"latitude": 40, "longitude": 10, "height": 0, "name": "Gamma",
                        "irradiation": [1,2,3,4,5,6,7,8,9,10,11,12]}}})";
    ASSERT_EQ(parseDesignFile(valid).problem, DesignFileProblem::None);
    EXPECT_EQ(parseDesignFile(valid).design.coordinates->monthly[11], 12);
    // Each case swaps one piece of text in the valid file and gives the entry the reading must
    // name as the problem.
    const struct {
        const char* from;
        const char* to;
        const char* entry;
    } cases[] = {
        {"\"latitude\": 40", "\"latitude\": 91", "location.coordinates.latitude"},
        {"\"longitude\": 10", "\"longitude\": -181", "location.coordinates.latitude"},
        {"\"height\": 0", "\"height\": 9001", "location.coordinates.height"},
        {"\"height\": 0", "\"height\": 0.5", "location.coordinates.height"},
        {"\"name\": \"Gamma\"", "\"name\": \"\"", "location.coordinates.name"},
        {"\"name\": \"Gamma\"", "\"name\": \"a\\nb\"", "location.coordinates.name"},
        {",12]", "]", "location.coordinates.irradiation"},
        {"[1,", "[-1,", "location.coordinates.irradiation"},
        {"[1,", "[\"1\",", "location.coordinates.irradiation"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.to);
        std::string text = valid;
        // Only the first match is replaced; each "from" text occurs in the valid file exactly
        // once.
        text.replace(text.find(c.from), std::string(c.from).size(), c.to);
        const DesignFileReading reading = parseDesignFile(text);
        // Every case is a WrongValue: a number out of range, a fractional height, an empty or
        // multi-line name, eleven months, a negative month, or a month given as text.
        EXPECT_EQ(reading.problem, DesignFileProblem::WrongValue);
        EXPECT_EQ(reading.entry, c.entry);
    }
}

}  // namespace
}  // namespace juv::testing
