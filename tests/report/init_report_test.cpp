// Filling the report from what the pages show: header, strings, inverter block
// and footer, and the string columns that are hidden when a count reads "0".
#include <gtest/gtest.h>

#include <array>
#include <map>

#include <QRegularExpression>

#include "i18n/dictionary.h"
#include "report/design_details.h"
#include "report/init_report.h"
#include "report/report_template.h"
#include "report_fixture.h"

namespace juv {
namespace {

using test::kMakerBracket;
using test::kMakerPlain;
using test::kTypeBracket;
using test::kTypePlain;
using test::kTypeSmall;
using test::ReportFixture;
using test::StringInput;

// One report column per string: its caption and the thirteen report fields it owns, in the order
// expectColumn pairs them with expected texts.
struct Column {
    const char* caption;
    std::array<const char*, 13> fields;
};

// Indexed by string position, 0 for A to 2 for C; every name is looked up in the report exactly as
// written here, letter case included.
const std::array<Column, 3> kColumns{{
    {"String-A",
     {"A_LINE", "pvm_a_name", "pvm_a_info", "MPPT_A_V", "pvm_a_v", "MPPT_A_I", "pvm_a_i",
      "MPPT_A_KW", "pvm_a_kw", "A_String", "A_String_V", "A_Shunt", "A_Shunt_V"}},
    {"String-B",
     {"B_LINE", "pvm_b_name", "pvm_b_info", "MPPT_b_v", "pvm_b_v", "MPPT_B_I", "pvm_b_i",
      "MPPT_B_KW", "pvm_b_kw", "B_String", "B_String_V", "B_Shunt", "B_Shunt_V"}},
    {"String-C",
     {"C_LINE", "pvm_c_name", "pvm_c_info", "MPPT_C_V", "pvm_c_v", "MPPT_C_I", "pvm_c_i",
      "MPPT_C_KW", "pvm_c_kw", "C_String", "C_String_V", "C_Shunt", "C_Shunt_V"}},
}};

// The module values as the report prints them, checked by hand against the
// catalogue rows of the fixture (general format, unit appended).
const std::map<std::string, std::array<const char*, 3>> kModuleTexts{
    {kTypeBracket, {"30.2V", "8.13A", "245.5W"}},
    {kTypePlain, {"36.6V", "5.2A", "190W"}},
    {kTypeSmall, {"17.85V", "5.6A", "100.25W"}},
};

// Checks that column s is wholly visible and reads, in order, the caption, maker, type, three
// labelled module values, string count and modules per string. in.type must be a key of
// kModuleTexts, or at() throws.
void expectColumn(const ReportData& r, size_t s, const StringInput& in) {
    const auto& f = kColumns[s].fields;
    SCOPED_TRACE(kColumns[s].caption);
    for (const char* name : f) EXPECT_TRUE(r.visible(name)) << name;
    const auto& values = kModuleTexts.at(in.type);
    // Pairs one to one with kColumns fields, so field i must read expected[i]; for string A,
    // pvm_a_v gets values[0], e.g. "30.2V" for kTypeBracket.
    const std::array<std::string, 13> expected{
        kColumns[s].caption, in.maker,     in.type,
        "MPP-voltage:",      values[0],    "MPP-current:",
        values[1],           "MPP-Power:", values[2],
        "Number of strings", in.strings,   "Mudules per string",
        in.perString};
    // Indexed so that a mismatch reports the field name beside the differing text.
    for (size_t i = 0; i < f.size(); ++i)
        EXPECT_EQ(r.text(f[i]).toStdString(), expected[i]) << f[i];
}

// One fill scenario: the strings handed to the fixture and which of the three columns must appear.
struct FillCase {
    const char* label;
    std::vector<StringInput> strings;  // A, B, C; an empty maker leaves the string alone
    // Indexed like kColumns and the strings vector; only entries marked true read their
    // StringInput.
    std::array<bool, 3> shown;
};

TEST(InitReport, ShowsTheColumnsOfTheStringsInUse) {
    const StringInput a{kMakerBracket, kTypeBracket, "2", "8"};
    const StringInput b{kMakerPlain, kTypePlain, "1", "6"};
    const StringInput c{kMakerPlain, kTypeSmall, "1", "10"};
    // A column shows only for a string with a maker and non-zero counts. The fourth case gives A
    // two strings but "0" per string, so A hides while B shows. The last case leaves A and B
    // default-built, so only C shows.
    const FillCase cases[] = {
        {"one string", {a}, {true, false, false}},
        {"two strings", {a, b}, {true, true, false}},
        {"three strings", {a, b, c}, {true, true, true}},
        {"A without modules per string",
         {{kMakerPlain, kTypeSmall, "2", "0"}, b},
         {false, true, false}},
        {"C only", {{}, {}, c}, {false, false, true}},
    };
    // A fresh fixture per case keeps page state from one case out of the next.
    for (const FillCase& fc : cases) {
        SCOPED_TRACE(fc.label);
        ReportFixture fx;
        fx.design("JUV-R3KTL", fc.strings);
        ReportData report;
        InitReport(report, fx.workflow().reportSource());
        for (size_t s = 0; s < 3; ++s) {
            if (fc.shown[s]) {
                // fc.strings[s] is read only where shown[s] is true, and each case's true entries
                // lie within its strings vector.
                expectColumn(report, s, fc.strings[s]);
            } else {
                // A column that was never filled must be hidden and also empty; the next test
                // shows that a column hidden after use keeps its texts instead.
                for (const char* name : kColumns[s].fields) {
                    EXPECT_FALSE(report.visible(name)) << name;
                    EXPECT_EQ(report.text(name), QString()) << name;
                }
            }
        }
    }
}

TEST(InitReport, AHiddenColumnKeepsItsTextsAndReappearsWhenItsStringIsUsedAgain) {
    ReportFixture fx;
    const StringInput c{kMakerPlain, kTypeSmall, "1", "10"};
    fx.design("JUV-R3KTL", {{kMakerBracket, kTypeBracket, "2", "8"}, {}, c});
    ReportData report;
    InitReport(report, fx.workflow().reportSource());
    // B is left empty between A and C, so the columns follow string position rather than the
    // number of strings in use.
    expectColumn(report, 2, c);

    // A new maker for C puts its counts back to 0.
    fx.page().userChoose("ComboBox7", 0);
    // The same ReportData is filled again. C's counts are now 0, so its fields hide, yet the
    // earlier texts stay behind.
    InitReport(report, fx.workflow().reportSource());
    for (const char* name : kColumns[2].fields) EXPECT_FALSE(report.visible(name)) << name;
    EXPECT_EQ(report.text("pvm_c_info").toStdString(), kTypeSmall);
    // The old modules per string of C is still there after the column is hidden.
    EXPECT_EQ(report.text("C_Shunt_V"), "10");

    const StringInput again{kMakerPlain, kTypePlain, "2", "5"};
    // Using C again shows the column anew, with every field rewritten from the new input rather
    // than kept.
    fx.setString(StrC, again);
    InitReport(report, fx.workflow().reportSource());
    expectColumn(report, 2, again);
}

TEST(InitReport, CopiesHeaderInverterBlockAndFooterAsThePagesShowThem) {
    ReportFixture fx;
    // Brackets and semicolons in the typed unit must reach the report unchanged.
    fx.page().userType("Edit2", "Solar [Planning]; GmbH");
    fx.page().userType("Edit3", "J. Doe");
    fx.design("JUV-R3KTL", {{kMakerBracket, kTypeBracket, "2", "8"},
                            {kMakerPlain, kTypePlain, "1", "6"},
                            {kMakerPlain, kTypeSmall, "1", "10"}});
    ReportData report;
    InitReport(report, fx.workflow().reportSource());
    const PageModel& page = fx.page();

    struct Row {
        const char* field;
        std::string text;
    };
    // Caption and value pairs. Values the test cannot fix in advance are read back from the page,
    // so only the copying is checked. The 32 modules are 2*8 + 6 + 10.
    const Row rows[] = {
        {"PRO_DES_UNIT", "Project design unit"},
        {"PRO_DES_UNIT_Val", "Solar [Planning]; GmbH"},
        {"PRO_DES_PER", "Project designer"},
        {"PRO_DES_PER_Val", "J. Doe"},
        {"PRO_DES", "Project location"},
        {"PRO_DES_Val", "Berlin;Deutschland"},
        {"PRO_TEMPER", "Project temp.[Deg.C]"},
        {"PRO_TEMPER_Val", "50"},
        {"Tilt_Angle", "Roof pitch[Degree]"},
        {"Tilt_Val", page.text("SpinEdit4")},
        {"Azimuth_Angle", "Azimuth[Degree]"},
        {"Azimuth_Val", "0"},
        {"PV_KW", "PV peak power[KWp]"},
        {"KW_Val", "6.071"},  // 2*8*245.5 + 6*190 + 10*100.25 = 6070.5 W
        {"PV_Num", "Total number of modules"},
        {"NUM_Val", "32"},
        {"PV_M2", "Area of PV-generator[m2]"},
        {"M2_Val", page.text("Pv_Area")},
        {"IVT_KIND", "Moudle type: JUV-R3KTL"},
        {"ivt_kind_v", ""},
        {"IVT_MDCKW", "Max. PV-generator power [KW] "},
        {"ivt_mdc_v", "3.3"},
        {"IVT_MACKW", "Max.AC power[KW]"},
        {"ivt_mac_v", "3.08"},  // 2.8 kW * 1.1
        {"IVT_Rated", "Nominal power ratio"},
        {"ivt_rated_v", page.text("Power_Rate")},
        {"IVT_Efficiency", "Inverter  efficiency"},
        {"ivt_e_v", "97.4%"},
        {"IVT_YEARKW", "Yearly en.yield[KWh]"},
        {"ivt_yearkw_v", page.text("Power_Year")},
        {"IVT_EU_Efficiency", "Euro efficiency (at nom) "},
        {"ivt_e_e_v", "96.8%"},
        {"IVT_MAX_Efficiency", "Max. efficiency "},
        {"ivt_m_e_v", "97.4%"},
        {"IVT_NET_V", "Grid voltage range [V]"},
        {"ivt_v_v", "184-264"},
        {"IVT_NET_HZ", "Grid frequency range [Hz]"},
        {"ivt_hz_v", "47.5-50.2"},
        {"IVT_IPV", "Protection type"},
        {"ivt_ipv_v", "IP65"},
        {"Design_Temp", "-10C~~~70C"},
        {"Infomation", page.text("Memo6")},
    };
    // Each row reports its field name on failure, so one wrong text does not hide the others.
    for (const Row& row : rows)
        EXPECT_EQ(report.text(row.field).toStdString(), row.text) << row.field;
    // The figures copied from the page are really there.
    for (const char* shown : {"Tilt_Val", "M2_Val", "ivt_rated_v", "ivt_yearkw_v"})
        EXPECT_FALSE(report.text(shown).isEmpty()) << shown;
    // The disclaimer is copied with a leading line break ahead of its text.
    EXPECT_TRUE(report.text("Infomation").startsWith("\r\n"));
    EXPECT_TRUE(report.text("Infomation").contains("The calulation of the yield"));

    // Changing the two spin edits must show on the next fill: the -20 from SpinEdit2 comes first
    // and the 65 from SpinEdit1 second.
    fx.page().userType("SpinEdit1", "65");
    fx.page().userType("SpinEdit2", "-20");
    InitReport(report, fx.workflow().reportSource());
    EXPECT_EQ(report.text("Design_Temp"), "-20C~~~65C");
}

// The site model in use is named in the free band beside the design temperatures, in
// either model and in the interface language; it follows the source, whatever the page says.
TEST(InitReport, NamesTheSiteModelInUse) {
    ReportFixture fx;
    // The model switch must be accepted before the design, since the fill reads the model from the
    // report source.
    ASSERT_TRUE(fx.workflow().menuCommand("Sky model"));
    fx.design("JUV-R3KTL", {{kMakerPlain, kTypePlain, "1", "6"}});
    ReportData report;
    InitReport(report, fx.workflow().reportSource());
    EXPECT_EQ(report.text("Site_Model"), "Site model: sky model");
    EXPECT_TRUE(report.visible("Site_Model"));

    // Switching back without designing again; the next fill already follows the new model and
    // keeps the band visible.
    ASSERT_TRUE(fx.workflow().menuCommand("Classic"));
    InitReport(report, fx.workflow().reportSource());
    EXPECT_EQ(report.text("Site_Model"), "Site model: classic");
    EXPECT_TRUE(report.visible("Site_Model"));

    // Loads the shipped dictionary from the build's binary directory; code page 936 selects the
    // Chinese texts that this test checks against.
    const Dictionary shipped(QStringLiteral(JUV_BIN_DIR), QStringLiteral("chinatoEN.lng"));
    const DictionaryTexts chinese(shipped, 936);
    for (const SiteModelKind kind : {SiteModelKind::Classic, SiteModelKind::Sky}) {
        // This overload takes the model kind explicitly, so the caption follows kind and not the
        // page's own setting.
        InitReport(report, fx.page(), fx.workflow().design(), kind,
                   [&](const std::string& designed) { return chinese.text(designed); });
        EXPECT_EQ(report.text("Site_Model").toStdString(),
                  chinese.text(kind == SiteModelKind::Sky ? "Site model: sky model"
                                                          : "Site model: classic"));
        // Both translated captions must contain the Chinese word for model, which shows the lookup
        // really replaced the designed text.
        EXPECT_TRUE(report.text("Site_Model").contains(QString::fromUtf8("模型")));
    }
}

TEST(InitReport, TakesTheInverterPictureOrLeavesItsPlaceEmpty) {
    ReportFixture fx;
    ReportData report;
    // A fresh report has no picture value at all, which differs from the present but empty picture
    // set further down.
    EXPECT_FALSE(report.field("Picture4").picture.has_value()) << "the template's own drawing";

    fx.design("JUV-R3KTL", {{kMakerBracket, kTypeBracket, "2", "8"}});
    InitReport(report, fx.workflow().reportSource());
    ASSERT_TRUE(report.field("Picture4").picture.has_value());
    // The fixture's picture for this inverter is the red JPEG built by test::jpegOf.
    EXPECT_EQ(*report.field("Picture4").picture, test::jpegOf(Qt::red));

    // Index 17 is asserted on the next line to be JUV-R5K before anything relies on it.
    fx.page().userChoose("ComboBox17", 17);  // "JUV-R5K", which has no picture
    ASSERT_EQ(fx.page().text("ComboBox17"), "JUV-R5K");
    InitReport(report, fx.workflow().reportSource());
    ASSERT_TRUE(report.field("Picture4").picture.has_value());
    // A model without a picture gives a present but empty value, so the place is cleared rather
    // than keeping the earlier red picture.
    EXPECT_TRUE(report.field("Picture4").picture->isEmpty());
}

TEST(InitReport, PrintsCaptionsInTheInterfaceLanguageAndEnteredTextsAsTyped) {
    ReportFixture fx;
    fx.page().userType("Edit3", "王工");
    fx.design("JUV-R3KTL", {{kMakerBracket, kTypeBracket, "2", "8"}});
    const std::map<std::string, std::string> chinese{{"Project designer", "项目设计人"},
                                                     {"MPP-voltage:", "MPP电压:"},
                                                     {"String-A", "组串A"},
                                                     {"Moudle type", "型号"}};
    ReportData report;
    // The lookup maps only four designed captions; every other text comes back unchanged.
    InitReport(report, fx.page(), fx.workflow().design(), SiteModelKind::Classic,
               [&](const std::string& designed) {
                   auto it = chinese.find(designed);
                   return it == chinese.end() ? designed : it->second;
               });
    EXPECT_EQ(report.text("PRO_DES_PER"), QString::fromUtf8("项目设计人"));
    // Typed values do not pass through the lookup, so the designer's name stays as entered.
    EXPECT_EQ(report.text("PRO_DES_PER_Val"), QString::fromUtf8("王工"));
    EXPECT_EQ(report.text("MPPT_A_V"), QString::fromUtf8("MPP电压:"));
    EXPECT_EQ(report.text("A_LINE"), QString::fromUtf8("组串A"));
    // Only the caption before the colon is looked up; the model name is appended after it.
    EXPECT_EQ(report.text("IVT_KIND"), QString::fromUtf8("型号: JUV-R3KTL"));
    // Module values are printed as figures with units and are not translated.
    EXPECT_EQ(report.text("pvm_a_v"), "30.2V");
}

// The shipped dictionary: the English report reads correct English where the designed
// texts (its keys) have typos, the inverter's model is captioned as one, and the Chinese
// report's block titles are Chinese.
TEST(InitReport, TheShippedDictionaryGivesCorrectEnglishAndChineseBlockTitles) {
    test::ensureGuiApplication();
    ReportFixture fx;
    fx.design("JUV-R3KTL", {{kMakerBracket, kTypeBracket, "2", "8"}});
    const Dictionary shipped(QStringLiteral(JUV_BIN_DIR), QStringLiteral("chinatoEN.lng"));
    // Builds a complete report for one code page, report fields plus design details, with every
    // caption taken from the shipped dictionary.
    const auto fill = [&](int codePage) {
        const DictionaryTexts texts(shipped, codePage);
        ReportData report;
        InitReport(report, fx.page(), fx.workflow().design(), SiteModelKind::Classic,
                   [&](const std::string& designed) { return texts.text(designed); });
        report.setDetails(fillDesignDetails(fx.page(), fx.workflow().design(),
                                            SiteModelKind::Classic, "1.2.0", "2026-03-01",
                                            [&](const std::string& d) { return texts.text(d); }));
        return report;
    };
    // Code page 1252 selects the English texts.
    const ReportData english = fill(1252);
    QStringList texts;
    // The disclaimer is copied from the page, which the workflow's own lookup filled
    // (designed texts here).
    for (const ReportField& field : reportFields())
        if (std::string_view(field.name) != "Infomation") texts << english.text(field.name);
    const DesignDetails& details = *english.details();
    texts << QString::fromStdString(details.inverter.model.caption);
    for (const auto& caption : details.cables.captions) texts << QString::fromStdString(caption);
    const QString all = texts.join('\n');
    // These spellings occur only in designed keys, so finding any of them in the English output
    // means some text skipped the dictionary.
    const QRegularExpression typo("moudle|mudules|calulation|lenth|gride",
                                  QRegularExpression::CaseInsensitiveOption);
    EXPECT_FALSE(all.contains(typo)) << all.toStdString();
    // startsWith leaves room for whatever the fill appends after the model name.
    EXPECT_TRUE(english.text("IVT_KIND").startsWith("Inverter model: JUV-R3KTL"));
    EXPECT_EQ(details.inverter.model.caption, "Inverter model");

    const ReportData chinese = fill(936);
    // The block titles are held in the Picture1 to Picture3 fields.
    EXPECT_EQ(chinese.text("Picture1"), QString::fromUtf8("光伏阵列"));
    EXPECT_EQ(chinese.text("Picture3"), QString::fromUtf8("光伏组件"));
    EXPECT_EQ(chinese.text("Picture2"), QString::fromUtf8("逆变器"));
    // Without the dictionary the designed texts stay, typos and all.
    const DesignedTexts designed;
    ReportData plain;
    // DesignedTexts returns the designed keys themselves, which shows the English captions come
    // from the dictionary and not from the fill.
    InitReport(plain, fx.page(), fx.workflow().design(), SiteModelKind::Classic,
               [&](const std::string& d) { return designed.text(d); });
    EXPECT_TRUE(plain.text("IVT_KIND").startsWith("Moudle type: "));
    EXPECT_EQ(plain.text("Picture1"), "PV-generator");
}

}  // namespace
}  // namespace juv
