// The assistant on the workflow: range displays, the inverter table, proposals applied
// through the page's handlers, and a property test over random modules and every model.
#include "workflow/sizing_assistant.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <sstream>

#include "engine/array_totals.h"
#include "engine/inverter_inputs.h"
#include "engine/inverter_limits.h"
#include "engine/number_format.h"
#include "tests/workflow/harness.h"
#include "tools/scenario/sizing_json.h"

namespace juv::testing {
namespace {

// Every mark of a string, as the design table declares them.
std::vector<std::string> stringMarks(std::size_t s) {
    std::vector<std::string> marks;
    for (const StringRow& row : stringRows())
        if (row.checked()) marks.push_back(row.mark[s]);
    return marks;
}

// Site chosen, so the multi-string page is open; the first model (JUV-R1K5: 450 V,
// 100 V MPP minimum, 10 A, 1800 W in the fixture) is in use.
void openStrings(Harness& h) {
    h.choose("ComboBox1", "Testland");
    h.choose("ComboBox2", "Alpha");
}

void useModule(Harness& h, StringId s, const std::string& maker, const std::string& type) {
    const StringControls& c = DesignWorkflow::stringControls()[s];
    h.choose(c.makerList, maker);
    h.choose(c.typeList, type);
}

TEST(RangeDisplay, FollowsTheModuleTheInverterAndTheDesignTemperatures) {
    Harness h;
    openStrings(h);
    EXPECT_EQ(h.text("RangeA"), "");
    useModule(h, StrA, "Acme", "M250");
    // 36 V, -0.33 %/K: 11 x 40.158 V = 441.74 V at -10 degC, 12 are over 450 V.
    // MPP 30 V, -118.8 mV/K: 5 x 24.654 V = 123.27 V at 70 degC, 4 are under 100 V. 7 A of 10 A.
    EXPECT_EQ(h.text("RangeA"), "Fits: 5 to 11 modules per string, up to 1 string");
    EXPECT_EQ(h.text("RangeB"), "");
    // Colder site: 11 x 36 V x 1.165 = 461.34 V at -25 degC; the range takes the design
    // temperatures in, so it ends at 10.
    h.select("Page3");
    h.type("SpinEdit2", "-25");
    EXPECT_EQ(h.text("RangeA"), "Fits: 5 to 10 modules per string, up to 1 string");
    // JUV-R5K: 600 V, 150 V, 25 A: 7 ... 14 modules, 3 strings. At -25 degC 14 x 41.94 V =
    // 587.16 V still fit. At -40 degC 14 x 43.722 V are over.
    h.choose("ComboBox17", "JUV-R5K");
    EXPECT_EQ(h.text("RangeA"), "Fits: 7 to 14 modules per string, up to 3 strings");
    h.type("SpinEdit2", "-40");
    EXPECT_EQ(h.text("RangeA"), "Fits: 7 to 13 modules per string, up to 3 strings");
    h.type("SpinEdit2", "-10");
    EXPECT_EQ(h.text("RangeA"), "Fits: 7 to 14 modules per string, up to 3 strings");
    // Another maker: no type, no range.
    h.choose("ComboBox3", "Zeta");
    EXPECT_EQ(h.text("RangeA"), "");
    useModule(h, StrC, "Acme", "M200");
    EXPECT_NE(h.text("RangeC"), "");
    h.menu("New Design");
    EXPECT_EQ(h.text("RangeC"), "");
}

TEST(RangeDisplay, SaysSoWhenNoCountFits) {
    // One module of 460 V is over the 450 V of JUV-R1K5 at any count.
    Json catalogue = standardCatalogue();
    catalogue["modules"].push_back(Json{{"product_name", "Big"},
                                        {"strings_type", "B1"},
                                        {"power", "300"},
                                        {"MPP_V", "400"},
                                        {"mpp_i", "1"},
                                        {"kailu_V", "460"},
                                        // above the MPP current: a module whose two are equal
                                        // cannot exist, and the catalogue refuses it
                                        {"duanlu_i", "1.1"},
                                        {"area", "2"},
                                        {"kailu_kx", "-0.3"},
                                        {"mpp_mx", "-100"}});
    Harness h(catalogue);
    openStrings(h);
    useModule(h, StrB, "Big", "B1");
    EXPECT_EQ(h.text("RangeB"), "No number of these modules in series fits this inverter.");
    EXPECT_TRUE(h.workflow.sizing().proposals(StrB).empty());
}

// Counts the catalogue reads.
class CountingCatalogue : public MemoryCatalogue {
public:
    using MemoryCatalogue::MemoryCatalogue;
    std::optional<TModuleData> LoadModule(const std::string& maker,
                                          const std::string& type) override {
        ++moduleReads;
        return MemoryCatalogue::LoadModule(maker, type);
    }
    std::optional<TInverterData> LoadInverter(const std::string& model) override {
        ++inverterReads;
        return MemoryCatalogue::LoadInverter(model);
    }
    int moduleReads = 0, inverterReads = 0;
};

TEST(InverterTable, AgreesWithTheMarksOfEachModelChosen) {
    Harness h;
    openStrings(h);
    useModule(h, StrA, "Acme", "M250");
    h.type("SpinEdit6", "1");
    h.type("SpinEdit7", "9");
    useModule(h, StrB, "Acme", "M200");
    h.type("SpinEdit8", "2");
    h.type("SpinEdit9", "8");
    SizingAssistant& sizing = h.workflow.sizing();
    const auto rows = sizing.inverterTable();
    ASSERT_EQ(rows.size(), DesignWorkflow::inverterModels().size());
    int found = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.model);
        if (!row.found) {
            EXPECT_EQ(row.judgement.mark, cmNone);
            continue;
        }
        ++found;
        ASSERT_TRUE(sizing.useInverter(row.model));
        TCheckMark worst = h.page().control("Image23").mark;
        for (std::size_t s = 0; s < 2; ++s)
            for (const std::string& mark : stringMarks(s))
                worst = worseMark(worst, h.page().control(mark).mark);
        for (const char* mark : kInputCurrentMarks)
            worst = worseMark(worst, h.page().control(mark).mark);
        EXPECT_EQ(row.judgement.mark, worst);
        ASSERT_TRUE(row.judgement.ratio);
        EXPECT_EQ(formatFixed(*row.judgement.ratio, 2) + "%", h.text("PowerRate"));
        ASSERT_TRUE(row.fitA);
        EXPECT_EQ(row.fitA->perString, sizing.stringSizing(StrA)->fit.perString);
    }
    EXPECT_EQ(found, 4);

    // Ranked: green, warning, danger, nothing to judge, no data; within a group the DC/AC
    // ratio nearest the target (1.10) first.
    const auto group = [](const SizingAssistant::InverterRow& r) {
        if (!r.found) return 4;
        return r.judgement.mark == cmOk        ? 0
               : r.judgement.mark == cmWarning ? 1
               : r.judgement.mark == cmDanger  ? 2
                                               : 3;
    };
    for (size_t i = 1; i < rows.size(); ++i) {
        const auto &a = rows[i - 1], &b = rows[i];
        EXPECT_LE(group(a), group(b)) << a.model << " before " << b.model;
        if (group(a) == group(b) && b.judgement.dcAc) {
            ASSERT_TRUE(a.judgement.dcAc) << a.model;
            EXPECT_LE(std::fabs(*a.judgement.dcAc - 1.10), std::fabs(*b.judgement.dcAc - 1.10));
        }
    }
}

TEST(InverterTable, ReadsEachModelAndModuleOnce) {
    CountingCatalogue catalogue(standardCatalogue());
    DesignedTexts texts;
    RecordedMessages messages;
    ApplicationState app;
    DesignWorkflow workflow(catalogue, texts, messages, app);
    workflow.createMainWindow();
    auto& page = workflow.page();
    page.userChoose("ComboBox1", 0);
    page.userChoose("ComboBox2", 0);
    page.userChoose("ComboBox3", 0);  // Acme
    page.userChoose("ComboBox4", 0);  // M250
    catalogue.moduleReads = catalogue.inverterReads = 0;
    workflow.sizing().inverterTable();
    EXPECT_EQ(catalogue.inverterReads, static_cast<int>(DesignWorkflow::inverterModels().size()));
    EXPECT_LE(catalogue.moduleReads, 1);
}

TEST(InverterTable, UnreadableCatalogueShowsNoDataAndSaysSo) {
    Harness h;
    openStrings(h);
    h.catalogue.unreachable = true;
    bool failed = false;
    const auto rows = h.workflow.sizing().inverterTable(&failed);
    EXPECT_TRUE(failed);
    for (const auto& row : rows) EXPECT_EQ(row.judgement.mark, cmNone);
}

TEST(Proposals, ApplyTypesTheCountsThroughTheHandlers) {
    Harness h;
    openStrings(h);
    useModule(h, StrA, "Acme", "M250");
    SizingAssistant& sizing = h.workflow.sizing();
    const auto list = sizing.proposals(StrA);
    // 1800 W for 250 W modules: 7 modules give 102.86 %, the only green count in 5 ... 11.
    ASSERT_FALSE(list.empty());
    EXPECT_EQ(list[0].strings, 1);
    EXPECT_EQ(list[0].perString, 7);
    ASSERT_TRUE(sizing.apply(StrA, list[0]));
    EXPECT_EQ(h.text("SpinEdit6"), "1");
    EXPECT_EQ(h.text("SpinEdit7"), "7");
    EXPECT_EQ(h.text("PowerRate"), "102.86%");
    EXPECT_EQ(h.text("StringA_Num"), "Series 7 Block");
    EXPECT_TRUE(h.messages.entries.empty());
    // Without a module type the count fields are read-only: nothing is typed.
    EXPECT_TRUE(sizing.proposals(StrB).empty());
    EXPECT_FALSE(sizing.apply(StrB, list[0]));
}

TEST(SizingOutput, TheReplayMemberAndTheApplyStep) {
    Harness h;
    openStrings(h);
    EXPECT_FALSE(h.page().control("ProposeA").enabled);
    useModule(h, StrA, "Acme", "M250");
    EXPECT_TRUE(h.page().control("ProposeA").enabled);
    EXPECT_FALSE(h.page().control("ProposeB").enabled);
    h.step({{"applyProposal", "A1"}});
    EXPECT_EQ(h.text("SpinEdit6"), "1");
    EXPECT_EQ(h.text("SpinEdit7"), "7");
    h.select("Page3");
    h.type("SpinEdit2", "-25");
    const Json out = sizingJson(h.workflow);
    // The range takes the -25 degC in: 11 modules reach 461.34 V there, over 450 V.
    EXPECT_EQ(out["A"].dump(), R"({"maxStrings":1,"perString":[5,10]})");
    EXPECT_TRUE(out["B"].is_null());
    EXPECT_TRUE(out["C"].is_null());
    // 7, 8 and 9 modules give 102.86 %, 90 % and 80 %, the last on the edge of the band.
    EXPECT_EQ(out["proposals"].dump(), R"({"A":[[1,7],[1,8],[1,9]],"B":null,"C":null})");
    const Json& inverters = out["inverters"];
    ASSERT_EQ(inverters.size(), DesignWorkflow::inverterModels().size());
    // In list order; the fixture has rows for some models only.
    for (size_t i = 0; i < inverters.size(); ++i)
        EXPECT_EQ(inverters[i]["model"], DesignWorkflow::inverterModels()[i]);
    EXPECT_EQ(inverters[0].dump(), R"({"mark":"ok","model":"JUV-R1K5","ratio":"102.86%"})");
    EXPECT_EQ(inverters[1].dump(), R"({"mark":"none","model":"JUV-R1K5-UK","ratio":null})");

    // A step that cannot happen names itself and changes nothing.
    for (const char* bad : {"A4", "B1", "D1", "A0", "A", "Ax", "a1", ""}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(h.step({{"applyProposal", bad}}), ScenarioError);
    }
    EXPECT_THROW(h.step({{"applyProposal", 1}}), ScenarioError);
    EXPECT_EQ(h.text("SpinEdit7"), "7");
}

// ---------------------------------------------------------------------------------------
// Property: every model of the list, random modules

// The inverter rows of the seed data, every column as text.
Json seedInverters() {
    std::istringstream csv(
        readFile(std::string(JUV_FIXTURES_DIR) + "/../../data/inverter_models.csv"));
    std::string line;
    std::getline(csv, line);
    const auto split = [](const std::string& text) {
        std::vector<std::string> cells;
        std::string cell;
        std::istringstream in(text);
        while (std::getline(in, cell, ',')) cells.push_back(cell);
        return cells;
    };
    const std::vector<std::string> header = split(line);
    Json rows = Json::array();
    while (std::getline(csv, line)) {
        const auto cells = split(line);
        Json row = Json::object();
        for (size_t i = 0; i < header.size() && i < cells.size(); ++i) row[header[i]] = cells[i];
        rows.push_back(std::move(row));
    }
    return rows;
}

std::string text(double v) {
    char out[32];
    std::snprintf(out, sizeof out, "%.6g", v);
    return out;
}

Json randomModules(std::mt19937& random, int count) {
    std::uniform_real_distribution<double> u(0, 1);
    Json rows = Json::array();
    for (int i = 0; i < count; ++i) {
        const double kailu = 20 + 80 * u(random);
        const double mpp = kailu * (0.7 + 0.2 * u(random));
        const double power = 50 + 450 * u(random);
        const double isc = 2 + 13 * u(random);
        // The MPP current below the short-circuit current, as in every module that exists
        // (the catalogue refuses others); no check reads it, so it draws no number of its own.
        rows.push_back(Json{{"product_name", "Random"},
                            {"strings_type", "R" + std::to_string(i)},
                            {"power", text(power)},
                            {"MPP_V", text(mpp)},
                            {"mpp_i", text(isc * 0.9)},
                            {"kailu_V", text(kailu)},
                            {"duanlu_i", text(isc)},
                            {"area", text(1 + u(random))},
                            {"kailu_kx", text(-0.2 - 0.3 * u(random))},
                            {"mpp_mx", text(-mpp * (3 + 2 * u(random)))}});
    }
    return rows;
}

// Every (p, n) in 1 ... 100 judged as the page judges a string: all six marks and the ratio.
std::vector<TProposal> everyGreenPair(const TModuleData& module, const TStringDesign& b,
                                      const TStringDesign& c, const TInverterLimits& limits) {
    std::vector<TProposal> out;
    TStringDesign a;
    a.Module = module;
    for (int p = 1; p <= 100; ++p)
        for (int n = 1; n <= 100; ++n) {
            a.Strings = p;
            a.PerString = n;
            a.ModuleCount = moduleCount(p, n);
            computeString(a);
            // Every mark green (a row without a limit has none), and the inputs within theirs.
            bool green = true;
            for (const TComparison& cmp : compareString(a, limits))
                green = green && cmp.mark != cmWarning && cmp.mark != cmDanger;
            const bool used[3] = {true, b.ModuleCount > 0, c.ModuleCount > 0};
            for (const TInputCheck& input : inputChecks(a, b, c, used, limits))
                green = green && input.mark != cmDanger;
            const TArrayTotals t = arrayTotals(a, b, c, limits);
            if (green && t.RatioMark == cmOk) out.push_back({p, n, *t.PowerRatio});
        }
    std::sort(out.begin(), out.end(), rankedBefore);
    return out;
}

TEST(ProposalProperty, EveryProposalIsGreenThroughTheHandlersAndNoneBetterIsMissing) {
    std::mt19937 random(2024);
    const Json inverters = seedInverters();
    ASSERT_EQ(inverters.size(), DesignWorkflow::inverterModels().size());
    constexpr int kModules = 24;
    int proposalsApplied = 0;
    int modelsDone = 0;
    for (const std::string& model : DesignWorkflow::inverterModels()) {
        SCOPED_TRACE(model);
        Json catalogue = standardCatalogue();
        catalogue["inverters"] = inverters;
        Json& modules = catalogue["modules"];
        const Json added = randomModules(random, kModules);
        for (const Json& m : added) modules.push_back(m);
        Harness h(catalogue);
        openStrings(h);
        h.choose("ComboBox17", model);
        const TInverterLimits& limits = h.workflow.design().Limits;
        // Half the models with string B in use beside: its modules count in the ratio and its
        // current in the input it shares with A. Two to four of them stay under the 150 V of
        // the lowest model, and B goes only where its 8.5 A fit the input: no danger message
        // anywhere.
        const bool withB = model.size() % 2 == 0 && limits.MaxDCCurrent >= 8.5;
        if (withB) {
            useModule(h, StrB, "Acme", "M200");
            h.type("SpinEdit8", "1");
            h.type("SpinEdit9", std::to_string(2 + static_cast<int>(random() % 3)));
        }
        for (int i = 0; i < kModules; ++i) {
            const std::string type = "R" + std::to_string(i);
            SCOPED_TRACE(type);
            useModule(h, StrA, "Random", type);
            const TModuleData module = *h.catalogue.LoadModule("Random", type);
            const auto list = h.workflow.sizing().proposals(StrA);
            const TDesignProject& d = h.workflow.design();
            auto every = everyGreenPair(module, d.StringB, d.StringC, limits);
            every.resize(std::min(every.size(), kMostProposals));
            ASSERT_EQ(list, every);

            TStringDesign none;
            const auto alone = proposals(none, none, none, 0, module, limits, {}, 1);
            const auto best = bestProposalAlone(module, limits);
            ASSERT_EQ(best.has_value(), !alone.empty());
            if (best) {
                EXPECT_EQ(*best, alone[0]);
            }

            for (const TProposal& p : list) {
                ASSERT_TRUE(h.workflow.sizing().apply(StrA, p));
                for (const std::string& mark : stringMarks(0))
                    EXPECT_EQ(h.page().control(mark).mark, cmOk) << mark;
                for (const char* mark : kInputCurrentMarks)
                    EXPECT_NE(h.page().control(mark).mark, cmDanger) << mark;
                EXPECT_EQ(h.page().control("Image23").mark, cmOk);
                EXPECT_EQ(h.text("PowerRate"), formatFixed(p.ratio, 2) + "%");
                ++proposalsApplied;
            }
            EXPECT_TRUE(h.messages.entries.empty());
        }
        // String C beside A (at its last proposal, if any) and B: its proposals count the
        // others as they stand and come out green through the handlers as well.
        useModule(h, StrC, "Random", "R" + std::to_string(++modelsDone % kModules));
        for (const TProposal& p : h.workflow.sizing().proposals(StrC)) {
            ASSERT_TRUE(h.workflow.sizing().apply(StrC, p));
            for (const std::string& mark : stringMarks(2))
                EXPECT_EQ(h.page().control(mark).mark, cmOk) << mark;
            for (const char* mark : kInputCurrentMarks)
                EXPECT_NE(h.page().control(mark).mark, cmDanger) << mark;
            EXPECT_EQ(h.page().control("Image23").mark, cmOk);
            EXPECT_EQ(h.text("PowerRate"), formatFixed(p.ratio, 2) + "%");
            ++proposalsApplied;
        }
        EXPECT_TRUE(h.messages.entries.empty());
    }
    // The random modules must exercise the property, not pass it vacuously.
    EXPECT_GT(proposalsApplied, 500);
}

}  // namespace
}  // namespace juv::testing
