#include "engine/sizing_assistant.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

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

// The voltage checks of the table's own rows for n modules per string, worked inline: no
// comparison list, no row table. Each value is the formula of stringValues or of its
// design-temperature row with the same operands in the same order, and each test the rule
// of its row, so the answer equals theirs to the bit. A row added to the table is not seen
// here: a green answer is a screen, confirmed by the checks themselves before it is used.
class VoltageScreen {
public:
    VoltageScreen(const TModuleData& module, const TInverterLimits& limits,
                  const TCheckTemperatures& design)
        : m_(module), l_(limits), d_(design) {}

    bool green(int n) const {
        constexpr double kModuleDataTemp = 25;
        const TCheckTemperatures fixed{};
        const double toHottest = fixed.hottest - kModuleDataTemp;
        const double toColdest = kModuleDataTemp - fixed.coldest;
        const double maxV = l_.MaxDCVoltage, minMpp = l_.MinMPPVoltage;
        // The open-circuit voltages: danger above the maximum DC voltage.
        const double kailu25 = n * m_.kailu_V;
        if (kailu25 > maxV) return false;
        if (kailu25 + std::fabs(m_.kailu_kx) * kailu25 / 100 * toColdest > maxV) return false;
        if (kailu25 + std::fabs(m_.kailu_kx) * kailu25 / 100 * (25 - d_.coldest) > maxV)
            return false;
        // The MPP voltages: a warning unless at least the least MPP voltage.
        const double mpp25 = n * m_.MPP_V;
        if (!(m_.mpp_mx / 1000 * toHottest * n + mpp25 >= minMpp)) return false;
        if (!(m_.mpp_mx / 1000 * 25.0 * n + mpp25 >= minMpp)) return false;
        if (!(mpp25 - m_.mpp_mx / 1000 * 10.0 * n >= minMpp)) return false;
        if (!(m_.mpp_mx / 1000 * (d_.hottest - 25) * n + mpp25 >= minMpp)) return false;
        // The top of the MPP range, when the data sheet gives one: a warning above it.
        if (l_.MaxMPPVoltage &&
            m_.mpp_mx / 1000 * (d_.coldest - 25) * n + mpp25 > *l_.MaxMPPVoltage)
            return false;
        return true;
    }

private:
    const TModuleData& m_;
    const TInverterLimits& l_;
    const TCheckTemperatures& d_;
};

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
    out.dcAc = totals.DcAcRatio;
    out.mark = worseMark(out.mark, totals.RatioMark);
    return out;
}

bool modelRankedBefore(bool foundX, const TModelJudgement& x, bool foundY, const TModelJudgement& y,
                       double dcAcTarget) {
    const auto group = [](bool found, TCheckMark mark) {
        if (!found) return 4;
        switch (mark) {
            case cmOk:
                return 0;
            case cmWarning:
                return 1;
            case cmDanger:
                return 2;
            case cmNone:
                break;
        }
        return 3;
    };
    const int gx = group(foundX, x.mark), gy = group(foundY, y.mark);
    if (gx != gy) return gx < gy;
    const auto distance = [&](const TModelJudgement& j) {
        return j.dcAc ? std::fabs(*j.dcAc - dcAcTarget) : std::numeric_limits<double>::infinity();
    };
    return distance(x) < distance(y);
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
    const VoltageScreen screen(module, limits, search.design);
    for (int n = 1; n <= kLargestProposedCount; ++n) {
        // Most n fail a voltage: the inline screen rules them out before any ratio is
        // worked out. The checks themselves still judge the n that would be best.
        if (!screen.green(n)) continue;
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

bool passesFilter(const TModuleData& m, const TModuleFilter& filter) {
    if (!filter.maker.empty() && m.product_name != filter.maker) return false;
    if (filter.minPower && !(m.power >= *filter.minPower)) return false;
    if (filter.maxPower && !(m.power <= *filter.maxPower)) return false;
    if (filter.minEfficiency || filter.maxEfficiency) {
        const double efficiency = moduleEfficiency(m);
        if (filter.minEfficiency && !(efficiency >= *filter.minEfficiency)) return false;
        if (filter.maxEfficiency && !(efficiency <= *filter.maxEfficiency)) return false;
    }
    return true;
}

std::vector<std::pair<std::size_t, TProposal>> searchModulesAlone(
    const std::vector<TModuleData>& modules, const TInverterLimits& limits,
    const TModuleFilter& filter, const TCheckTemperatures& design) {
    std::vector<std::pair<std::size_t, TProposal>> out;
    const SearchLimits search(limits, design);
    for (std::size_t i = 0; i < modules.size(); ++i)
        if (passesFilter(modules[i], filter))
            if (auto best = bestAlone(modules[i], search)) out.emplace_back(i, *best);
    return out;
}

// ---------------------------------------------------------------------------------------
// Layouts of the whole array

int TLayout::modules() const {
    long long sum = 0;
    for (const TLayoutString& s : string) sum += static_cast<long long>(s.strings) * s.perString;
    return static_cast<int>(sum);
}

int TLayout::stringsInUse() const {
    int count = 0;
    for (const TLayoutString& s : string) count += s.inUse() ? 1 : 0;
    return count;
}

double moduleEfficiency(const TModuleData& module) {
    return module.area > 0 ? module.power / (module.area * 1000) * 100 : 0;
}

std::array<TStringDesign, 3> layoutStrings(const TLayout& layout, const TModuleData& module) {
    std::array<TStringDesign, 3> out;
    for (std::size_t i = 0; i < 3; ++i) {
        const TLayoutString& s = layout.string[i];
        out[i].Input = s.input;
        if (!s.inUse()) continue;
        out[i].Module = module;
        out[i].Strings = s.strings;
        out[i].PerString = s.perString;
        computeString(out[i]);
    }
    return out;
}

namespace {

// Judges strings already set up as the layout's: their module and counts in place.
bool judgeLayout(TLayout& layout, std::array<TStringDesign, 3>& strings,
                 const TInverterLimits& limits, const TCheckTemperatures& design) {
    const bool used[3] = {layout.string[0].inUse(), layout.string[1].inUse(),
                          layout.string[2].inUse()};
    const TModelJudgement judged =
        judgeModel(strings[0], strings[1], strings[2], used, limits, design);
    if (judged.mark != cmOk) return false;
    const TArrayTotals totals = arrayTotals(strings[0], strings[1], strings[2], limits);
    if (!totals.DcAcRatio || !totals.PowerRatio) return false;
    layout.dcAc = *totals.DcAcRatio;
    layout.ratio = *totals.PowerRatio;
    return true;
}

// Which strings a layout uses and the input of each (0: not in use), fewer strings first.
// String A is always in use on input 1; on a two-input model B goes on input 2 and C on
// either. A one-input model fills A, B, C in turn: B alone would repeat A alone.
using Shape = std::array<int, 3>;
const std::vector<Shape>& shapes(int inputs) {
    static const std::vector<Shape> one{{1, 0, 0}, {1, 1, 0}, {1, 1, 1}};
    static const std::vector<Shape> two{{1, 0, 0}, {1, 2, 0}, {1, 0, 1}, {1, 2, 1}, {1, 2, 2}};
    return inputs == 2 ? two : one;
}

// Candidate layouts of one module, in rank order, from the counts the checks allow one
// string: the modules per string whose voltages pass the inline screen, the parallel strings
// whose current passes, and inputs that carry no more strings than one string may. Every
// candidate still goes to the checks; the search only orders and prunes.
class LayoutSearch {
public:
    LayoutSearch(const TModuleData& module, const TInverterLimits& limits,
                 const TCheckTemperatures& design, double target)
        : module_(module), limits_(limits), target_(target) {
        if (!(module.power > 0) || !(limits.RatedACPower > 0) || !(limits.MaxPVPower > 0)) return;
        const VoltageScreen screen(module, limits, design);
        for (int n = 1; n <= kLargestProposedCount; ++n)
            if (screen.green(n)) ns_[static_cast<std::size_t>(nCount_++)] = n;
        if (nCount_ == 0) return;
        // The current check of one string: Current = strings * duanlu_i, over the limit fails.
        while (stringMax_ < kLargestProposedCount &&
               !((stringMax_ + 1) * module.duanlu_i > limits.MaxDCCurrent))
            ++stringMax_;
        // An input carries the strings of the strings on it: three strings of 100 at most.
        while (inputMax_ < 3 * kLargestProposedCount &&
               !((inputMax_ + 1) * module.duanlu_i > limits.MaxDCCurrent))
            ++inputMax_;
        if (stringMax_ == 0) return;
        // The totals whose power ratio lies in the band: one stretch, the ratio falling as
        // the total grows. Found from an estimate, settled by the ratio itself.
        const auto inBand = [&](long long m) {
            const double r = limits.MaxPVPower * 100 / (static_cast<double>(m) * module.power);
            return r >= kRatioBandLow && r <= kRatioBandHigh;
        };
        const long long most = static_cast<long long>(3) * kLargestProposedCount *
                               ns_[static_cast<std::size_t>(nCount_ - 1)];
        // Clamped while still real: a module of a milliwatt must not overflow the count.
        const auto bounded = [&](double m) {
            return static_cast<long long>(std::clamp(m, 0.0, static_cast<double>(most + 1)));
        };
        long long lo =
            bounded(std::floor(limits.MaxPVPower * 100 / (kRatioBandHigh * module.power)) - 1);
        long long hi =
            bounded(std::ceil(limits.MaxPVPower * 100 / (kRatioBandLow * module.power)) + 1);
        lo = std::max(lo, 1LL);
        hi = std::min(hi, most);
        // No more than the inputs carry: A and C on input 1, B on input 2 of a two-input
        // model; all three on the one input of the others.
        const int nHigh = ns_[static_cast<std::size_t>(nCount_ - 1)];
        const long long reach = static_cast<long long>(nHigh) *
                                (limits.Inputs == 2 ? std::min(inputMax_, 2 * stringMax_) +
                                                          std::min(inputMax_, 2 * stringMax_)
                                                    : std::min(inputMax_, 3 * stringMax_));
        hi = std::min(hi, reach);
        lo = std::max(lo, static_cast<long long>(ns_[0]));
        while (lo <= hi && !inBand(lo)) ++lo;
        while (hi >= lo && !inBand(hi)) --hi;
        if (lo > hi) return;
        low_ = static_cast<int>(lo);
        high_ = static_cast<int>(hi);
    }

    // Calls take(layout) for each candidate in rank order until it returns false.
    template <typename Take>
    void run(Take&& take) {
        if (low_ > high_) return;
        const double perModule = module_.power / limits_.RatedACPower;
        const auto distance = [&](int m) { return std::fabs(m * perModule - target_); };
        // The distance falls up to the total nearest the target and rises after it: walk
        // out from there, the nearer side first, the smaller total on a tie.
        const double nearest = std::clamp(std::round(target_ / perModule),
                                          static_cast<double>(low_), static_cast<double>(high_));
        int right = static_cast<int>(nearest);
        int left = right - 1;
        while (left >= low_ || right <= high_) {
            int m = 0;
            if (right > high_ || (left >= low_ && !(distance(right) < distance(left))))
                m = left--;
            else
                m = right++;
            if (!total(m, take)) return;
        }
    }

private:
    // Every candidate of `m` modules, fewer strings in use first.
    template <typename Take>
    bool total(int m, Take& take) {
        for (std::size_t count = 1; count <= 3; ++count)
            for (const Shape& shape : shapes(limits_.Inputs)) {
                std::size_t used = 0;
                for (const int input : shape) used += input != 0 ? 1 : 0;
                if (used != count) continue;
                TLayout layout;
                std::array<int, kMostInputs + 1> left{0, inputMax_, inputMax_};
                std::array<std::size_t, 3> order{};
                std::size_t k = 0;
                for (std::size_t i = 0; i < 3; ++i) {
                    layout.string[i].input = shape[i] != 0 ? shape[i] : 1;
                    if (shape[i] != 0) order[k++] = i;
                }
                if (!fill(shape, order, k, 0, m, left, layout, take)) return false;
            }
        return true;
    }

    // Counts for the strings order[j ...] that add up to `rest` modules, in the order of
    // their counts (parallel strings, then modules per string, smallest first).
    template <typename Take>
    bool fill(const Shape& shape, const std::array<std::size_t, 3>& order, std::size_t k,
              std::size_t j, int rest, std::array<int, kMostInputs + 1>& left, TLayout& layout,
              Take& take) {
        const std::size_t s = order[j];
        const auto input = static_cast<std::size_t>(shape[s]);
        TLayoutString& here = layout.string[s];
        const int nLow = ns_[0], nHigh = ns_[static_cast<std::size_t>(nCount_ - 1)];
        if (j + 1 == k) {
            // The last string takes the rest: p ascending is n descending.
            for (int i = nCount_ - 1; i >= 0; --i) {
                const int n = ns_[static_cast<std::size_t>(i)];
                if (rest % n != 0) continue;
                const int p = rest / n;
                if (p > stringMax_ || p > left[input]) continue;
                here.strings = p;
                here.perString = n;
                if (!take(layout)) return false;
            }
            here.strings = 0;
            return true;
        }
        // What the strings after this one need at least (one string of the shortest each)
        // and can take at most (every input's strings left at the longest).
        const int after = static_cast<int>(k - j - 1);
        for (int p = 1;
             p <= std::min(stringMax_, left[input] - countOn(shape, order, k, j + 1, input)); ++p) {
            if (p * nLow > rest - after * nLow) break;
            left[input] -= p;
            int reach = 0;
            for (std::size_t in = 1; in <= kMostInputs; ++in)
                if (countOn(shape, order, k, j + 1, static_cast<int>(in)) > 0)
                    reach += std::min(left[in], stringMax_ * countOn(shape, order, k, j + 1,
                                                                     static_cast<int>(in))) *
                             nHigh;
            for (int i = 0; i < nCount_; ++i) {
                const int n = ns_[static_cast<std::size_t>(i)];
                const int restAfter = rest - p * n;
                if (restAfter < after * nLow) break;
                if (restAfter > reach) continue;
                here.strings = p;
                here.perString = n;
                if (!fill(shape, order, k, j + 1, restAfter, left, layout, take)) {
                    left[input] += p;
                    return false;
                }
            }
            left[input] += p;
        }
        here.strings = 0;
        return true;
    }

    // How many of the strings order[from ...] are on `input`.
    static int countOn(const Shape& shape, const std::array<std::size_t, 3>& order, std::size_t k,
                       std::size_t from, int input) {
        int count = 0;
        for (std::size_t i = from; i < k; ++i) count += shape[order[i]] == input ? 1 : 0;
        return count;
    }

    const TModuleData& module_;
    const TInverterLimits& limits_;
    double target_;
    std::array<int, kLargestProposedCount> ns_{};
    int nCount_ = 0;
    int stringMax_ = 0;       // parallel strings of one string
    int inputMax_ = 0;        // parallel strings on one input
    int low_ = 1, high_ = 0;  // the totals whose power ratio is in the band
};

}  // namespace

bool layoutGreen(TLayout& layout, const TModuleData& module, const TInverterLimits& limits,
                 const TCheckTemperatures& design) {
    std::array<TStringDesign, 3> strings = layoutStrings(layout, module);
    return judgeLayout(layout, strings, limits, design);
}

std::vector<TLayout> layouts(const TModuleData& module, const TInverterLimits& limits,
                             double dcAcTarget, const TCheckTemperatures& design,
                             std::size_t most) {
    std::vector<TLayout> out;
    if (most == 0) return out;
    // The strings are set up at the first candidate; each candidate changes only their
    // counts. Most modules of a search have none.
    std::array<TStringDesign, 3> strings;
    bool set = false;
    LayoutSearch(module, limits, design, dcAcTarget).run([&](TLayout& candidate) {
        if (!set) {
            for (TStringDesign& s : strings) s.Module = module;
            set = true;
        }
        for (std::size_t i = 0; i < 3; ++i) {
            const TLayoutString& s = candidate.string[i];
            strings[i].Input = s.input;
            strings[i].Strings = s.strings;
            strings[i].PerString = s.inUse() ? s.perString : 0;
            computeString(strings[i]);
        }
        TLayout judged = candidate;
        for (TLayoutString& s : judged.string)
            if (!s.inUse()) s = TLayoutString{0, 0, s.input};
        if (judgeLayout(judged, strings, limits, design)) out.push_back(judged);
        return out.size() < most;
    });
    return out;
}

std::vector<TModuleMatch> searchModules(
    const std::vector<TModuleData>& modules, const TInverterLimits& limits,
    const TModuleFilter& filter, double dcAcTarget,
    const std::function<void(std::size_t, std::size_t)>& progress,
    const TCheckTemperatures& design) {
    std::vector<TModuleMatch> out;
    constexpr std::size_t kProgressEvery = 1024;
    for (std::size_t i = 0; i < modules.size(); ++i) {
        if (progress && i % kProgressEvery == 0) progress(i, modules.size());
        const TModuleData& m = modules[i];
        if (!passesFilter(m, filter)) continue;
        std::vector<TLayout> best = layouts(m, limits, dcAcTarget, design, 1);
        if (!best.empty()) out.push_back({i, best.front()});
    }
    if (progress) progress(modules.size(), modules.size());
    // Nearest the target first, then the more efficient module, then list order.
    const auto distance = [&](const TModuleMatch& x) {
        return std::fabs(x.best.dcAc - dcAcTarget);
    };
    std::stable_sort(out.begin(), out.end(), [&](const TModuleMatch& x, const TModuleMatch& y) {
        const double dx = distance(x), dy = distance(y);
        if (dx != dy) return dx < dy;
        return moduleEfficiency(modules[x.index]) > moduleEfficiency(modules[y.index]);
    });
    return out;
}

}  // namespace juv
