// The replay tool as a program: its command line, exit status and output.
#include <gtest/gtest.h>

#include "engine/design_table.h"

#include <QByteArray>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "i18n/dictionary.h"
#include "tests/large_photo.h"
#include "tools/scenario/json.h"

namespace {

// One juv-replay run: the exit status (-1 when the program did not exit normally), all of standard
// output and all of standard error.
struct ReplayRun {
    int status;
    std::string out;
    std::string err;
};

// Runs the tool through the shell. The input goes to a file fed on standard input, and standard
// error goes to another file. The file names carry the test's name.
ReplayRun replay(const std::string& arguments, const std::string& input = {},
                 const std::string& environment = {}) {
    // Tests of this program may run side by side: each gets its own files.
    const std::string stem = ::testing::TempDir() + "replay_" +
                             ::testing::UnitTest::GetInstance()->current_test_info()->name();
    const std::string errFile = stem + "_err.txt";
    const std::string inFile = stem + "_in.json";
    std::ofstream(inFile) << input;
    // The environment text comes first, so an assignment such as "LC_ALL=de_DE.UTF-8" applies to
    // this one command only.
    const std::string command = environment + " " + std::string(JUV_BIN_DIR) + "/juv-replay " +
                                arguments + " < " + inFile + " 2> " + errFile;
    ReplayRun run{};
    FILE* pipe = popen(command.c_str(), "r");
    std::array<char, 4096> buffer{};
    size_t n;
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) run.out.append(buffer.data(), n);
    const int raw = pclose(pipe);
    // A run ended by a signal gives -1, which never equals the statuses 0, 1 or 2 the tests
    // expect.
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::ifstream err(errFile);
    // Reading up to a NUL takes the whole error file as one string, newlines included.
    std::getline(err, run.err, '\0');
    return run;
}

// The seed catalogue that the build places beside the programs.
std::string seedCatalogue() { return std::string(JUV_BIN_DIR) + "/catalogue.sqlite"; }

TEST(ReplayTool, PlaysAScenarioFromStandardInputOverTheSeedCatalogue) {
    // Chooses a country and city, turns to Page4 and picks a model. The output is the page model
    // as JSON, which is checked field by field.
    const ReplayRun run = replay("--catalogue " + seedCatalogue() + " -", R"({"steps": [
        {"choose": "ComboBox1", "text": "Germany"},
        {"choose": "ComboBox2", "text": "Berlin"},
        {"page": "Page4"},
        {"choose": "ComboBox17", "text": "JUV-R4KTL"}]})");
    ASSERT_EQ(run.status, 0) << run.err;
    const juv::Json model = juv::parseJson(run.out);
    EXPECT_EQ(model["caption"].get<std::string>().rfind("Inverter Selection Software of JUV V", 0),
              0u);
    EXPECT_EQ(model["currentPage"].get<std::string>(), "Page4");
    EXPECT_TRUE(model["pages"]["Page5"].get<bool>());
    EXPECT_FALSE(model["pages"]["Page6"].get<bool>());
    EXPECT_EQ(model["texts"]["Label64"].get<std::string>(), "City:Berlin");
    EXPECT_EQ(model["texts"]["Label116"].get<std::string>(), "2*12");
    EXPECT_EQ(model["marks"]["Image5"].get<std::string>(), "none");
    // The seed catalogue lists 27 models, the same count the sizing test finds.
    EXPECT_EQ(model["items"]["ComboBox17"].size(), 27u);
    EXPECT_FALSE(model["menu"]["Print"].get<bool>());
    EXPECT_TRUE(model["messages"].empty());
}

// The sky model over the seed catalogue: Berlin faces south at 38, Perth north at 25.
TEST(ReplayTool, ChoosesTheSiteModelByMenuAndSaysWhichOneItUsed) {
    // The "Sky model" menu fills tilt and azimuth from the site, while "Classic" leaves them at 0
    // even for Perth.
    const struct {
        const char *menu, *country, *city, *tilt, *azimuth, *model;
    } cases[] = {{"Sky model", "Germany", "Berlin", "38", "0", "sky"},
                 {"Sky model", "Australia", "Perth", "25", "180", "sky"},
                 {"Classic", "Australia", "Perth", "0", "0", "classic"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.city);
        const ReplayRun run =
            replay("--catalogue " + seedCatalogue() + " -",
                   std::string(R"({"steps": [{"menu": ")") + c.menu +
                       R"("}, {"choose": "ComboBox1", "text": ")" + c.country +
                       R"("}, {"choose": "ComboBox2", "text": ")" + c.city + R"("}]})");
        ASSERT_EQ(run.status, 0) << run.err;
        const juv::Json model = juv::parseJson(run.out);
        EXPECT_EQ(model["siteModel"].get<std::string>(), c.model);
        EXPECT_EQ(model["texts"]["SpinEdit4"].get<std::string>(), c.tilt);
        EXPECT_EQ(model["texts"]["SpinEdit5"].get<std::string>(), c.azimuth);
    }
}

// The step of the coordinates dialog over the seed catalogue: Augsburg by its coordinates
// lies in the cell the catalogue's Augsburg was made from, so its energy is the city's.
TEST(ReplayTool, ASiteByCoordinatesFromTheSeedGrid) {
    // Runs a scenario that first selects "Sky model" and returns the Energy text. EXPECT is used
    // rather than ASSERT because the lambda returns a value.
    const auto energy = [](const std::string& site) {
        const ReplayRun run = replay("--catalogue " + seedCatalogue() + " -",
                                     R"({"steps": [{"menu": "Sky model"}, )" + site + "]}");
        EXPECT_EQ(run.status, 0) << run.err;
        const juv::Json model = juv::parseJson(run.out);
        EXPECT_TRUE(model["messages"].empty()) << run.out;
        return model["texts"]["Energy"].get<std::string>();
    };
    const std::string byCoordinates = energy(
        R"({"coordinates": {"lat": 48.3715, "lon": 10.9, "height": 489, "name": "Augsburg"}})");
    // A site given by coordinates inside Augsburg's cell must give the same energy as choosing the
    // city.
    EXPECT_EQ(byCoordinates, energy(R"({"choose": "ComboBox1", "text": "Germany"},
                                      {"choose": "ComboBox2", "text": "Augsburg"})"));
    // Moving 0.3 degrees east must change the energy, so the coordinates really take part in the
    // result.
    EXPECT_NE(byCoordinates,
              energy(R"({"coordinates": {"lat": 48.37, "lon": 11.2, "height": 489}})"));
}

// What fits, over the seed catalogue: string A's figures, a judgement for every model, and
// the step that applies a proposal as the "Apply" button does.
TEST(ReplayTool, TellsWhatFitsAndAppliesAProposal) {
    // Types -25 into SpinEdit2, picks a model and a module, then applies proposal "A1" as the
    // "Apply" button would.
    const ReplayRun run = replay("--catalogue " + seedCatalogue() + " -", R"({"steps": [
        {"choose": "ComboBox1", "text": "Germany"},
        {"choose": "ComboBox2", "text": "Berlin"},
        {"type": "SpinEdit2", "text": "-25"},
        {"choose": "ComboBox17", "text": "JUV-R10K"},
        {"choose": "ComboBox3", "text": "Jinko Solar Co., Ltd"},
        {"choose": "ComboBox4", "text": "JKM325M-60L"},
        {"applyProposal": "A1"}]})");
    ASSERT_EQ(run.status, 0) << run.err;
    const juv::Json model = juv::parseJson(run.out);
    const juv::Json& sizing = model.at("sizing");
    // 325.25 W, 41.1 V open circuit (-0.314 %/K), 33.6 V MPP (-137.1 mV/K), 10.2 A against
    // 1000 V, MPP 290-660 V, 21 A and 11 kW: 11 x 27.43 V = 301.74 V at 70 degC; at -25 degC
    // 16 x 40.455 V = 647.28 V stay below the top of the MPP range, 17 (687.74 V) do not;
    // two strings.
    EXPECT_EQ(sizing["A"].dump(), R"({"maxStrings":2,"perString":[11,16]})");
    EXPECT_TRUE(sizing["B"].is_null());
    EXPECT_TRUE(sizing["C"].is_null());
    // 2 x 16 gives 105.69 %; 2 x 15 (112.74 %) and one string are outside the band.
    EXPECT_EQ(sizing["proposals"].dump(), R"({"A":[[2,16]],"B":null,"C":null})");
    // The proposal is in the count fields and every mark of the string is green.
    EXPECT_EQ(model["texts"]["SpinEdit6"], "2");
    EXPECT_EQ(model["texts"]["SpinEdit7"], "16");
    EXPECT_EQ(model["texts"]["PowerRate"], "105.69%");
    // Every checked row of the design table must show "ok" on its first mark.
    for (const juv::StringRow& row : juv::stringRows()) {
        if (row.checked()) {
            EXPECT_EQ(model["marks"][row.mark[0]], "ok") << row.mark[0];
        }
    }
    EXPECT_EQ(model["marks"]["Image23"], "ok");
    EXPECT_EQ(model["marks"]["MarkInput1"], "ok");
    // Every model in list order; the 2 x 16 modules with each.
    const juv::Json& inverters = sizing["inverters"];
    ASSERT_EQ(inverters.size(), 27u);
    // The entries follow the order of the model list: index 19 is JUV-R10K, the model chosen here,
    // as the items check below confirms.
    EXPECT_EQ(inverters[0].dump(), R"({"mark":"danger","model":"JUV-R1K5","ratio":"15.85%"})");
    EXPECT_EQ(inverters[19].dump(), R"({"mark":"ok","model":"JUV-R10K","ratio":"105.69%"})");
    EXPECT_EQ(inverters[20].dump(), R"({"mark":"warning","model":"JUV-R20K","ratio":"211.38%"})");
    EXPECT_EQ(model["items"]["ComboBox17"][19], "JUV-R10K");
}

TEST(ReplayTool, AStepThatCannotHappenExitsWithTwoAndOneLine) {
    // Page6 cannot follow Page3, so step 1 (counted from 0) fails. The run exits with 2, prints
    // nothing on standard output and writes exactly one error line that names the step.
    const ReplayRun run = replay("--catalogue " + seedCatalogue() + " -",
                                 R"({"steps": [{"page": "Page3"}, {"page": "Page6"}]})");
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(run.out.empty());
    EXPECT_NE(run.err.find("step 1"), std::string::npos) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
}

TEST(ReplayTool, AMissingCatalogueStartsWithThreeMessages) {
    // A missing catalogue is no usage error: the run exits with 0 and reports three messages.
    // Their step is -1, before any step ran.
    const ReplayRun run = replay("--catalogue /nonexistent/catalogue.sqlite -", R"({"steps": []})");
    ASSERT_EQ(run.status, 0) << run.err;
    const juv::Json model = juv::parseJson(run.out);
    ASSERT_EQ(model["messages"].size(), 3u);
    for (const auto& m : model["messages"]) {
        EXPECT_EQ(m["step"].get<int>(), -1);
        EXPECT_EQ(m["text"].get<std::string>(), "Database review error");
    }
}

// A photograph larger than Qt decodes whole by default (6000 x 6000 needs 144 MB) is a
// picture like any other, as in the window: only bytes that do not decode are reported.
TEST(ReplayTool, ALargeInverterPictureIsNoBrokenPicture) {
    const std::string broken = "The picture in database is error,please check!";
    const QByteArray large = juv::test::largePhotoJpeg();
    ASSERT_FALSE(large.isEmpty());

    // A large picture that decodes gives no message. The same bytes cut at 200 give exactly one
    // "broken picture" message.
    for (const auto& [label, picture, reported] :
         {std::tuple{"6000 x 6000 JPEG", large, false},
          std::tuple{"cut-off JPEG", large.left(200), true}}) {
        SCOPED_TRACE(label);
        const std::string copy = ::testing::TempDir() + "replay_large_picture.sqlite";
        // Works on a copy so that the seed catalogue stays unchanged for the other tests.
        std::filesystem::copy_file(seedCatalogue(), copy,
                                   std::filesystem::copy_options::overwrite_existing);
        {
            // The block ends db and query before removeDatabase, as Qt wants no object still using
            // a connection when it is removed.
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "large-picture");
            db.setDatabaseName(QString::fromStdString(copy));
            ASSERT_TRUE(db.open());
            QSqlQuery query(db);
            ASSERT_TRUE(query.prepare("UPDATE inverter_info SET pic = ? WHERE inverter_type = ?"));
            query.addBindValue(picture);
            query.addBindValue(QStringLiteral("JUV-R1K5"));
            ASSERT_TRUE(query.exec());
            // Checks that the JUV-R1K5 row exists, so the picture really replaced something.
            ASSERT_GT(query.numRowsAffected(), 0);
        }
        QSqlDatabase::removeDatabase("large-picture");

        const ReplayRun run = replay("--catalogue " + copy + " -", R"({"steps": []})");
        ASSERT_EQ(run.status, 0) << run.err;
        const juv::Json model = juv::parseJson(run.out);
        const auto count = std::count_if(
            model["messages"].begin(), model["messages"].end(),
            [&](const juv::Json& m) { return m["text"].get<std::string>() == broken; });
        EXPECT_EQ(count, reported ? 1 : 0) << run.out.substr(0, 400);
        std::filesystem::remove(copy);
    }
}

TEST(ReplayTool, UsageErrors) {
    // Status 1 means a usage error: no arguments, an unknown option, or a scenario file that does
    // not exist.
    EXPECT_EQ(replay("").status, 1);
    EXPECT_EQ(replay("--bogus x.json").status, 1);
    EXPECT_EQ(replay("/nonexistent/scenario.json").status, 1);
}

TEST(ReplayTool, AScenarioThatIsNotJsonExitsWithOneAndOneLine) {
    const std::string deep = std::string(200000, '[') + std::string(200000, ']');
    // The cases are plain text, nesting far deeper than the JSON reader takes, an unpaired
    // surrogate escape, text after the object and a number out of range. Each exits with 1 and one
    // line that starts with the program's name, "-" for standard input, and "JSON ".
    for (const std::string& text :
         {std::string("{not json"), deep, std::string(R"({"steps": [{"page": "\ud800\u0041"}]})"),
          std::string("{\"steps\": []} trailing"), std::string("{\"steps\": [1e400]}")}) {
        const ReplayRun run = replay("-", text);
        EXPECT_EQ(run.status, 1) << text.substr(0, 40);
        EXPECT_TRUE(run.out.empty());
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        EXPECT_EQ(run.err.rfind("juv-replay: -: JSON ", 0), 0u) << run.err;
    }
}

// A "type" step into a number field takes what the window's field takes; anything else
// is a step error, as the designer could not have typed it.
TEST(ReplayTool, TypingIntoANumberFieldFollowsTheFieldsRule) {
    // Empty text and signed decimal digits are taken. A leading blank, an exponent, the
    // Arabic-Indic digit U+0663, a 20-digit number and a trailing newline are refused.
    const struct {
        const char* text;
        bool taken;
    } cases[] = {
        {"", true},
        {"-40", true},
        {"123456789", true},
        {" 5", false},
        {"1e3", false},
        {"\\u0663", false},
        {"99999999999999999999", false},
        {"5\\n", false},
    };
    for (const auto& c : cases) {
        const ReplayRun run = replay(
            "--catalogue " + seedCatalogue() + " -",
            std::string(R"({"steps": [{"type": "SpinEdit3", "text": ")") + c.text + R"("}]})");
        if (c.taken) {
            ASSERT_EQ(run.status, 0) << c.text << ": " << run.err;
            // Compares against the JSON decoding of the same text, so that escapes compare as the
            // characters they stand for.
            EXPECT_EQ(juv::parseJson(run.out)["texts"]["Temp"],
                      juv::parseJson(std::string("\"") + c.text + "\""));
        } else {
            EXPECT_EQ(run.status, 2) << c.text;
            EXPECT_TRUE(run.out.empty()) << c.text;
            // Step errors count steps from 0, so the only step here is step 0.
            EXPECT_EQ(run.err.rfind("juv-replay: step 0: ", 0), 0u) << run.err;
            EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        }
    }
}

// The texts between unescaped double quotes.
std::vector<std::string> quotedParts(const std::string& line) {
    std::vector<std::string> parts;
    bool inside = false;
    for (size_t i = 0; i < line.size(); ++i) {
        // Inside quotes, a backslash and the character after it are copied together, so an escaped
        // quote does not end the part. For example, `a "x\"y" b` gives the single part x\"y.
        if (line[i] == '\\' && inside) {
            parts.back() += line.substr(i, 2);
            ++i;
        } else if (line[i] == '"') {
            inside = !inside;
            // A new part starts at each opening quote, which is why parts.back() exists for the
            // branches above.
            if (inside) parts.emplace_back();
        } else if (inside) {
            parts.back() += line[i];
        }
    }
    return parts;
}

// Whatever a scenario names, the error line stays one line and quotes at most 200
// characters of it.
TEST(ReplayTool, AnErrorLineQuotesAtMost200CharactersOnOneLine) {
    // huge is 1 MiB of 'x'. wide begins with U+4E2D, three bytes in UTF-8 but one character.
    const std::string huge(1 << 20, 'x');
    const std::string wide = "\u4e2d" + std::string(300, 'y');
    const struct {
        std::string step;
        std::string quotedStart;
    } cases[] = {
        {R"({"choose": "ComboBox1", "text": "a\nb\nc"})", R"("a\nb\nc")"},
        {R"({"choose": "ComboBox1", "text": ")" + huge + R"("})", "\"xxxxxxxxxx"},
        {R"({"page": "tab\r\u0001\t)" + huge + R"("})", R"("tab\r\u0001\txxx)"},
        {R"({"menu": ")" + wide + R"("})", "\"\xE4\xB8\xADyyy"},
        {R"({"type": "SpinEdit3", "text": ")" + huge + R"("})", "refuses \"xxxxxxxxxx"},
        {R"({"type": ")" + huge + R"(", "text": "1"})", "\"xxxxxxxxxx"},
    };
    for (const auto& c : cases) {
        const ReplayRun run =
            replay("--catalogue " + seedCatalogue() + " -", R"({"steps": [)" + c.step + "]}");
        const std::string where = c.step.substr(0, 60);
        EXPECT_EQ(run.status, 2) << where;
        ASSERT_FALSE(run.err.empty()) << where;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << where;
        EXPECT_EQ(run.err.back(), '\n') << where;
        EXPECT_NE(run.err.find(c.quotedStart), std::string::npos) << run.err;
        // Each quoted text is cut where it would pass 200 characters (U+4E2D is one).
        for (const std::string& quoted : quotedParts(run.err)) {
            // Counts every byte that is not a UTF-8 continuation byte (10xxxxxx), so each
            // character counts once whatever its length.
            const auto characters = std::count_if(quoted.begin(), quoted.end(), [](char ch) {
                return (static_cast<unsigned char>(ch) & 0xC0) != 0x80;
            });
            EXPECT_LE(characters, 200) << where;
        }
        // Even with a 1 MiB name in the scenario, the whole line stays under 300 bytes.
        EXPECT_LT(run.err.size(), 300u) << where;
    }
}

// A file saved by an editor that marks UTF-8 with a byte-order mark plays as it is.
TEST(ReplayTool, AScenarioThatStartsWithAByteOrderMarkPlays) {
    // The scenario text starts with the UTF-8 byte order mark and must play as if it were not
    // there.
    const ReplayRun run = replay("--catalogue " + seedCatalogue() + " -",
                                 "\xEF\xBB\xBF"
                                 R"({"steps": [{"type": "SpinEdit3", "text": "45"}]})");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(juv::parseJson(run.out)["texts"]["Temp"].get<std::string>(), "45");
}

TEST(ReplayTool, ReadsNumbersUnderAGermanLocale) {
    // Under this locale the decimal separator is a comma. Exit 0 shows that "1.5" was still read
    // as a number.
    const ReplayRun run = replay("--catalogue /nonexistent/catalogue.sqlite -",
                                 R"({"version": 1.5, "steps": []})", "LC_ALL=de_DE.UTF-8");
    EXPECT_EQ(run.status, 0) << run.err;
}

}  // namespace

namespace {

// Turns a PDF into text with the external pdftotext, written beside it with ".txt" added. Any
// failure gives empty text, which the callers assert against.
std::string pdfText(const std::string& pdf) {
    const std::string txt = pdf + ".txt";
    if (std::system(("pdftotext -layout " + pdf + " " + txt).c_str()) != 0) return {};
    std::ifstream in(txt);
    std::string text;
    std::getline(in, text, '\0');
    return text;
}

// One string of ten seed modules in Berlin, up to the result page.
const std::string kBerlinToResult = R"(
        {"choose": "ComboBox1", "text": "Germany"},
        {"choose": "ComboBox2", "text": "Berlin"},
        {"choose": "ComboBox17", "text": "JUV-R3KTL"},
        {"choose": "ComboBox3", "text": "Jinko Solar Co., Ltd"},
        {"choose": "ComboBox4", "text": "JKM290M-60"},
        {"type": "SpinEdit6", "text": "1"},
        {"type": "SpinEdit7", "text": "10"},
        {"page": "Page7"})";

TEST(ReplayTool, PrintWritesTheReportOfTheResultPageAsPdf) {
    const std::string pdf = ::testing::TempDir() + "replay_report.pdf";
    // Removes any earlier PDF so that a file left from another run cannot pass the test.
    std::remove(pdf.c_str());
    const ReplayRun run =
        replay("--catalogue " + seedCatalogue() + " -", R"({"steps": [)" + kBerlinToResult + R"(,
        {"type": "Edit2", "text": "Solar [Planning]; GmbH"},
        {"print": ")" + pdf + R"("}]})");
    ASSERT_EQ(run.status, 0) << run.err;
    const juv::Json model = juv::parseJson(run.out);
    const std::string text = pdfText(pdf);
    ASSERT_FALSE(text.empty());
    // Checks for the typed unit name, the site, the module and the model. The yearly energy, power
    // and ratio texts must appear in the report as the page model shows them.
    for (const std::string& expected :
         {std::string("Solar [Planning]; GmbH"), std::string("Berlin;Germany"),
          std::string("JKM290M-60"), std::string("Moudle type: JUV-R3KTL"),
          model["texts"]["Power_Year"].get<std::string>(),
          model["texts"]["PV_Power"].get<std::string>(),
          model["texts"]["Power_Rate"].get<std::string>()})
        EXPECT_NE(text.find(expected), std::string::npos) << expected;
}

// The design details follow on a second page unless the step leaves them out.
TEST(ReplayTool, PrintWritesTheDesignDetailsAsPageTwoUnlessTheyAreLeftOut) {
    const std::string both = ::testing::TempDir() + "replay_both.pdf";
    const std::string first = ::testing::TempDir() + "replay_first.pdf";
    for (const std::string& pdf : {both, first}) std::remove(pdf.c_str());
    const ReplayRun run = replay("--catalogue " + seedCatalogue() + " -", R"({"steps": [)" +
                                                                              kBerlinToResult + R"(,
        {"print": ")" + both + R"("}, {"print": ")" + first + R"(", "details": false}]})");
    ASSERT_EQ(run.status, 0) << run.err;
    const juv::Json model = juv::parseJson(run.out);
    const std::string text = pdfText(both);
    // pdftotext separates pages with a form feed, so page two starts at the first one.
    const auto pageTwo = text.find('\f');
    ASSERT_NE(pageTwo, std::string::npos) << "two pages";
    const std::string details = text.substr(pageTwo);
    for (const std::string& expected :
         {std::string("Design details"), std::string("Berlin"), std::string("Classic"),
          std::string("JKM290M-60"), model["texts"]["Power_Year"].get<std::string>(),
          model["texts"]["MPPA70"].get<std::string>(),
          model["texts"]["DCA_powerlossrate"].get<std::string>()})
        EXPECT_NE(details.find(expected), std::string::npos) << expected;
    const std::string one = pdfText(first);
    EXPECT_EQ(one.find("Design details"), std::string::npos);
    EXPECT_NE(one.find("JKM290M-60"), std::string::npos);

    const ReplayRun wrong =
        replay("--catalogue " + seedCatalogue() + " -", R"({"steps": [)" + kBerlinToResult + R"(,
        {"print": ")" + first + R"(", "details": "no"}]})");
    EXPECT_EQ(wrong.status, 2);
    EXPECT_NE(wrong.err.find("details"), std::string::npos) << wrong.err;
}

TEST(ReplayTool, PrintIsAnErrorWhileItIsDisabled) {
    // Print is not yet enabled at the start, so the first step (step 0) fails.
    const ReplayRun run =
        replay("--catalogue " + seedCatalogue() + " -", R"({"steps": [{"print": "never.pdf"}]})");
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("step 0"), std::string::npos) << run.err;
}

}  // namespace

namespace {

juv::DictionaryTable shippedDictionary() {
    // Read in binary and up to a NUL, so the whole file reaches the parser with its bytes
    // unchanged.
    std::ifstream in(std::string(JUV_BIN_DIR) + "/chinatoEN.lng", std::ios::binary);
    std::string content;
    std::getline(in, content, '\0');
    return juv::DictionaryTable::parse(content);
}

// With --language every text goes through the dictionary as in the window; without it
// the designed texts stay (the other tests compare against those).
TEST(ReplayTool, LanguageShowsTheDictionaryTextsOfTheCodePage) {
    const juv::DictionaryTable dictionary = shippedDictionary();
    const std::string scenario = R"({"steps": [
        {"choose": "ComboBox1", "text": "Germany"},
        {"choose": "ComboBox2", "text": "Berlin"},
        {"page": "Page4"}]})";
    const ReplayRun designed = replay("--catalogue " + seedCatalogue() + " -", scenario);
    ASSERT_EQ(designed.status, 0) << designed.err;
    const juv::Json plain = juv::parseJson(designed.out);
    // For 936, at least 10 texts must be translated. For 1252 no count is required, but every text
    // the dictionary knows must still show its entry.
    for (const auto& [codePage, minimum] : {std::pair{"936", 10}, std::pair{"1252", 0}}) {
        const ReplayRun run =
            replay("--language " + std::string(codePage) + " --catalogue " + seedCatalogue() + " -",
                   scenario);
        ASSERT_EQ(run.status, 0) << run.err;
        const juv::Json model = juv::parseJson(run.out);
        int translated = 0;
        for (const auto& [name, text] : plain["texts"].items()) {
            const std::string* shown = dictionary.find(text.get<std::string>(), codePage);
            if (!shown) continue;
            EXPECT_EQ(model["texts"][name].get<std::string>(), *shown) << name;
            ++translated;
        }
        EXPECT_GE(translated, minimum) << codePage;
        const std::string* title = dictionary.find("Inverter Selection Software of JUV", codePage);
        if (title) {
            EXPECT_EQ(model["caption"].get<std::string>().rfind(*title, 0), 0u);
        }
        // The "Chinese" menu entry is the same with or without a language.
        EXPECT_EQ(model["menu"]["Chinese"].dump(), plain["menu"]["Chinese"].dump());
    }
    // Code page 437 is refused, and "--language" with no code page takes "-" as its value; both
    // are usage errors with exit 1.
    EXPECT_EQ(replay("--language 437 -", scenario).status, 1);
    EXPECT_EQ(replay("--language -", scenario).status, 1);
}

TEST(ReplayTool, LanguageReachesTheMessageBoxes) {
    const juv::DictionaryTable dictionary = shippedDictionary();
    const std::string* shown = dictionary.find("Database review error", "936");
    ASSERT_NE(shown, nullptr);
    const ReplayRun run =
        replay("--language 936 --catalogue /nonexistent/catalogue.sqlite -", R"({"steps": []})");
    ASSERT_EQ(run.status, 0) << run.err;
    const juv::Json model = juv::parseJson(run.out);
    ASSERT_EQ(model["messages"].size(), 3u);
    for (const auto& m : model["messages"]) EXPECT_EQ(m["text"].get<std::string>(), *shown);
}

struct ScreenshotRun {
    int status;
    std::string folder;
};

// The output folder's name carries a hash of the options, so two runs in one test keep their
// pictures apart. Any old folder is removed first.
ScreenshotRun screenshots(const std::string& options, const std::string& scenario) {
    const std::string stem = ::testing::TempDir() + "shots_" +
                             ::testing::UnitTest::GetInstance()->current_test_info()->name();
    const std::string folder = stem + "_" + std::to_string(std::hash<std::string>{}(options));
    std::filesystem::remove_all(folder);
    std::ofstream(stem + ".json") << scenario;
    const std::string command = std::string(JUV_BIN_DIR) + "/juv-screenshots " + options + " " +
                                stem + ".json " + folder + " 2> " + stem + "_err.txt";
    const int raw = std::system(command.c_str());
    // The status is decoded as in replay: -1 when the program did not exit normally.
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, folder};
}

std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(ScreenshotTool, PhotographsAChineseDesignWithItsPrintedReport) {
    const std::string pdf = ::testing::TempDir() + "shots_report.pdf";
    std::remove(pdf.c_str());
    const std::string scenario = R"({"steps": [)" + kBerlinToResult + R"(,
        {"print": ")" + pdf + R"("}]})";
    const std::string catalogue = "--catalogue " + seedCatalogue();
    const ScreenshotRun chinese = screenshots(catalogue + " --language 936", scenario);
    ASSERT_EQ(chinese.status, 0);
    EXPECT_EQ(fileBytes(pdf).rfind("%PDF", 0), 0u);
    // Bytes 1 to 3 of a PNG file's signature spell "PNG".
    for (const char* picture : {"page1.png", "page2.png", "page3.png", "page4.png", "page5.png",
                                "report.png", "details.png"})
        EXPECT_EQ(fileBytes(chinese.folder + "/" + picture).substr(1, 3), "PNG") << picture;
    // The same design in the designed texts looks different: the language reached the window.
    const ScreenshotRun designed = screenshots(catalogue, scenario);
    ASSERT_EQ(designed.status, 0);
    // Different first-page pictures show that the language reached the window, not only the texts.
    EXPECT_NE(fileBytes(designed.folder + "/page1.png"), fileBytes(chinese.folder + "/page1.png"));
    EXPECT_NE(fileBytes(designed.folder + "/report.png"),
              fileBytes(chinese.folder + "/report.png"));
}

TEST(ScreenshotTool, UsageAndScenarioErrors) {
    // An unsupported code page and text that is not JSON are usage errors (exit 1). A page that
    // cannot be reached is a step error (exit 2).
    EXPECT_EQ(screenshots("--language 850", R"({"steps": []})").status, 1);
    EXPECT_EQ(screenshots("", "[[[").status, 1);
    EXPECT_EQ(screenshots("", R"({"steps": [{"page": "Page9"}]})").status, 2);
}

}  // namespace

namespace {

// The page model without what may differ between two runs of one design.
std::string designPart(const std::string& out) {
    const juv::Json model = juv::parseJson(out);
    std::string kept;
    // Only these parts are compared. The caption, current page, messages and other parts of the
    // model are left out, and dump(1) prints each value on its own indented lines.
    for (const char* part : {"texts", "marks", "items", "pages", "disabled", "readOnly", "hidden"})
        kept += std::string(part) + ": " + model.at(part).dump(1) + "\n";
    return kept;
}

// 1 x 10 JKM290M-60 (9.55 A) on an input of 12 A: no danger, so no message when it opens.
const char* const kBerlinDesign = R"(
    {"choose": "ComboBox1", "text": "Germany"},
    {"choose": "ComboBox2", "text": "Berlin"},
    {"type": "SpinEdit5", "text": "-20"},
    {"page": "Page4"},
    {"choose": "ComboBox17", "text": "JUV-R4KTL"},
    {"page": "Page5"},
    {"choose": "ComboBox3", "text": "Jinko Solar Co., Ltd"},
    {"choose": "ComboBox4", "text": "JKM290M-60"},
    {"type": "SpinEdit6", "text": "1"},
    {"type": "SpinEdit7", "text": "10"},
    {"page": "Page6"},
    {"type": "SpinEdit13", "text": "25"},
    {"choose": "ComboBox13", "text": "4"},
    {"page": "Page7"},
    {"type": "Edit3", "text": "A. \"Designer\""})";

TEST(ReplayTool, ASavedDesignOpensInAFreshRunToTheSamePageModel) {
    const std::string file = ::testing::TempDir() + "replay_berlin-roof.juvd";
    std::remove(file.c_str());
    // Saves at the end of the Berlin design. A second process opens the file and must reach the
    // same design parts with no message.
    const ReplayRun saving = replay(
        "--catalogue " + seedCatalogue() + " -",
        std::string(R"({"steps": [)") + kBerlinDesign + R"(, {"save": ")" + file + R"("}]})");
    ASSERT_EQ(saving.status, 0) << saving.err;
    const ReplayRun opening = replay("--catalogue " + seedCatalogue() + " -",
                                     R"({"steps": [{"open": ")" + file + R"("}]})");
    ASSERT_EQ(opening.status, 0) << opening.err;
    EXPECT_EQ(designPart(opening.out), designPart(saving.out));
    EXPECT_TRUE(juv::parseJson(opening.out).at("messages").empty()) << opening.out;
}

TEST(ReplayTool, AFailedOpenIsAMessageAndChangesNothing) {
    const std::string file = ::testing::TempDir() + "replay_not-a-design.juvd";
    // The file is JSON but no design, so opening it must fail.
    std::ofstream(file) << R"({"steps": []})";
    const std::string steps = std::string(R"({"steps": [)") + kBerlinDesign;
    const ReplayRun without = replay("--catalogue " + seedCatalogue() + " -", steps + "]}");
    const ReplayRun with = replay("--catalogue " + seedCatalogue() + " -",
                                  steps + R"(, {"open": ")" + file + R"("}]})");
    ASSERT_EQ(with.status, 0) << with.err;
    // After the failed open, the design parts equal those of a run that never tried, and one
    // message names the file.
    EXPECT_EQ(designPart(with.out), designPart(without.out));
    const juv::Json model = juv::parseJson(with.out);
    const juv::Json& shown = model.at("messages");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].at("text").get<std::string>(),
              "The design file " + file + " cannot be opened: it is not a design file.");
}

}  // namespace
