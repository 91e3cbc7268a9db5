// The replay tool as a program: its command line, exit status and output.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <string>

#include "tools/scenario/json.h"

namespace {

struct ReplayRun {
    int status;
    std::string out;
    std::string err;
};

ReplayRun replay(const std::string& arguments, const std::string& input = {},
                 const std::string& environment = {}) {
    // Tests of this program may run side by side: each gets its own files.
    const std::string stem = ::testing::TempDir() + "replay_" +
                             ::testing::UnitTest::GetInstance()->current_test_info()->name();
    const std::string errFile = stem + "_err.txt";
    const std::string inFile = stem + "_in.json";
    std::ofstream(inFile) << input;
    const std::string command = environment + " " + std::string(JUV_BIN_DIR) + "/juv-replay " +
                                arguments + " < " + inFile + " 2> " + errFile;
    ReplayRun run{};
    FILE* pipe = popen(command.c_str(), "r");
    std::array<char, 4096> buffer{};
    size_t n;
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) run.out.append(buffer.data(), n);
    const int raw = pclose(pipe);
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::ifstream err(errFile);
    std::getline(err, run.err, '\0');
    return run;
}

std::string seedCatalogue() { return std::string(JUV_BIN_DIR) + "/catalogue.sqlite"; }

TEST(ReplayTool, PlaysAScenarioFromStandardInputOverTheSeedCatalogue) {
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
    EXPECT_EQ(model["items"]["ComboBox17"].size(), 27u);
    EXPECT_FALSE(model["menu"]["Print"].get<bool>());
    EXPECT_TRUE(model["messages"].empty());
}

TEST(ReplayTool, AStepThatCannotHappenExitsWithTwoAndOneLine) {
    const ReplayRun run = replay("--catalogue " + seedCatalogue() + " -",
                                 R"({"steps": [{"page": "Page3"}, {"page": "Page6"}]})");
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(run.out.empty());
    EXPECT_NE(run.err.find("step 1"), std::string::npos) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
}

TEST(ReplayTool, AMissingCatalogueStartsWithThreeMessages) {
    const ReplayRun run = replay("--catalogue /nonexistent/catalogue.sqlite -", R"({"steps": []})");
    ASSERT_EQ(run.status, 0) << run.err;
    const juv::Json model = juv::parseJson(run.out);
    ASSERT_EQ(model["messages"].size(), 3u);
    for (const auto& m : model["messages"]) {
        EXPECT_EQ(m["step"].get<int>(), -1);
        EXPECT_EQ(m["text"].get<std::string>(), "Database review error");
    }
}

TEST(ReplayTool, UsageErrors) {
    EXPECT_EQ(replay("").status, 1);
    EXPECT_EQ(replay("--bogus x.json").status, 1);
    EXPECT_EQ(replay("/nonexistent/scenario.json").status, 1);
}

TEST(ReplayTool, AScenarioThatIsNotJsonExitsWithOneAndOneLine) {
    const std::string deep = std::string(200000, '[') + std::string(200000, ']');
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

TEST(ReplayTool, ReadsNumbersUnderAGermanLocale) {
    const ReplayRun run = replay("--catalogue /nonexistent/catalogue.sqlite -",
                                 R"({"version": 1.5, "steps": []})", "LC_ALL=de_DE.UTF-8");
    EXPECT_EQ(run.status, 0) << run.err;
}

}  // namespace

namespace {

std::string pdfText(const std::string& pdf) {
    const std::string txt = pdf + ".txt";
    if (std::system(("pdftotext -layout " + pdf + " " + txt).c_str()) != 0) return {};
    std::ifstream in(txt);
    std::string text;
    std::getline(in, text, '\0');
    return text;
}

TEST(ReplayTool, PrintWritesTheReportOfTheResultPageAsPdf) {
    const std::string pdf = ::testing::TempDir() + "replay_report.pdf";
    std::remove(pdf.c_str());
    const ReplayRun run = replay("--catalogue " + seedCatalogue() + " -", R"({"steps": [
        {"choose": "ComboBox1", "text": "Germany"},
        {"choose": "ComboBox2", "text": "Berlin"},
        {"choose": "ComboBox17", "text": "JUV-R3KTL"},
        {"choose": "ComboBox3", "text": "Jinko Solar Co., Ltd"},
        {"choose": "ComboBox4", "text": "JKM290M-60"},
        {"type": "SpinEdit6", "text": "1"},
        {"type": "SpinEdit7", "text": "10"},
        {"page": "Page7"},
        {"type": "Edit2", "text": "Solar [Planning]; GmbH"},
        {"print": ")" + pdf + R"("}]})");
    ASSERT_EQ(run.status, 0) << run.err;
    const juv::Json model = juv::parseJson(run.out);
    const std::string text = pdfText(pdf);
    ASSERT_FALSE(text.empty());
    for (const std::string& expected :
         {std::string("Solar [Planning]; GmbH"), std::string("Berlin;Germany"),
          std::string("JKM290M-60"), std::string("Moudle type: JUV-R3KTL"),
          model["texts"]["Power_Year"].get<std::string>(),
          model["texts"]["PV_Power"].get<std::string>(),
          model["texts"]["Power_Rate"].get<std::string>()})
        EXPECT_NE(text.find(expected), std::string::npos) << expected;
}

TEST(ReplayTool, PrintIsAnErrorWhileItIsDisabled) {
    const ReplayRun run =
        replay("--catalogue " + seedCatalogue() + " -", R"({"steps": [{"print": "never.pdf"}]})");
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("step 0"), std::string::npos) << run.err;
}

}  // namespace
