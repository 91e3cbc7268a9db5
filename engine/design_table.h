// The declared table of the design: every number input with its unit, range and start
// value, the names of the displays of each string and cable run, and every string check
// with the function of its value, its limit, and the rule that gives its mark.
//
// The page model, the window, the report's check rows, the replay output, the design
// file's validation and the sizing assistant all read these rows. A new string check is
// one value function and one row of stringRows().
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/economics.h"
#include "engine/loss_settings.h"

namespace juv {

struct TModuleData;
struct TInverterLimits;

enum StringId { StrA = 0, StrB = 1, StrC = 2 };
enum CableId { CabA = 0, CabB = 1, CabC = 2, CabAC = 3 };

// How a figure reads on the pages: the general format or two fixed decimals.
enum class TextPattern { General, Fixed2 };
std::string figureText(double value, TextPattern pattern);

// A number input: its page-model name, unit, range and start value.
struct InputRow {
    const char* name;
    const char* unit;
    int minimum;
    int maximum;
    int start;
};

namespace inputs {
inline constexpr InputRow MaxPvTemp{"SpinEdit1", "degC", -10, 80, 70};
inline constexpr InputRow MinPvTemp{"SpinEdit2", "degC", -40, 20, -10};
inline constexpr InputRow ProjectTemp{"SpinEdit3", "degC", 0, 70, 50};
inline constexpr InputRow Tilt{"SpinEdit4", "deg", 0, 89, 0};
// The classic site model's range; the sky model widens it to -180 ... 180.
inline constexpr InputRow Azimuth{"SpinEdit5", "deg", -91, 89, 0};
inline constexpr int kSkyAzimuthMinimum = -180, kSkyAzimuthMaximum = 180;
// The counts of a string (parallel strings, modules per string): names per string below.
inline constexpr InputRow Count{"", "", 0, 100, 0};
// One conductor of a cable run [m]: names per run below.
inline constexpr InputRow CableLength{"", "m", 1, 10000, 1};
// The start choices of a cable run's lists: the designed material, the cross-section [mm2].
inline constexpr const char* kStartMaterial = "Cu";
inline constexpr const char* kStartCrossSection = "1.5";
// The free-text inputs of the "Result" page; each starts empty.
inline constexpr std::array<const char*, 5> kTextInputs{"Edit2", "Edit3", "CustomerName",
                                                        "CustomerAddress", "ProjectRef"};
}  // namespace inputs

// An input chosen from evenly spaced values, all in hundredths: the list's items run from
// minimum to maximum in steps of `step`.
struct StepInputRow {
    const char* name;
    int minimum;
    int maximum;
    int step;
    int start;
};
namespace inputs {
// The DC/AC ratio the sizing assistant aims at, on "Multi-String": 0.80 ... 1.50.
inline constexpr StepInputRow DcAcTarget{"DcAcTarget", 80, 150, 5, 110};
}  // namespace inputs
// "1.10" for 110.
std::string hundredthsText(int hundredths);
// The items of the list, "0.80", "0.85", ...
std::vector<std::string> stepItems(const StepInputRow& row);
// The value of an item of the list; empty for a text that is none of its items.
std::optional<int> stepValue(const StepInputRow& row, const std::string& text);

// The start text of an input.
std::string startText(const InputRow& row);

// An input of the economics dialog. Its name is the dialog field's, the replay tool's input
// and the design file's key; its range and start value are those of TEconomics. Exactly one
// of the three members is set: the currency text, the lifetime in whole years, or a real.
struct EconomicsInputRow {
    const char* name;
    const char* caption;  // designed; in the dialog and in the report's input table
    const char* unit;     // designed; "%1" stands for the currency
    std::string TEconomics::*text = nullptr;
    int TEconomics::*whole = nullptr;
    double TEconomics::*real = nullptr;
    EconomicsRange range{};  // of a whole number or a real
};
// The eleven inputs in the dialog's order.
const std::vector<EconomicsInputRow>& economicsInputs();
// The row of a name; nullptr for a name that is none.
const EconomicsInputRow* economicsInput(const std::string& name);
// The value as the dialog shows it: the currency, "20", "0.3".
std::string economicsText(const EconomicsInputRow& row, const TEconomics& economics);
// Takes a typed text ("." as the decimal separator): false, and nothing changes, for a
// text that is not a value of the input or lies outside its range.
bool setEconomicsText(const EconomicsInputRow& row, TEconomics& economics, const std::string& text);
// A unit (translated) with the currency in place of "%1".
std::string economicsUnit(const std::string& unit, const std::string& currency);

// An input of the losses dialog: a percentage kLossMinimum … kLossMaximum, kept to one
// decimal. Its name is the dialog field's, the replay tool's input and the design file's
// key; its caption is the loss diagram's stage of the same loss. The mounting is the
// dialog's one choice, kMountingInput, with the items of mountingKinds().
struct LossInputRow {
    const char* name;
    const char* caption;  // designed
    double TLossSettings::*value;
};
inline constexpr const char* kMountingInput = "Mounting";
// The nine percentages in the dialog's order (that of the chain's DC losses, then
// availability).
const std::vector<LossInputRow>& lossInputs();
// The row of a name; nullptr for a name that is none.
const LossInputRow* lossInput(const std::string& name);
// The value as the dialog shows it: "2.0".
std::string lossText(const LossInputRow& row, const TLossSettings& losses);
// Takes a typed text ("." as the decimal separator), rounded to one decimal: false, and
// nothing changes, for a text that is no number or lies outside the range.
bool setLossText(const LossInputRow& row, TLossSettings& losses, const std::string& text);
// "Options" → "Losses…": the dialog, enabled in the sky model.
inline constexpr const char* kLossesCommand = "Losses…";
// The Result page's figures of the chain (sky model only), and its button to the diagram.
inline constexpr const char* kSpecificYieldCaption = "SpecificYieldCaption";
inline constexpr const char* kSpecificYieldDisplay = "SpecificYield";
inline constexpr const char* kPerformanceRatioCaption = "PerformanceRatioCaption";
inline constexpr const char* kPerformanceRatioDisplay = "PerformanceRatio";
inline constexpr const char* kLossesButton = "LossesButton";
// The caption of the location page's yearly figure: a yield per kWp in the classic model,
// the plane's irradiation in the sky model (a yield only after the losses).
inline constexpr const char* kEnergyCaption = "EnergyCaption";
inline constexpr const char* kClassicEnergyCaption = "Energy(KWh/KWp/Year)";
inline constexpr const char* kSkyEnergyCaption = "Irradiation on plane(kWh/m²/Year)";

// The plane of each string in the sky model: a choice of kPlaneItems and, on an own plane,
// its tilt and azimuth, which start at the site's. Their names are the page's inputs, the
// replay tool's and (with the string) the design file's; the classic model hides them.
inline constexpr const char* kSitePlane = "Site plane";
inline constexpr const char* kOwnPlane = "Own plane";
inline constexpr std::array<const char*, 2> kPlaneItems{kSitePlane, kOwnPlane};
namespace inputs {
inline constexpr InputRow PlaneTilt{"", "deg", 0, 90, 0};
inline constexpr InputRow PlaneAzimuth{"", "deg", kSkyAzimuthMinimum, kSkyAzimuthMaximum, 0};
}  // namespace inputs
struct PlaneControls {
    char letter;
    std::string choice, tilt, azimuth;  // "PlaneA", "TiltA", "AzimuthA"
    // The Result page's table of planes, one line per string in use: the string, tilt,
    // azimuth, yearly irradiation on the plane and share of the yield.
    std::string rowString, rowTilt, rowAzimuth, rowIrradiation, rowShare;
    // The monthly chart of the planes holds a series per plane in use: this is the series of
    // the first, second or third of them (not of this string).
    std::string series;
};
const std::array<PlaneControls, 3>& planeControls();
// The caption of the choices' row on "Multi-String".
inline constexpr const char* kPlaneCaption = "PlaneCaption";
// The captions of the table of planes, in its order, and the title of its chart (designed).
inline constexpr std::array<const char*, 5> kPlaneTableCaptions{
    "String", "Tilt [°]", "Azimuth [°]", "Irradiation [kWh/m²/year]", "Share of yield"};
inline constexpr const char* kPlanesChart = "PlanesChart";
inline constexpr const char* kPlanesChartTitle = "Irradiation on the planes [kWh/m²]";
inline constexpr const char* kPlanesBox = "PlanesBox";
inline constexpr const char* kPlanesBoxCaption = "Planes";
// The Result page's button that opens the table and chart of the planes.
inline constexpr const char* kPlanesButton = "PlanesButton";

// The names of one string's inputs and of the displays that are not checks.
struct StringControls {
    char letter;
    std::string makerList, typeList, stringsInput, perStringInput;
    std::string systemList;    // its "System List" line
    std::string cableGroup;    // its DC group box on the cabling page
    std::string parallelText;  // "Parallel n Group" on the result diagram
    std::string seriesText;    // "Series n Block" on the result diagram
    std::string rangeDisplay;  // what fits, under its inputs
    std::string proposeButton;
    std::string inputList;     // the inverter input it is on ("1", "2"), on two-input models
    std::string inputCaption;  // its caption, shown with it
    int startInput;            // the input a new design puts it on
};
const std::array<StringControls, 3>& stringControls();

// The names of one cable run's controls.
struct CableControls {
    std::string group, material, length, crossSection, resistance, voltageDrop, powerLoss, lossRate,
        mark;
};
const std::array<CableControls, 4>& cableControls();

// The current of each inverter input: its display, its mark and its caption (%d: 1, 2).
inline constexpr std::array<const char*, 2> kInputCurrentDisplays{"InputCurrent1", "InputCurrent2"};
inline constexpr std::array<const char*, 2> kInputCurrentMarks{"MarkInput1", "MarkInput2"};
inline constexpr const char* kInputCurrentCaption = "DC current of inverter input %d";

// The checks of a string, in the order they are judged. The order matters: the caller
// acts after each in turn (mark, guidance, danger message). A row added to the table
// takes the next number after the last.
enum TStringCheck {
    scNone = -1,
    scCurrent,
    scKailu25,
    scKailu10,
    scMPP15,
    scMPP50,
    scMPP70,
    // At the design temperatures of the location page.
    scKailuTmin,
    scMPPTmax,
    scMPPTmin,
};

// Grade of one check, drawn as a mark picture beside the checked value.
enum TCheckMark { cmNone, cmOk, cmWarning, cmDanger };

// Guidance the string checks write into the help memo, in the order a string's guidance
// prefers them: over-voltage before over-current before an MPP voltage below the range
// before one above it.
enum TStringAdvice { saDefault, saOverVoltage, saOverCurrent, saLowMPP, saHighMPP };

// Everything a string check's value is computed from: the string's figures at the fixed
// check temperatures, the module's coefficients, the modules per string and the design
// temperatures of the location page.
struct TCheckInput {
    double StringPower = 0;  // [W]
    double Current = 0;      // [A]
    double Kailu25 = 0;      // [V]
    double Kailu10 = 0;      // [V]
    double MPP25 = 0;        // [V]
    double MPP15 = 0;        // [V]
    double MPP50 = 0;        // [V]
    double MPP70 = 0;        // [V]
    int PerString = 0;
    double kailu_kx = 0;  // open-circuit voltage coefficient [% per degC], signed
    double mpp_mx = 0;    // MPP voltage coefficient [mV per degC, per module], signed
    int MinPvTemp = inputs::MinPvTemp.start;  // [degC]
    int MaxPvTemp = inputs::MaxPvTemp.start;  // [degC]
};

// How a check's value is marked against its limit. A value equal to its limit passes.
enum class MarkRule {
    WarningAbove,  // warning when the value is above the limit
    DangerAbove,   // danger (and a message box) when the value is above the limit
    WarningBelow,  // warning unless the value is at least the limit
};

// One row of a string's column on "Multi-String", in the order of the page: a checked
// value, a limit the checks are held against, or a plain figure.
struct StringRow {
    const char* caption;  // designed caption
    const char* unit;
    std::array<const char*, 3> display;  // the value's display for A, B, C
    TextPattern pattern;
    double (*value)(const TCheckInput&);  // the value shown; nullptr for a limit row
    // What the row shows or holds its value against; nullopt when the inverter's data sheet
    // gives no number for it (a limit row then shows nothing and the check gives no mark).
    std::optional<double> (*limit)(const TInverterLimits&);
    // A check: its place in the judging order, mark pictures, rule, and the advice it gives
    // when it fails. scNone for a row without a mark.
    TStringCheck check = scNone;
    std::array<const char*, 3> mark{};
    MarkRule rule = MarkRule::WarningAbove;
    TStringAdvice advice = saDefault;
    int limitRow = -1;  // the row that shows the limit, -1 when none does
    // The value follows the design temperatures of the location page, which recompute it
    // at once. Its danger opens the danger message only when no row before it did in the
    // same judgement: one box per change.
    bool designTemperature = false;

    bool checked() const { return check != scNone; }
    bool isLimit() const { return value == nullptr; }
    bool lowerLimit() const { return rule == MarkRule::WarningBelow; }
};

const std::vector<StringRow>& stringRows();
// How many checks a string has; they are numbered 0 ... count - 1.
int stringCheckCount();
// The checked row of a check.
const StringRow& checkRow(TStringCheck which);

// A row added to the end of the table for as long as it lives, its check (if it has a
// mark) numbered after the others. Before the workflow declares its displays: a check
// made up for a test, or one tried out before it gets its place in the table.
class ScopedStringRow {
public:
    explicit ScopedStringRow(StringRow row);
    ~ScopedStringRow();
    ScopedStringRow(const ScopedStringRow&) = delete;
    ScopedStringRow& operator=(const ScopedStringRow&) = delete;
    const StringRow& row() const;
};

// The mark a value gets against its limit under a rule; cmNone without a limit.
TCheckMark markBy(MarkRule rule, double value, std::optional<double> limit);

// The power ratio and the band it is judged in [%], both ends included.
inline constexpr double kRatioBandLow = 80;
inline constexpr double kRatioBandHigh = 110;
inline constexpr const char* kPowerRatioCaption = "Nominal power ratio";
inline constexpr const char* kPowerRatioDisplay = "PowerRate";
inline constexpr const char* kPowerRatioMark = "Image23";
// The guidance line that names the band.
inline constexpr const char* kRatioBandLine =
    "Best range of Nominal power ratio is between 80% and 110%;";
// The ratio as every page, dialog and report shows it: "96.15%".
std::string ratioText(double ratio);
// The DC/AC ratio (the array's power at STC over the inverter's rated AC power), shown
// beside the power ratio without a mark: on "Multi-String", in the System List and on
// the Result page.
inline constexpr const char* kDcAcCaption = "DC/AC ratio";
inline constexpr const char* kDcAcTotalsDisplay = "DcAcTotal";
inline constexpr const char* kDcAcDisplay = "DcAcRatio";
inline constexpr const char* kDcAcSystemLine = "SystemDcAc";
inline constexpr const char* kDcAcTargetCaption = "DC/AC target";
// "1.23".
std::string dcAcText(double ratio);

inline constexpr const char* kLossRateCaption = "Rate of power loss in terms of max DC power";
// The rows of a cable run on "Cabling", in the order of the page and of CableControls:
// material, length, cross-section, resistance, voltage drop, power loss, loss rate.
inline constexpr std::array<const char*, 7> kCableRowCaptions{"Materials",
                                                              "Single cable lenth[m]",
                                                              "Cable cross-section[mm2]",
                                                              "Cable resistance[ohm]",
                                                              "Voltage drop[V]",
                                                              "Total power loss[W]",
                                                              kLossRateCaption};

// A check with a mark: the mark display, the designed caption of its row and the
// designed name of the side ("DC-Side", "AC-Side") or the string letter it belongs to.
struct MarkedCheck {
    enum Kind { StringCheck, InputCurrent, PowerRatio, CableLoss };
    Kind kind;
    std::string mark;
    std::string caption;
    std::string side;  // designed; empty for the power ratio
    char letter = 0;   // the string's letter; 0 for the power ratio and the AC run
    int input = 0;     // the inverter input (1, 2) of an input current, for the caption's %d
};

// Every marked check of the design: the string checks of A, B and C row by row, the
// currents of the inverter inputs, the power ratio, then the loss rates of the three DC
// runs and the AC run.
std::vector<MarkedCheck> markedChecks();

// The help memo's lines for one piece of advice (designed texts; "" is an empty line).
const std::vector<std::string>& adviceLines(TStringAdvice advice);

}  // namespace juv
