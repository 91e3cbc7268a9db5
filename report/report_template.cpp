// The field table of the report page. Pictures first, so that the frames lie
// under everything; texts follow in the order of the page, top to bottom.
#include "report/report_template.h"

#include <algorithm>
#include <cctype>

namespace juv {

namespace {

// One-letter aliases keep the style column of the table narrow; flags combine with `|`, as in `B |
// R` for a bold ruled value.
constexpr unsigned B = fsBold, V = fsVCenter, G = fsGrows, R = fsRuled, S = fsShrinks;

// One picture field.
constexpr ReportField pic(const char* name, double x, double y, double w, double h, Artwork art,
                          bool centred = false) {
    // The initialiser follows ReportField's member order; pictures get no font size, no style and
    // no line spacing, so only the artwork and the centring flag decide how they are drawn.
    return {name, FieldKind::Picture, x, y, w, h, 0, fsPlain, 0, art, centred};
}

// One text field; 9 pt unless a size is given.
constexpr ReportField txt(const char* name, double x, double y, double w, double h,
                          unsigned style = fsPlain, double size = 9, double lineSpacing = 0) {
    // Text fields never carry artwork or the picture centring flag; a `lineSpacing` of 0 adds
    // nothing between lines, and only the three pvm_*_info fields pass 3.
    return {name, FieldKind::Text, x, y, w, h, size, style, lineSpacing, Artwork::None, false};
}

// clang-format off
const std::vector<ReportField> kFields{
    // Fixed pictures.
    pic("Picture7",      0,    0,   21,  7, Artwork::Logo),
    pic("Picture5",     -1,   47,  192, 61, Artwork::PvFrame, true),
    pic("Picture1",      2.5, 49,   30,  6, Artwork::PvGeneratorTitle),
    pic("Picture3",     46.5, 48,   30,  6, Artwork::PvModulesTitle),
    pic("IVT_BACK_PIC", -1,  109,  192, 61, Artwork::InverterFrame, true),
    pic("Picture2",      2.5, 111,  30,  6, Artwork::InverterTitle),
    pic("IVT_PIC_Back", -1,  170,  192, 63, Artwork::SystemSketch, true),
    pic("Picture4",     96.5, 175,  21, 37, Artwork::GenericInverter, true),
    pic("Picture6",    141,  188,   12, 11, Artwork::EnergyMeter),

    // Header and site.
    txt("PRO_DES_UNIT",       0.5, 13,  59, 7, B, 14),
    txt("PRO_DES_UNIT_Val",  64,   13, 116, 7, B | R, 14),
    txt("PRO_DES_PER",        0.5, 22,  59, 7, B, 14),
    txt("PRO_DES_PER_Val",   64,   22, 116, 7, B | R, 14),
    txt("PRO_DES",            0.5, 32,  30, 5),
    txt("PRO_DES_Val",       40.5, 32,  69, 5, G),
    txt("PRO_TEMPER",         0.5, 39,  30, 5, G),
    txt("PRO_TEMPER_Val",    40.5, 39,  69, 5, G),
    txt("Tilt_Angle",       132.5, 32,  29, 5),
    txt("Tilt_Val",         161.5, 32,  21, 5, V),
    txt("Azimuth_Angle",    132.5, 39,  29, 5),
    txt("Azimuth_Val",      161.5, 39,  21, 5, V),

    // PV generator summary.
    txt("PV_KW",   2.5, 58, 29, 11, V),
    txt("KW_Val", 32.5, 58, 13, 11, V),
    txt("PV_Num",  2.5, 74, 29, 11, V),
    txt("NUM_Val",32.5, 74, 13, 11, V),
    txt("PV_M2",   2.5, 90, 29, 11, V),
    txt("M2_Val", 32.5, 90, 13, 11, V),

    // String A.
    txt("A_LINE",      47,   54,   40, 5,   V | G),
    txt("pvm_a_name",  47,   59.8, 40, 5,   V | G),
    txt("pvm_a_info",  47,   65.6, 40, 5,   V | G, 9, 3),
    txt("MPPT_A_V",    47,   72.7, 25, 4.5, V),
    txt("pvm_a_v",     72.5, 72.7, 14, 4.5, V),
    txt("MPPT_A_I",    47,   79.3, 25, 4.5, V),
    txt("pvm_a_i",     72.5, 79.3, 14, 4.5, V),
    txt("MPPT_A_KW",   47,   85.9, 25, 4.5, V),
    txt("pvm_a_kw",    72.5, 85.9, 14, 4.5, V),
    txt("A_String",    47,   92.4, 29, 4.5, V),
    txt("A_String_v",  76.5, 92.4, 10, 4.5, V),
    txt("A_Shunt",     47,   99,   29, 4.5, V),
    txt("A_Shunt_V",   76.5, 99,   10, 4.5, V),

    // String B: 48 mm right of A; its power row sits a little higher.
    txt("B_LINE",      95,   54,   40, 5,   V | G),
    txt("pvm_b_name",  95,   59.8, 40, 5,   V | G),
    txt("pvm_b_info",  95,   65.6, 40, 5,   V | G, 9, 3),
    txt("MPPT_b_v",    95,   72.7, 25, 4.5, V),
    txt("pvm_b_v",    120.5, 72.7, 14, 4.5, V),
    txt("MPPT_B_I",    95,   79.3, 25, 4.5, V),
    txt("pvm_b_i",    120.5, 79.3, 14, 4.5, V),
    txt("MPPT_B_KW",   95,   85.0, 25, 4.5, V),
    txt("pvm_b_kw",   120.5, 84.9, 14, 4.5, V),
    txt("B_String",    95,   92.4, 29, 4.5, V),
    txt("B_String_V", 124.5, 92.4, 10, 4.5, V),
    txt("B_Shunt",     95,   99,   29, 4.5, V),
    txt("B_Shunt_V",  124.5, 99,   10, 4.5, V),

    // String C: 95.5 mm right of A; its current and power values half a millimetre further.
    txt("C_LINE",     142.5, 54,   40, 5,   V | G),
    txt("pvm_c_name", 142.5, 59.8, 40, 5,   V | G),
    txt("pvm_c_info", 142.5, 65.6, 40, 5,   V | G, 9, 3),
    txt("MPPT_C_V",   142.5, 72.7, 25, 4.5, V),
    txt("pvm_c_v",    168,   72.7, 14, 4.5, V),
    txt("MPPT_C_I",   142.5, 79.3, 25, 4.5, V),
    txt("pvm_c_i",    168.5, 79.3, 14, 4.5, V),
    txt("MPPT_C_KW",  142.5, 85.9, 25, 4.5, V),
    txt("pvm_c_kw",   168.5, 85.9, 14, 4.5, V),
    txt("C_String",   142.5, 92.4, 29, 4.5, V),
    txt("C_String_V", 172,   92.4, 10, 4.5, V),
    txt("C_Shunt",    142.5, 99,   29, 4.5, V),
    txt("C_Shunt_V",  172,   99,   10, 4.5, V),

    // Inverter summary.
    txt("IVT_KIND",            37.5, 111,   54, 5, B | V, 10),
    txt("ivt_kind_v",         128.5, 111,   88, 5, B, 10),
    txt("IVT_MDCKW",            7.5, 119,   56, 5, V),
    txt("ivt_mdc_v",           65.5, 119,   25, 5, V),
    txt("IVT_MACKW",            7.5, 127.5, 56, 5, V),
    txt("ivt_mac_v",           65.5, 127.5, 25, 5, V),
    txt("IVT_Rated",            7.5, 136,   56, 5, V),
    txt("ivt_rated_v",         65.5, 136,   25, 5, V),
    txt("IVT_Efficiency",       7.5, 144.5, 56, 5, V),
    txt("ivt_e_v",             65.5, 144.5, 25, 5, V),
    txt("IVT_YEARKW",           7.5, 153,   56, 5, V),
    txt("ivt_yearkw_v",        65.5, 153,   25, 5, V),
    txt("IVT_EU_Efficiency",  103.5, 119,   58, 5, V),
    txt("ivt_e_e_v",          163.5, 119,   25, 5, V),
    txt("IVT_MAX_Efficiency", 103.5, 127.5, 58, 5, V),
    txt("ivt_m_e_v",          163.5, 127.5, 25, 5, V),
    txt("IVT_NET_V",          103.5, 136,   58, 5, V),
    txt("ivt_v_v",            163.5, 136,   25, 5, V),
    txt("IVT_NET_HZ",         103.5, 144.5, 58, 5, V),
    txt("ivt_hz_v",           163.5, 144.5, 25, 5, V),
    txt("IVT_IPV",            103.5, 153,   58, 5, V),
    txt("ivt_ipv_v",          163.5, 153,   25, 5, V),

    // Footer. The verdict of the checks takes the free band between the sketch and the
    // disclaimer, which the disclaimer's leading empty line leaves.
    txt("Design_Temp",  12,   223,  69,  5, B | V),
    txt("Site_Model",   96,   223,  93,  5, V),
    txt("Infomation",    0.5, 233, 189, 22, V),
    txt("Check_Verdict", 0.5, 233.2, 189, 4.4, B | S),
    txt("Check_List",    0.5, 237.6, 189, 4.6, S),
};
// clang-format on

bool sameName(std::string_view a, std::string_view b) {
    // Names of different length never match, so the loop below may index both strings with the
    // same `i`.
    if (a.size() != b.size()) return false;
    // Each byte goes through unsigned char before std::tolower, which requires a value
    // representable as unsigned char; thus "pv_kw" matches "PV_KW".
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    // Also reached for two empty names, which count as equal.
    return true;
}

}  // namespace

// Hands out the table itself; since kFields is a const namespace-scope object, references and the
// pointers from findReportField stay valid until the program ends.
const std::vector<ReportField>& reportFields() { return kFields; }

// Keeps the smallest left edge among text fields lying strictly to the right whose height overlaps
// this one. Example: pvm_a_name at x 47, y 59.8 to 64.8 overlaps pvm_b_name at x 95 and pvm_c_name
// at 142.5, while A_LINE (54 to 59) and pvm_a_info (65.6 to 70.6) miss it; so the room is 95 − 1 −
// 47 = 47 mm.
double growRoom(const ReportField& field) {
    // Starting one past the printable width makes a field with no neighbour reach exactly the
    // edge: Site_Model at x 96 gets 191 − 1 − 96 = 94 mm and ends at 190.
    double right = ReportPaper::printableWidth + 1;
    for (const ReportField& other : kFields) {
        // Pictures are skipped so the frames under the texts never limit growth; `<=` also skips
        // the field itself and any field starting at the same x.
        if (other.kind != FieldKind::Text || other.x <= field.x) continue;
        // Strict comparisons on both sides: a field that only touches this one, ending where it
        // starts, does not count as on the same height.
        if (other.y < field.y + field.height && field.y < other.y + other.height)
            right = std::min(right, other.x);
    }
    // The subtracted millimetre leaves a gap before the neighbour's left edge.
    return right - 1 - field.x;
}

// Linear scan in drawing order, so the first field whose name matches is returned.
const ReportField* findReportField(std::string_view name) {
    for (const ReportField& field : kFields)
        if (sameName(field.name, name)) return &field;
    // Also returned for an empty name, since every field in the table has a non-empty name.
    return nullptr;
}

}  // namespace juv
