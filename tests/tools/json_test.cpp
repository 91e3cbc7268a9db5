// Reading and writing the JSON of scenarios: locale-free, bounded, strict.
#include <gtest/gtest.h>

#include <clocale>
#include <locale>
#include <string>

#include "tools/scenario/json.h"

namespace juv {
namespace {

// Runs `body` with the process locale (C and C++) set to a German one, whose decimal
// separator is a comma, and restores the previous locale afterwards.
template <typename Body>
void underGermanLocale(Body body) {
    const std::locale before;
    const std::string cBefore = std::setlocale(LC_ALL, nullptr);
    try {
        std::locale::global(std::locale("de_DE.UTF-8"));
    } catch (const std::runtime_error&) {
        FAIL() << "locale de_DE.UTF-8 is not installed (scripts/setup.sh generates it)";
    }
    ASSERT_STREQ(std::localeconv()->decimal_point, ",");
    body();
    std::locale::global(before);
    std::setlocale(LC_ALL, cBefore.c_str());
}

TEST(Json, NumbersReadTheSameUnderAnyLocale) {
    underGermanLocale([] {
        const Json value = parseJson(R"({"a": 1.5, "b": -2.25e1, "c": 3})");
        EXPECT_EQ(value["a"].get<double>(), 1.5);
        EXPECT_EQ(value["b"].get<double>(), -22.5);
        EXPECT_EQ(value["c"].get<int>(), 3);
        EXPECT_EQ(dumpJson(value, -1), R"({"a":1.5,"b":-22.5,"c":3})");
    });
}

TEST(Json, DeepNestingIsRefusedWithOneLine) {
    for (const size_t depth : {size_t{65}, size_t{200000}}) {
        const std::string text = std::string(depth, '[') + std::string(depth, ']');
        try {
            parseJson(text);
            ADD_FAILURE() << depth << " levels accepted";
        } catch (const JsonError& e) {
            EXPECT_NE(std::string(e.what()).find("nested deeper than 64"), std::string::npos)
                << e.what();
        }
    }
    // The limit itself is still JSON.
    const std::string deepest = std::string(64, '[') + std::string(64, ']');
    EXPECT_NO_THROW(parseJson(deepest));
    EXPECT_EQ(dumpJson(parseJson(deepest), -1), deepest);
}

TEST(Json, SurrogateEscapesFormPairsOrAreRefused) {
    // A pair is one character outside the basic plane.
    EXPECT_EQ(parseJson(R"("a\ud83d\ude00b")").get<std::string>(),
              "a\xF0\x9F\x98\x80"
              "b");
    EXPECT_EQ(parseJson(R"("\u00e9\u4e2d")").get<std::string>(), "\xC3\xA9\xE4\xB8\xAD");
    // Unpaired halves are not text; none of them may swallow the character after it.
    for (const char* text :
         {R"("\ud800\u0041")", R"("\ud800A")", R"("\ud800")", R"("\udc00A")", R"("\ud800\ud800")"})
        EXPECT_THROW(parseJson(text), JsonError) << text;
}

TEST(Json, TextThatIsNotJsonIsRefusedWithOneLine) {
    for (const char* text :
         {"", "{not json", "[1,]", "[1] x", R"({"a" 1})", R"("open)", "1e400", "-", "01",
          "\"\x80\"", "\"line\nbreak\"", "{\"a\":\n\n\x01}", "nul", "+5", "'a'"}) {
        try {
            parseJson(text);
            ADD_FAILURE() << "accepted: " << text;
        } catch (const JsonError& e) {
            const std::string why = e.what();
            EXPECT_EQ(why.find('\n'), std::string::npos) << why;
            EXPECT_EQ(why.rfind("JSON ", 0), 0u) << why;
        }
    }
}

TEST(Json, WritesWhatItReadsAndSurvivesBytesThatAreNotUtf8) {
    const std::string text = R"({"b":[true,null,"x\"\\\n\u0001"],"a":{"z":-1,"y":0.1}})";
    EXPECT_EQ(dumpJson(parseJson(text), -1),
              R"({"a":{"y":0.1,"z":-1},"b":[true,null,"x\"\\\n\u0001"]})");
    // A catalogue text in Latin-1 still gives JSON that reads back.
    const Json latin1 = Json{{"city", "M\xFCnchen"}};
    EXPECT_EQ(parseJson(dumpJson(latin1))["city"].get<std::string>(), "M\xEF\xBF\xBDnchen");
}

TEST(Json, MessagesQuoteAtMostTheLimitOnOneLine) {
    const std::string exactly(200, 'a');
    const struct {
        std::string text;
        std::string quoted;
    } cases[] = {
        {"Berlin", "\"Berlin\""},
        {"a\nb\r\tc\x01\"\\", R"("a\nb\r\tc\u0001\"\\")"},
        {"M\xFCnchen \xE4\xB8", "\"M\xEF\xBF\xBDnchen \xEF\xBF\xBD\xEF\xBF\xBD\""},
        {exactly, "\"" + exactly + "\""},
        {exactly + "b", "\"" + std::string(197, 'a') + "...\""},
        // Cut between characters, never inside one; an escape counts its characters.
        {std::string(196, 'a') + "\xE4\xB8\xAD\xE4\xB8\xAD" + std::string(10, 'c'),
         "\"" + std::string(196, 'a') + "\xE4\xB8\xAD...\""},
        {std::string(196, 'a') + "\n" + std::string(10, 'c'),
         "\"" + std::string(196, 'a') + "...\""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(quoteForMessage(c.text), c.quoted) << c.text.substr(0, 20);
    // A token the library stopped in is quoted the same way.
    try {
        parseJson("[\"" + std::string(100000, 'x') + "\n\"]");
        ADD_FAILURE() << "accepted";
    } catch (const JsonError& e) {
        EXPECT_LT(std::string(e.what()).size(), 400u);
    }
}

}  // namespace
}  // namespace juv
