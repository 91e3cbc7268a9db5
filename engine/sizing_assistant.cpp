#include "engine/sizing_assistant.h"

#include <algorithm>
#include <cmath>

#include "engine/array_totals.h"

namespace juv {

namespace {

bool voltagesGreen(const TStringValues& values, const TInverterLimits& limits) {
    for (const TComparison& cmp : compareValues(values, limits))
        if (cmp.which != scCurrent && cmp.mark != cmOk) return false;
    return true;
}

bool currentGreen(const TStringValues& values, const TInverterLimits& limits) {
    return compareValues(values, limits)[scCurrent].mark == cmOk;
}

// The modules per string in 1 ... last whose voltage checks pass, ascending. The voltages
// do not depend on the number of parallel strings, so one string stands for any.
std::vector<int> greenPerString(const TModuleData& module, const TInverterLimits& limits,
                                int last) {
    std::vector<int> out;
    for (int n = 1; n <= last; ++n)
        if (voltagesGreen(stringValues(module, 1, n), limits)) out.push_back(n);
    return out;
}

// The parallel strings in 1 ... last whose current check passes, ascending. The current
// does not depend on the modules per string.
std::vector<int> greenStrings(const TModuleData& module, const TInverterLimits& limits, int last) {
    std::vector<int> out;
    for (int p = 1; p <= last; ++p)
        if (currentGreen(stringValues(module, p, 1), limits)) out.push_back(p);
    return out;
}

double distanceFrom100(double ratio) { return std::fabs(ratio - 100); }

}  // namespace

std::optional<TCountRange> perStringRange(const TModuleData& module, const TInverterLimits& limits,
                                          const TCheckTemperatures& temperatures) {
    std::optional<TCountRange> range;
    for (int n = 1; n <= kLongestFitSearch; ++n) {
        if (!voltagesGreen(stringValuesAt(module, 1, n, temperatures), limits)) continue;
        if (!range) range = TCountRange{n, n};
        range->high = n;
    }
    return range;
}

int maxParallelStrings(const TModuleData& module, const TInverterLimits& limits) {
    int most = 0;
    for (int p = 1; p <= kLongestFitSearch; ++p)
        if (currentGreen(stringValues(module, p, 1), limits)) most = p;
    return most;
}

TStringFit stringFit(const TModuleData& module, const TInverterLimits& limits,
                     const TCheckTemperatures& temperatures) {
    return {perStringRange(module, limits, temperatures), maxParallelStrings(module, limits)};
}

TCheckMark worseMark(TCheckMark a, TCheckMark b) {
    // The enumeration runs from the mildest (no mark) to the worst.
    return a > b ? a : b;
}

TModelJudgement judgeModel(const TStringDesign& a, const TStringDesign& b, const TStringDesign& c,
                           const bool (&inUse)[3], const TInverterLimits& limits) {
    TModelJudgement out;
    const TStringDesign* strings[3] = {&a, &b, &c};
    bool any = false;
    for (int i = 0; i < 3; ++i) {
        if (!inUse[i]) continue;
        any = true;
        for (const TComparison& cmp : compareString(*strings[i], limits))
            out.mark = worseMark(out.mark, cmp.mark);
    }
    if (!any) return out;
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
                                 const TInverterLimits& limits, std::size_t most) {
    TStringDesign strings[3] = {a, b, c};
    TStringDesign& x = strings[std::clamp(which, 0, 2)];
    x.Module = module;
    std::vector<TProposal> found;
    const std::vector<int> ns = greenPerString(module, limits, kLargestProposedCount);
    const std::vector<int> ps = greenStrings(module, limits, kLargestProposedCount);
    for (const int n : ns) {
        for (const int p : ps) {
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

std::optional<TProposal> bestProposalAlone(const TModuleData& module,
                                           const TInverterLimits& limits) {
    // Without positive power there is no ratio, or only a negative one: nothing is green.
    if (!(module.power > 0)) return std::nullopt;
    const std::vector<int> ps = greenStrings(module, limits, kLargestProposedCount);
    if (ps.empty()) return std::nullopt;
    const std::vector<int> ns = greenPerString(module, limits, kLargestProposedCount);

    TStringDesign x, none;
    x.Module = module;
    const auto ratioOf = [&](int p, int n) {
        x.ModuleCount = moduleCount(p, n);
        return arrayTotals(x, none, none, limits).PowerRatio;
    };
    std::optional<TProposal> best;
    const auto consider = [&](int p, int n) {
        const std::optional<double> ratio = ratioOf(p, n);
        if (powerRatioMark(ratio) != cmOk) return;
        const TProposal candidate{p, n, *ratio};
        if (!best || rankedBefore(candidate, *best)) best = candidate;
    };
    for (const int n : ns) {
        // The ratio falls as p grows: find the last p still at or above 100 %. The distance
        // from 100 % falls up to it and rises after it, and the green band is one stretch
        // around 100 %, so that p or the next one is the best green p for this n.
        std::size_t lo = 0, hi = ps.size();  // first index whose ratio is below 100 %
        while (lo < hi) {
            const std::size_t mid = (lo + hi) / 2;
            const std::optional<double> r = ratioOf(ps[mid], n);
            if (r && *r >= 100)
                lo = mid + 1;
            else
                hi = mid;
        }
        if (lo > 0) consider(ps[lo - 1], n);
        if (lo < ps.size()) consider(ps[lo], n);
    }
    return best;
}

std::vector<TModuleMatch> searchModules(
    const std::vector<TModuleData>& modules, const TInverterLimits& limits,
    const TModuleFilter& filter, const std::function<void(std::size_t, std::size_t)>& progress) {
    std::vector<TModuleMatch> out;
    constexpr std::size_t kProgressEvery = 1024;
    for (std::size_t i = 0; i < modules.size(); ++i) {
        if (progress && i % kProgressEvery == 0) progress(i, modules.size());
        const TModuleData& m = modules[i];
        if (!filter.maker.empty() && m.product_name != filter.maker) continue;
        if (filter.minPower && !(m.power >= *filter.minPower)) continue;
        if (filter.maxPower && !(m.power <= *filter.maxPower)) continue;
        if (auto best = bestProposalAlone(m, limits)) out.push_back({i, *best});
    }
    if (progress) progress(modules.size(), modules.size());
    return out;
}

}  // namespace juv
