// The dictionary that ships beside the executable.
#include "i18n/dictionary.h"

#include "engine/loss_chain.h"

#include <QByteArrayView>
#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace juv {
namespace {

// Chinese characters are three bytes in UTF-8, each with the high bit set.
bool holdsChinese(const std::string& text) {
    // This looks only for a lead byte of 0xE0 or above, which starts every UTF-8 sequence of three
    // or four bytes; Chinese ideographs are three-byte sequences.
    return std::any_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) >= 0xE0; });
}

DictionaryTable shippedTable() {
    // JUV_BIN_DIR is a compile-time definition; the test reads the dictionary as it lies beside
    // the built executable.
    QFile file(QStringLiteral(JUV_BIN_DIR "/chinatoEN.lng"));
    // An unreadable file gives an empty table, so each test fails on its own assertions rather
    // than on a missing file.
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray content = file.readAll();
    return DictionaryTable::parse(
        std::string_view(content.constData(), static_cast<std::size_t>(content.size())));
}

TEST(ShippedDictionary, RecordsAreWellFormedAndUnique) {
    const DictionaryTable table = shippedTable();
    // More than 200 records, so an empty or truncated file fails here first.
    ASSERT_GT(table.records().size(), 200u);
    std::set<std::tuple<std::string, std::string, std::string>> seen;
    for (const DictionaryTable::Record& r : table.records()) {
        SCOPED_TRACE(r.key);
        EXPECT_FALSE(r.key.empty());
        // Only the two code pages the program runs in may occur.
        EXPECT_TRUE(r.codePage == "936" || r.codePage == "1252") << r.codePage;
        EXPECT_EQ(r.seqNo, "0");
        EXPECT_FALSE(r.displayValue.empty());
        // A record whose display value equals its key has no effect on the shown text.
        EXPECT_NE(r.displayValue, r.key) << "a record that changes nothing";
        EXPECT_TRUE(
            QByteArrayView(r.displayValue.data(), static_cast<qsizetype>(r.displayValue.size()))
                .isValidUtf8());
        // The set is keyed by key, code page and sequence number, so one key may have both a 936
        // and a 1252 record, but not two of either.
        EXPECT_TRUE(seen.emplace(r.key, r.codePage, r.seqNo).second) << "duplicate record";
        // A "%s" of the designed text must survive the translation, and so must every "%d",
        // which the numbers fill in order.
        EXPECT_EQ(r.key.find("%s") != std::string::npos,
                  r.displayValue.find("%s") != std::string::npos);
        // Counting resumes two characters past each hit. "Fits: %d to %d modules per string, up to
        // %d string(s)" counts 3, and "%d%d" counts 2.
        const auto countD = [](const std::string& text) {
            int n = 0;
            for (auto at = text.find("%d"); at != std::string::npos; at = text.find("%d", at + 2))
                ++n;
            return n;
        };
        // The numbers fill the %d marks in order, so a translation must have as many as its key.
        EXPECT_EQ(countD(r.key), countD(r.displayValue));
        // "(s)" is the English plural the program resolves; Chinese has none.
        if (r.codePage == "936") {
            // A Chinese text holding "(s)" would show the English plural mark unresolved.
            EXPECT_EQ(r.displayValue.find("(s)"), std::string::npos);
        }
    }
}

TEST(ShippedDictionary, ChineseForTheDesignedTexts) {
    const DictionaryTable table = shippedTable();
    // Keys exactly as designed, blanks and spelling included.
    for (const std::string key :
         {"New Design",
          "Database review error",
          "%1 must be a number!",
          "%1 must be above 0!",
          "%1 must be above %2!",
          "Choose city!",
          "Choose City!",
          "Choose PV-Modules !",
          "Choose Country !",
          "Choose Manufacturer!",
          "Inverter Select ",
          "Moudle type",
          "PV-design temperatrue",
          "Unable to write to %s",
          "System in danger.Please check your dimensioning!",
          "Parallel",
          "Series",
          "Allowed  temperature [Deg.C]",
          "Rate of power loss in terms of max DC power",
          "Please check the marked values of the design:",
          "OK",
          "Look in:",
          "File &name:",
          "Options",
          "Site model",
          "Classic",
          "Sky model",
          "Site model: classic",
          "Site model: sky model",
          "Fits: %d to %d modules per string, up to %d string(s)",
          "No number of these modules in series fits this inverter.",
          "Open-circuit voltage at the minimum PV temp.",
          "MPP voltage at the maximum PV temp.",
          "MPP voltage at the minimum PV temp. (top of the MPP range)",
          "The MPP voltage at the minimum PV temperature is above the inverter's MPP range.",
          "DC current of inverter input %d",
          "Inverter input",
          "DC/AC ratio",
          "DC/AC ratio:",
          "DC/AC ratio;",
          "DC/AC target",
          "Layouts for the whole array",
          "Apply layout",
          "No layout of these modules is all green with this inverter.",
          "Efficiency from [%]",
          "to [%]",
          "Efficiency [%]",
          "Layout"}) {
        SCOPED_TRACE(key);
        // Lookups go by the exact key and the code page as text.
        const std::string* shown = table.find(key, "936");
        ASSERT_NE(shown, nullptr);
        EXPECT_TRUE(holdsChinese(*shown)) << *shown;
    }
    // Keys match exactly, so without the trailing blank there is no record.
    EXPECT_EQ(table.find("Inverter Select", "936"), nullptr) << "the trailing blank is part of it";
    // The two cable materials stay apart once translated; the material test compares them.
    const std::string* cu = table.find("Cu", "936");
    const std::string* al = table.find("Al", "936");
    ASSERT_TRUE(cu && al);
    // Both records exist and differ, so a translated comparison of the materials can still tell
    // them apart.
    EXPECT_NE(*cu, *al);
}

// The loss chain on the report's details and in the window: each stage of the diagram and
// the texts around it have their Chinese, and no two stages read alike.
TEST(ShippedDictionary, ChineseForTheLossChainTexts) {
    const DictionaryTable table = shippedTable();
    // The stage names come first, so indexes below kLossStages.size() are stages; only those must
    // have distinct translations.
    std::vector<std::string> keys(kLossStages.begin(), kLossStages.end());
    keys.insert(keys.end(),
                {"Loss diagram", "Specific yield", "Performance ratio", "Irradiation on the plane",
                 "AC energy", "Month", "Energy after the stage", "Change", "Year",
                 // the window's losses dialog, diagram and captions
                 "Losses…", "Losses", "Mounting", "Free-standing", "Roof with gap",
                 "Roof-integrated", "Irradiation on plane(kWh/m²/Year)", "Stage",
                 "From the cabling page", "Monthly temperatures [Deg.C]"});
    std::set<std::string> stages;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const std::string& key = keys[i];
        SCOPED_TRACE(key);
        const std::string* shown = table.find(key, "936");
        ASSERT_NE(shown, nullptr);
        EXPECT_TRUE(holdsChinese(*shown)) << *shown;
        if (i < kLossStages.size()) {
            // A second stage with the same Chinese text fails here and names that text.
            EXPECT_TRUE(stages.insert(*shown).second) << "two stages read " << *shown;
        }
    }
}

// English readers see corrected English; the keys stay the designed texts, typos included.
TEST(ShippedDictionary, CorrectsTheTyposOfTheDesignedTextsForEnglish) {
    const DictionaryTable table = shippedTable();
    // The pattern matches a misspelling anywhere in a text and in any case, so "Moudle" and
    // "moudle" both count. "over1\.0%" catches the missing blank before the number.
    const std::regex typo("temperatrue|moudle|mudules|lenth|gride|calulation|increace|over1\\.0%",
                          std::regex::icase);
    // Each pair is a designed key and the exact English that the 1252 record must show for it.
    const std::pair<const char*, const char*> corrected[] = {
        {"PV-design temperatrue", "PV-design temperature"},
        // The inverter's model: the Chinese captions say so, and now the English ones too.
        {"Moudle type", "Inverter model"},
        {"Module type:", "Inverter model:"},
        {"Moudle-type", "Module type"},
        {"moudle type;", "inverter model;"},
        {"Mudules per string", "Modules per string"},
        {"Single cable lenth[m]", "Single cable length[m]"},
        {"Gride voltage[V]:", "Grid voltage[V]:"},
        {"Min.MPP-voltage,selected gride voltage[V]", "Min. MPP-voltage, selected grid voltage[V]"},
        {"2.Design temperatrue,tilt angel,azimuth;", "2.Design temperature, tilt angle, azimuth;"},
        {"Reduce cable length;increace cross-sectional area;Wire Material re-select.",
         "Reduce cable length; increase cross-sectional area; re-select wire material."},
        {"Power loss rate can not over1.0%,If it is over,please re-wiring.",
         "Power loss rate can not be over 1.0%. If it is over, please re-wire."},
    };
    for (const auto& [key, shown] : corrected) {
        const std::string* english = table.find(key, "1252");
        ASSERT_NE(english, nullptr) << key;
        EXPECT_EQ(*english, shown);
    }
    // Every designed text with a typo that has a Chinese record has its English one too.
    for (const DictionaryTable::Record& r : table.records()) {
        // No English record may carry a typo. A Chinese record whose key has one needs an English
        // record for the same key, so English readers get the corrected text too.
        if (r.codePage == "1252") {
            EXPECT_FALSE(std::regex_search(r.displayValue, typo)) << r.displayValue;
        } else if (std::regex_search(r.key, typo)) {
            EXPECT_NE(table.find(r.key, "1252"), nullptr) << r.key;
        }
    }
}

// The texts of design files: each has its Chinese, and "%1"/"%2" survive.
TEST(ShippedDictionary, ChineseForTheDesignFileTexts) {
    const DictionaryTable table = shippedTable();
    for (const std::string key :
         {"Untitled",
          "The design could not be saved to %1: %2",
          "the folder does not exist.",
          "the folder cannot be written.",
          "the disk is full.",
          "a folder has that name.",
          "The design file %1 cannot be opened: %2",
          "the file cannot be read.",
          "the file is far too large for a design.",
          "the file is empty.",
          "it is not a design file.",
          "the file is incomplete.",
          "it was saved by a newer version of the program.",
          "the entry %1 holds a value no design can have.",
          "The catalogue no longer holds %1; the design keeps the names, without their catalogue "
          "data.",
          "The tilt %1 and the azimuth %2 were kept; the site's climate data and the energy yield "
          "were not.",
          "The counts of string %1 were kept (%2 × %3); the string is not checked.",
          "Radiation %1",
          "The file is read-only: %1",
          "The file was changed since you opened it.",
          "Overwrite",
          "Save As…",
          "The catalogue data of %1 have changed since the design was saved: %2",
          "The catalogue cannot be written: %1",
          "Open...",
          "Save",
          "Save As...",
          "Discard",
          "Design files (*.juvd)",
          "Open Design",
          "Save Design As",
          "The design has unsaved changes. Do you want to save them?"}) {
        SCOPED_TRACE(key);
        const std::string* shown = table.find(key, "936");
        ASSERT_NE(shown, nullptr);
        // Only whether each marker occurs is compared, not how often; a key without "%2" needs a
        // translation without it too.
        for (const char* marker : {"%1", "%2"})
            EXPECT_EQ(key.find(marker) != std::string::npos,
                      shown->find(marker) != std::string::npos);
    }
}

}  // namespace
}  // namespace juv
