/*
 * Runs the sky model's loss chain and prepares its input and displayed figures. lossChainInput
 * gathers a design's distinct planes, strings, inverter, cable fractions and losses. lossChain
 * walks each month's mean-day half-hour steps, turning each string's plane irradiance into DC
 * power through reflection and cell temperature, then applies the DC losses, the inverter curve
 * and limit, the AC cable and availability, and sums every stage into the diagram. Strings facing
 * equal angles share one plane index, so one set of sky steps serves them. stringPlaneFigures
 * repeats that grouping to report each string's plane, irradiation and share of the yield, and
 * planeSeries merges strings on equal angles into one named series.
 */
#include "engine/loss_chain.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/number_format.h"

namespace juv {

namespace {

// Degrees to radians, for the hour-angle cosine of the air temperature.
constexpr double kRad = std::numbers::pi / 180;
// ASHRAE incidence-angle modifier of the beam; the diffuse and ground light reach the cells
// at a spread of angles and keep these shares.
constexpr double kReflectionB0 = 0.05;
constexpr double kDiffuseShare = 0.95;
constexpr double kGroundShare = 0.85;
// Daily swing of the air temperature around the month's mean, warmest at 15:00 solar time.
constexpr double kAirSwing = 4;
// 15:00 solar time is three hours past noon at 15 degrees per hour, where the cosine is 1.
constexpr double kWarmestHourAngle = 45;
// Dobos' part-load curve, normalised so that its value at the Euro weighting is 1.
constexpr double kCurveNorm = 0.9637;
constexpr double kCurveA = -0.0162, kCurveB = -0.0059, kCurveC = 0.9858;

// Stages after "Temperature" that scale the DC power, in the diagram's order.
constexpr std::size_t kDcStages = 9;
// Indices into the diagram.
constexpr std::size_t kStc = 0, kReflection = 1, kTemperature = 2, kFirstDc = 3,
                      kInverterEfficiency = kFirstDc + kDcStages, kPowerLimit = 13, kAcCable = 14,
                      kAvailability = 15;
// The indices must end at the last name of kLossStages; adding a stage without moving them stops
// the build here.
static_assert(kAvailability + 1 == kLossStages.size());

// A percentage or a fraction as a loss fraction 0 .. 1; not a number is no loss.
double lossFraction(double fraction) {
    // NaN and infinities count as no loss; a negative value clamps to 0, so no setting gives a
    // gain, and one above 1 clamps to a total loss.
    return std::isfinite(fraction) ? std::clamp(fraction, 0.0, 1.0) : 0.0;
}

// Settings are percentages: 2 gives 0.02, 150 gives 1.
double percent(double value) { return lossFraction(value / 100); }

// Power of the inverter's AC output before its limit [W], for Pdc > 0.
double inverterOutput(double pdc, double pdc0, double nominal) {
    // z is the load relative to pdc0, the DC power at which the nominal efficiency yields the
    // rated AC power; dividing by z needs pdc > 0.
    const double z = pdc / pdc0;
    // At z = 1 the bracket is -0.0162 - 0.0059 + 0.9858 = 0.9637, so eta equals nominal there; the
    // negative b/z term lowers the efficiency at small loads.
    const double eta = nominal / kCurveNorm * (kCurveA * z + kCurveB / z + kCurveC);
    return std::max(0.0, pdc * eta);
}

}  // namespace

double dcCableLossFraction(const TCableDesign& a, const TCableDesign& b, const TCableDesign& c,
                           double totalPower) {
    // The negated test also returns 0 for a NaN power.
    if (!(totalPower > 0)) return 0;
    double loss = 0;
    for (const TCableDesign* run : {&a, &b, &c}) {
        if (run->inUse && run->lossKnown) loss += run->powerLoss;
    }
    return lossFraction(loss / totalPower);
}

double acCableLossFraction(const TCableDesign& ac, double arrayPower70, double euroEfficiency) {
    const double power = arrayPower70 * euroEfficiency;
    if (!(power > 0) || !ac.inUse || !ac.lossKnown) return 0;
    return lossFraction(ac.powerLoss / power);
}

double powerCoefficient(const TModuleData& module) {
    if (!(module.MPP_V > 0)) return 0;
    // mV/K over V is thousandths per K, times 100 for percent, hence the 10: -150 mV/K over 30 V
    // gives -0.5 % per K.
    return module.mpp_mx / (10 * module.MPP_V);
}

std::vector<ChainString> chainStrings(const TStringDesign& a, const TStringDesign& b,
                                      const TStringDesign& c) {
    std::vector<ChainString> strings;
    const std::array<const TStringDesign*, 3> all = {&a, &b, &c};
    for (std::size_t i = 0; i < all.size(); ++i) {
        const TStringDesign& s = *all[i];
        // Strings of StringPower 0, below 0 or NaN are left out; plane stays 0 until chainPlanes
        // sets it, and i records A, B or C.
        if (s.StringPower > 0)
            strings.push_back({s.StringPower, powerCoefficient(s.Module), 0, static_cast<int>(i)});
    }
    return strings;
}

ChainInverter chainInverter(const TInverterData& inverter) {
    return {inverter.output_ACpower_value, inverter.xiaolv_erding_value};
}

LossChainResult lossChain(const LossChainInput& input) {
    LossChainResult out;
    out.planeIrradiation.assign(input.planes.size(), MonthValues{});
    out.stringEnergy.assign(input.strings.size(), 0.0);
    std::array<double, kLossStages.size()> stages{};  // [Wh]

    const TLossSettings& l = input.losses;
    const std::array<double, kDcStages> dcLosses = {
        percent(l.LossSoiling),   percent(l.LossShading),     percent(l.LossSnow),
        percent(l.LossMismatch),  percent(l.LossConnections), percent(l.LossLid),
        percent(l.LossNameplate), percent(l.LossAge),         lossFraction(input.dcCable)};
    double dcFactor = 1;
    // The product of all nine (1 - f), applied once a month to each string's energy: 2% soiling
    // and 1% mismatch alone give 0.98 * 0.99 = 0.9702.
    for (double f : dcLosses) dcFactor *= 1 - f;
    const double acCable = lossFraction(input.acCable);
    const double availability = percent(l.LossAvailability);
    // The cell warms NOCT - 20 K at 800 W/m2: free-standing NOCT 45 gives 25 / 800 = 0.03125 K per
    // W/m2.
    const double cellRise = (mountingNoct(l.Mounting) - 20) / 800;  // [K per W/m2]

    const double pac0 = input.inverter.acPower * 1000;  // [W]
    const double nominal = input.inverter.euroEfficiency;
    const bool inverterKnown = pac0 > 0 && nominal > 0;  // else it delivers nothing
    // pdc0 = pac0 / nominal: 5 kW at 0.96 gives about 5208 W. Without an AC power or efficiency,
    // the inverter stages and all later ones stay 0.
    const double pdc0 = inverterKnown ? pac0 / nominal : 0;

    double totalPower = 0;
    for (const ChainString& s : input.strings) totalPower += s.stringPower;

    for (std::size_t p = 0; p < input.planes.size(); ++p) {
        for (std::size_t m = 0; m < 12; ++m) {
            const sky::PlaneMonth& month = input.planes[p][m];
            double sum = 0;
            for (int s = 0; s < month.count; ++s) {
                const sky::PlaneStep& st = month.steps[static_cast<std::size_t>(s)];
                sum += st.beam + st.diffuse + st.ground;
            }
            // Raw beam, diffuse and ground per step, without reflection, times the month's days
            // gives the plane's monthly irradiation.
            out.planeIrradiation[p][m] = month.days * sum;
        }
    }
    if (!out.planeIrradiation.empty()) out.monthlyIrradiation = out.planeIrradiation[0];

    std::vector<double> stringPower(input.strings.size());  // Pstring of one step [W]
    std::vector<double> stringSum(input.strings.size());    // its sum over the steps [W]
    // With no planes every month, stage and string energy stays 0.
    for (std::size_t m = 0; m < 12 && !input.planes.empty(); ++m) {
        const sky::PlaneMonth& site = input.planes[0][m];
        const double tm = input.siteTemperatures ? (*input.siteTemperatures)[m] : site.temperature;
        // A step's power P [W] adds D P 0.5 h.
        const double hours = site.days * 0.5;
        std::array<double, kLossStages.size()> month{};  // the month's stage powers [W]
        for (int s = 0; s < site.count; ++s) {
            const auto si = static_cast<std::size_t>(s);
            const double ta =
                tm + kAirSwing * std::cos((site.steps[si].omega - kWarmestHourAngle) * kRad);
            std::array<double, kLossStages.size()> step{};
            for (std::size_t i = 0; i < input.strings.size(); ++i) {
                const ChainString& str = input.strings[i];
                // at() throws std::out_of_range for a plane index not given. Steps are matched by
                // index against the site plane's count: a plane with fewer steps gives its string
                // 0 for the rest, and steps past the site plane's count are never visited.
                const sky::PlaneMonth& own = input.planes.at(str.plane)[m];
                if (s >= own.count) {
                    stringPower[i] = 0;
                    continue;
                }
                const sky::PlaneStep& st = own.steps[si];
                // The modifier is 1 - b0 (1/cos - 1): cos 0.5 gives 0.95; it clamps at 0 near
                // grazing angles, and a beam with cos <= 0 is dropped.
                const double beam =
                    st.cosIncidence > 0
                        ? st.beam * std::max(0.0, 1 - kReflectionB0 * (1 / st.cosIncidence - 1))
                        : 0.0;
                const double g =
                    (beam + kDiffuseShare * st.diffuse + kGroundShare * st.ground) * 2000;
                const double tc = ta + cellRise * g;
                // 5000 W at 800 W/m2 with a 45 degC cell and -0.4 % per K gives 5000 * 0.8 * (1 -
                // 0.08) = 3680 W; negative results clamp to 0.
                const double pstring = std::max(
                    0.0, str.stringPower * g / 1000 * (1 + str.powerCoefficient / 100 * (tc - 25)));
                // The STC stage uses the irradiance before reflection, so the Reflection entry's
                // change is the reflection loss alone.
                step[kStc] += str.stringPower * (st.beam + st.diffuse + st.ground) * 2000 / 1000;
                step[kReflection] += str.stringPower * g / 1000;
                step[kTemperature] += pstring;
                stringPower[i] = pstring;
            }
            double p = step[kTemperature];
            // Each DC stage scales the previous one, so each diagram difference is that stage's
            // loss alone.
            for (std::size_t k = 0; k < kDcStages; ++k) {
                p *= 1 - dcLosses[k];
                step[kFirstDc + k] = p;
            }
            if (p > 0 && inverterKnown) {
                step[kInverterEfficiency] = inverterOutput(p, pdc0, nominal);
                // The power limit clips the inverter output at the rated AC power pac0.
                step[kPowerLimit] = std::min(step[kInverterEfficiency], pac0);
            }
            step[kAcCable] = step[kPowerLimit] * (1 - acCable);
            step[kAvailability] = step[kAcCable] * (1 - availability);
            for (std::size_t k = 0; k < step.size(); ++k) month[k] += step[k];
            // Strings collect their temperature-stage power; the DC losses follow per month
            // through dcFactor, the same product as the stage chain, so the shares match the
            // yield.
            for (std::size_t i = 0; i < stringSum.size(); ++i) stringSum[i] += stringPower[i];
        }
        for (std::size_t k = 0; k < month.size(); ++k) stages[k] += month[k] * hours;
        out.monthlyEnergy[m] = month[kAvailability] * hours / 1000;
        for (std::size_t i = 0; i < stringSum.size(); ++i) {
            out.stringEnergy[i] += stringSum[i] * hours * dcFactor / 1000;
            // Reset, as each month has its own hours factor.
            stringSum[i] = 0;
        }
    }

    out.diagram.reserve(kLossStages.size());
    for (std::size_t k = 0; k < kLossStages.size(); ++k) {
        const double energy = stages[k] / 1000;
        out.diagram.push_back(
            {kLossStages[k], energy, k == 0 ? 0.0 : energy - out.diagram.back().energy});
    }
    out.yield = out.diagram.back().energy;
    if (out.diagram[kStc].energy > 0) {
        // The ratio is taken against the STC entry, so reflection and temperature count as losses
        // in it.
        out.performanceRatio = out.yield / out.diagram[kStc].energy * 100;
    }
    // 6000 kWh from 5000 W of strings gives 1200 kWh/kWp.
    if (totalPower > 0) out.specificYield = out.yield / (totalPower / 1000);
    return out;
}

PlaneAngles planeAngles(const TDesignProject& design, int string) {
    const TStringPlane& plane = design.Planes.at(static_cast<std::size_t>(string));
    if (plane.own) return {plane.tilt, plane.azimuth};
    return {design.Site.tilt, design.Site.azimuth};
}

namespace {

// The angles of each plane of the chain, the site's first, and the plane of each string in
// use: an own plane of the same angles as another is that one.
struct ChainPlanes {
    std::vector<PlaneAngles> angles;
    std::vector<ChainString> strings;
};

ChainPlanes chainPlanes(const TDesignProject& design) {
    ChainPlanes out;
    // The site angles are always index 0, so a string without its own plane, or with the site's
    // angles, gets plane 0.
    out.angles.push_back({design.Site.tilt, design.Site.azimuth});
    out.strings = chainStrings(design.StringA, design.StringB, design.StringC);
    for (ChainString& s : out.strings) {
        const PlaneAngles angles = planeAngles(design, s.string);
        const auto known = std::find(out.angles.begin(), out.angles.end(), angles);
        // The index is taken before any push, so a new angle pair gets the position it is appended
        // at.
        s.plane = static_cast<std::size_t>(known - out.angles.begin());
        if (known == out.angles.end()) out.angles.push_back(angles);
    }
    return out;
}

}  // namespace

LossChainInput lossChainInput(const TDesignProject& design) {
    LossChainInput in;
    const ChainPlanes planes = chainPlanes(design);
    const sky::YearSky sky = sky::yearSky(design.Site);
    const MonthValues temperatures = sky::monthTemperatures(design.Site);
    for (const PlaneAngles& a : planes.angles)
        in.planes.push_back(sky::planeSteps(sky, temperatures, a.tilt, a.azimuth));
    in.strings = planes.strings;
    in.inverter = chainInverter(design.Inverter);
    in.losses = design.Losses;
    double totalPower = 0;
    for (const ChainString& s : in.strings) totalPower += s.stringPower;
    in.dcCable = dcCableLossFraction(design.CableA, design.CableB, design.CableC, totalPower);
    in.acCable =
        acCableLossFraction(design.CableAC, design.ArrayPower70, design.Limits.EuroEfficiency);
    in.siteTemperatures = design.Site.ownTemperatures;
    return in;
}

std::vector<StringPlaneFigures> stringPlaneFigures(const TDesignProject& design,
                                                   const LossChainResult& result) {
    // The same chainPlanes call as lossChainInput gives the strings in the order of
    // result.stringEnergy when result came from this design.
    const ChainPlanes planes = chainPlanes(design);
    std::vector<StringPlaneFigures> out;
    double energy = 0;
    for (double e : result.stringEnergy) energy += e;
    for (std::size_t i = 0; i < planes.strings.size(); ++i) {
        const ChainString& s = planes.strings[i];
        StringPlaneFigures f;
        f.string = s.string;
        f.own = design.Planes.at(static_cast<std::size_t>(s.string)).own;
        f.angles = planes.angles[s.plane];
        // The size checks leave irradiation or share at 0 for a result with fewer entries.
        if (s.plane < result.planeIrradiation.size())
            f.irradiation = result.planeIrradiation[s.plane];
        for (double m : f.irradiation) f.yearIrradiation += m;
        if (energy > 0 && i < result.stringEnergy.size())
            f.share = result.stringEnergy[i] / energy * 100;
        out.push_back(f);
    }
    return out;
}

std::vector<PlaneSeriesFigures> planeSeries(const std::vector<StringPlaneFigures>& strings) {
    std::vector<PlaneSeriesFigures> out;
    std::vector<PlaneAngles> angles;
    for (const StringPlaneFigures& f : strings) {
        const std::string letter(1, static_cast<char>('A' + f.string));
        const auto known = std::find(angles.begin(), angles.end(), f.angles);
        if (known != angles.end()) {
            std::string& name = out[static_cast<std::size_t>(known - angles.begin())].name;
            // A later string on the same angles adds its letter before the colon: "A: 30°, 0°"
            // becomes "A, C: 30°, 0°"; its irradiation is not added, since it is the same plane's.
            name.insert(name.find(':'), ", " + letter);
            continue;
        }
        angles.push_back(f.angles);
        out.push_back({letter + ": " + std::to_string(f.angles.tilt) + "°, " +
                           std::to_string(f.angles.azimuth) + "°",
                       f.irradiation});
    }
    return out;
}

std::string planeIrradiationText(const StringPlaneFigures& figures) {
    return formatFixed(figures.yearIrradiation, 1);
}

std::string planeShareText(const StringPlaneFigures& figures) {
    return formatFixed(figures.share, 1) + "%";
}

LossChainTexts lossChainTexts(const LossChainResult& result) {
    LossChainTexts texts;
    texts.yield = formatFixed(result.yield, 1);
    // An empty ratio or specific yield leaves its text empty.
    if (result.performanceRatio)
        texts.performanceRatio = formatFixed(*result.performanceRatio, 1) + "%";
    if (result.specificYield) texts.specificYield = formatFixed(*result.specificYield, 0);
    for (const LossEntry& e : result.diagram)
        texts.diagram.emplace_back(e.name, formatFixed(e.energy, 1));
    return texts;
}

}  // namespace juv
