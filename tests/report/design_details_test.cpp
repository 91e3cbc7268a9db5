// The second page of the report, "Design details": what it says (the pages' figures, the
// margins, the energy of the months, the warnings of the band), that the PDF prints all
// of it on a page of its own, that it fits A4 without overprinting, and the preview's
// choice to print it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QPrintPreviewWidget>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstring>

#include "engine/loss_chain.h"
#include "engine/number_format.h"
#include "engine/number_parse.h"
#include "i18n/dictionary.h"
#include "report/design_checks.h"
#include "report/design_details.h"
#include "report/details_render.h"
#include "report/init_report.h"
#include "report/inverter_sheet.h"
#include "report/report_render.h"
#include "report_fixture.h"
#include "ui/report_preview.h"
#include "workflow/result_page.h"
#include "workflow/sizing_assistant.h"

namespace juv {
namespace {

using test::kMakerBracket;
using test::kMakerPlain;
using test::kTypeBracket;
using test::kTypePlain;
using test::kTypeSmall;
using test::ReportFixture;

const std::vector<test::StringInput> kThreeStrings{{kMakerBracket, kTypeBracket, "2", "8"},
                                                   {kMakerPlain, kTypePlain, "1", "6"},
                                                   {kMakerPlain, kTypeSmall, "1", "10"}};

// One page of a PDF as pdftotext gives it, whitespace runs folded to one blank.
QString pdfPageText(const QString& file, int page) {
    QProcess process;
    process.start(
        QStringLiteral("pdftotext"),
        {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"), QString::number(page),
         QStringLiteral("-enc"), QStringLiteral("UTF-8"), file, QStringLiteral("-")});
    EXPECT_TRUE(process.waitForFinished(30000)) << "pdftotext did not run";
    if (process.exitCode() != 0) return {};
    return QString::fromUtf8(process.readAllStandardOutput()).simplified();
}

int pdfPages(const QString& file) {
    QProcess process;
    process.start(QStringLiteral("pdfinfo"), {file});
    EXPECT_TRUE(process.waitForFinished(30000)) << "pdfinfo did not run";
    for (const QString& line : QString::fromUtf8(process.readAllStandardOutput()).split('\n'))
        if (line.startsWith(QStringLiteral("Pages:"))) return line.mid(6).trimmed().toInt();
    return 0;
}

// Every figure of the page: the texts that print on one line each.
std::vector<std::string> figuresOf(const DesignDetails& d) {
    std::vector<std::string> out;
    for (const DetailsItem& item : d.head.items) out.push_back(item.value);
    const DetailsEnergy& e = d.energy;
    for (std::size_t m = 0; m < 12; ++m) {
        out.push_back(e.months[m]);
        out.push_back(e.yieldTexts[m]);
        out.push_back(e.middleTexts[m]);
    }
    out.insert(out.end(), {e.yearMiddle, e.yearYield});
    for (const DetailsItem& item : e.totals) out.push_back(item.value);
    for (const DetailsString& s : d.strings.strings) {
        out.push_back(s.name);
        for (const DetailsCheck& c : s.checks) out.insert(out.end(), {c.value, c.limit, c.margin});
    }
    const DetailsCheck& ratio = d.strings.ratio;
    out.insert(out.end(), {ratio.value, ratio.limit, ratio.margin});
    for (const DetailsRun& run : d.cables.runs) {
        out.insert(out.end(), {run.side, run.name});
        out.insert(out.end(), run.cells.begin(), run.cells.end());
    }
    out.push_back(d.inverter.model.value);
    for (const DetailsSheetBlock& block : d.inverter.blocks)
        for (const DetailsItem& line : block.lines) out.push_back(line.value);
    return out;
}

// Every caption and sentence of the page: they may wrap, so they are found word by word.
std::vector<std::string> wordingsOf(const DesignDetails& d) {
    std::vector<std::string> out{
        d.head.heading,        d.energy.heading,       d.energy.chartTitle,
        d.energy.monthColumn,  d.energy.middleColumn,  d.energy.yieldColumn,
        d.energy.yearCaption,  d.strings.heading,      d.strings.valueColumn,
        d.strings.limitColumn, d.strings.marginColumn, d.strings.ratioCaption,
        d.cables.heading,      d.inverter.heading,     d.inverter.model.caption,
        d.warnings.heading};
    for (const DetailsItem& item : d.head.items) out.push_back(item.caption);
    for (const DetailsItem& item : d.energy.totals) out.push_back(item.caption);
    out.insert(out.end(), d.strings.captions.begin(), d.strings.captions.end());
    for (const DetailsString& s : d.strings.strings) {
        out.push_back(s.module);
        out.insert(out.end(), s.ranges.begin(), s.ranges.end());
    }
    out.insert(out.end(), d.cables.captions.begin(), d.cables.captions.end());
    for (const DetailsSheetBlock& block : d.inverter.blocks) {
        out.push_back(block.heading);
        for (const DetailsItem& line : block.lines) out.push_back(line.caption);
    }
    for (const DetailsFinding& f : d.warnings.findings) {
        out.push_back(f.text);
        out.insert(out.end(), f.checks.begin(), f.checks.end());
    }
    if (d.warnings.findings.empty()) out.push_back(d.warnings.noneText);
    return out;
}

TEST(DesignDetailsPdf, PrintsEveryFigureOfPageTwoAsThePageModelShowsIt) {
    ReportFixture fx;
    fx.workflow().app().VersionText = "1.2.0";
    fx.page().userType("Edit2", "Solar [Planning]; GmbH");
    fx.page().userType("Edit3", "J. Doe");
    fx.design("JUV-R3KTL", kThreeStrings);
    ReportData report;
    InitReport(report, fx.workflow().reportSource());
    report.setDetails(fillDesignDetails(fx.workflow().reportSource(), "2026-03-01"));
    const DesignDetails& details = *report.details();

    // The figures the pages show, copied as they are.
    const PageModel& page = fx.page();
    ASSERT_EQ(details.strings.strings.size(), 3u);
    for (std::size_t s = 0; s < 3; ++s) {
        std::size_t r = 0;
        for (const StringRow& row : stringRows()) {
            if (!row.checked()) continue;
            const DetailsCheck& check = details.strings.strings[s].checks.at(r++);
            EXPECT_EQ(check.value, page.text(row.display[s])) << row.caption;
            // The limit as its row on the page shows it; the top of the MPP range has no row.
            if (row.limitRow >= 0) {
                EXPECT_EQ(
                    check.limit.substr(check.limit.find(' ') + 1),
                    page.text(stringRows()[static_cast<std::size_t>(row.limitRow)].display[s]));
            }
            EXPECT_EQ(check.mark, page.control(row.mark[s]).mark) << row.caption;
        }
        EXPECT_EQ(details.strings.strings[s].ranges.front(),
                  page.text(SizingAssistant::rangeDisplay(static_cast<StringId>(s))));
    }
    EXPECT_EQ(details.strings.ratio.value, page.text("PowerRate"));
    ASSERT_EQ(details.cables.runs.size(), 4u);
    EXPECT_EQ(details.cables.runs[1].cells[6], page.text("DCB_powerlossrate"));
    EXPECT_EQ(details.cables.runs[3].cells[3], page.text("AC_zukang"));
    EXPECT_EQ(details.inverter.model.value, "JUV-R3KTL");
    EXPECT_EQ(details.inverter.blocks[3].lines[1].value, page.text("Label151"));
    EXPECT_EQ(details.energy.yearYield, page.text("Power_Year"));
    EXPECT_EQ(details.head.items[2].value, "2026-03-01");

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath("details.pdf");
    ASSERT_TRUE(writeReportPdf(report, file));
    EXPECT_EQ(pdfPages(file), 2);
    EXPECT_FALSE(pdfPageText(file, 1).contains("Design details")) << "page one stays as it was";
    const QString text = pdfPageText(file, 2);
    for (const std::string& figure : figuresOf(details)) {
        if (figure.empty()) continue;
        EXPECT_TRUE(text.contains(QString::fromStdString(figure).simplified()))
            << figure << "\nin: " << text.toStdString();
    }
    for (const std::string& wording : wordingsOf(details))
        for (const QString& word : QString::fromStdString(wording).split(' ', Qt::SkipEmptyParts))
            EXPECT_TRUE(text.contains(word)) << word.toStdString() << " of " << wording;
}

// The customer block of the "Result" page prints on page two with what was entered, and
// is left out when nothing was; the design temperatures read as a range with a true minus.
TEST(DesignDetailsPdf, PrintsTheCustomerBlockWhenEnteredAndTheDesignTemperatures) {
    struct Case {
        const char* label;
        std::vector<std::pair<const char*, const char*>> entered;
    };
    const Case cases[] = {
        {"all three",
         {{"CustomerName", "Müller Solar GmbH"},
          {"CustomerAddress", "Hauptstraße 1, 80331 München"},
          {"ProjectRef", "P-2026/017"}}},
        {"reference only", {{"ProjectRef", "P-2026/018"}}},
        {"none", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ReportFixture fx;
        for (const auto& [name, text] : c.entered) fx.page().userType(name, text);
        fx.design("JUV-R3KTL", {{kMakerPlain, kTypePlain, "1", "6"}});
        ReportData report;
        InitReport(report, fx.workflow().reportSource());
        report.setDetails(fillDesignDetails(fx.workflow().reportSource(), "2026-03-01"));
        const DetailsHead& head = report.details()->head;
        ASSERT_EQ(head.customer.size(), c.entered.size());

        QTemporaryDir dir;
        const QString file = dir.filePath("customer.pdf");
        ASSERT_TRUE(writeReportPdf(report, file));
        const QString text = pdfPageText(file, 2);
        EXPECT_TRUE(text.contains(QString::fromUtf8("\u221210 °C to 70 °C"))) << text.toStdString();
        EXPECT_EQ(text.contains("Customer"), !c.entered.empty());
        for (const auto& [name, entered] : c.entered)
            EXPECT_TRUE(text.contains(QString::fromUtf8(entered))) << entered;
        const bool named = text.contains("Customer name");
        EXPECT_EQ(named, c.entered.size() == 3);
    }
}

double shown(const std::string& text) {
    std::string number = text;
    for (const char* strip : {"≥ ", "≤ ", "+", "%"})
        for (auto at = number.find(strip); at != std::string::npos; at = number.find(strip))
            number.erase(at, std::strlen(strip));
    double value = 0;
    EXPECT_TRUE(parseReal(number, value)) << text;
    return value;
}

TEST(DesignDetails, MarginsSayOnWhichSideOfItsLimitEachValueLies) {
    ReportFixture fx;
    // 15 modules of 37.4 V overrun the 500 V of JUV-R3KTL; 4 modules of 17.85 V stay below
    // its 150 V MPP minimum; two strings of 8.71 A exceed its 12 A.
    fx.design("JUV-R3KTL", {{kMakerBracket, kTypeBracket, "1", "15"},
                            {kMakerPlain, kTypeSmall, "1", "4"},
                            {kMakerBracket, kTypeBracket, "2", "6"}});
    const DesignDetails details = fillDesignDetails(fx.workflow().reportSource(), "2026-03-01");
    int failing = 0;
    for (const DetailsString& s : details.strings.strings)
        for (const DetailsCheck& c : s.checks) {
            SCOPED_TRACE(s.name + " " + c.value + " " + c.limit);
            const double value = shown(c.value), limit = shown(c.limit), margin = shown(c.margin);
            const bool lower = c.limit.rfind("≥", 0) == 0;
            EXPECT_NEAR(margin, lower ? value - limit : limit - value, 0.011);
            EXPECT_EQ(margin < 0, c.mark != cmOk);
            failing += margin < 0;
        }
    EXPECT_GE(failing, 6);  // both voltages of A, the three MPP voltages of B, the current of C
}

TEST(DesignDetails, MonthsAddUpToTheYearlyYieldShownOnTheResultPage) {
    ReportFixture fx;
    fx.design("JUV-R3KTL", kThreeStrings);
    const DesignDetails details = fillDesignDetails(fx.workflow().reportSource(), "2026-03-01");
    const DetailsEnergy& e = details.energy;
    double sum = 0;
    for (const double month : e.yields) sum += month;
    const double yearly = fx.workflow().design().YearlyYield;
    ASSERT_GT(yearly, 0);
    EXPECT_NEAR(sum, yearly, yearly * 1e-12);
    EXPECT_EQ(e.yearYield, fx.page().text("Power_Year"));
    // per kWp of the array's nominal power
    const double peak = shown(fx.page().text("Power")) / 1000;
    EXPECT_NEAR(shown(e.yearMiddle), yearly / peak, 0.006);
    EXPECT_NEAR(shown(e.middleTexts[6]), e.yields[6] / peak, 0.006);
    EXPECT_EQ(e.totals.back().value, e.yearMiddle);
    EXPECT_GT(e.yields[6], e.yields[0]) << "Berlin's July outshines its January";
}

// ---- the sky model's loss chain ----------------------------------------------------------

// A sky design and the report source with the loss chain the sky model computes for it.
struct SkyDesign {
    SkyDesign() {
        EXPECT_TRUE(fx.workflow().menuCommand("Sky model"));
        fx.design("JUV-R3KTL", kThreeStrings);
        chain = lossChain(lossChainInput(fx.workflow().design()));
    }
    ReportSource source() {
        ReportSource source = fx.workflow().reportSource();
        source.chain = chain;
        return source;
    }
    ReportFixture fx;
    LossChainResult chain;
};

// A chain by hand: `start` kWh at STC, a cold year's temperature gain, every other stage a
// loss of `loss` kWh; the months take equal shares.
LossChainResult handChain(double start, double gain, double loss) {
    LossChainResult r;
    double energy = start;
    for (std::size_t i = 0; i < kLossStages.size(); ++i) {
        const double change = i == 0                                         ? 0
                              : kLossStages[i] == std::string("Temperature") ? gain
                                                                             : -loss;
        energy += change;
        r.diagram.push_back({kLossStages[i], energy, change});
    }
    r.yield = energy;
    r.monthlyEnergy.fill(energy / 12);
    r.monthlyIrradiation.fill(start / 4.2 / 12);  // [kWh/m2] over 4.2 kWp
    r.performanceRatio = energy / start * 100;
    r.specificYield = energy / 4.2;
    return r;
}

// The text of every page of a PDF from `first` on.
QString pdfTextFrom(const QString& file, int first) {
    QString text;
    for (int page = first; page <= pdfPages(file); ++page) text += pdfPageText(file, page) + ' ';
    return text;
}

TEST(DesignDetails, TheLossChainGivesTheYieldSectionTheTextsOfTheResultPage) {
    SkyDesign sky;
    const LossChainResult& chain = sky.chain;
    ASSERT_EQ(chain.diagram.size(), kLossStages.size());
    ASSERT_GT(chain.yield, 0);
    const LossChainTexts texts = lossChainTexts(chain);
    ASSERT_FALSE(texts.performanceRatio.empty());
    ASSERT_FALSE(texts.specificYield.empty());
    const DesignDetails d = fillDesignDetails(sky.source(), "2026-03-01");

    // The diagram: every stage with the energy after it and its signed change.
    ASSERT_TRUE(d.losses);
    ASSERT_EQ(d.losses->stages.size(), kLossStages.size());
    for (std::size_t i = 0; i < kLossStages.size(); ++i) {
        SCOPED_TRACE(kLossStages[i]);
        const DetailsLossStage& stage = d.losses->stages[i];
        EXPECT_EQ(stage.name, kLossStages[i]);
        EXPECT_EQ(stage.energy, texts.diagram[i].second);
        if (i == 0) {
            EXPECT_EQ(stage.change, "") << "the chain starts here";
            continue;
        }
        const double change = chain.diagram[i].energy - chain.diagram[i - 1].energy;
        EXPECT_NEAR(shown(stage.change), change, 0.051);
        if (std::abs(change) >= 0.05) {
            EXPECT_EQ(stage.change[0], change < 0 ? '-' : '+') << stage.change;
        }
    }
    EXPECT_EQ(d.losses->stages.back().energy, texts.yield) << "the last stage leaves the yield";

    // The months: the AC energy and the irradiation on the plane, summing to the year.
    const DetailsEnergy& e = d.energy;
    double energy = 0, irradiation = 0;
    for (std::size_t m = 0; m < 12; ++m) {
        EXPECT_EQ(e.yieldTexts[m], formatFixed(chain.monthlyEnergy[m], 1));
        EXPECT_EQ(e.middleTexts[m], formatFixed(chain.monthlyIrradiation[m], 1));
        EXPECT_EQ(e.yields[m], chain.monthlyEnergy[m]);
        energy += chain.monthlyEnergy[m];
        irradiation += chain.monthlyIrradiation[m];
    }
    EXPECT_NEAR(energy, chain.yield, chain.yield * 1e-9);
    EXPECT_EQ(e.yearYield, texts.yield);
    EXPECT_EQ(e.yearMiddle, formatFixed(irradiation, 1));
    EXPECT_EQ(e.middleColumn, "Irradiation on the plane [kWh/m²]");
    EXPECT_EQ(e.yieldColumn, "AC energy [kWh]");
    const std::vector<DetailsItem> totals{{"PV peak power[KWp]", sky.fx.page().text("PV_Power")},
                                          {"Yearly en.yield[KWh]", texts.yield},
                                          {"Specific yield [kWh/kWp]", texts.specificYield},
                                          {"Performance ratio", texts.performanceRatio}};
    ASSERT_EQ(e.totals.size(), totals.size());
    for (std::size_t i = 0; i < totals.size(); ++i) {
        EXPECT_EQ(e.totals[i].caption, totals[i].caption);
        EXPECT_EQ(e.totals[i].value, totals[i].value);
    }

    // The report prints all of it on the sheets of the details.
    ReportData report;
    InitReport(report, sky.source());
    report.setDetails(d);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath("sky.pdf");
    ASSERT_TRUE(writeReportPdf(report, file));
    EXPECT_EQ(pdfPages(file), report.pageCount());
    const QString text = pdfTextFrom(file, 2);
    std::vector<std::string> figures{texts.yield, texts.performanceRatio, texts.specificYield,
                                     e.yearMiddle};
    for (const DetailsLossStage& stage : d.losses->stages)
        figures.insert(figures.end(), {stage.energy, stage.change});
    for (std::size_t m = 0; m < 12; ++m)
        figures.insert(figures.end(), {e.yieldTexts[m], e.middleTexts[m]});
    for (const std::string& figure : figures) {
        if (figure.empty()) continue;
        EXPECT_TRUE(text.contains(QString::fromStdString(figure))) << figure;
    }
    std::vector<std::string> wordings{d.losses->heading, d.losses->energyColumn,
                                      d.losses->changeColumn, e.middleColumn, e.yieldColumn};
    for (const DetailsItem& item : e.totals) wordings.push_back(item.caption);
    for (const char* stage : kLossStages) wordings.push_back(stage);
    for (const std::string& wording : wordings)
        for (const QString& word : QString::fromStdString(wording).split(' ', Qt::SkipEmptyParts))
            EXPECT_TRUE(text.contains(word)) << word.toStdString() << " of " << wording;
}

// The classic model has no loss chain, and the sky model none while the Result page states
// no yield: page two keeps its energy section and has no loss diagram.
TEST(DesignDetails, WithoutALossChainThereIsNoLossDiagram) {
    for (const bool sky : {false, true}) {
        SCOPED_TRACE(sky ? "sky" : "classic");
        ReportFixture fx;
        if (sky) {
            ASSERT_TRUE(fx.workflow().menuCommand("Sky model"));
        }
        fx.design("JUV-R3KTL", kThreeStrings);
        ReportSource source = fx.workflow().reportSource();
        source.chain.reset();
        const DesignDetails d = fillDesignDetails(source, "2026-03-01");
        EXPECT_FALSE(d.losses);
        EXPECT_EQ(d.energy.middleColumn, "KWh/KWp");
        EXPECT_EQ(d.energy.yieldColumn, "Plant energy [KWh]");
        EXPECT_EQ(d.energy.totals.size(), 3u);
        EXPECT_EQ(detailsSheetCount(d), 1);
    }
}

TEST(DesignDetails, WarningsAreTheTextsOfThePageOneBandDangerFirst) {
    const auto tr = [](const std::string& designed) { return designed; };
    {
        // A string in danger, another over the current limit (and so its input in danger) and a
        // ratio outside its band: the band names the dangers only, page two all of them. The
        // 15 modules of A are also above the top of the MPP range at -10 degC.
        ReportFixture fx;
        fx.design("JUV-R3KTL", {{kMakerBracket, kTypeBracket, "1", "15"},
                                {kMakerBracket, kTypeBracket, "2", "6"}});
        const DetailsWarnings w =
            fillDesignDetails(fx.workflow().reportSource(), "2026-03-01").warnings;
        const CheckVerdict band = checkVerdict(fx.page(), tr);
        ASSERT_EQ(w.findings.size(), 2u);
        EXPECT_TRUE(w.findings[0].danger);
        EXPECT_EQ(w.findings[0].text, band.heading);
        EXPECT_EQ(w.findings[0].checks, band.checks);
        EXPECT_FALSE(w.findings[1].danger);
        EXPECT_EQ(w.findings[1].text, "Please check the marked values of the design:");
        EXPECT_EQ(w.findings[1].checks,
                  (std::vector<std::string>{
                      "MPP voltage at the minimum PV temp. (top of the MPP range) (A)",
                      "Max.current of PV-generator[A] (B)", "Nominal power ratio"}));
    }
    {
        // Warnings only (the power ratio): the same texts as the band.
        ReportFixture fx;
        fx.design("JUV-R3KTL", {{kMakerBracket, kTypeBracket, "1", "8"}});
        const DetailsWarnings w =
            fillDesignDetails(fx.workflow().reportSource(), "2026-03-01").warnings;
        const CheckVerdict band = checkVerdict(fx.page(), tr);
        ASSERT_EQ(w.findings.size(), 1u);
        EXPECT_EQ(w.findings[0].text, band.heading);
        EXPECT_EQ(w.findings[0].checks, band.checks);
    }
    {
        ReportFixture fx;
        fx.design("JUV-R3KTL",
                  {{kMakerBracket, kTypeBracket, "1", "8"}, {kMakerPlain, kTypePlain, "1", "8"}});
        EXPECT_TRUE(fillDesignDetails(fx.workflow().reportSource(), "2026-03-01")
                        .warnings.findings.empty());
    }
}

// ---- layout --------------------------------------------------------------------------

// The page at its fullest: three strings with long names, every check marked (those at the
// design temperatures and both inverter inputs included), a long project unit. A range is one
// line: it takes the design temperatures in. With a loss chain its figures are as wide as a
// design can make them.
DesignDetails fullest(const DetailsLookup& tr, bool withChain = false) {
    ReportFixture fx;
    fx.page().userType("Edit2",
                       "Solar Planning and Engineering Consultants of the Northern "
                       "Regions GmbH & Co. KG, Department of Photovoltaic Plants");
    fx.page().userType("Edit3", "Johanna Maria Theresia von Musterfrau-Beispielsdorf, Dipl.-Ing.");
    fx.page().userType("SpinEdit2", "-25");
    fx.design("JUV-R3KTL", {{kMakerBracket, kTypeBracket, "2", "15"},
                            {kMakerPlain, kTypeSmall, "3", "4"},
                            {kMakerPlain, kTypePlain, "3", "13"}});
    fx.page().userType("SpinEdit12", "4000");
    fx.page().userType("SpinEdit13", "9000");
    DesignDetails d = fillDesignDetails(fx.page(), fx.workflow().design(), SiteModelKind::Sky,
                                        "1.2.0", "2026-12-31", tr);
    const std::string maker =
        "MAR SOLAR PANEL IMALATI VE ELEKTRIK URT. DAG. PRJ. HİZ. SAN. VE TİC. A.S.";
    for (DetailsString& s : d.strings.strings) {
        s.module = maker + "  JAM72S30-545/MR 1500V Bifacial Double Glass HC";
    }
    if (withChain) fillChainDetails(d, handChain(22118542.8, 1234567.8, 987654.3), "9999.99", tr);
    // The longest economics: forty years, amounts of ten digits, a currency of eight letters.
    TEconomics widest;
    widest.Currency = "Centimes";
    widest.Investment = 999999999;
    widest.Lifetime = 40;
    widest.OperatingCost = 12.5;
    d.economics = fillEconomicsDetails(economics(widest, 1843211.9 * 12), widest, tr);
    // Every figure as wide as a design can make it.
    for (std::string& t : d.energy.yieldTexts) t = "1843211.9";
    d.energy.yields.fill(1843211.9);
    d.energy.yields[0] = 0;
    return d;
}

void expectSheetOnA4WithoutOverprinting(const DesignDetails& d, int sheet) {
    QImage device(1, 1, QImage::Format_RGB32);
    device.setDotsPerMeterX(qRound(1200 / 0.0254));
    device.setDotsPerMeterY(qRound(1200 / 0.0254));
    const DetailsLayout layout = layOutDetails(d, &device, sheet);
    EXPECT_GT(layout.bottom, 0);
    EXPECT_LE(layout.bottom, ReportPaper::printableHeight);
    std::vector<std::pair<QString, QRectF>> boxes;
    for (const PlacedText& t : layout.texts) boxes.emplace_back(t.text, t.box);
    for (const auto& [box, mark] : layout.marks) boxes.emplace_back(QStringLiteral("(mark)"), box);
    const QRectF paper(0, 0, ReportPaper::printableWidth, ReportPaper::printableHeight);
    if (sheet == 0) {
        EXPECT_GT(boxes.size(), 250u);
    }
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        EXPECT_TRUE(paper.contains(boxes[i].second)) << boxes[i].first.toStdString();
        // a hair of overlap is the font's line gap, not ink on ink
        const QRectF inner = boxes[i].second.adjusted(0.05, 0.05, -0.05, -0.05);
        for (std::size_t j = i + 1; j < boxes.size(); ++j)
            EXPECT_FALSE(inner.intersects(boxes[j].second))
                << boxes[i].first.toStdString() << " overprints " << boxes[j].first.toStdString();
    }
    std::vector<QRectF> bars = layout.bars;
    for (const auto& [bar, colour] : layout.fills) bars.push_back(bar);
    for (const QRectF& bar : bars)
        for (const PlacedText& t : layout.texts)
            if (!t.vertical) {
                EXPECT_FALSE(bar.intersects(t.box)) << t.text.toStdString();
            }
}

// Every text of every sheet, as printed.
std::vector<QString> sheetTexts(const DesignDetails& d, int sheet) {
    QImage device(1, 1, QImage::Format_RGB32);
    device.setDotsPerMeterX(qRound(1200 / 0.0254));
    device.setDotsPerMeterY(qRound(1200 / 0.0254));
    std::vector<QString> texts;
    for (const PlacedText& t : layOutDetails(d, &device, sheet).texts) texts.push_back(t.text);
    return texts;
}

// On a sheet that holds the warnings and the economics, the economics follow the warnings.
void expectEconomicsAfterTheWarnings(const DesignDetails& d, const std::vector<QString>& texts) {
    const auto at = [&](const std::string& heading) {
        return std::find(texts.begin(), texts.end(), QString::fromStdString(heading));
    };
    const auto warnings = at(d.warnings.heading);
    const auto economics = at(d.economics->heading);
    if (warnings != texts.end() && economics != texts.end()) {
        EXPECT_LT(warnings, economics);
    }
}

// The details on `sheets` sheets, the economics last, after the other sections of the last
// sheet; every figure of the loss diagram printed whole.
void expectOnA4WithoutOverprinting(const DesignDetails& d, int sheets) {
    ASSERT_EQ(detailsSheetCount(d), sheets);
    const int detailsSheets = sheets - 1;
    std::vector<QString> printed;
    for (int sheet = 0; sheet < detailsSheetCount(d); ++sheet) {
        SCOPED_TRACE(sheet);
        expectSheetOnA4WithoutOverprinting(d, sheet);
        const std::vector<QString> texts = sheetTexts(d, sheet);
        const bool economics =
            std::find(texts.begin(), texts.end(), QString::fromStdString(d.economics->heading)) !=
            texts.end();
        EXPECT_EQ(economics, sheet == detailsSheets) << "the economics come last";
        expectEconomicsAfterTheWarnings(d, texts);
        if (sheet > 0 && sheet < detailsSheets) {
            EXPECT_EQ(texts.front(), QString::fromStdString(d.head.heading)) << "a further sheet";
        }
        printed.insert(printed.end(), texts.begin(), texts.end());
    }
    if (!d.losses) return;
    const auto isPrinted = [&](const std::string& text) {
        return std::find(printed.begin(), printed.end(), QString::fromStdString(text)) !=
               printed.end();
    };
    for (const DetailsLossStage& stage : d.losses->stages)
        for (const std::string* text : {&stage.name, &stage.energy, &stage.change})
            if (!text->empty()) {
                EXPECT_TRUE(isPrinted(*text)) << *text;
            }
    for (const DetailsItem& item : d.energy.totals)
        EXPECT_TRUE(isPrinted(item.value)) << item.value;
    for (const std::string& text : d.energy.middleTexts) EXPECT_TRUE(isPrinted(text)) << text;
}

TEST(DetailsLayout, TheFullestPageFitsA4AndNothingOverprintsInEitherLanguage) {
    test::ensureGuiApplication();
    const Dictionary dictionary(QStringLiteral(JUV_BIN_DIR));
    const DetailsLookup english = [](const std::string& designed) { return designed; };
    const DetailsLookup chinese = [&](const std::string& designed) {
        return dictionary.lookup(designed, 936);
    };
    EXPECT_EQ(fullest(chinese).head.heading, "设计详情");
    ASSERT_EQ(fullest(english).warnings.findings.size(), 2u);
    // The classic page holds the details on one sheet and the economics go onto a second;
    // the loss diagram takes the details onto the second, where the economics follow them.
    for (const bool withChain : {false, true})
        for (const auto& [language, tr] : {std::pair{"English", english}, {"Chinese", chinese}}) {
            SCOPED_TRACE(std::string(language) + (withChain ? ", loss chain" : ""));
            const DesignDetails d = fullest(tr, withChain);
            ASSERT_EQ(d.losses.has_value(), withChain);
            // classic: the economics on a further sheet; with the chain they share the second
            expectOnA4WithoutOverprinting(d, 2);
        }
}

// The waterfall: the first and the last entry as bars from zero, each stage between as the
// step from the energy before it to the energy after it, in the row of its stage; a loss red,
// the cold year's temperature gain green, and so are their changes in the table.
TEST(DetailsLayout, TheLossDiagramDrawsLossesRedAndAGainGreenInTheirRows) {
    ReportFixture fx;
    fx.design("JUV-R3KTL", {{kMakerPlain, kTypePlain, "1", "6"}});
    DesignDetails d = fillDesignDetails(fx.workflow().reportSource(), "2026-03-01");
    fillChainDetails(d, handChain(5000, 150, 40), fx.page().text("PV_Power"),
                     [](const std::string& designed) { return designed; });
    QImage device(1, 1, QImage::Format_RGB32);
    device.setDotsPerMeterX(qRound(1200 / 0.0254));
    device.setDotsPerMeterY(qRound(1200 / 0.0254));
    const DetailsLayout layout = layOutDetails(d, &device);

    const QColor red(200, 30, 30), green(40, 140, 60);
    struct Row {
        QRectF name;
        QColor change;
        std::vector<std::pair<QRectF, QColor>> bars;
    };
    std::vector<Row> rows;
    for (const DetailsLossStage& stage : d.losses->stages) {
        const auto at = [&](const std::string& text) {
            return std::find_if(layout.texts.begin(), layout.texts.end(), [&](const PlacedText& t) {
                return t.text == QString::fromStdString(text);
            });
        };
        const auto name = at(stage.name);
        ASSERT_NE(name, layout.texts.end()) << stage.name;
        Row row{name->box, {}, {}};
        if (!stage.change.empty()) {
            // the change beside the name
            const auto change = std::find_if(name, layout.texts.end(), [&](const PlacedText& t) {
                return t.text == QString::fromStdString(stage.change);
            });
            ASSERT_NE(change, layout.texts.end()) << stage.change;
            EXPECT_NEAR(change->box.center().y(), name->box.center().y(), 0.01);
            row.change = change->colour;
        }
        for (const auto& [bar, colour] : layout.fills)
            if (bar.top() > name->box.top() && bar.bottom() < name->box.bottom())
                row.bars.emplace_back(bar, colour);
        rows.push_back(row);
    }
    ASSERT_EQ(rows.size(), 16u);
    // Reflection loses, Temperature gains, Soiling loses again.
    const Row &first = rows[0], &reflection = rows[1], &temperature = rows[2], &soiling = rows[3];
    const Row& last = rows[15];
    ASSERT_EQ(first.bars.size(), 1u);
    ASSERT_EQ(reflection.bars.size(), 1u);
    ASSERT_EQ(temperature.bars.size(), 1u);
    ASSERT_EQ(soiling.bars.size(), 1u);
    ASSERT_EQ(last.bars.size(), 2u) << "the whole bar and its own step";
    EXPECT_EQ(reflection.bars[0].second, red);
    EXPECT_EQ(reflection.change, red);
    EXPECT_EQ(temperature.bars[0].second, green);
    EXPECT_EQ(temperature.change, green);
    EXPECT_EQ(d.losses->stages[2].change, "+150.0");
    EXPECT_EQ(d.losses->stages[1].change, "-40.0");
    for (const QColor& colour : {first.bars[0].second, last.bars[0].second}) {
        EXPECT_NE(colour, red);
        EXPECT_NE(colour, green);
    }
    EXPECT_EQ(last.bars[1].second, red);
    // The steps join: each starts where the one before it ended.
    const double x0 = first.bars[0].first.left();
    EXPECT_NEAR(reflection.bars[0].first.right(), first.bars[0].first.right(), 1e-9);
    EXPECT_NEAR(temperature.bars[0].first.left(), reflection.bars[0].first.left(), 1e-9);
    EXPECT_NEAR(soiling.bars[0].first.right(), temperature.bars[0].first.right(), 1e-9);
    EXPECT_NEAR(last.bars[0].first.left(), x0, 1e-9);
    EXPECT_NEAR(last.bars[1].first.left(), last.bars[0].first.right(), 1e-9);
    // Bars to scale: the yield's bar against the energy at STC.
    const double yield = d.losses->stages.back().energyValue;
    EXPECT_NEAR(last.bars[0].first.width() / first.bars[0].first.width(), yield / 5000, 1e-9);
}

// The section follows the Result page: left out while Investment is 0, else its figures
// as the page shows them with the currency, the cash flow of every year and the inputs.
TEST(DesignDetails, TheEconomicsSectionFollowsTheResultPage) {
    ReportFixture fx;
    fx.design("JUV-R3KTL", {{kMakerPlain, kTypePlain, "1", "8"}});
    EXPECT_FALSE(fillDesignDetails(fx.workflow().reportSource(), "2026-03-01").economics);
    ASSERT_TRUE(fx.workflow().result().typeEconomics("Currency", "CHF"));
    ASSERT_TRUE(fx.workflow().result().typeEconomics("Investment", "4000"));
    const std::optional<DetailsEconomics> e =
        fillDesignDetails(fx.workflow().reportSource(), "2026-03-01").economics;
    ASSERT_TRUE(e);
    const EconomicsResult& result = *fx.workflow().economics();
    const EconomicsTexts texts = economicsTexts(result);
    ASSERT_EQ(e->figures.size(), 5u);
    EXPECT_EQ(e->figures[0].value, texts.savingsYear1 + " CHF");
    EXPECT_EQ(e->figures[2].value, texts.netPresentValue + " CHF");
    EXPECT_EQ(e->figures[3].value, texts.costOfEnergy + " CHF/kWh");
    EXPECT_EQ(e->figures[4].value, texts.co2Avoided + " t");
    EXPECT_EQ(e->chartTitle, "Cumulative cash flow [CHF]");
    EXPECT_EQ(e->cumulative.size(), 20u);
    EXPECT_EQ(e->cumulative.back(), result.years.back().cumulative);
    EXPECT_EQ(e->paybackYear, result.paybackYear);
    ASSERT_EQ(e->inputs.size(), 11u);
    EXPECT_EQ(e->inputs[1].value, "4000 CHF");
    EXPECT_EQ(e->inputs[3].value, "0.3 CHF/kWh");
    EXPECT_EQ(e->inputs[9].value, "20 years");
    // The report prints them after the details, on the same sheet while they fit there.
    ReportData report;
    const DesignDetails details = fillDesignDetails(fx.workflow().reportSource(), "2026-03-01");
    report.setDetails(details);
    EXPECT_EQ(report.pageCount(), 2);
    const std::vector<QString> printed = sheetTexts(details, 0);
    ASSERT_NE(std::find(printed.begin(), printed.end(), QString::fromStdString(e->heading)),
              printed.end());
    expectEconomicsAfterTheWarnings(details, printed);
    ASSERT_TRUE(fx.workflow().result().typeEconomics("Investment", "0"));
    EXPECT_FALSE(fillDesignDetails(fx.workflow().reportSource(), "2026-03-01").economics);
    report.setDetails(fillDesignDetails(fx.workflow().reportSource(), "2026-03-01"));
    EXPECT_EQ(report.pageCount(), 2);
}

TEST(DetailsLayout, ALongNameIsElidedAndAFigureNeverIs) {
    test::ensureGuiApplication();
    const DesignDetails d = fullest([](const std::string& designed) { return designed; });
    QImage device(1, 1, QImage::Format_RGB32);
    device.setDotsPerMeterX(qRound(1200 / 0.0254));
    device.setDotsPerMeterY(qRound(1200 / 0.0254));
    const DetailsLayout layout = layOutDetails(d, &device);
    auto printed = [&](const QString& text) {
        return std::any_of(layout.texts.begin(), layout.texts.end(),
                           [&](const PlacedText& t) { return t.text == text; });
    };
    EXPECT_TRUE(std::any_of(layout.texts.begin(), layout.texts.end(), [](const PlacedText& t) {
        return t.text.startsWith("MAR SOLAR") && t.text.endsWith(QChar(0x2026));
    }));
    EXPECT_FALSE(printed(QString::fromStdString(d.strings.strings[0].module)));
    EXPECT_TRUE(printed(QStringLiteral("1843211.9")));
    for (const DetailsString& s : d.strings.strings)
        for (const DetailsCheck& c : s.checks)
            for (const std::string* figure : {&c.value, &c.limit, &c.margin})
                EXPECT_TRUE(printed(QString::fromStdString(*figure))) << *figure;
    ASSERT_TRUE(d.economics);
    const DetailsLayout economics = layOutDetails(d, &device, 1);
    for (const auto* items : {&d.economics->figures, &d.economics->inputs})
        for (const DetailsItem& item : *items)
            EXPECT_TRUE(std::any_of(
                economics.texts.begin(), economics.texts.end(),
                [&](const PlacedText& t) { return t.text == QString::fromStdString(item.value); }))
                << item.value;
}

// ---- preview ---------------------------------------------------------------------------

class MemoryDetailsSetting : public DetailsPrintSetting {
public:
    bool load() const override { return on; }
    bool store(bool value) override {
        on = value;
        ++stores;
        return true;
    }
    bool on = true;
    int stores = 0;
};

TEST(ReportPreview, PrintDesignDetailsShowsThePageOrLeavesItOutAndIsKept) {
    ReportFixture fx;
    fx.design("JUV-R3KTL", kThreeStrings);
    ReportData report;
    InitReport(report, fx.workflow().reportSource());
    report.setDetails(fillDesignDetails(fx.workflow().reportSource(), "2026-03-01"));
    const DesignedTexts texts;
    MemoryDetailsSetting setting;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    {
        ReportPreviewDialog dialog(report, texts, nullptr, &setting);
        dialog.preview()->updatePreview();
        EXPECT_TRUE(dialog.detailsBox()->isChecked()) << "on by default";
        EXPECT_EQ(dialog.detailsBox()->text(), "Print design details");
        // Shown at the preview's default width, not folded into an overflow menu.
        dialog.resize(1120, 800);
        dialog.show();
        QApplication::processEvents();
        EXPECT_TRUE(dialog.detailsBox()->isVisible());
        EXPECT_TRUE(dialog.rect().contains(
            dialog.detailsBox()->mapTo(&dialog, dialog.detailsBox()->rect().bottomRight())));
        EXPECT_EQ(dialog.preview()->pageCount(), 2);
        dialog.detailsBox()->setChecked(false);
        EXPECT_EQ(dialog.preview()->pageCount(), 1);
        EXPECT_FALSE(setting.on);
        const QString printed = dir.filePath("printed.pdf");
        dialog.printer().setOutputFormat(QPrinter::PdfFormat);
        dialog.printer().setOutputFileName(printed);
        dialog.preview()->print();
        EXPECT_EQ(pdfPages(printed), 1);
        ASSERT_TRUE(writeReportPdf(dialog.printed(), dir.filePath("saved.pdf")));
        EXPECT_EQ(pdfPages(dir.filePath("saved.pdf")), 1);
    }
    {
        // The next preview starts as the last one was left.
        ReportPreviewDialog dialog(report, texts, nullptr, &setting);
        dialog.preview()->updatePreview();
        EXPECT_FALSE(dialog.detailsBox()->isChecked());
        EXPECT_EQ(dialog.preview()->pageCount(), 1);
        dialog.detailsBox()->setChecked(true);
        EXPECT_EQ(dialog.preview()->pageCount(), 2);
        const QString printed = dir.filePath("both.pdf");
        dialog.printer().setOutputFormat(QPrinter::PdfFormat);
        dialog.printer().setOutputFileName(printed);
        dialog.preview()->print();
        EXPECT_EQ(pdfPages(printed), 2);
        EXPECT_TRUE(pdfPageText(printed, 2).contains("Design details"));
    }
    EXPECT_EQ(setting.stores, 2);
    // A report without the page has nothing to choose.
    ReportPreviewDialog bare(ReportData(), texts, nullptr, &setting);
    bare.preview()->updatePreview();
    EXPECT_FALSE(bare.detailsBox()->isEnabled());
    EXPECT_EQ(bare.preview()->pageCount(), 1);
}

}  // namespace
}  // namespace juv
