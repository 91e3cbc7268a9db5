// The design a user builds on the five pages: plain records, no behaviour.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/design_table.h"
#include "engine/loss_settings.h"

namespace juv {

// One PV module of the catalogue (table panel_info); names follow the columns.
struct TModuleData {
    std::string product_name;  // module maker
    std::string strings_type;  // module type of that maker
    double power = 0;          // peak power [W]
    double MPP_V = 0;          // MPP voltage [V]
    double mpp_i = 0;          // MPP current [A]
    double kailu_V = 0;        // open-circuit voltage [V]
    double duanlu_i = 0;       // short-circuit current [A]
    double panel_maxv = 0;     // allowed system voltage [V]
    double efficient = 0;      // module efficiency [%]
    double area = 0;           // module area [m2]
    std::string material;      // cell material
    double kailu_kx = 0;       // open-circuit voltage coefficient [% per degC], signed
    double duanlu_dx = 0;      // short-circuit current coefficient [% per degC]
    double mpp_mx = 0;         // MPP voltage coefficient [mV per degC, per module], signed
    double i_mx = 0;           // MPP current coefficient [% per degC]
};

// One inverter model of the catalogue (table inverter_info). Every column as the
// text the store holds; the seven columns the calculations use also as numbers.
struct TInverterData {
    std::string inverter_type, work_temp, protect_grade, noise_grade, pinterface, geli_type, ssize,
        weight, power_erding, power_DC_MAX, max_v, MPP_min, mpp_range, input_maxI, wire_type,
        output_ACpower, output_ACpower_max, range_v, range_hz, zongxiebo, factor_power, xiaolv_max,
        xiaolv_ouzhou, xiaolv_erding, xiaolv_zuida;
    std::string pic;  // JPEG bytes; empty when the model has no picture

    double power_DC_MAX_value = 0;    // [kW]
    double max_v_value = 0;           // [V]
    double MPP_min_value = 0;         // [V]
    double input_maxI_value = 0;      // [A]
    double output_ACpower_value = 0;  // [kW]
    double xiaolv_erding_value = 0;   // Euro efficiency [fraction]
    double xiaolv_zuida_value = 0;    // maximum efficiency [fraction]
};

// The numbers of the chosen inverter that the calculations use.
struct TInverterLimits {
    double MaxDCCurrent = 0;   // [A], per input
    double MaxDCVoltage = 0;   // [V]
    double MinMPPVoltage = 0;  // [V]
    int Inputs = 1;            // DC inputs, each with the limit MaxDCCurrent
    // The upper end of the MPP range [V]; empty when the data sheet's range gives none.
    std::optional<double> MaxMPPVoltage;
    double MaxPVPower = 0;      // [W]
    double MaxACPower = 0;      // [kW]
    double RatedACPower = 0;    // the data sheet's rated AC power [W]
    double EuroEfficiency = 0;  // [fraction]
    double MaxEfficiency = 0;   // [fraction]
};

// The chosen site and the results of the site model.
struct TSiteClimate {
    std::string country;
    std::string city;
    int height = 0;                        // [m]
    double latitude = 0;                   // [deg], north positive
    std::array<double, 12> monthly{};      // surface radiation per month, January first
    int tilt = 0;                          // [deg]
    int optimalTilt = 0;                   // [deg]
    int azimuth = 0;                       // [deg]
    std::array<double, 12> monthTemp{};    // [degC]
    std::array<double, 12> monthEnergy{};  // [kWh/kWp]
    double yearEnergy = 0;                 // [kWh/kWp]
    // The site's own mean air temperature of each calendar month [degC], when the
    // catalogue holds all twelve; the sky model's loss chain prefers them to its curve.
    std::optional<std::array<double, 12>> ownTemperatures;
};

// One of the strings A, B, C.
struct TStringDesign {
    std::string Maker;
    std::string ModuleType;
    int Strings = 0;      // parallel strings
    int PerString = 0;    // modules in series per string
    int ModuleCount = 0;  // Strings * PerString
    int Input = 1;        // the inverter input it is on, 1 or 2 (two-input models only)
    TModuleData Module;
    double StringPower = 0;                             // [W]
    double Current = 0;                                 // [A]
    double Kailu25 = 0;                                 // open-circuit voltage at 25 degC [V]
    double Kailu10 = 0;                                 // open-circuit voltage at -10 degC [V]
    double MPP15 = 0, MPP25 = 0, MPP50 = 0, MPP70 = 0;  // MPP voltages [V]
    double Power70 = 0;                                 // [W]
    std::vector<TCheckMark> Marks;           // by TStringCheck; a check not yet judged has cmNone
    double EnergyCoefficient = 0;            // [% per degC]
    std::array<double, 12> MonthlyEnergy{};  // [kWh/kWp]
    double SpecificEnergy = 0;               // [kWh/kWp]
    double YearlyEnergy = 0;                 // [kWh]
};

// One cable run.
struct TCableDesign {
    std::string material;     // "Cu" or "Al"
    double length = 0;        // single cable [m]
    double crossSection = 0;  // [mm2]
    double resistivity = 0;   // [ohm m]
    double resistance = 0;    // [ohm]
    double current = 0;       // [A]
    double voltageDrop = 0;   // [V]
    double powerLoss = 0;     // [W]
    double lossRate = 0;      // [% of the inverter's maximum power]
    TCheckMark mark = cmNone;
    bool inUse = false;
    // What a run in use could compute. Without the inverter's data sheet the AC current
    // (it needs the Euro efficiency) is unknown, and a rate needs a maximum power other
    // than 0 to refer to. Unknown figures stay 0, are not shown and give no mark.
    bool lossKnown = false;  // current, voltageDrop, powerLoss
    bool rateKnown = false;  // lossRate and mark
};

// The plane a string faces in the sky model: the site's (the location page's tilt and
// azimuth) or one of its own, as on a roof of several faces.
struct TStringPlane {
    bool own = false;
    int tilt = 0;     // [deg], 0 .. 90, while own
    int azimuth = 0;  // [deg], -180 .. 180, while own; south 0, east negative
    bool operator==(const TStringPlane&) const = default;
};

inline TStringDesign onInput(int input) {
    TStringDesign string;
    string.Input = input;
    return string;
}

struct TDesignProject {
    TSiteClimate Site;
    // The three design temperatures follow their inputs SpinEdit1..3.
    int MaxPvTemp = inputs::MaxPvTemp.start;      // [degC]
    int MinPvTemp = inputs::MinPvTemp.start;      // [degC]
    int ProjectTemp = inputs::ProjectTemp.start;  // [degC]
    // The data sheet of the inverter in use. An empty inverter_type means the model in
    // use has no catalogue row: Limits then hold nothing to check against.
    TInverterData Inverter;
    TInverterLimits Limits;
    double MaxAcPowerFactor = 1.1;
    // String B starts on the second input of a two-input model, A and C on the first.
    TStringDesign StringA, StringB = onInput(2), StringC;
    int TotalModuleCount = 0;
    // Nominal power, area and power ratio of the array are shown (and read back) on
    // the pages only; the design keeps what later steps compute with.
    double ArrayPower70 = 0;  // [W]
    double YearlyYield = 0;   // [kWh]
    TCableDesign CableA, CableB, CableC, CableAC;
    TEconomics Economics;  // what the plant costs and earns; start values for a new design
    TLossSettings Losses;  // the sky model's loss chain: mounting and loss percentages
    // The plane of string A, B, C in the sky model; the classic model has the site's only.
    std::array<TStringPlane, 3> Planes{};
    // The result page's texts live on the page itself: each is a copy of a figure
    // another page shows.
};

}  // namespace juv
