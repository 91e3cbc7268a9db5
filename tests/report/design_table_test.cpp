// The declared design table is the one place a string check lives: a row added to it
// shows on the page model, in the report's check rows and in the replay output, with no
// other change anywhere.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/design_table.h"
#include "engine/number_format.h"
#include "report/design_checks.h"
#include "report/design_details.h"
#include "report_fixture.h"
#include "tools/scenario/scenario.h"

namespace juv {
namespace {

using test::kMakerPlain;
using test::kTypePlain;
using test::ReportFixture;

// Twice the open-circuit voltage at 25 degC, held against 300 V: a warning above it.
StringRow madeUpRow() {
    StringRow row{"Made-up check [V]",
                  "V",
                  {"MadeUpA", "MadeUpB", "MadeUpC"},
                  TextPattern::Fixed2,
                  [](const TCheckInput& in) { return 2 * in.Kailu25; },
                  [](const TInverterLimits&) -> std::optional<double> { return 300.0; }};
    row.check = scCurrent;  // any check: the table numbers it after the others
    row.mark = {"MadeUpMarkA", "MadeUpMarkB", "MadeUpMarkC"};
    row.rule = MarkRule::WarningAbove;
    row.advice = saOverCurrent;
    return row;
}

TEST(DesignTable, AMadeUpCheckRowShowsOnThePageTheReportAndTheReplayOutput) {
    const auto checksBefore = stringCheckCount();
    const ScopedStringRow extra(madeUpRow());
    EXPECT_EQ(extra.row().check, checksBefore);
    ReportFixture fx;
    fx.design("JUV-R3KTL",
              {{kMakerPlain, kTypePlain, "1", "8"}, {kMakerPlain, kTypePlain, "1", "2"}});
    const TModuleData& module = fx.module(kMakerPlain, kTypePlain);
    // String A: 8 modules, 2 * 8 * Voc above 300 V; string B: 2 modules, below it.
    const double a = 2 * (8 * module.kailu_V), b = 2 * (2 * module.kailu_V);
    ASSERT_GT(a, 300);
    ASSERT_LT(b, 300);

    const PageModel& page = fx.page();
    EXPECT_EQ(page.text("MadeUpA"), formatFixed(a, 2));
    EXPECT_EQ(page.control("MadeUpMarkA").mark, cmWarning);
    EXPECT_EQ(page.text("MadeUpB"), formatFixed(b, 2));
    EXPECT_EQ(page.control("MadeUpMarkB").mark, cmOk);
    EXPECT_EQ(page.text("MadeUpC"), "");
    EXPECT_EQ(page.control("MadeUpMarkC").mark, cmNone);

    // The report's rows: caption, value, limit, margin and mark of each string.
    const DesignDetails details = fillDesignDetails(fx.workflow().reportSource(), "2026-03-01");
    ASSERT_FALSE(details.strings.captions.empty());
    EXPECT_EQ(details.strings.captions.back(), "Made-up check [V]");
    const DetailsCheck& rowA = details.strings.strings.at(0).checks.back();
    EXPECT_EQ(rowA.value, formatFixed(a, 2));
    EXPECT_EQ(rowA.limit, "≤ 300");
    EXPECT_EQ(rowA.margin, formatSigned(300 - a, 2));
    EXPECT_EQ(rowA.mark, cmWarning);
    // The report's warning band names it with the string that fails it.
    const std::vector<CheckVerdict> findings =
        checkFindings(page, [](const std::string& designed) { return designed; });
    ASSERT_FALSE(findings.empty());
    const std::vector<std::string>& named = findings.back().checks;
    EXPECT_NE(std::find(named.begin(), named.end(), "Made-up check [V] (A)"), named.end());

    // The replay tool's output.
    RecordedMessages messages;
    const Json out = pageModelJson(fx.workflow(), messages);
    EXPECT_EQ(out["texts"]["MadeUpA"], formatFixed(a, 2));
    EXPECT_EQ(out["marks"]["MadeUpMarkA"], "warning");
    EXPECT_EQ(out["marks"]["MadeUpMarkB"], "ok");
}

TEST(DesignTable, EveryCheckHasItsRowItsMarksAndAShownLimit) {
    std::vector<int> seen(static_cast<std::size_t>(stringCheckCount()), 0);
    for (const StringRow& row : stringRows()) {
        if (!row.checked()) continue;
        SCOPED_TRACE(row.caption);
        ++seen.at(static_cast<std::size_t>(row.check));
        EXPECT_NE(row.value, nullptr);
        for (const char* mark : row.mark) EXPECT_NE(mark, nullptr);
        if (row.limitRow >= 0) {
            const StringRow& limit = stringRows().at(static_cast<std::size_t>(row.limitRow));
            EXPECT_TRUE(limit.isLimit());
            EXPECT_EQ(limit.limit, row.limit);
        }
    }
    for (int count : seen) EXPECT_EQ(count, 1);
}

}  // namespace
}  // namespace juv
