// The filling step of the report, in the order of the page: header and site,
// PV summary, the inverter picture, strings A, B and C, the inverter block, and
// the footer with the site model. Texts are copied as the pages show them; nothing here is parsed.
#include "report/init_report.h"

#include <array>

#include "engine/number_format.h"
#include "report/design_checks.h"

namespace juv {

namespace {

// The thirteen fields of one string column and the page's inputs behind them.
struct ReportColumn {
    const char* caption;  // designed caption of the string's group box
    const char *line, *name, *info, *voltageCaption, *voltage, *currentCaption, *current,
        *powerCaption, *power, *stringsCaption, *strings, *perStringCaption, *perString;
};

// Some names differ in case from the template's (PV_NUM, MPPT_B_V, B_String_v,
// C_String_v); the lookup ignores case, so they are kept as the page asks for them.
const std::array<ReportColumn, 3> kColumns{{
    {"String-A", "A_LINE", "pvm_a_name", "pvm_a_info", "MPPT_A_V", "pvm_a_v", "MPPT_A_I", "pvm_a_i",
     "MPPT_A_KW", "pvm_a_kw", "A_String", "A_String_v", "A_Shunt", "A_Shunt_V"},
    {"String-B", "B_LINE", "pvm_b_name", "pvm_b_info", "MPPT_B_V", "pvm_b_v", "MPPT_B_I", "pvm_b_i",
     "MPPT_B_KW", "pvm_b_kw", "B_String", "B_String_v", "B_Shunt", "B_Shunt_V"},
    {"String-C", "C_LINE", "pvm_c_name", "pvm_c_info", "MPPT_C_V", "pvm_c_v", "MPPT_C_I", "pvm_c_i",
     "MPPT_C_KW", "pvm_c_kw", "C_String", "C_String_v", "C_Shunt", "C_Shunt_V"},
}};

QString qs(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

bool reportedString(const PageModel& page, StringId s) {
    const StringControls& inputs = stringControls()[s];
    return page.text(inputs.stringsInput) != "0" && page.text(inputs.perStringInput) != "0";
}

void InitReport(ReportData& report, const PageModel& page, const TDesignProject& design,
                SiteModelKind siteModel, const CaptionLookup& tr) {
    auto caption = [&](const char* field, const char* designed) {
        report.setText(field, qs(tr(designed)));
    };
    auto shows = [&](const char* field, const char* display) {
        report.setText(field, qs(page.text(display)));
    };

    // The block titles drawn over the artwork, in the interface language.
    caption("Picture1", "PV-generator");
    caption("Picture3", "PV-Modules");
    caption("Picture2", "Inverter");

    // Header, site and orientation.
    caption("PRO_DES_UNIT", "Project design unit");
    shows("PRO_DES_UNIT_Val", "Edit2");
    caption("PRO_DES_PER", "Project designer");
    shows("PRO_DES_PER_Val", "Edit3");
    caption("PRO_DES", "Project location");
    shows("PRO_DES_Val", "Position");
    caption("PRO_TEMPER", "Project temp.[Deg.C]");
    shows("PRO_TEMPER_Val", "SpinEdit3");
    caption("Tilt_Angle", "Roof pitch[Degree]");
    shows("Tilt_Val", "SpinEdit4");
    caption("Azimuth_Angle", "Azimuth[Degree]");
    shows("Azimuth_Val", "SpinEdit5");

    // PV generator summary.
    caption("PV_KW", "PV peak power[KWp]");
    shows("KW_Val", "PV_Power");
    caption("PV_NUM", "Total number of modules");
    shows("NUM_Val", "PV_Num");
    caption("PV_M2", "Area of PV-generator[m2]");
    shows("M2_Val", "Pv_Area");

    // The product picture the inverter page shows; none leaves the place empty.
    const std::string& picture = page.control("Image26").picture;
    report.setPicture("Picture4",
                      QByteArray(picture.data(), static_cast<qsizetype>(picture.size())));

    // The string columns.
    const std::array<const TStringDesign*, 3> strings{&design.StringA, &design.StringB,
                                                      &design.StringC};
    for (size_t i = 0; i < kColumns.size(); ++i) {
        const ReportColumn& col = kColumns[i];
        const StringControls& inputs = stringControls()[i];
        const bool used = reportedString(page, static_cast<StringId>(i));
        for (const char* field :
             {col.line, col.name, col.info, col.voltageCaption, col.voltage, col.currentCaption,
              col.current, col.powerCaption, col.power, col.stringsCaption, col.strings,
              col.perStringCaption, col.perString})
            report.setVisible(field, used);
        if (!used) continue;
        const TModuleData& module = strings[i]->Module;
        caption(col.line, col.caption);
        shows(col.name, inputs.makerList.c_str());
        shows(col.info, inputs.typeList.c_str());
        caption(col.voltageCaption, "MPP-voltage:");
        report.setText(col.voltage, qs(formatGeneral(module.MPP_V) + "V"));
        caption(col.currentCaption, "MPP-current:");
        report.setText(col.current, qs(formatGeneral(module.mpp_i) + "A"));
        caption(col.powerCaption, "MPP-Power:");
        report.setText(col.power, qs(formatGeneral(module.power) + "W"));
        caption(col.stringsCaption, "Number of strings");
        shows(col.strings, inputs.stringsInput.c_str());
        caption(col.perStringCaption, "Mudules per string");
        shows(col.perString, inputs.perStringInput.c_str());
    }

    // Inverter summary.
    report.setText("IVT_KIND", qs(tr("Moudle type") + ": " + page.text("ComboBox17")));
    report.setText("ivt_kind_v", QString());
    caption("IVT_MDCKW", "Max. PV-generator power [KW] ");
    shows("ivt_mdc_v", "DCMAX_Power");
    caption("IVT_MACKW", "Max.AC power[KW]");
    shows("ivt_mac_v", "AVMAX_Power");
    caption("IVT_Rated", "Nominal power ratio");
    shows("ivt_rated_v", "Power_Rate");
    caption("IVT_Efficiency", "Inverter  efficiency");
    shows("ivt_e_v", "Inverter_rate");
    caption("IVT_YEARKW", "Yearly en.yield[KWh]");
    shows("ivt_yearkw_v", "Power_Year");
    caption("IVT_EU_Efficiency", "Euro efficiency (at nom) ");
    shows("ivt_e_e_v", "Label151");
    caption("IVT_MAX_Efficiency", "Max. efficiency ");
    shows("ivt_m_e_v", "Label150");
    caption("IVT_NET_V", "Grid voltage range [V]");
    shows("ivt_v_v", "Label136");
    caption("IVT_NET_HZ", "Grid frequency range [Hz]");
    shows("ivt_hz_v", "Label137");
    caption("IVT_IPV", "Protection type");
    shows("ivt_ipv_v", "Label94");

    // The verdict of the checks, so that a printed design with failed or marked checks
    // cannot pass for a sound one.
    const CheckVerdict verdict = checkVerdict(page, tr);
    std::string checks;
    for (const std::string& check : verdict.checks) {
        if (!checks.empty()) checks += "; ";
        checks += check;
    }
    report.setText(kVerdictHeadingField, qs(verdict.heading));
    report.setColour(kVerdictHeadingField,
                     verdict.level == CheckVerdict::Danger ? QColor(Qt::red) : QColor(Qt::black));
    report.setText(kVerdictChecksField, qs(checks));

    // Footer: the note of the result page and the PV design temperatures.
    shows("Infomation", "Memo6");
    report.setText("Design_Temp",
                   qs(page.text("SpinEdit2") + "C~~~" + page.text("SpinEdit1") + "C"));
    // The site model the yield comes from is named beside them.
    report.setText("Site_Model", qs(tr(siteModel == SiteModelKind::Sky ? "Site model: sky model"
                                                                       : "Site model: classic")));
    report.setVisible("Site_Model", true);
}

void InitReport(ReportData& report, const ReportSource& source) {
    InitReport(report, source.page, source.design, source.siteModel, source.tr);
}

}  // namespace juv
