// The filling step of the second page, in the order of the page: head, energy, string
// checks, cabling, inverter, warnings. Texts the pages show are copied as they are;
// the figures only this page has (monthly energies, margins) go through the number
// formats.
#include "report/design_details.h"

#include <algorithm>
#include <ctime>

#include "engine/array_totals.h"
#include "engine/design_table.h"
#include "engine/inverter_inputs.h"
#include "engine/number_format.h"
#include "engine/string_check.h"
#include "report/design_checks.h"
#include "report/init_report.h"
#include "report/inverter_sheet.h"

namespace juv {

namespace {

// Designed English month names, January first, which tr turns into the table's short names.
const char* const kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
// Indexed by string number 0 to 2, as in stringOf and the string controls.
const char* const kStringNames[3] = {"String-A", "String-B", "String-C"};

// The lines of a multi-line display.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    // Splits at \r, \n or \r\n and drops empty pieces: "a\r\nb\n\nc" gives "a", "b", "c". Because
    // the loop runs while start <= size, a last line without a break is still taken, and after it
    // start moves past the end.
    while (start <= text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos) end = text.size();
        if (end > start) lines.push_back(text.substr(start, end - start));
        // A \r\n pair is stepped over as one break, so it does not produce an empty piece between
        // the two characters.
        if (end < text.size() && text[end] == '\r' && end + 1 < text.size() &&
            text[end + 1] == '\n')
            ++end;
        start = end + 1;
    }
    return lines;
}

// "−10 °C to 70 °C", with a true minus sign.
std::string designTemperatures(const std::string& low, const std::string& high,
                               const DetailsLookup& tr) {
    // Only a leading hyphen is replaced by U+2212: "-10" becomes "−10" and "70" stays as it is.
    const auto signedText = [](const std::string& t) {
        return !t.empty() && t[0] == '-' ? "\u2212" + t.substr(1) : t;
    };
    std::string pattern = tr("%1 °C to %2 °C");
    // Each mark is replaced only at its first place; a translation that drops a mark also drops
    // that value.
    for (const auto& [mark, value] : {std::pair{std::string("%1"), signedText(low)},
                                      std::pair{std::string("%2"), signedText(high)}}) {
        const std::size_t at = pattern.find(mark);
        if (at != std::string::npos) pattern.replace(at, mark.size(), value);
    }
    return pattern;
}

// 0 gives String A, 1 gives String B, and any other number gives String C.
const TStringDesign& stringOf(const TDesignProject& design, int s) {
    return s == 0 ? design.StringA : s == 1 ? design.StringB : design.StringC;
}

DetailsHead head(const PageModel& page, const TDesignProject& design, SiteModelKind siteModel,
                 const std::string& version, const std::string& printDate,
                 const DetailsLookup& tr) {
    const TSiteClimate& site = design.Site;
    // The design unit and designer come from the page's edit boxes; country, city, latitude and
    // height come from the design's site.
    DetailsHead h{
        tr("Design details"),
        {{tr("Project design unit"), page.text("Edit2")},
         {tr("Project designer"), page.text("Edit3")},
         {tr("Date of printing"), printDate},
         {tr("Country"), site.country},
         {tr("City"), site.city},
         {tr("Program version"), version},
         {tr("Latitude [Degree]"), formatGeneral(site.latitude)},
         {tr("Height [m]"), formatGeneral(site.height)},
         {tr("Site model"), tr(siteModel == SiteModelKind::Sky ? "Sky model" : "Classic")}},
        {},
        {}};
    // Appended after the list, so the design temperature comes last among the items; SpinEdit2
    // gives the low end and SpinEdit1 the high end.
    h.items.push_back({tr("PV-design temperatrue"),
                       designTemperatures(page.text("SpinEdit2"), page.text("SpinEdit1"), tr)});
    h.customerHeading = tr("Customer");
    // A customer line is added only when the page has that control and its text is not empty, so
    // the block can stay empty.
    for (const auto& [caption, name] : {std::pair{"Customer name", "CustomerName"},
                                        std::pair{"Customer address", "CustomerAddress"},
                                        std::pair{"Project reference", "ProjectRef"}})
        if (page.has(name) && !page.text(name).empty())
            h.customer.push_back({tr(caption), page.text(name)});
    return h;
}

DetailsEnergy energy(const PageModel& page, const TDesignProject& design, const DetailsLookup& tr) {
    DetailsEnergy e;
    e.heading = tr("Energy yield");
    e.chartTitle = tr("Monthly energy yield of the plant [KWh]");
    e.monthColumn = tr("Month");
    e.middleColumn = tr("KWh/KWp");
    e.yieldColumn = tr("Plant energy [KWh]");
    e.yields =
        monthlyYield(design.StringA, design.StringB, design.StringC, design.Limits.MaxEfficiency);
    // Peak power as the pages total it; without modules there is no specific energy.
    const double peak =
        arrayTotals(design.StringA, design.StringB, design.StringC, design.Limits).TotalPower /
        1000;  // [kWp]
    // With no peak power the per-kWp texts stay empty and no division by zero happens; 450 kWh at
    // 3 kWp gives 150 with two decimals.
    auto perPeak = [&](double energy) {
        return peak > 0 ? formatFixed(energy / peak, 2) : std::string();
    };
    for (std::size_t m = 0; m < 12; ++m) {
        e.months[m] = tr(kMonths[m]);
        e.yieldTexts[m] = formatFixed(e.yields[m], 1);
        e.middleTexts[m] = perPeak(e.yields[m]);
    }
    e.yearCaption = tr("Year");
    // The year's energy is the page's Power_Year text as shown, while its per-kWp figure is
    // computed from design.YearlyYield.
    e.yearYield = page.text("Power_Year");
    e.yearMiddle = perPeak(design.YearlyYield);
    e.totals = {{tr("PV peak power[KWp]"), page.text("PV_Power")},
                {tr("Yearly en.yield[KWh]"), e.yearYield},
                {tr("Specific yield [KWh/KWp]"), e.yearMiddle}};
    return e;
}

DetailsStrings strings(const PageModel& page, const TDesignProject& design,
                       const DetailsLookup& tr) {
    DetailsStrings d;
    d.heading = tr("String checks");
    d.valueColumn = tr("Value");
    d.limitColumn = tr("Limit");
    d.marginColumn = tr("Margin");
    std::vector<const StringRow*> checked;
    // Only rows whose checked() is true are taken. The captions and each string's checks follow
    // this one order, so checks[i] belongs to captions[i].
    for (const StringRow& row : stringRows())
        if (row.checked()) {
            checked.push_back(&row);
            d.captions.push_back(tr(row.caption));
        }
    for (int s = 0; s < 3; ++s) {
        const StringControls& c = stringControls()[static_cast<std::size_t>(s)];
        // Strings that the page does not report are skipped, so strings holds only the reported
        // ones, in the order A, B, C.
        if (!reportedString(page, static_cast<StringId>(s))) continue;
        DetailsString out;
        out.name = tr(kStringNames[s]);
        out.module = page.text(c.makerList) + "  " + page.text(c.typeList);
        for (const StringRow* row : checked) {
            // Limit and margin come from figures computed from the design, while the value is the
            // page's display text.
            const TCheckFigures f = checkFigures(stringOf(design, s), design.Limits, row->check,
                                                 {design.MinPvTemp, design.MaxPvTemp});
            // The limit as the page shows it beside the value, or as its row would show it.
            const std::string sign = f.lowerLimit ? "≥ " : "≤ ";
            std::string limit;
            // A row with a limitRow shows that row's text on the page for the same string;
            // otherwise the computed limit is used when it is known; otherwise no limit is shown.
            if (row->limitRow >= 0)
                limit = sign +
                        page.text(stringRows()[static_cast<std::size_t>(row->limitRow)].display[s]);
            else if (f.limitKnown)
                limit = sign + formatGeneral(f.limit);
            // The margin is empty when the limit is not known; the mark is read from this row's
            // mark control for this string.
            out.checks.push_back({page.text(row->display[s]), limit,
                                  f.limitKnown ? formatSigned(f.margin(), 2) : "",
                                  page.control(row->mark[s]).mark});
        }
        const std::string& range = stringControls()[static_cast<std::size_t>(s)].rangeDisplay;
        // Range lines are read only when the page has the control, and linesOf drops blank lines.
        if (page.has(range)) out.ranges = linesOf(page.text(range));
        d.strings.push_back(std::move(out));
    }

    // The inputs in use, against the inverter's input_maxI.
    const TStringDesign* all[3] = {&design.StringA, &design.StringB, &design.StringC};
    bool used[3];
    // An input counts as used when its string has modules and its current display is not empty.
    for (std::size_t s = 0; s < 3; ++s)
        used[s] = all[s]->ModuleCount > 0 && !page.text(checkRow(scCurrent).display[s]).empty();
    const auto inputs =
        inputChecks(design.StringA, design.StringB, design.StringC, used, design.Limits);
    // Displays and marks are read at the same index i, and the caption numbers the first input 1;
    // a display with empty text adds no entry.
    for (std::size_t i = 0; i < kInputCurrentDisplays.size(); ++i) {
        const std::string& current = page.text(kInputCurrentDisplays[i]);
        if (current.empty()) continue;
        DetailsCheck check;
        check.value = current;
        check.mark = page.control(kInputCurrentMarks[i]).mark;
        // Limit and margin are set only when the page marks the input. The margin is MaxDCCurrent
        // minus the input's current, so 12.5 − 10.2 gives +2.30.
        if (check.mark != cmNone) {
            check.limit = "≤ " + formatGeneral(design.Limits.MaxDCCurrent);
            check.margin = formatSigned(design.Limits.MaxDCCurrent - inputs[i].current, 2);
        }
        d.inputs.emplace_back(fillNumbers(tr(kInputCurrentCaption), {static_cast<int>(i) + 1}),
                              std::move(check));
    }

    // The ratio's margin is its distance from the nearer end of the band.
    d.ratioCaption = tr(kPowerRatioCaption);
    d.ratio.value = page.text(kPowerRatioDisplay);
    d.ratio.limit = formatGeneral(kRatioBandLow) + "~" + formatGeneral(kRatioBandHigh) + "%";
    const TArrayTotals totals =
        arrayTotals(design.StringA, design.StringB, design.StringC, design.Limits);
    // A ratio 5 above the low end and 15 below the high end gives +5.00%; a ratio outside the band
    // gives a negative margin. When there is no ratio, the margin stays empty.
    if (totals.PowerRatio)
        d.ratio.margin = formatSigned(std::min(*totals.PowerRatio - kRatioBandLow,
                                               kRatioBandHigh - *totals.PowerRatio),
                                      2) +
                         "%";
    d.ratio.mark = page.control(kPowerRatioMark).mark;
    d.dcAcCaption = tr(kDcAcCaption);
    // Only the value is set for DC/AC, so its limit and margin stay empty and its mark stays
    // cmNone.
    d.dcAc.value = page.text(kDcAcTotalsDisplay);
    return d;
}

DetailsCables cables(const PageModel& page, const DetailsLookup& tr) {
    DetailsCables d;
    d.heading = tr("Cabling");
    for (std::size_t r = 0; r < kCableRowCaptions.size(); ++r)
        d.captions[r] = tr(kCableRowCaptions[r]);
    const auto& runs = cableControls();
    for (std::size_t i = 0; i < runs.size(); ++i) {
        // Index CabAC is the AC run and is never skipped; every other index is a string and is
        // skipped when that string is not reported.
        const bool ac = i == CabAC;
        if (!ac && !reportedString(page, static_cast<StringId>(i))) continue;
        const CableControls& c = runs[i];
        DetailsRun run;
        run.side = tr(ac ? "AC-Side" : "DC-Side");
        if (!ac) run.name = tr(kStringNames[i]);
        // The seven cell controls in the order of the table's rows, from material to loss rate.
        const std::string* cells[7] = {&c.material,    &c.length,    &c.crossSection, &c.resistance,
                                       &c.voltageDrop, &c.powerLoss, &c.lossRate};
        for (std::size_t r = 0; r < 7; ++r) run.cells[r] = page.text(*cells[r]);
        run.mark = page.control(c.mark).mark;
        d.runs.push_back(std::move(run));
    }
    return d;
}

DetailsInverter inverter(const PageModel& page, const DetailsLookup& tr) {
    DetailsInverter d;
    d.heading = tr("Inverter");
    d.model = {tr("Moudle type"), page.text("ComboBox17")};
    // Each data-sheet block gives one block here, and each of its lines pairs the translated
    // caption with the page's text for its value control.
    for (const DataSheetBlock& block : inverterDataSheet()) {
        DetailsSheetBlock out{tr(block.heading), {}};
        for (const DataSheetRow& row : block.rows)
            out.lines.push_back({tr(row.caption), page.text(row.value)});
        d.blocks.push_back(std::move(out));
    }
    return d;
}

DetailsWarnings warnings(const PageModel& page, const DetailsLookup& tr) {
    DetailsWarnings d;
    d.heading = tr("Warnings");
    d.noneText = tr("Every check of the design is in order.");
    // The danger level becomes a flag, and the heading and check texts are moved out of the
    // temporary findings.
    for (CheckVerdict& finding : checkFindings(page, tr))
        d.findings.push_back({finding.level == CheckVerdict::Danger, std::move(finding.heading),
                              std::move(finding.checks)});
    return d;
}

}  // namespace

std::string todayIso() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // localtime_r fills a local struct. strftime returns how many characters it wrote, 10 for
    // YYYY-MM-DD, and 0 on failure, which gives an empty string.
    localtime_r(&now, &local);
    char text[16];
    return std::string(text, std::strftime(text, sizeof text, "%Y-%m-%d", &local));
}

DesignDetails fillDesignDetails(const PageModel& page, const TDesignProject& design,
                                SiteModelKind siteModel, const std::string& version,
                                const std::string& printDate, const DetailsLookup& tr) {
    DesignDetails d;
    // Sections are filled in the page's order, and none of them reads another's result.
    d.head = head(page, design, siteModel, version, printDate, tr);
    d.energy = energy(page, design, tr);
    d.strings = strings(page, design, tr);
    d.cables = cables(page, tr);
    d.inverter = inverter(page, tr);
    d.warnings = warnings(page, tr);
    return d;
}

DesignDetails fillDesignDetails(const ReportSource& source, const std::string& printDate) {
    DesignDetails d = fillDesignDetails(source.page, source.design, source.siteModel,
                                        source.version, printDate, source.tr);
    // A loss chain overwrites the energy section and adds the losses; the planes reuse the month
    // names already translated above, so this step must follow the first fill.
    if (source.chain) {
        fillChainDetails(d, *source.chain, source.page.text("PV_Power"), source.tr);
        d.planes = fillPlaneDetails(source.design, *source.chain, d.energy.months, source.tr);
    }
    // Economics are filled only when the source has them; otherwise the optional stays empty.
    if (source.economics)
        d.economics = fillEconomicsDetails(*source.economics, source.design.Economics, source.tr);
    return d;
}

void fillChainDetails(DesignDetails& details, const LossChainResult& chain,
                      const std::string& peakPower, const DetailsLookup& tr) {
    const LossChainTexts texts = lossChainTexts(chain);
    DetailsEnergy& e = details.energy;
    // Overwrites the columns, the monthly figures, the year row and the totals from the page fill,
    // keeping the heading, the chart title and the month names.
    e.middleColumn = tr("Irradiation on the plane") + " [kWh/m²]";
    e.yieldColumn = tr("AC energy") + " [kWh]";
    double irradiation = 0;
    // The year's irradiation is the sum of the months, so twelve months of 100 give 1200.0.
    for (std::size_t m = 0; m < 12; ++m) {
        e.yields[m] = chain.monthlyEnergy[m];
        e.yieldTexts[m] = formatFixed(chain.monthlyEnergy[m], 1);
        e.middleTexts[m] = formatFixed(chain.monthlyIrradiation[m], 1);
        irradiation += chain.monthlyIrradiation[m];
    }
    e.yearMiddle = formatFixed(irradiation, 1);
    e.yearYield = texts.yield;
    // The peak power is the page's text passed in, and the other totals come from lossChainTexts.
    e.totals = {{tr("PV peak power[KWp]"), peakPower},
                {tr("Yearly en.yield[KWh]"), texts.yield},
                {tr("Specific yield") + " [kWh/kWp]", texts.specificYield},
                {tr("Performance ratio"), texts.performanceRatio}};

    DetailsLosses losses;
    losses.heading = tr("Loss diagram");
    losses.energyColumn = tr("Energy after the stage") + " [kWh]";
    losses.changeColumn = tr("Change") + " [kWh]";
    // texts.diagram is read at the same index as chain.diagram. The first entry starts the chain
    // and gets no change text.
    for (std::size_t i = 0; i < chain.diagram.size(); ++i) {
        const LossEntry& entry = chain.diagram[i];
        losses.stages.push_back({tr(entry.name), texts.diagram[i].second,
                                 i == 0 ? std::string() : formatSigned(entry.change, 1),
                                 entry.energy, entry.change});
    }
    details.losses = std::move(losses);
}

DetailsPlanes fillPlaneDetails(const TDesignProject& design, const LossChainResult& chain,
                               const std::array<std::string, 12>& months, const DetailsLookup& tr) {
    DetailsPlanes p;
    p.heading = tr(kPlanesBoxCaption);
    p.chartTitle = tr(kPlanesChartTitle);
    for (std::size_t i = 0; i < p.columns.size(); ++i) p.columns[i] = tr(kPlaneTableCaptions[i]);
    p.months = months;
    for (const StringPlaneFigures& f : stringPlaneFigures(design, chain)) {
        // f.string values 0, 1 and 2 give the letters A, B and C.
        const std::string letter(1, static_cast<char>('A' + f.string));
        p.rows.push_back({letter, std::to_string(f.angles.tilt), std::to_string(f.angles.azimuth),
                          planeIrradiationText(f), planeShareText(f)});
    }
    for (const PlaneSeriesFigures& s : planeSeries(stringPlaneFigures(design, chain)))
        p.series.push_back({s.name, s.irradiation});
    return p;
}

DetailsEconomics fillEconomicsDetails(const EconomicsResult& result, const TEconomics& input,
                                      const DetailsLookup& tr) {
    const EconomicsTexts texts = economicsTexts(result);
    // The currency follows each money figure after a space. The payback year is shown only when
    // the result has one, else the no-payback text; the cost of energy is shown only when present,
    // else left empty.
    const std::string currency = " " + input.Currency;
    DetailsEconomics e;
    e.heading = tr("Economics");
    e.figures = {{tr("Savings in year 1"), texts.savingsYear1 + currency},
                 {tr("Payback year"), result.paybackYear ? texts.paybackYear : tr(kNoPayback)},
                 {tr("Net present value"), texts.netPresentValue + currency},
                 {tr("Cost of energy (LCOE)"),
                  result.costOfEnergy ? texts.costOfEnergy + currency + "/kWh" : std::string()},
                 {tr("CO2 avoided"), texts.co2Avoided + " t"}};
    e.chartTitle = tr("Cumulative cash flow") + " [" + input.Currency + "]";
    // One cumulative figure per year, year 1 first, drawn as the chart's bars.
    for (const EconomicsYear& y : result.years) e.cumulative.push_back(y.cumulative);
    e.paybackYear = result.paybackYear;
    for (const EconomicsInputRow& row : economicsInputs()) {
        const std::string unit = economicsUnit(tr(row.unit), input.Currency);
        std::string value = economicsText(row, input);
        // Text inputs get no unit, and neither do rows whose unit is empty.
        if (!row.text && !unit.empty()) value += " " + unit;
        e.inputs.push_back({tr(row.caption), value});
    }
    return e;
}

}  // namespace juv
