// The field table of the report page: every field of the page with its place,
// size and style; names found without regard to letter case.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "report/report_data.h"
#include "report/report_template.h"

namespace juv {
namespace {

// One expected field: place and size in millimetres, font size in points with 0 marking a picture,
// and style flags that are compared only for text.
struct Expected {
    const char* name;
    double x, y, w, h;
    double size;  // [pt], 0 for a picture
    unsigned style;
};

// Short aliases for the style flags keep each table row on one line.
constexpr unsigned B = fsBold, V = fsVCenter, G = fsGrows, R = fsRuled, S = fsShrinks;

// Every field but the columns of strings B and C, which follow from column A.
// clang-format off
const Expected kFields[] = {
    {"Picture7", 0, 0, 21, 7, 0, 0},          {"Picture5", -1, 47, 192, 61, 0, 0},
    {"Picture1", 2.5, 49, 30, 6, 0, 0},       {"Picture3", 46.5, 48, 30, 6, 0, 0},
    {"IVT_BACK_PIC", -1, 109, 192, 61, 0, 0}, {"Picture2", 2.5, 111, 30, 6, 0, 0},
    {"IVT_PIC_Back", -1, 170, 192, 63, 0, 0}, {"Picture4", 96.5, 175, 21, 37, 0, 0},
    {"Picture6", 141, 188, 12, 11, 0, 0},
    {"PRO_DES_UNIT", 0.5, 13, 59, 7, 14, B},  {"PRO_DES_UNIT_Val", 64, 13, 116, 7, 14, B | R},
    {"PRO_DES_PER", 0.5, 22, 59, 7, 14, B},   {"PRO_DES_PER_Val", 64, 22, 116, 7, 14, B | R},
    {"PRO_DES", 0.5, 32, 30, 5, 9, 0},        {"PRO_DES_Val", 40.5, 32, 69, 5, 9, G},
    {"PRO_TEMPER", 0.5, 39, 30, 5, 9, G},     {"PRO_TEMPER_Val", 40.5, 39, 69, 5, 9, G},
    {"Tilt_Angle", 132.5, 32, 29, 5, 9, 0},   {"Tilt_Val", 161.5, 32, 21, 5, 9, V},
    {"Azimuth_Angle", 132.5, 39, 29, 5, 9, 0},{"Azimuth_Val", 161.5, 39, 21, 5, 9, V},
    {"PV_KW", 2.5, 58, 29, 11, 9, V},         {"KW_Val", 32.5, 58, 13, 11, 9, V},
    {"PV_Num", 2.5, 74, 29, 11, 9, V},        {"NUM_Val", 32.5, 74, 13, 11, 9, V},
    {"PV_M2", 2.5, 90, 29, 11, 9, V},         {"M2_Val", 32.5, 90, 13, 11, 9, V},
    {"A_LINE", 47, 54, 40, 5, 9, V | G},      {"pvm_a_name", 47, 59.8, 40, 5, 9, V | G},
    {"pvm_a_info", 47, 65.6, 40, 5, 9, V | G},{"MPPT_A_V", 47, 72.7, 25, 4.5, 9, V},
    {"pvm_a_v", 72.5, 72.7, 14, 4.5, 9, V},   {"MPPT_A_I", 47, 79.3, 25, 4.5, 9, V},
    {"pvm_a_i", 72.5, 79.3, 14, 4.5, 9, V},   {"MPPT_A_KW", 47, 85.9, 25, 4.5, 9, V},
    {"pvm_a_kw", 72.5, 85.9, 14, 4.5, 9, V},  {"A_String", 47, 92.4, 29, 4.5, 9, V},
    {"A_String_v", 76.5, 92.4, 10, 4.5, 9, V},{"A_Shunt", 47, 99, 29, 4.5, 9, V},
    {"A_Shunt_V", 76.5, 99, 10, 4.5, 9, V},
    {"IVT_KIND", 37.5, 111, 54, 5, 10, B | V},       {"ivt_kind_v", 128.5, 111, 88, 5, 10, B},
    {"IVT_MDCKW", 7.5, 119, 56, 5, 9, V},            {"ivt_mdc_v", 65.5, 119, 25, 5, 9, V},
    {"IVT_MACKW", 7.5, 127.5, 56, 5, 9, V},          {"ivt_mac_v", 65.5, 127.5, 25, 5, 9, V},
    {"IVT_Rated", 7.5, 136, 56, 5, 9, V},            {"ivt_rated_v", 65.5, 136, 25, 5, 9, V},
    {"IVT_Efficiency", 7.5, 144.5, 56, 5, 9, V},     {"ivt_e_v", 65.5, 144.5, 25, 5, 9, V},
    {"IVT_YEARKW", 7.5, 153, 56, 5, 9, V},           {"ivt_yearkw_v", 65.5, 153, 25, 5, 9, V},
    {"IVT_EU_Efficiency", 103.5, 119, 58, 5, 9, V},  {"ivt_e_e_v", 163.5, 119, 25, 5, 9, V},
    {"IVT_MAX_Efficiency", 103.5, 127.5, 58, 5, 9, V},{"ivt_m_e_v", 163.5, 127.5, 25, 5, 9, V},
    {"IVT_NET_V", 103.5, 136, 58, 5, 9, V},          {"ivt_v_v", 163.5, 136, 25, 5, 9, V},
    {"IVT_NET_HZ", 103.5, 144.5, 58, 5, 9, V},       {"ivt_hz_v", 163.5, 144.5, 25, 5, 9, V},
    {"IVT_IPV", 103.5, 153, 58, 5, 9, V},            {"ivt_ipv_v", 163.5, 153, 25, 5, 9, V},
    {"Design_Temp", 12, 223, 69, 5, 9, B | V},       {"Infomation", 0.5, 233, 189, 22, 9, V},
    // The verdict of the checks, in the band the disclaimer's leading empty line leaves.
    {"Check_Verdict", 0.5, 233.2, 189, 4.4, 9, B | S},{"Check_List", 0.5, 237.6, 189, 4.6, 9, S},
    {"Site_Model", 96, 223, 93, 5, 9, V},
};
// clang-format on

// Column A's names in row order, and those of B and C as the page names them.
const char* const kColumnA[] = {"A_LINE",     "pvm_a_name", "pvm_a_info", "MPPT_A_V", "pvm_a_v",
                                "MPPT_A_I",   "pvm_a_i",    "MPPT_A_KW",  "pvm_a_kw", "A_String",
                                "A_String_v", "A_Shunt",    "A_Shunt_V"};
// Spelled as the page names them, mixed case included; expectField compares names exactly, so this
// spelling must be kept.
const char* const kColumnB[] = {"B_LINE",     "pvm_b_name", "pvm_b_info", "MPPT_b_v", "pvm_b_v",
                                "MPPT_B_I",   "pvm_b_i",    "MPPT_B_KW",  "pvm_b_kw", "B_String",
                                "B_String_V", "B_Shunt",    "B_Shunt_V"};
const char* const kColumnC[] = {"C_LINE",     "pvm_c_name", "pvm_c_info", "MPPT_C_V", "pvm_c_v",
                                "MPPT_C_I",   "pvm_c_i",    "MPPT_C_KW",  "pvm_c_kw", "C_String",
                                "C_String_V", "C_Shunt",    "C_Shunt_V"};

// A linear search that throws std::out_of_range for a name missing from kFields, which fails the
// test.
const Expected& expectedOf(const char* name) {
    for (const Expected& e : kFields)
        if (std::string(e.name) == name) return e;
    throw std::out_of_range(name);
}

void expectField(const Expected& e, const char* exactName) {
    SCOPED_TRACE(exactName);
    // Lookup ignores letter case, so the exact stored spelling is checked separately below.
    const ReportField* f = findReportField(exactName);
    // An ASSERT in a helper returns only from the helper, so the calling test goes on with the
    // next field.
    ASSERT_NE(f, nullptr);
    EXPECT_STREQ(f->name, exactName);
    EXPECT_DOUBLE_EQ(f->x, e.x);
    EXPECT_DOUBLE_EQ(f->y, e.y);
    EXPECT_DOUBLE_EQ(f->width, e.w);
    EXPECT_DOUBLE_EQ(f->height, e.h);
    // The kind follows from the size: 0 means a picture, anything else means text.
    EXPECT_EQ(f->kind, e.size == 0 ? FieldKind::Picture : FieldKind::Text);
    if (f->kind == FieldKind::Text) {
        EXPECT_DOUBLE_EQ(f->fontSize, e.size);
        EXPECT_EQ(f->style, e.style);
    }
}

TEST(ReportTemplate, EveryFieldHasItsPlaceSizeAndStyle) {
    for (const Expected& e : kFields) expectField(e, e.name);
}

TEST(ReportTemplate, ColumnsBAndCRepeatColumnAFurtherRightWithTheirExceptions) {
    // Rows correspond by index across the three column arrays, so all three must keep the same
    // order.
    for (size_t row = 0; row < std::size(kColumnA); ++row) {
        Expected b = expectedOf(kColumnA[row]);
        // Column B sits 48 mm right of A. Its kW row is the exception, with y values of 85.0 and
        // 84.9 instead of A's 85.9.
        b.x += 48;
        if (std::string(kColumnB[row]) == "MPPT_B_KW") b.y = 85.0;
        if (std::string(kColumnB[row]) == "pvm_b_kw") b.y = 84.9;
        expectField(b, kColumnB[row]);

        Expected c = expectedOf(kColumnA[row]);
        // Column C sits 95.5 mm right of A, except pvm_c_i and pvm_c_kw at 168.5, which is half a
        // millimetre further than 72.5 + 95.5 = 168.
        c.x += 95.5;
        if (std::string(kColumnC[row]) == "pvm_c_i" || std::string(kColumnC[row]) == "pvm_c_kw")
            c.x = 168.5;
        expectField(c, kColumnC[row]);
    }
}

TEST(ReportTemplate, HoldsNoFieldBeyondThePage) {
    // Column A is already in kFields, so only columns B and C are added.
    std::set<std::string> expected;
    for (const Expected& e : kFields) expected.insert(e.name);
    for (const char* name : kColumnB) expected.insert(name);
    for (const char* name : kColumnC) expected.insert(name);
    std::set<std::string> actual;
    for (const ReportField& f : reportFields()) actual.insert(f.name);
    // Comparing sets catches missing and extra fields. Duplicates collapse in a set, so the size
    // check below is what catches a field listed twice.
    EXPECT_EQ(actual, expected);
    EXPECT_EQ(reportFields().size(), expected.size()) << "a field is listed twice";
}

TEST(ReportTemplate, ModuleTypeRowsKeepTheirLineSpacingAndFramesAreCentred) {
    for (const char* name : {"pvm_a_info", "pvm_b_info", "pvm_c_info"})
        EXPECT_DOUBLE_EQ(findReportField(name)->lineSpacing, 3) << name;
    for (const char* name : {"Picture5", "IVT_BACK_PIC", "IVT_PIC_Back"}) {
        const ReportField* f = findReportField(name);
        // Centred on the A4 sheet: as far from the left paper edge as from the right.
        EXPECT_DOUBLE_EQ(ReportPaper::margin + f->x,
                         ReportPaper::width - (ReportPaper::margin + f->x + f->width))
            << name;
    }
    EXPECT_DOUBLE_EQ(ReportPaper::printableWidth, 190);
}

TEST(ReportTemplate, NamesAreFoundWithoutRegardToCase) {
    struct Case {
        const char* asked;
        const char* found;
    };
    // Each asked name differs from the stored name only in letter case.
    const Case cases[] = {{"PV_NUM", "PV_Num"},         {"MPPT_B_V", "MPPT_b_v"},
                          {"B_String_v", "B_String_V"}, {"C_String_v", "C_String_V"},
                          {"infomation", "Infomation"}, {"picture4", "Picture4"}};
    for (const Case& c : cases) {
        const ReportField* f = findReportField(c.asked);
        ASSERT_NE(f, nullptr) << c.asked;
        EXPECT_STREQ(f->name, c.found);
    }
    // A shortened name finds nothing, so matching is on the whole name and not by prefix.
    EXPECT_EQ(findReportField("PV_Nu"), nullptr);
    EXPECT_EQ(findReportField("Picture8"), nullptr);

    ReportData data;
    // ReportData names ignore case as well: a value set under one spelling is read back under
    // another.
    data.setText("b_string_v", "7");
    EXPECT_EQ(data.text("B_String_V"), "7");
    data.setVisible("MPPT_B_V", false);
    EXPECT_FALSE(data.visible("MPPT_b_v"));
    // An unknown name throws instead of creating a new field.
    EXPECT_THROW(data.setText("no_such_field", "x"), std::out_of_range);
}

}  // namespace
}  // namespace juv
