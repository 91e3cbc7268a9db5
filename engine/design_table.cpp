/*
 * Binds the design's figures to named page controls and to the check logic. Economics and loss
 * inputs are rows that hold member pointers into TEconomics or TLossSettings, through which the
 * text of a control is read and written. The string, plane and cable tables give control names per
 * string. The string rows pair a value getter with an inverter limit, a mark rule and advice. Each
 * table is a function-local static built on first use. The string rows sit in a mutable store that
 * ScopedStringRow extends and shrinks at its end. markBy grades a value against its limit,
 * markedChecks lists every mark control in page order, and adviceLines gives the text for each
 * advice kind.
 */
#include "engine/design_table.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/design_state.h"
#include "engine/number_format.h"
#include "engine/number_parse.h"

namespace juv {

std::string figureText(double value, TextPattern pattern) {
    return pattern == TextPattern::Fixed2 ? formatFixed(value, 2) : formatGeneral(value);
}

std::string startText(const InputRow& row) { return std::to_string(row.start); }

// 125 hundredths are written as 1.25 with two decimals.
std::string hundredthsText(int hundredths) { return formatFixed(hundredths / 100.0, 2); }

// Counts from minimum to maximum in steps of row.step, so step must be above 0 for the loop to
// end. When maximum - minimum is no multiple of step, maximum itself is not listed: with minimum
// 0, maximum 50 and step 20, the items are the texts of 0, 20 and 40.
std::vector<std::string> stepItems(const StepInputRow& row) {
    std::vector<std::string> items;
    for (int v = row.minimum; v <= row.maximum; v += row.step) items.push_back(hundredthsText(v));
    return items;
}

// Matching goes by the exact item text. A text is found only when it is written exactly as
// stepItems writes it, and the result is in hundredths.
std::optional<int> stepValue(const StepInputRow& row, const std::string& text) {
    for (int v = row.minimum; v <= row.maximum; v += row.step)
        if (hundredthsText(v) == text) return v;
    return std::nullopt;
}

const std::vector<EconomicsInputRow>& economicsInputs() {
    using T = TEconomics;
    // Builds a row of a real-valued field, with the text and whole pointers null. economicsText
    // and setEconomicsText pick the kind of field by which pointer is set.
    const auto real = [](const char* name, const char* caption, const char* unit, double T::*member,
                         EconomicsRange range) {
        return EconomicsInputRow{name, caption, unit, nullptr, nullptr, member, range};
    };
    // Built once, so the row addresses that economicsInput returns stay valid for the whole run.
    static const std::vector<EconomicsInputRow> rows{
        {.name = "Currency", .caption = "Currency", .unit = "", .text = &T::Currency},
        real("Investment", "Price of the plant", "%1", &T::Investment, T::InvestmentRange),
        real("OperatingCost", "O&M per year", "% of the price", &T::OperatingCost,
             T::OperatingCostRange),
        real("ElectricityPrice", "Electricity price", "%1/kWh", &T::ElectricityPrice,
             T::ElectricityPriceRange),
        real("PriceIncrease", "Price increase", "%/year", &T::PriceIncrease, T::PriceIncreaseRange),
        real("FeedInTariff", "Feed-in tariff", "%1/kWh", &T::FeedInTariff, T::FeedInTariffRange),
        real("SelfConsumption", "Self-consumption", "%", &T::SelfConsumption,
             T::SelfConsumptionRange),
        real("Degradation", "Degradation", "%/year", &T::Degradation, T::DegradationRange),
        real("DiscountRate", "Discount rate", "%", &T::DiscountRate, T::DiscountRateRange),
        {.name = "Lifetime",
         .caption = "Lifetime",
         .unit = "years",
         .whole = &T::Lifetime,
         .range = {T::LifetimeMinimum, T::LifetimeMaximum}},
        real("Co2Factor", "CO2 factor", "kg/kWh", &T::Co2Factor, T::Co2FactorRange),
    };
    return rows;
}

// Linear search by name, giving nullptr when no row has that name.
const EconomicsInputRow* economicsInput(const std::string& name) {
    for (const EconomicsInputRow& row : economicsInputs())
        if (name == row.name) return &row;
    return nullptr;
}

// The text pointer is tested first, then the whole one, and a row with neither is read as real.
std::string economicsText(const EconomicsInputRow& row, const TEconomics& economics) {
    if (row.text) return economics.*row.text;
    if (row.whole) return std::to_string(economics.*row.whole);
    return formatGeneral(economics.*row.real);
}

// Each failing case returns false before any assignment, so a rejected text leaves economics as it
// was. The bounds are inclusive.
bool setEconomicsText(const EconomicsInputRow& row, TEconomics& economics,
                      const std::string& text) {
    if (row.text) {
        if (!validCurrency(text)) return false;
        economics.*row.text = text;
        return true;
    }
    double value = 0;
    if (row.whole) {
        int whole = 0;
        // An integer that parses but lies outside [minimum, maximum] is refused just as text that
        // does not parse.
        if (!parseInteger(text, whole) || whole < row.range.minimum || whole > row.range.maximum)
            return false;
        economics.*row.whole = whole;
        return true;
    }
    if (!parseReal(text, value) || value < row.range.minimum || value > row.range.maximum)
        return false;
    economics.*row.real = value == 0 ? 0 : value;  // "-0" is 0
    return true;
}

// Each row holds a name, a caption and a member pointer into TLossSettings.
const std::vector<LossInputRow>& lossInputs() {
    using T = TLossSettings;
    static const std::vector<LossInputRow> rows{
        {"LossSoiling", "Soiling", &T::LossSoiling},
        {"LossShading", "Shading", &T::LossShading},
        {"LossSnow", "Snow", &T::LossSnow},
        {"LossMismatch", "Mismatch", &T::LossMismatch},
        {"LossConnections", "Connections", &T::LossConnections},
        {"LossLid", "Light-induced degradation", &T::LossLid},
        {"LossNameplate", "Nameplate", &T::LossNameplate},
        {"LossAge", "Age", &T::LossAge},
        {"LossAvailability", "Availability", &T::LossAvailability},
    };
    return rows;
}

const LossInputRow* lossInput(const std::string& name) {
    for (const LossInputRow& row : lossInputs())
        if (name == row.name) return &row;
    return nullptr;
}

std::string lossText(const LossInputRow& row, const TLossSettings& losses) {
    // Always one decimal, which matches the tenths that setLossText stores.
    return formatFixed(losses.*row.value, 1);
}

bool setLossText(const LossInputRow& row, TLossSettings& losses, const std::string& text) {
    double value = 0;
    // The negated form also refuses nan, for which both comparisons are false.
    if (!parseReal(text, value) || !(value >= kLossMinimum && value <= kLossMaximum)) return false;
    // Rounds to tenths: 2.46 gives round(24.6) / 10 = 2.5. The range is checked before rounding.
    const double tenths = std::round(value * 10) / 10;
    losses.*row.value = tenths == 0 ? 0 : tenths;  // "-0" is 0
    return true;
}

std::string economicsUnit(const std::string& unit, const std::string& currency) {
    std::string out = unit;
    // Only the first "%1" is replaced, so "%1/kWh" with currency X becomes "X/kWh". Units without
    // it, such as "%/year", stay as they are.
    if (const auto at = out.find("%1"); at != std::string::npos) out.replace(at, 2, currency);
    return out;
}

const std::array<StringControls, 3>& stringControls() {
    // Rows go in the order A, B, C, which markedChecks relies on when it picks marks by letter -
    // 'A'. The last numbers, 1, 2, 1, match the inputs that the strings start on in
    // TDesignProject.
    static const std::array<StringControls, 3> controls{{
        {'A', "ComboBox3", "ComboBox4", "SpinEdit6", "SpinEdit7", "Label60", "RzGroupBox5",
         "StringsA_Num", "StringA_Num", "RangeA", "ProposeA", "InputA", "InputCaptionA", 1},
        {'B', "ComboBox5", "ComboBox6", "SpinEdit8", "SpinEdit9", "Label61", "RzGroupBox6",
         "StringsB_Num", "StringB_Num", "RangeB", "ProposeB", "InputB", "InputCaptionB", 2},
        {'C', "ComboBox7", "ComboBox8", "SpinEdit10", "SpinEdit11", "Label62", "RzGroupBox7",
         "StringsC_Num", "StringC_Num", "RangeC", "ProposeC", "InputC", "InputCaptionC", 1},
    }};
    return controls;
}

const std::array<PlaneControls, 3>& planeControls() {
    // Names come from the letter, except the series name, which counts from 1: for i = 1 they are
    // "PlaneB" … "PlaneShareB" and "PlaneSeries2". The lambda runs once, on the first call.
    static const std::array<PlaneControls, 3> controls = [] {
        std::array<PlaneControls, 3> out;
        for (std::size_t i = 0; i < out.size(); ++i) {
            const char letter = static_cast<char>('A' + i);
            const std::string l(1, letter);
            out[i] = {letter,
                      "Plane" + l,
                      "Tilt" + l,
                      "Azimuth" + l,
                      "PlaneString" + l,
                      "PlaneTilt" + l,
                      "PlaneAzimuth" + l,
                      "PlaneIrradiation" + l,
                      "PlaneShare" + l,
                      "PlaneSeries" + std::to_string(i + 1)};
        }
        return out;
    }();
    return controls;
}

const std::array<CableControls, 4>& cableControls() {
    // Rows go in the order A, B, C, AC. markedChecks takes the index CabAC as the AC row and
    // matches each other index with stringControls.
    static const std::array<CableControls, 4> controls{{
        {"RzGroupBox5", "ComboBox9", "SpinEdit12", "ComboBox10", "DCA_zukang", "DCA_lineV",
         "DCA_powerloss", "DCA_powerlossrate", "Image1"},
        {"RzGroupBox6", "ComboBox11", "SpinEdit14", "ComboBox14", "DCB_zukang", "DCB_lineV",
         "DCB_powerloss", "DCB_powerlossrate", "Image2"},
        {"RzGroupBox7", "combobox15", "SPINEDIT15", "COMBOBOX16", "DCC_zukang", "DCC_lineV",
         "DCC_powerloss", "DCC_powerlossrate", "Image3"},
        {"RzGroupBox8", "ComboBox12", "SpinEdit13", "ComboBox13", "AC_zukang", "AC_linev",
         "AC_powerloss", "AC_powerlossrate", "Image4"},
    }};
    return controls;
}

namespace {

// The inverter's limits as the rows hold them.
std::optional<double> minMppVoltage(const TInverterLimits& l) { return l.MinMPPVoltage; }
// MaxDCVoltage and MaxDCCurrent always give a value, even 0, so markBy grades against it.
// MaxMPPVoltage passes on its emptiness, and noLimit gives none, which leaves the mark cmNone.
std::optional<double> maxDcVoltage(const TInverterLimits& l) { return l.MaxDCVoltage; }
std::optional<double> maxDcCurrent(const TInverterLimits& l) { return l.MaxDCCurrent; }
std::optional<double> maxMppVoltage(const TInverterLimits& l) { return l.MaxMPPVoltage; }
std::optional<double> noLimit(const TInverterLimits&) { return std::nullopt; }

// The voltages at the design temperatures, by the formulas of the fixed check temperatures:
// at -10 and 70 degC they equal the open-circuit voltage at -10 and the MPP voltage at 70.
double kailuAtMinimum(const TCheckInput& in) {
    // Takes the absolute coefficient, so the voltage rises as the temperature falls below 25 degC
    // whatever the coefficient's sign. With Kailu25 600 V, kailu_kx -0.3 and MinPvTemp -10, the
    // result is 600 + 0.3 * 600 / 100 * 35 = 663 V.
    return in.Kailu25 + std::fabs(in.kailu_kx) * in.Kailu25 / 100 * (25 - in.MinPvTemp);
}
double mppAtMaximum(const TCheckInput& in) {
    // mpp_mx is in mV per degC per module, so dividing by 1000 and multiplying by PerString gives
    // the string's change in volts. With -100 mV, MaxPvTemp 70, 20 modules and MPP25 600 V, the
    // result is 600 - 0.1 * 45 * 20 = 510 V.
    return in.mpp_mx / 1000 * (in.MaxPvTemp - 25) * in.PerString + in.MPP25;
}
double mppAtMinimum(const TCheckInput& in) {
    return in.mpp_mx / 1000 * (in.MinPvTemp - 25) * in.PerString + in.MPP25;
}

// Rows of the page, by position: the checks name the row that shows their limit.
enum PageRow {
    // The values are the positions of the rows in builtInRows, counted from 0: rowMinMPP is 5, the
    // row that shows the minimum MPP voltage. Inserting or moving a row there shifts every later
    // value and the limit row that a check names.
    rowMPP15,
    rowMPP50,
    rowMPP70,
    rowMPPTmax,
    rowMPPTmin,
    rowMinMPP,
    rowKailu10,
    rowKailu25,
    rowKailuTmin,
    rowMaxDCVoltage,
    rowCurrent,
    rowMaxDCCurrent,
    rowPower,
};

}  // namespace

namespace {
// Rows with a nullptr getter and no check only show an inverter limit. A check names its limit row
// by PageRow, or -1 when the limit has no row of its own, as the top of the MPP range.
std::vector<StringRow> builtInRows() {
    using V = const TCheckInput&;
    return {
        {"MPP-voltage of string at 15Deg.C",
         "V",
         {"MPPA15", "MPPB15", "MPPC15"},
         TextPattern::Fixed2,
         [](V v) { return v.MPP15; },
         minMppVoltage,
         scMPP15,
         {"Image5", "Image10", "Image16"},
         MarkRule::WarningBelow,
         saLowMPP,
         rowMinMPP},
        {"MPP-voltage of string at 50Deg.C",
         "V",
         {"MPPA50", "MPPB50", "MPPC50"},
         TextPattern::Fixed2,
         [](V v) { return v.MPP50; },
         minMppVoltage,
         scMPP50,
         {"Image6", "Image11", "Image17"},
         MarkRule::WarningBelow,
         saLowMPP,
         rowMinMPP},
        {"MPP-voltage of string at 70Deg.C",
         "V",
         {"MPPA70", "MPPB70", "MPPC70"},
         TextPattern::Fixed2,
         [](V v) { return v.MPP70; },
         minMppVoltage,
         scMPP70,
         {"Image7", "Image12", "Image18"},
         MarkRule::WarningBelow,
         saLowMPP,
         rowMinMPP},
        {"MPP voltage at the maximum PV temp.",
         "V",
         {"MPPATmax", "MPPBTmax", "MPPCTmax"},
         TextPattern::Fixed2,
         mppAtMaximum,
         minMppVoltage,
         scMPPTmax,
         {"MarkAMPPTmax", "MarkBMPPTmax", "MarkCMPPTmax"},
         MarkRule::WarningBelow,
         saLowMPP,
         rowMinMPP,
         true},
        {"MPP voltage at the minimum PV temp. (top of the MPP range)",
         "V",
         {"MPPATmin", "MPPBTmin", "MPPCTmin"},
         TextPattern::Fixed2,
         mppAtMinimum,
         maxMppVoltage,
         scMPPTmin,
         {"MarkAMPPTmin", "MarkBMPPTmin", "MarkCMPPTmin"},
         MarkRule::WarningAbove,
         saHighMPP,
         -1,
         true},
        {"Min.MPP-voltage,selected gride voltage[V]",
         "V",
         {"MPPAmin", "MPPBmin", "MPPCmin"},
         TextPattern::General,
         nullptr,
         minMppVoltage},
        {"Open-circuit voltage of string at -10Deg.C",
         "V",
         {"KailuA10", "KailuB10", "KailuC10"},
         TextPattern::Fixed2,
         [](V v) { return v.Kailu10; },
         maxDcVoltage,
         scKailu10,
         {"Image8", "Image13", "Image19"},
         MarkRule::DangerAbove,
         saOverVoltage,
         rowMaxDCVoltage},
        {"Open-circuit voltage of string at 25Deg.C",
         "V",
         {"KailuA25", "KailuB25", "KailuC25"},
         TextPattern::General,
         [](V v) { return v.Kailu25; },
         maxDcVoltage,
         scKailu25,
         {"Image22", "Image14", "Image20"},
         MarkRule::DangerAbove,
         saOverVoltage,
         rowMaxDCVoltage},
        {"Open-circuit voltage at the minimum PV temp.",
         "V",
         {"KailuATmin", "KailuBTmin", "KailuCTmin"},
         TextPattern::Fixed2,
         kailuAtMinimum,
         maxDcVoltage,
         scKailuTmin,
         {"MarkAKailuTmin", "MarkBKailuTmin", "MarkCKailuTmin"},
         MarkRule::DangerAbove,
         saOverVoltage,
         rowMaxDCVoltage,
         true},
        {"Max.inverter DC voltage permitted[V]",
         "V",
         {"KailuAMax", "KailuBMax", "KailuCMax"},
         TextPattern::General,
         nullptr,
         maxDcVoltage},
        {"Max.current of PV-generator[A]",
         "A",
         {"IA", "IB", "IC"},
         TextPattern::General,
         [](V v) { return v.Current; },
         maxDcCurrent,
         scCurrent,
         {"Image9", "Image15", "Image21"},
         MarkRule::WarningAbove,
         saOverCurrent,
         rowMaxDCCurrent},
        {"Max.DC current permitted[A]",
         "A",
         {"IAmax", "IBmax", "ICmax"},
         TextPattern::General,
         nullptr,
         maxDcCurrent},
        {"String power(input)[W]",
         "W",
         {"PowerA", "PowerB", "PowerC"},
         TextPattern::General,
         [](V v) { return v.StringPower; },
         noLimit},
    };
}

std::vector<StringRow>& rowStore() {
    // Mutable, so that ScopedStringRow can add rows, while stringRows hands out only a const view.
    static std::vector<StringRow> rows = builtInRows();
    return rows;
}
}  // namespace

const std::vector<StringRow>& stringRows() { return rowStore(); }

int stringCheckCount() {
    int count = 0;
    // Counts the rows that carry a check, including any added by ScopedStringRow.
    for (const StringRow& row : stringRows()) count += row.checked() ? 1 : 0;
    return count;
}

const StringRow& checkRow(TStringCheck which) {
    for (const StringRow& row : stringRows())
        if (row.check == which) return row;
    // Thrown when no stored row carries that check.
    throw std::out_of_range("no such string check");
}

ScopedStringRow::ScopedStringRow(StringRow row) {
    // A checked row gets as its check the number of checked rows stored so far, which is the next
    // index when those run from 0. push_back may move the stored rows, so references taken earlier
    // from stringRows may not hold after it.
    if (row.checked()) row.check = static_cast<TStringCheck>(stringCheckCount());
    rowStore().push_back(row);
}

// Removes the last row, whichever it is, so scopes must end in the reverse order of their
// construction.
ScopedStringRow::~ScopedStringRow() { rowStore().pop_back(); }

// Gives the right row only while this object's row is the last in the store.
const StringRow& ScopedStringRow::row() const { return rowStore().back(); }

TCheckMark markBy(MarkRule rule, double value, std::optional<double> limit) {
    // Without a limit there is nothing to grade against.
    if (!limit) return cmNone;
    switch (rule) {
        case MarkRule::WarningAbove:
            // Strict comparison: a value equal to the limit is cmOk.
            return value > *limit ? cmWarning : cmOk;
        case MarkRule::DangerAbove:
            return value > *limit ? cmDanger : cmOk;
        case MarkRule::WarningBelow:
            break;
    }
    // For WarningBelow, with a limit of 200, a value of 200 is cmOk and 199.9 is cmWarning. A nan
    // value fails >= and is cmWarning, whereas under the two above rules it is cmOk.
    return value >= *limit ? cmOk : cmWarning;
}

// Two decimals followed by a percent sign; dcAcText below writes the DC/AC ratio without the sign.
std::string ratioText(double ratio) { return formatFixed(ratio, 2) + "%"; }

std::string dcAcText(double ratio) { return formatFixed(ratio, 2); }

std::vector<MarkedCheck> markedChecks() {
    // Order: for each string A, B, C, its checked rows in row order; then the input-current marks,
    // numbered from 1; then the power ratio; then the four cables.
    std::vector<MarkedCheck> all;
    for (const StringControls& s : stringControls())
        for (const StringRow& row : stringRows())
            if (row.checked())
                all.push_back({MarkedCheck::StringCheck,
                               row.mark[static_cast<std::size_t>(s.letter - 'A')], row.caption, "",
                               s.letter});
    for (std::size_t i = 0; i < kInputCurrentMarks.size(); ++i)
        all.push_back({MarkedCheck::InputCurrent, kInputCurrentMarks[i], kInputCurrentCaption, "",
                       0, static_cast<int>(i) + 1});
    all.push_back({MarkedCheck::PowerRatio, kPowerRatioMark, kPowerRatioCaption, "", 0});
    const auto& cables = cableControls();
    for (std::size_t i = 0; i < cables.size(); ++i) {
        // The AC run carries "AC-Side" and no string letter. Each DC run takes the letter of the
        // string at the same index.
        const bool ac = i == CabAC;
        all.push_back({MarkedCheck::CableLoss, cables[i].mark, kLossRateCaption,
                       ac ? "AC-Side" : "DC-Side", ac ? '\0' : stringControls()[i].letter});
    }
    return all;
}

const std::vector<std::string>& adviceLines(TStringAdvice advice) {
    // Built once, so the references returned stay valid. Empty texts are blank lines.
    static const std::vector<std::string> overVoltage{
        "The inverter is in danger.",
        "The open-circuit voltage of the PV-modules in the string is larger than the "
        "maximum input voltage of the inverter.",
        "", "Solution options:",
        "Reduce the number of PV-modules in the strings,Select other modules;select "
        "another inverter."};
    static const std::vector<std::string> overCurrent{
        "Power loss",
        "The MPP-current of the PV-string is higher than the current permitted by the "
        "inverter, which will results in power losses!",
        "", "Solution options:",
        "Reduce the number of strings;Select other modules;select another inverter."};
    static const std::vector<std::string> lowMpp{
        "The MPP-voltage of the PV-modules in the strings is lower than the permitted "
        "MPP-voltage of the inverter,which will cause power losses.",
        "", "Solution options:",
        "Increase the number of PV-modules in the strings,Select other "
        "modules;select another inverter."};
    static const std::vector<std::string> highMpp{
        "The MPP voltage at the minimum PV temperature is above the inverter's MPP range.", "",
        "Solution options:",
        "Reduce the number of PV-modules in the strings,Select other modules;select "
        "another inverter."};
    static const std::vector<std::string> standard{
        "1.Module data select;",
        "",
        "2.PV/Inverter compatible design;",
        kRatioBandLine,
        "",
        "3.According to this software design the most optimal matching software ."};
    switch (advice) {
        case saOverVoltage:
            return overVoltage;
        case saOverCurrent:
            return overCurrent;
        case saLowMPP:
            return lowMpp;
        case saHighMPP:
            return highMpp;
        case saDefault:
            break;
    }
    // saDefault, and any value the switch does not name, gives the standard lines.
    return standard;
}

}  // namespace juv
