// The dictionary that ships beside the executable.
#include "i18n/dictionary.h"

#include <QByteArrayView>
#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <tuple>

namespace juv {
namespace {

DictionaryTable shippedTable() {
    QFile file(QStringLiteral(JUV_BIN_DIR "/chinatoEN.lng"));
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray content = file.readAll();
    return DictionaryTable::parse(
        std::string_view(content.constData(), static_cast<std::size_t>(content.size())));
}

TEST(ShippedDictionary, RecordsAreWellFormedAndUnique) {
    const DictionaryTable table = shippedTable();
    ASSERT_GT(table.records().size(), 200u);
    std::set<std::tuple<std::string, std::string, std::string>> seen;
    for (const DictionaryTable::Record& r : table.records()) {
        SCOPED_TRACE(r.key);
        EXPECT_FALSE(r.key.empty());
        EXPECT_TRUE(r.codePage == "936" || r.codePage == "1252") << r.codePage;
        EXPECT_EQ(r.seqNo, "0");
        EXPECT_FALSE(r.displayValue.empty());
        EXPECT_NE(r.displayValue, r.key) << "a record that changes nothing";
        EXPECT_TRUE(
            QByteArrayView(r.displayValue.data(), static_cast<qsizetype>(r.displayValue.size()))
                .isValidUtf8());
        EXPECT_TRUE(seen.emplace(r.key, r.codePage, r.seqNo).second) << "duplicate record";
        // A "%s" of the designed text must survive the translation.
        EXPECT_EQ(r.key.find("%s") != std::string::npos,
                  r.displayValue.find("%s") != std::string::npos);
    }
}

TEST(ShippedDictionary, ChineseForTheDesignedTexts) {
    const DictionaryTable table = shippedTable();
    // Keys exactly as designed, blanks and spelling included.
    for (const std::string key :
         {"New Design", "Database review error", "Choose city!", "Choose City!",
          "Choose PV-Modules !", "Choose Country !", "Choose Manufacturer!", "Inverter Select ",
          "Moudle type", "PV-design temperatrue", "Unable to write to %s",
          "System in danger.Please check your dimensioning!", "Parallel", "Series",
          "Allowed  temperature [Deg.C]", "Rate of power loss in terms of max DC power"}) {
        SCOPED_TRACE(key);
        const std::string* shown = table.find(key, "936");
        ASSERT_NE(shown, nullptr);
        // Chinese characters are three bytes in UTF-8, each with the high bit set.
        EXPECT_TRUE(std::any_of(shown->begin(), shown->end(), [](char c) {
            return static_cast<unsigned char>(c) >= 0xE0;
        })) << *shown;
    }
    EXPECT_EQ(table.find("Inverter Select", "936"), nullptr) << "the trailing blank is part of it";
    // The two cable materials stay apart once translated; the material test compares them.
    const std::string* cu = table.find("Cu", "936");
    const std::string* al = table.find("Al", "936");
    ASSERT_TRUE(cu && al);
    EXPECT_NE(*cu, *al);
}

}  // namespace
}  // namespace juv
