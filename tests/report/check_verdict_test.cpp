// The band above the disclaimer that tells how the checks of the design stand: the
// danger text in red with the string checks in danger, the warning text with every
// marked check, or nothing for a design with only green ticks.
#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>

#include "report/design_checks.h"
#include "report/init_report.h"
#include "report/report_render.h"
#include "report_fixture.h"

namespace juv {
namespace {

using test::kMakerBracket;
using test::kMakerPlain;
using test::kTypeBracket;
using test::kTypePlain;
using test::ReportFixture;
using test::StringInput;

const char* const kDanger = "System in danger.Please check your dimensioning!";
const char* const kWarning = "Please check the marked values of the design:";

// 1 x 8 of the 245.5 W module and 1 x 8 of the 190 W module on JUV-R3KTL (3.3 kW):
// every voltage and current within the limits and a ratio of 94.7 %.
const std::vector<StringInput> kSound{{kMakerBracket, kTypeBracket, "1", "8"},
                                      {kMakerPlain, kTypePlain, "1", "8"}};

struct VerdictCase {
    const char* label;
    std::vector<StringInput> strings;
    std::vector<std::pair<const char*, const char*>> typed;  // after the design
    const char* heading;                                     // "" for none
    std::string checks;                                      // joined by "; "
};

TEST(CheckVerdict, NamesTheMarkedChecksOfTheDesign) {
    const VerdictCase cases[] = {
        {"only green ticks", kSound, {}, "", ""},
        // 15 modules of 37.4 V: 561 V open circuit at 25 degC and more at -10 degC, over
        // the 500 V the inverter takes; at the start design temperatures the row at the
        // minimum PV temperature reads as the -10 degC one.
        {"open-circuit voltage over the limit",
         {{kMakerBracket, kTypeBracket, "1", "15"}},
         {},
         kDanger,
         "Open-circuit voltage of string at -10Deg.C (A); "
         "Open-circuit voltage of string at 25Deg.C (A); "
         "Open-circuit voltage at the minimum PV temp. (A)"},
        // The same string as C beside a sound A: the letter follows the string, and the
        // ratio's warning is not named while a string is in danger. A and C share input 1,
        // whose sum is over its 12 A.
        {"danger on C only",
         {{kMakerPlain, kTypePlain, "1", "4"}, {}, {kMakerBracket, kTypeBracket, "1", "15"}},
         {},
         kDanger,
         "Open-circuit voltage of string at -10Deg.C (C); "
         "Open-circuit voltage of string at 25Deg.C (C); "
         "Open-circuit voltage at the minimum PV temp. (C); DC current of inverter input 1"},
        {"power ratio outside the band",
         {{kMakerBracket, kTypeBracket, "1", "8"}},
         {},
         kWarning,
         "Nominal power ratio"},
        // Two strings of 8.13 A each: 16.26 A over the 12 A the inverter takes. The string's
        // current warns; the input that carries it is in danger, which the band names first.
        {"current over the limit",
         {{kMakerBracket, kTypeBracket, "2", "7"}},
         {},
         kDanger,
         "DC current of inverter input 1"},
        {"cable loss rates",
         kSound,
         {{"SpinEdit12", "400"}, {"SpinEdit13", "900"}},
         kWarning,
         "Rate of power loss in terms of max DC power (DC-Side A, AC-Side)"},
    };
    for (const VerdictCase& vc : cases) {
        SCOPED_TRACE(vc.label);
        ReportFixture fx;
        fx.design("JUV-R3KTL", vc.strings);
        for (const auto& [name, text] : vc.typed) fx.page().userType(name, text);
        ReportData report;
        InitReport(report, fx.workflow().reportSource());
        EXPECT_EQ(report.text(kVerdictHeadingField).toStdString(), vc.heading);
        EXPECT_EQ(report.text(kVerdictChecksField).toStdString(), vc.checks);
        const bool danger = std::string(vc.heading) == kDanger;
        EXPECT_EQ(report.field(kVerdictHeadingField).colour == QColor(Qt::red), danger);
    }
}

TEST(CheckVerdict, ClearsWhenTheMarksDoAndSpeaksTheInterfaceLanguage) {
    ReportFixture fx;
    fx.design("JUV-R3KTL", {{kMakerBracket, kTypeBracket, "1", "15"}});
    const auto chinese = [](const std::string& designed) {
        if (designed == kDanger) return std::string("系统有危险，请检查设计配置！");
        if (designed == "Open-circuit voltage of string at 25Deg.C")
            return std::string("25℃时组串开路电压");
        return designed;
    };
    ReportData report;
    InitReport(report, fx.page(), fx.workflow().design(), SiteModelKind::Classic, chinese);
    EXPECT_EQ(report.text(kVerdictHeadingField), QString::fromUtf8("系统有危险，请检查设计配置！"));
    EXPECT_TRUE(
        report.text(kVerdictChecksField).contains(QString::fromUtf8("; 25℃时组串开路电压 (A); ")));

    // Back to a sound design: the band empties on the next print.
    fx.page().userType("SpinEdit7", "8");
    fx.setString(StrB, kSound[1]);
    InitReport(report, fx.workflow().reportSource());
    EXPECT_EQ(report.text(kVerdictHeadingField), QString());
    EXPECT_EQ(report.text(kVerdictChecksField), QString());
}

// Every check with a mark has the caption of its row; no mark is named twice.
TEST(CheckVerdict, KnowsEveryMarkOfThePages) {
    ReportFixture fx;
    std::set<std::string> marks;
    for (const MarkedCheck& check : markedChecks()) {
        EXPECT_TRUE(marks.insert(check.mark).second) << check.mark;
        ASSERT_TRUE(fx.page().has(check.mark)) << check.mark;
        EXPECT_EQ(fx.page().control(check.mark).kind, ControlKind::Mark) << check.mark;
    }
    size_t onThePages = 0;
    for (const std::string& name : fx.page().names())
        if (fx.page().control(name).kind == ControlKind::Mark) ++onThePages;
    EXPECT_EQ(marks.size(), onThePages);
}

QString pdfText(const QString& file) {
    QProcess process;
    process.start(QStringLiteral("pdftotext"),
                  {QStringLiteral("-enc"), QStringLiteral("UTF-8"), file, QStringLiteral("-")});
    EXPECT_TRUE(process.waitForFinished(30000)) << "pdftotext did not run";
    return QString::fromUtf8(process.readAllStandardOutput()).simplified();
}

// Share of clearly red pixels in the band's first line on a 150 dpi picture.
double redInHeading(const ReportData& report) {
    const QImage page = renderReportImage(report, 150);
    const double dotsPerMm = 150 / 25.4;
    const ReportField* field = findReportField(kVerdictHeadingField);
    int red = 0, all = 0;
    for (int y = qRound((ReportPaper::margin + field->y) * dotsPerMm);
         y < qRound((ReportPaper::margin + field->y + field->height) * dotsPerMm); ++y)
        for (int x = qRound(ReportPaper::margin * dotsPerMm);
             x < qRound((ReportPaper::margin + 100) * dotsPerMm); ++x, ++all) {
            const QColor c = page.pixelColor(x, y);
            if (c.red() > 180 && c.green() < 90 && c.blue() < 90) ++red;
        }
    return static_cast<double>(red) / all;
}

TEST(CheckVerdict, PrintsInThePdfAboveTheDisclaimer) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());

    ReportFixture danger;
    danger.design("JUV-R3KTL", {{kMakerBracket, kTypeBracket, "1", "15"}});
    ReportData report;
    InitReport(report, danger.workflow().reportSource());
    const QString file = dir.filePath("danger.pdf");
    ASSERT_TRUE(writeReportPdf(report, file));
    const QString text = pdfText(file);
    const QString expected = QString::fromLatin1(kDanger) +
                             " Open-circuit voltage of string at -10Deg.C (A); Open-circuit "
                             "voltage of string at 25Deg.C (A); Open-circuit voltage at the "
                             "minimum PV temp. (A) The calulation of the yield";
    EXPECT_TRUE(text.contains(expected)) << text.toStdString();
    EXPECT_GT(redInHeading(report), 0.01);

    ReportFixture sound;
    sound.design("JUV-R3KTL", kSound);
    InitReport(report, sound.workflow().reportSource());
    ASSERT_TRUE(writeReportPdf(report, file));
    const QString soundText = pdfText(file);
    EXPECT_FALSE(soundText.contains(kDanger));
    EXPECT_FALSE(soundText.contains(kWarning));
    EXPECT_TRUE(soundText.contains("The calulation of the yield"));
    EXPECT_EQ(redInHeading(report), 0);
}

// However many checks are marked, the band names all of them within its place.
TEST(CheckVerdict, ALongListShrinksIntoTheBand) {
    test::ensureGuiApplication();
    ReportData report;
    report.setText(kVerdictHeadingField, kWarning);
    QString list;
    for (int i = 0; i < 8; ++i)
        list += QStringLiteral("Open-circuit voltage of string at -10Deg.C (A, B, C); ");
    report.setText(kVerdictChecksField, list);
    report.setText("Infomation", QStringLiteral("\r\nThe disclaimer."));
    const ReportField& field = *findReportField(kVerdictChecksField);
    const QRectF box = laidOutTextRect(report, field);
    EXPECT_LE(box.bottom(), field.y + field.height + 0.3);
    EXPECT_FALSE(box.intersects(laidOutTextRect(report, *findReportField("Infomation"))));

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(writeReportPdf(report, dir.filePath("long.pdf")));
    EXPECT_EQ(pdfText(dir.filePath("long.pdf")).count("(A, B, C)"), 8);
}

}  // namespace
}  // namespace juv
