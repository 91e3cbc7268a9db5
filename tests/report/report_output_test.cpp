// The laid-out page: the PDF's text as a PDF reader extracts it, the picture
// field on a rendered image, the layout of a full design, and the preview.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPrintPreviewWidget>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <csignal>
#include <map>

#include <sys/resource.h>

#include "report/init_report.h"
#include "report/report_render.h"
#include "report_fixture.h"
#include "ui/report_preview.h"

namespace juv {
namespace {

using test::kMakerBracket;
using test::kMakerPlain;
using test::kTypeBracket;
using test::kTypePlain;
using test::kTypeSmall;
using test::ReportFixture;

// The text of a PDF as pdftotext gives it, whitespace runs folded to one blank.
QString pdfText(const QString& file) {
    // Runs pdftotext with UTF-8 output to standard output ("-"). It uses EXPECT, so a failed run
    // still returns what was read, and the caller's text checks then fail with the text shown.
    QProcess process;
    process.start(QStringLiteral("pdftotext"),
                  {QStringLiteral("-enc"), QStringLiteral("UTF-8"), file, QStringLiteral("-")});
    EXPECT_TRUE(process.waitForFinished(30000)) << "pdftotext did not run";
    EXPECT_EQ(process.exitCode(), 0);
    return QString::fromUtf8(process.readAllStandardOutput()).simplified();
}

// The file lives in the test's temporary directory; its path is returned even if writing failed.
QString writePdf(const QTemporaryDir& dir, const ReportData& report, const char* name) {
    const QString file = dir.filePath(QString::fromLatin1(name));
    EXPECT_TRUE(writeReportPdf(report, file));
    return file;
}

// Two strings of 8, one of 6 and one of 10 modules. Peak power is 2×8×245.5 + 6×190 + 10×100.25 =
// 3928 + 1140 + 1002.5 = 6070.5 W, which is printed as "6.071".
const std::vector<test::StringInput> kThreeStrings{{kMakerBracket, kTypeBracket, "2", "8"},
                                                   {kMakerPlain, kTypePlain, "1", "6"},
                                                   {kMakerPlain, kTypeSmall, "1", "10"}};

TEST(ReportPdf, CarriesCaptionsAndValuesLiterally) {
    ReportFixture fx;
    // Brackets, a semicolon, an ampersand and tag-like text in user input must come out verbatim,
    // not be read as markup or placeholders.
    fx.page().userType("Edit2", "Solar [Planning]; GmbH & <b>Co</b> [Date]");
    fx.page().userType("Edit3", "J. Doe");
    fx.design("JUV-R3KTL", kThreeStrings);
    ReportData report;
    InitReport(report, fx.workflow().reportSource());

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString text = pdfText(writePdf(dir, report, "three.pdf"));
    // Each text is checked on its own, so a failure names the missing text and shows the whole
    // extracted page.
    for (const char* expected : {"Project design unit",
                                 "Solar [Planning]; GmbH & <b>Co</b> [Date]",
                                 "J. Doe",
                                 "Berlin;Deutschland",
                                 "Project temp.[Deg.C]",
                                 "Roof pitch[Degree]",
                                 "PV peak power[KWp]",
                                 "6.071",
                                 "generator[m2]",
                                 "String-A",
                                 "String-B",
                                 "String-C",
                                 "Sun [Power]; Ltd",
                                 "SP-245 [mono]; black",
                                 "H-190",
                                 "H-100",
                                 "MPP-voltage:",
                                 "30.2V",
                                 "8.13A",
                                 "245.5W",
                                 "36.6V",
                                 "100.25W",
                                 "Mudules per string",
                                 "Moudle type: JUV-R3KTL",
                                 "Max. PV-generator power [KW]",
                                 "3.08",
                                 "96.8%",
                                 "Grid frequency range [Hz]",
                                 "47.5-50.2",
                                 "IP65",
                                 "-10C~~~70C",
                                 "The calulation of the yield is based on estimated values"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected)))
            << expected << "\nin: " << text.toStdString();
}

TEST(ReportPdf, NamesTheSiteModelInUse) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Each pass gets a fresh fixture, so each starts from the default classic model and only the
    // second pass switches to the sky model.
    for (const bool sky : {false, true}) {
        ReportFixture fx;
        if (sky) {
            // menuCommand returns false for a command it does not know, and the ASSERT then ends
            // the test.
            ASSERT_TRUE(fx.workflow().menuCommand("Sky model"));
        }
        fx.design("JUV-R3KTL", {{kMakerPlain, kTypePlain, "1", "6"}});
        ReportData report;
        InitReport(report, fx.workflow().reportSource());
        const QString text = pdfText(writePdf(dir, report, sky ? "sky.pdf" : "classic.pdf"));
        EXPECT_TRUE(text.contains(sky ? QStringLiteral("Site model: sky model")
                                      : QStringLiteral("Site model: classic")))
            << text.toStdString();
        // Also rules out the classic report mentioning the sky model.
        EXPECT_EQ(text.contains(QStringLiteral("Site model: sky model")), sky);
        EXPECT_TRUE(text.contains(QStringLiteral("-10C~~~70C")));
    }
}

TEST(ReportPdf, LeavesOutTheColumnsOfUnusedStrings) {
    ReportFixture fx;
    // JUV-R5K is the fixture's model without an inverter picture, and only string A has input.
    fx.design("JUV-R5K", {{kMakerPlain, kTypePlain, "1", "6"}});
    ReportData report;
    InitReport(report, fx.workflow().reportSource());
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString text = pdfText(writePdf(dir, report, "one.pdf"));
    EXPECT_TRUE(text.contains("String-A"));
    EXPECT_TRUE(text.contains("36.6V"));
    EXPECT_FALSE(text.contains("String-B"));
    EXPECT_FALSE(text.contains("String-C"));
    // A single "MPP-voltage:" means only column A's captions were printed.
    EXPECT_EQ(text.count("MPP-voltage:"), 1);
}

TEST(ReportPdf, PrintsChineseCaptionsWithACjkFont) {
    ReportFixture fx;
    fx.design("JUV-R3KTL", {{kMakerBracket, kTypeBracket, "2", "8"}});
    const std::map<std::string, std::string> chinese{{"Project design unit", "项目设计单位"},
                                                     {"Nominal power ratio", "额定功率比"}};
    ReportData report;
    // This overload takes the page, the design, the site model and a text lookup directly. The
    // lookup returns the designed text unchanged when it has no entry, so only the two listed
    // captions change.
    InitReport(report, fx.page(), fx.workflow().design(), SiteModelKind::Classic,
               [&](const std::string& designed) {
                   auto it = chinese.find(designed);
                   return it == chinese.end() ? designed : it->second;
               });
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString text = pdfText(writePdf(dir, report, "zh.pdf"));
    EXPECT_TRUE(text.contains(QString::fromUtf8("项目设计单位"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QString::fromUtf8("额定功率比")));
    // User data stays as entered while captions are translated.
    EXPECT_TRUE(text.contains("Sun [Power]; Ltd"));
}

// The colour in the middle of the inverter's place, off the sketch's line.
QColor inverterPlace(const QImage& page, double dpi) {
    // Template coordinates are millimetres from the printable area's corner, so the margin is
    // added before converting to pixels. 107 is Picture4's horizontal centre in the template (96.5
    // + 21 / 2).
    const double dotsPerMm = dpi / 25.4;
    return page.pixelColor(qRound((ReportPaper::margin + 107) * dotsPerMm),
                           qRound((ReportPaper::margin + 183) * dotsPerMm));
}

TEST(ReportImage, ShowsTheInverterPictureOrNothingInItsPlace) {
    test::ensureGuiApplication();
    constexpr double dpi = 72;
    ReportData report;
    // An empty ReportData is enough, because the template draws its own inverter where Picture4
    // sits.
    const QImage drawing = renderReportImage(report, dpi);
    EXPECT_EQ(drawing.size(), QSize(595, 842));  // A4 at 72 dpi
    EXPECT_NE(inverterPlace(drawing, dpi), QColor(Qt::white)) << "the template's inverter";

    // JPEG is lossy, so the red is checked with thresholds rather than exactly.
    report.setPicture("Picture4", test::jpegOf(Qt::red));
    const QColor red = inverterPlace(renderReportImage(report, dpi), dpi);
    EXPECT_GT(red.red(), 200);
    EXPECT_LT(red.green(), 60);

    // An empty byte array removes the template's drawing as well, leaving white.
    report.setPicture("Picture4", QByteArray());
    EXPECT_EQ(inverterPlace(renderReportImage(report, dpi), dpi), QColor(Qt::white));
}

TEST(ReportLayout, TextsOfAFullDesignStayApartAndOnThePage) {
    ReportFixture fx;
    fx.page().userType("Edit2", "Solar [Planning]; GmbH");
    fx.page().userType("Edit3", "J. Doe");
    fx.design("JUV-R4K6TL-AU", kThreeStrings);
    ReportData report;
    InitReport(report, fx.workflow().reportSource());

    // Each box is kept with its field, so overlap messages can name both fields.
    std::vector<std::pair<const ReportField*, QRectF>> boxes;
    for (const ReportField& f : reportFields()) {
        // Pictures and hidden fields are left out; an empty laid-out rectangle is skipped too.
        if (f.kind != FieldKind::Text || !report.visible(f.name)) continue;
        const QRectF box = laidOutTextRect(report, f);
        if (box.isEmpty()) continue;
        // Boxes are in millimetres from the printable area, so every box must lie between 0 and
        // printableWidth.
        EXPECT_GE(box.left(), 0) << f.name;
        EXPECT_LE(box.right(), ReportPaper::printableWidth) << f.name;
        // A text that does not fit its field's height would spill over its neighbours.
        EXPECT_GE(box.top(), f.y - 0.5) << f.name;
        EXPECT_LE(box.bottom(), f.y + f.height + 0.5) << f.name;
        boxes.emplace_back(&f, box);
    }
    // Guards against the loop skipping nearly everything, which would make the overlap check pass
    // with nothing to compare.
    EXPECT_GT(boxes.size(), 70u);
    // Each pair is compared once, with j always above i.
    for (size_t i = 0; i < boxes.size(); ++i)
        for (size_t j = i + 1; j < boxes.size(); ++j)
            EXPECT_FALSE(boxes[i].second.intersects(boxes[j].second))
                << boxes[i].first->name << " overlaps " << boxes[j].first->name;
}

// Left edge of the first occurrence of `word` in a PDF [mm], from pdftotext's word boxes.
double wordLeft(const QString& file, const QString& word) {
    // The -bbox output lists each word as a <word> element with its box in PDF points.
    QProcess process;
    process.start(QStringLiteral("pdftotext"),
                  {QStringLiteral("-bbox"), file, QStringLiteral("-")});
    EXPECT_TRUE(process.waitForFinished(30000)) << "pdftotext did not run";
    const QString html = QString::fromUtf8(process.readAllStandardOutput());
    // The word is escaped so characters such as '.' or '[' match literally; the first match in the
    // output is used.
    const QRegularExpression box(QStringLiteral("<word xMin=\"([0-9.]+)\"[^>]*>%1</word>")
                                     .arg(QRegularExpression::escape(word)));
    const QRegularExpressionMatch match = box.match(html);
    EXPECT_TRUE(match.hasMatch()) << word.toStdString();
    // Converts points to millimetres at 72 points and 25.4 mm per inch; a missing match reads as
    // 0.
    return match.captured(1).toDouble() * 25.4 / 72;
}

TEST(ReportPreview, OpensOnePageAtFullSizeAndPrintsItWithinTheMargins) {
    test::ensureGuiApplication();
    ReportData report;
    report.setText("PRO_DES_UNIT", "Unit");
    const DesignedTexts texts;
    ReportPreviewDialog dialog(report, texts);
    // The preview lays out its pages only when updated, so the page count and zoom are read after
    // updatePreview.
    dialog.preview()->updatePreview();
    EXPECT_EQ(dialog.preview()->pageCount(), 1);
    EXPECT_DOUBLE_EQ(dialog.preview()->zoomFactor(), 1.0);
    EXPECT_EQ(dialog.printer().pageLayout().pageSize().id(), QPageSize::A4);

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString printed = dir.filePath("printed.pdf"), saved = dir.filePath("saved.pdf");
    dialog.printer().setOutputFormat(QPrinter::PdfFormat);
    dialog.printer().setOutputFileName(printed);
    dialog.preview()->print();
    ASSERT_TRUE(writeReportPdf(report, saved));
    // 10 mm margin, 0.5 mm to the field, 2 px inset of the text.
    const double expected = ReportPaper::margin + 0.5 + 2 * 25.4 / 96;
    // That is about 11.03 mm, and the 0.5 is PRO_DES_UNIT's x in the template. Both the preview's
    // print and writeReportPdf must place the word within 0.3 mm of it.
    EXPECT_NEAR(wordLeft(printed, "Unit"), expected, 0.3);
    EXPECT_NEAR(wordLeft(saved, "Unit"), expected, 0.3);
    // Printing to a PDF file goes through the report's own writer, on the printer's paper
    // and margins, with or without a full page.
    for (const bool fullPage : {false, true}) {
        const QString file = dir.filePath(fullPage ? "full.pdf" : "margins.pdf");
        // A full-page printer measures from the paper's corner instead of inside its margins;
        // either way the word must land at the same place.
        dialog.printer().setFullPage(fullPage);
        dialog.printer().setOutputFileName(file);
        // printOnPrinter returns whether the file was written.
        ASSERT_TRUE(dialog.printOnPrinter());
        EXPECT_NEAR(wordLeft(file, "Unit"), expected, 0.3) << fullPage;
    }
}

// Runs `write` with files limited to `bytes` bytes: a disk that fills up half-way.
template <typename Write>
auto withFileSizeLimit(rlim_t bytes, Write write) {
    // The current limit and signal handler are saved so both can be restored after the write.
    rlimit before{};
    getrlimit(RLIMIT_FSIZE, &before);
    // Left at its default, SIGXFSZ ends the process when a write passes RLIMIT_FSIZE.
    const auto handler = std::signal(SIGXFSZ, SIG_IGN);  // the write fails instead
    rlimit limit = before;
    // Only the soft limit is lowered, so the saved value can be set back afterwards.
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
    const auto result = write();
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, handler);
    return result;
}

// A report file that cannot be written whole leaves the file it would replace as it was,
// leaves nothing else behind, and says so: saved as PDF, or printed to a PDF file.
TEST(ReportPdf, AFailedWriteLeavesTheOldFileAsItWasAndSaysSo) {
    test::ensureGuiApplication();
    ReportData report;
    report.setText("PRO_DES_UNIT", "Unit");
    const DesignedTexts texts;
    for (const bool printed : {false, true}) {
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString file = dir.filePath("report.pdf");
        // These are not a real PDF, only recognisable bytes to compare after the failed write.
        const QByteArray old = "%PDF-1.4 the report of yesterday";
        {
            QFile out(file);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(old);
        }
        ReportPreviewDialog dialog(report, texts);
        dialog.printer().setOutputFormat(QPrinter::PdfFormat);
        dialog.printer().setOutputFileName(file);
        QString shown;
        // The timer fires once a modal dialog runs its own event loop. It records a message box's
        // text and closes the dialog so the test does not wait forever; if no modal is open when
        // it fires, nothing is recorded.
        QTimer::singleShot(0, [&] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                if (auto* box = qobject_cast<QMessageBox*>(modal)) shown = box->text();
                modal->close();
            }
        });
        // 4096 bytes are fewer than the report needs, so the write stops part-way.
        const bool written = withFileSizeLimit(
            4096, [&] { return printed ? dialog.printOnPrinter() : writeReportPdf(report, file); });
        EXPECT_FALSE(written) << printed;
        QFile in(file);
        ASSERT_TRUE(in.open(QIODevice::ReadOnly));
        EXPECT_EQ(in.readAll(), old) << printed;
        // Hidden files are listed too, so a leftover hidden file also fails the check.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
                  QStringList{QStringLiteral("report.pdf")})
            << printed;
        // Only the print path reports the failure in a message box; writeReportPdf just returns
        // false.
        EXPECT_EQ(shown, printed ? QStringLiteral("The file could not be written.") : QString());
        // With room on the disk the same call replaces the file.
        EXPECT_TRUE(printed ? dialog.printOnPrinter() : writeReportPdf(report, file));
        EXPECT_TRUE(pdfText(file).contains(QStringLiteral("Unit"))) << printed;
    }
}

// Marks every text it is asked for, so that a text shown without the lookup stands out.
class MarkedTexts : public UserTexts {
public:
    std::string text(const std::string& designed) const override { return "zh:" + designed; }
};

TEST(ReportPreview, ShowsItsTitleAndToolbarInTheInterfaceLanguageAndFitsTheScreen) {
    test::ensureGuiApplication();
    const MarkedTexts texts;
    // A default ReportData is enough, because only the dialog's own texts are checked.
    ReportPreviewDialog dialog(ReportData(), texts);
    EXPECT_EQ(dialog.windowTitle(), "zh:Report preview");
    const QToolBar* bar = dialog.findChild<QToolBar*>();
    ASSERT_NE(bar, nullptr);
    int named = 0;
    for (const QAction* action : bar->actions()) {
        // Separators and actions without a name have no text to translate.
        if (action->isSeparator() || action->text().isEmpty()) continue;
        EXPECT_TRUE(action->text().startsWith("zh:")) << action->text().toStdString();
        ++named;
    }
    // Guards against a toolbar with almost no named actions passing unchecked.
    EXPECT_GE(named, 12);

    // The offscreen screen is 800 x 600: the wished 1120 x 900 must give way.
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // Makes sure the screen really is smaller than the wished height; otherwise the size checks
    // below would prove nothing.
    ASSERT_LT(area.height(), ReportPreviewDialog::kWishedHeight);
    EXPECT_LE(dialog.width(), area.width());
    EXPECT_LE(dialog.height(), area.height());
    EXPECT_TRUE(area.contains(dialog.geometry())) << "placed on the screen";
}

// A name with line breaks prints on its one line, and no name, however long, runs
// into the column beside it.
TEST(ReportLayout, LongNamesAndNamesWithLineBreaksStayInTheirPlace) {
    test::ensureGuiApplication();
    ReportData report;
    // Both \n and \r\n are line breaks that must be flattened onto one line.
    report.setText("pvm_a_name", "Sun\nMaker\r\nGmbH");
    report.setText("pvm_a_info", "JAM72S30-545/MR 1500V Bifacial Double Glass HC");
    // 10000 characters are far more than the field's room can hold at any font size.
    report.setText("pvm_b_name", QString(10000, QLatin1Char('W')));
    report.setText("pvm_b_info", "B type");
    report.setText("pvm_c_name", "C maker");
    // 300 characters before ";Germany" make a very long name in the "city;country" form the site
    // field shows.
    report.setText("PRO_DES_Val", QString(300, QLatin1Char('x')) + ";Germany");
    for (const char* name : {"pvm_a_name", "pvm_a_info", "pvm_b_name", "PRO_DES_Val"}) {
        SCOPED_TRACE(name);
        const ReportField& field = *findReportField(name);
        const QRectF box = laidOutTextRect(report, field);
        // Allows 0.3 mm for rounding.
        EXPECT_LE(box.bottom(), field.y + field.height + 0.3) << "one line";
        EXPECT_LE(box.right(), field.x + growRoom(field)) << "not into the next column";
    }
    // pvm_a_name starts at x 47 and column B starts 48 mm further on, so 47 mm of room leaves a 1
    // mm gap. PRO_DES_Val at 40.5 and Tilt_Angle at 132.5 are 92 mm apart, which gives 91.
    EXPECT_NEAR(growRoom(*findReportField("pvm_a_name")), 47, 1e-9);   // B starts 48 mm on
    EXPECT_NEAR(growRoom(*findReportField("PRO_DES_Val")), 91, 1e-9);  // up to Tilt_Angle

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString text = pdfText(writePdf(dir, report, "names.pdf"));
    // The line breaks print as spaces, and pdfText folds whitespace to single blanks.
    EXPECT_TRUE(text.contains("Sun Maker GmbH")) << text.toStdString();
    // Too long for its room even in small print: elided, its beginning printed.
    EXPECT_TRUE(text.contains("JAM72S30-545/MR 1500V Bifacial")) << text.toStdString();
}

}  // namespace
}  // namespace juv
