// The one reader of comma-separated tables, for the dictionary and the seed catalogue.
#include "textfiles/csv_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace juv {
namespace {

using Rows = std::vector<CsvRow>;

// Each case pairs an input with the exact rows parseCsv must return, and `what` names the rule
// under test.
TEST(Csv, RowsAndFields) {
    struct Case {
        const char* what;
        std::string text;
        Rows rows;
    };
    // Rows end at LF, CR LF or a lone CR, and a byte order mark is dropped only at the very start.
    // Blank lines give no row, but a comma alone or a quoted empty field does. Blanks and
    // non-ASCII bytes are kept as they are, and a quote opens a quoted field only at the start of
    // a field.
    const std::vector<Case> cases = {
        {"line feeds", "a,b\n1,2\n", {{"a", "b"}, {"1", "2"}}},
        {"CR LF", "a,b\r\n1,2\r\n", {{"a", "b"}, {"1", "2"}}},
        {"a lone CR ends a row", "a,b\r1,2\r", {{"a", "b"}, {"1", "2"}}},
        {"no line end at the end", "a,b\n1,2", {{"a", "b"}, {"1", "2"}}},
        {"byte order mark skipped",
         "\xEF\xBB\xBF"
         "a,b\n1,2\n",
         {{"a", "b"}, {"1", "2"}}},
        {"a mark later is data",
         "a\n\xEF\xBB\xBF"
         "b\n",
         {{"a"},
          {"\xEF\xBB\xBF"
           "b"}}},
        {"empty lines skipped", "a\n\n\r\n\rb\n", {{"a"}, {"b"}}},
        {"blanks kept", " a , b \n", {{" a ", " b "}}},
        {"empty fields", ",\n,,x\n", {{"", ""}, {"", "", "x"}}},
        {"quoted comma, quote and line ends",
         "\"Jinko Solar Co., Ltd\",\"say \"\"hi\"\"\",\"two\r\nlines\rend\"\n",
         {{"Jinko Solar Co., Ltd", "say \"hi\"", "two\r\nlines\rend"}}},
        {"a quoted empty field is a row", "\"\"\n", {{""}}},
        {"a quote inside an unquoted field stands", "5\" panel,x\n", {{"5\" panel", "x"}}},
        {"bytes unchanged", "\xE2\x84\x83,\xC2\xB1\n", {{"\xE2\x84\x83", "\xC2\xB1"}}},
        {"nothing", "", {}},
    };
    for (const Case& c : cases) {
        // Labels any failure in this pass of the loop with the case's name.
        SCOPED_TRACE(c.what);
        EXPECT_EQ(parseCsv(c.text), c.rows);
    }
}

TEST(Csv, RowsKnowTheLineTheyBeginOn) {
    std::vector<std::size_t> lines;
    const Rows rows = parseCsv(
        "\xEF\xBB\xBF"
        "a\n\nb\r\n\"two\r\nlines\",c\rd\n\n",
        lines);
    EXPECT_EQ(rows, (Rows{{"a"}, {"b"}, {"two\r\nlines", "c"}, {"d"}}));
    EXPECT_EQ(lines, (std::vector<std::size_t>{1, 3, 4, 6}));
}

TEST(Csv, TableKeepsOnlyRowsOfTheHeadersWidth) {
    // The header has three fields, so "cut off,936" (two) and "one,two,three,four" (four) go to
    // ragged. Their numbers 3 and 4 match their lines, counting the header as 1. The quoted "a, b"
    // is one field, so its row is kept.
    const CsvTable table = CsvTable::parse(
        "\xEF\xBB\xBF"
        "key,code,value\r\n"
        "New Design,936,A\r"
        "cut off,936\n"
        "one,two,three,four\n"
        "\"a, b\",1252,B\n");
    EXPECT_EQ(table.header, (CsvRow{"key", "code", "value"}));
    EXPECT_EQ(table.rows, (Rows{{"New Design", "936", "A"}, {"a, b", "1252", "B"}}));
    ASSERT_EQ(table.ragged.size(), 2u);
    EXPECT_EQ(table.ragged[0].row, 3u);
    EXPECT_EQ(table.ragged[0].fields, 2u);
    EXPECT_EQ(table.ragged[1].row, 4u);
    EXPECT_EQ(table.ragged[1].fields, 4u);
    EXPECT_EQ(table.column("code"), 1);
    // The column lookup is case-sensitive and gives -1 for a name that is not there.
    EXPECT_EQ(table.column("Code"), -1);

    // Empty text gives no header, and text of blank lines only gives no rows.
    EXPECT_TRUE(CsvTable::parse("").header.empty());
    EXPECT_TRUE(CsvTable::parse("\n\r\n").rows.empty());
}

}  // namespace
}  // namespace juv
