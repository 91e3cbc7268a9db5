// What fits: the module counts and inverter models that the string checks and the power
// ratio judge green. Everything here asks the checks themselves (string_check, array_totals)
// count by count, so a range or a proposal can never disagree with the marks the page shows.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/design_state.h"
#include "engine/string_check.h"

namespace juv {

// Counts tried for the fitting range: modules per string and parallel strings 1 ... 200.
inline constexpr int kLongestFitSearch = 200;
// Proposals stay inside the count fields, 1 ... 100.
inline constexpr int kLargestProposedCount = inputs::Count.maximum;
inline constexpr std::size_t kMostProposals = 10;

struct TCountRange {
    int low = 0;
    int high = 0;
    bool operator==(const TCountRange&) const = default;
};

struct TStringFit {
    // Smallest and largest modules per string whose five voltage checks are all green.
    std::optional<TCountRange> perString;
    // Largest number of parallel strings whose current check is green; 0 when one is over.
    int maxStrings = 0;
};

// The n in 1 ... 200 whose voltage checks, at the fixed check temperatures and at the design
// temperatures, are all green; empty when none does.
std::optional<TCountRange> perStringRange(const TModuleData& module, const TInverterLimits& limits,
                                          const TCheckTemperatures& design = {});
int maxParallelStrings(const TModuleData& module, const TInverterLimits& limits);
TStringFit stringFit(const TModuleData& module, const TInverterLimits& limits,
                     const TCheckTemperatures& design = {});

// The worst of two marks: danger before warning before ok before none.
TCheckMark worseMark(TCheckMark a, TCheckMark b);

struct TModelJudgement {
    TCheckMark mark = cmNone;  // worst of the string marks and the ratio mark
    std::optional<double> ratio;
    std::optional<double> dcAc;  // the DC/AC ratio, without a mark
};

// The order of "Which inverters fit?": green, then warning, then danger, then a model with
// nothing to judge, then one the catalogue has no data for; within a group the DC/AC ratio
// nearest `dcAcTarget` first, a model without one last. False for equal ranks.
bool modelRankedBefore(bool foundX, const TModelJudgement& x, bool foundY, const TModelJudgement& y,
                       double dcAcTarget);

// The marks the strings in use (inUse[0..2] for A, B, C, figures as stored), the currents
// of the inverter's inputs and the power ratio would get with `limits`; cmNone when no
// string is in use.
TModelJudgement judgeModel(const TStringDesign& a, const TStringDesign& b, const TStringDesign& c,
                           const bool (&inUse)[3], const TInverterLimits& limits,
                           const TCheckTemperatures& design = {});

struct TProposal {
    int strings = 0;    // parallel strings p
    int perString = 0;  // modules per string n
    double ratio = 0;   // power ratio of the whole array with this string [%]
    bool operator==(const TProposal&) const = default;
};

// Proposals rank by the distance of the ratio from 100 %, then by fewer modules, then by
// fewer parallel strings (longer strings carry less current for the same power).
bool rankedBefore(const TProposal& x, const TProposal& y);

// The best (p, n), each in 1 ... 100, for string `which` (0 A, 1 B, 2 C) made of `module`,
// the other two strings as they stand (a string counts while its ModuleCount is above 0):
// every string mark, the current of the string's input and the ratio mark green. At most
// `most`, best first.
std::vector<TProposal> proposals(const TStringDesign& a, const TStringDesign& b,
                                 const TStringDesign& c, int which, const TModuleData& module,
                                 const TInverterLimits& limits,
                                 const TCheckTemperatures& design = {},
                                 std::size_t most = kMostProposals);

// proposals(...)[0] for the module as string A alone, without trying every pair: the ratio
// falls as p grows, so for each n only the two p around 100 % can be best.
std::optional<TProposal> bestProposalAlone(const TModuleData& module, const TInverterLimits& limits,
                                           const TCheckTemperatures& design = {});

// One string of a layout: `strings` parallel strings of `perString` modules on inverter
// input `input`; strings 0 when the string is not in use.
struct TLayoutString {
    int strings = 0;
    int perString = 0;
    int input = 1;
    bool inUse() const { return strings > 0; }
    bool operator==(const TLayoutString&) const = default;
};

// The whole array of one module type over the strings A, B and C.
struct TLayout {
    std::array<TLayoutString, 3> string{};
    double dcAc = 0;   // array power at STC / rated AC power
    double ratio = 0;  // power ratio [%]
    int modules() const;
    int stringsInUse() const;
};

// The strings as a layout puts them on the page: the module on every string in use, the
// counts and the input; strings not in use get no module and count 0.
std::array<TStringDesign, 3> layoutStrings(const TLayout& layout, const TModuleData& module);

// Whether the checks judge the layout all green: every mark of every string in use, the
// currents of the inputs and the power ratio. Sets the layout's dcAc and ratio.
bool layoutGreen(TLayout& layout, const TModuleData& module, const TInverterLimits& limits,
                 const TCheckTemperatures& design = {});

// The all-green layouts of `module` over the strings A, B, C (each string 0 ... 100
// parallel strings of the modules per string that fit) and, on two-input models, the
// inputs: A on input 1, B on input 2, C on either; a layout always uses string A. Ranked
// by the distance of the DC/AC ratio from `dcAcTarget`, then fewer modules, then fewer
// strings in use, then by the counts of A, B, C, smallest first. At most `most`.
// Empty while the inverter has no rated AC power.
std::vector<TLayout> layouts(const TModuleData& module, const TInverterLimits& limits,
                             double dcAcTarget, const TCheckTemperatures& design = {},
                             std::size_t most = kMostProposals);

// Module efficiency [%]: power / (area * 1000 W/m2) * 100; 0 without an area.
double moduleEfficiency(const TModuleData& module);

struct TModuleFilter {
    std::string maker;                                   // empty: every maker
    std::optional<double> minPower, maxPower;            // [W], both ends included
    std::optional<double> minEfficiency, maxEfficiency;  // [%], both ends included
};

struct TModuleMatch {
    std::size_t index = 0;  // into the searched list
    TLayout best;           // layouts(...)[0]
};

// Every module of the list that passes the filter and has a green layout, ranked by the
// distance of its best layout's DC/AC ratio from the target, then by higher efficiency,
// then in list order. `progress` (done, total) is called now and then.
std::vector<TModuleMatch> searchModules(
    const std::vector<TModuleData>& modules, const TInverterLimits& limits,
    const TModuleFilter& filter, double dcAcTarget,
    const std::function<void(std::size_t, std::size_t)>& progress = {},
    const TCheckTemperatures& design = {});

// The same rows, each module judged as string A alone (bestProposalAlone), in list order.
std::vector<std::pair<std::size_t, TProposal>> searchModulesAlone(
    const std::vector<TModuleData>& modules, const TInverterLimits& limits,
    const TModuleFilter& filter, const TCheckTemperatures& design = {});

// Whether the module passes the filter.
bool passesFilter(const TModuleData& module, const TModuleFilter& filter);

}  // namespace juv
