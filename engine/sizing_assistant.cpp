#include "engine/sizing_assistant.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/array_totals.h"
#include "engine/inverter_inputs.h"

namespace juv {

namespace {

bool fails(TCheckMark mark) { return mark == cmWarning || mark == cmDanger; }

// Every check but the current: the voltages at the fixed and at the design temperatures.
bool voltagesGreen(const TStringValues& values, const TModuleData& module,
                   const TInverterLimits& limits, const TCheckTemperatures& design) {
    for (const TComparison& cmp : compareValues(values, module, limits, design))
        if (cmp.which != scCurrent && fails(cmp.mark)) return false;
    return true;
}

bool currentGreen(const TStringValues& values, const TModuleData& module,
                  const TInverterLimits& limits) {
    return !fails(compareValues(values, module, limits)[scCurrent].mark);
}

// The modules per string in 1 ... last whose voltage checks pass, ascending. The voltages
// do not depend on the number of parallel strings, so one string stands for any.
std::vector<int> greenPerString(const TModuleData& module, const TInverterLimits& limits,
                                const TCheckTemperatures& design, int last) {
    std::vector<int> out;
    for (int n = 1; n <= last; ++n)
        if (voltagesGreen(stringValues(module, 1, n), module, limits, design)) out.push_back(n);
    return out;
}

// The parallel strings in 1 ... last whose current check passes, ascending. The current
// does not depend on the modules per string.
std::vector<int> greenStrings(const TModuleData& module, const TInverterLimits& limits, int last) {
    std::vector<int> out;
    for (int p = 1; p <= last; ++p)
        if (currentGreen(stringValues(module, p, 1), module, limits)) out.push_back(p);
    return out;
}

double distanceFrom100(double ratio) { return std::fabs(ratio - 100); }

}  // namespace

std::optional<TCountRange> perStringRange(const TModuleData& module, const TInverterLimits& limits,
                                          const TCheckTemperatures& design) {
    std::optional<TCountRange> range;
    for (int n = 1; n <= kLongestFitSearch; ++n) {
        if (!voltagesGreen(stringValues(module, 1, n), module, limits, design)) continue;
        if (!range) range = TCountRange{n, n};
        range->high = n;
    }
    return range;
}

int maxParallelStrings(const TModuleData& module, const TInverterLimits& limits) {
    int most = 0;
    for (int p = 1; p <= kLongestFitSearch; ++p)
        if (currentGreen(stringValues(module, p, 1), module, limits)) most = p;
    return most;
}

TStringFit stringFit(const TModuleData& module, const TInverterLimits& limits,
                     const TCheckTemperatures& design) {
    return {perStringRange(module, limits, design), maxParallelStrings(module, limits)};
}

TCheckMark worseMark(TCheckMark a, TCheckMark b) {
    // The enumeration runs from the mildest (no mark) to the worst.
    return a > b ? a : b;
}

TModelJudgement judgeModel(const TStringDesign& a, const TStringDesign& b, const TStringDesign& c,
                           const bool (&inUse)[3], const TInverterLimits& limits,
                           const TCheckTemperatures& design) {
    TModelJudgement out;
    const TStringDesign* strings[3] = {&a, &b, &c};
    bool any = false;
    for (int i = 0; i < 3; ++i) {
        if (!inUse[i]) continue;
        any = true;
        for (const TComparison& cmp : compareString(*strings[i], limits, design))
            out.mark = worseMark(out.mark, cmp.mark);
    }
    if (!any) return out;
    for (const TInputCheck& input : inputChecks(a, b, c, inUse, limits))
        out.mark = worseMark(out.mark, input.mark);
    const TArrayTotals totals = arrayTotals(a, b, c, limits);
    out.ratio = totals.PowerRatio;
    out.mark = worseMark(out.mark, totals.RatioMark);
    return out;
}

bool rankedBefore(const TProposal& x, const TProposal& y) {
    const double dx = distanceFrom100(x.ratio), dy = distanceFrom100(y.ratio);
    if (dx != dy) return dx < dy;
    const long long mx = static_cast<long long>(x.strings) * x.perString;
    const long long my = static_cast<long long>(y.strings) * y.perString;
    if (mx != my) return mx < my;
    return x.strings < y.strings;
}

std::vector<TProposal> proposals(const TStringDesign& a, const TStringDesign& b,
                                 const TStringDesign& c, int which, const TModuleData& module,
                                 const TInverterLimits& limits, const TCheckTemperatures& design,
                                 std::size_t most) {
    TStringDesign strings[3] = {a, b, c};
    const int at = std::clamp(which, 0, 2);
    TStringDesign& x = strings[at];
    x.Module = module;
    // The current the string's input carries already from the other strings in use on it.
    double shared = 0;
    for (int i = 0; i < 3; ++i)
        if (i != at && strings[i].ModuleCount > 0 &&
            inputOf(strings[i], limits) == inputOf(x, limits))
            shared += strings[i].Current;
    std::vector<TProposal> found;
    const std::vector<int> ns = greenPerString(module, limits, design, kLargestProposedCount);
    const std::vector<int> ps = greenStrings(module, limits, kLargestProposedCount);
    for (const int n : ns) {
        for (const int p : ps) {
            if (shared + stringValues(module, p, n).Current > limits.MaxDCCurrent) continue;
            x.ModuleCount = moduleCount(p, n);
            const TArrayTotals t = arrayTotals(strings[0], strings[1], strings[2], limits);
            if (t.RatioMark == cmOk) found.push_back({p, n, *t.PowerRatio});
        }
    }
    const std::size_t kept = std::min(most, found.size());
    std::partial_sort(found.begin(), found.begin() + static_cast<std::ptrdiff_t>(kept), found.end(),
                      rankedBefore);
    found.resize(kept);
    return found;
}

namespace {

// What the search needs of the inverter, worked out once for every module.
struct SearchLimits {
    const TInverterLimits& limits;
    const TCheckTemperatures& design;
    // The numerator of the power ratio, MaxPVPower * 100, as arrayTotals forms it.
    double ratioNumerator;
    SearchLimits(const TInverterLimits& l, const TCheckTemperatures& d)
        : limits(l), design(d), ratioNumerator(l.MaxPVPower * 100) {}
};

constexpr std::array<double, kLargestProposedCount + 1> kReciprocal = [] {
    std::array<double, kLargestProposedCount + 1> r{};
    for (std::size_t n = 1; n < r.size(); ++n) r[n] = 1.0 / static_cast<double>(n);
    return r;
}();

// The best green proposal of one module as string A alone. Called for every module of the
// catalogue, so it allocates nothing and copies no module: the parallel strings that pass
// live in an array on the stack, and the current and the ratio are the check's and the
// totals' formulas for this one string (the property tests hold it to proposals()).
std::optional<TProposal> bestAlone(const TModuleData& module, const SearchLimits& search) {
    // Without positive power there is no ratio, or only a negative one: nothing is green.
    if (!(module.power > 0)) return std::nullopt;
    const TInverterLimits& limits = search.limits;
    // The current check of compareValues: Current = strings * duanlu_i, over the limit is a
    // warning.
    std::array<int, kLargestProposedCount> ps{};
    std::size_t pCount = 0;
    for (int p = 1; p <= kLargestProposedCount; ++p)
        if (!(p * module.duanlu_i > limits.MaxDCCurrent)) ps[pCount++] = p;
    if (pCount == 0) return std::nullopt;

    // arrayTotals with B and C not in use: their terms add +0 to a positive total. Each
    // ratio of the n in hand is worked out once.
    int ratiosOf = 0;
    std::array<int, kLargestProposedCount + 1> ratioFor{};
    std::array<double, kLargestProposedCount + 1> ratios{};
    const auto ratioOf = [&](int p) {
        const auto at = static_cast<std::size_t>(p);
        if (ratioFor[at] != ratiosOf) {
            ratioFor[at] = ratiosOf;
            ratios[at] = search.ratioNumerator / (moduleCount(p, ratiosOf) * module.power);
        }
        return ratios[at];
    };
    // The index in ps of the first p whose ratio is below 100 %, pCount when there is none.
    // The usual current check passes 1 ... P: then an estimate of p from the ratio, settled
    // by the exact ratios on either side, finds it; otherwise a binary search over ps.
    const bool prefix = ps[pCount - 1] == static_cast<int>(pCount);
    const double modulesAt100 = search.ratioNumerator / (100 * module.power);
    const auto firstBelow100 = [&](int n) {
        if (prefix) {
            // Only an estimate: 1 / n from a table spares a division.
            const double estimate = modulesAt100 * kReciprocal[static_cast<std::size_t>(n)];
            std::size_t at = 0;  // p = at is the last at or above 100 %
            if (estimate >= static_cast<double>(pCount))
                at = pCount;
            else if (estimate >= 1)
                at = static_cast<std::size_t>(estimate);
            while (at < pCount && ratioOf(static_cast<int>(at) + 1) >= 100) ++at;
            while (at > 0 && !(ratioOf(static_cast<int>(at)) >= 100)) --at;
            return at;
        }
        std::size_t lo = 0, hi = pCount;
        while (lo < hi) {
            const std::size_t mid = (lo + hi) / 2;
            if (ratioOf(ps[mid]) >= 100)
                lo = mid + 1;
            else
                hi = mid;
        }
        return lo;
    };
    std::optional<TProposal> best;
    for (int n = 1; n <= kLargestProposedCount; ++n) {
        ratiosOf = n;
        // The ratio falls as p grows: find the last p still at or above 100 %. The distance
        // from 100 % falls up to it and rises after it, and the green band is one stretch
        // around 100 %, so that p or the next one is the best green p for this n.
        const std::size_t lo = firstBelow100(n);
        // The voltages of n are judged only when one of its two would be the best so far:
        // most n never get that far, and their checks were most of the work.
        enum { unknown, green, notGreen } voltages = unknown;
        for (const std::size_t at : {lo - 1, lo}) {
            if (at >= pCount) continue;  // lo - 1 wraps round when lo is 0
            const TProposal candidate{ps[at], n, ratioOf(ps[at])};
            // powerRatioMark's band, without its optional: that one's round trip through
            // memory cost more than the rest of the search.
            if (!(candidate.ratio >= kRatioBandLow && candidate.ratio <= kRatioBandHigh)) continue;
            if (best && !rankedBefore(candidate, *best)) continue;
            if (voltages == unknown)
                voltages = voltagesGreen(stringValues(module, 1, n), module, limits, search.design)
                               ? green
                               : notGreen;
            if (voltages == notGreen) break;
            best = candidate;
        }
    }
    return best;
}

}  // namespace

std::optional<TProposal> bestProposalAlone(const TModuleData& module, const TInverterLimits& limits,
                                           const TCheckTemperatures& design) {
    return bestAlone(module, SearchLimits(limits, design));
}

std::vector<TModuleMatch> searchModules(
    const std::vector<TModuleData>& modules, const TInverterLimits& limits,
    const TModuleFilter& filter, const std::function<void(std::size_t, std::size_t)>& progress,
    const TCheckTemperatures& design) {
    std::vector<TModuleMatch> out;
    const SearchLimits search(limits, design);
    constexpr std::size_t kProgressEvery = 1024;
    for (std::size_t i = 0; i < modules.size(); ++i) {
        if (progress && i % kProgressEvery == 0) progress(i, modules.size());
        const TModuleData& m = modules[i];
        if (!filter.maker.empty() && m.product_name != filter.maker) continue;
        if (filter.minPower && !(m.power >= *filter.minPower)) continue;
        if (filter.maxPower && !(m.power <= *filter.maxPower)) continue;
        if (auto best = bestAlone(m, search)) out.push_back({i, *best});
    }
    if (progress) progress(modules.size(), modules.size());
    return out;
}

}  // namespace juv
