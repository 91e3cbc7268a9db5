#include "catalogue/stored_text.h"

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace juv {
namespace {

TEST(StoredText, NumbersReadInPlainDecimalForm) {
    const std::vector<std::pair<QVariant, std::string>> cases = {
        {QVariant(450.0), "450"},
        {QVariant(3.3), "3.3"},
        {QVariant(12.0), "12"},
        {QVariant(0.955), "0.955"},
        {QVariant(-118.8), "-118.8"},
        {QVariant(1e21), "1000000000000000000000"},  // QVariant::toString gives "1e+21"
        {QVariant(1e-7), "0.0000001"},               // and "1e-07"
        {QVariant(qlonglong(200)), "200"},
        {QVariant(QStringLiteral("30.00")), "30.00"},  // text stays as stored
        {QVariant(QStringLiteral("-25～+60℃")), "-25～+60℃"},
        {QVariant(QByteArray("≤3%")), "≤3%"},
        {QVariant(), ""},
        {QVariant(QMetaType::fromType<double>()), ""},  // a null REAL
    };
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(storedText(value), text) << value.toString().toStdString();
    }
}

TEST(StoredText, DecimalNumbersInPlainNotationOnly) {
    const std::vector<std::pair<std::string, std::optional<double>>> cases = {
        {"450", 450},
        {"3.3", 3.3},
        {"-0.33", -0.33},
        {"30.00", 30},
        {" 12.5 ", 12.5},
        {"+1.5", 1.5},
        {".5", 0.5},
        {"-.5", -0.5},
        {"7.", 7},
        {"0", 0},
        {"", std::nullopt},
        {" ", std::nullopt},
        {"-", std::nullopt},
        {".", std::nullopt},
        {"abc", std::nullopt},
        {"n/a", std::nullopt},
        {"1e3", std::nullopt},
        {"1,5", std::nullopt},
        {"1 000", std::nullopt},
        {"1.2.3", std::nullopt},
        {"inf", std::nullopt},
        {"nan", std::nullopt},
        {"0x10", std::nullopt},
        {"+-1", std::nullopt},
        {"2*12", std::nullopt},
        {"96.4%", std::nullopt},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(decimalFromText(text), expected) << '"' << text << '"';
    }
}

TEST(StoredText, WholeNumbersHaveNoDecimalPart) {
    const std::vector<std::pair<std::string, std::optional<int>>> cases = {
        {"12", 12},
        {"-5", -5},
        {"+7", 7},
        {" 519 ", 519},
        {"2147483647", 2147483647},
        {"12.5", std::nullopt},
        {"12.0", std::nullopt},
        {"12.", std::nullopt},
        {"abc", std::nullopt},
        {"", std::nullopt},
        {"-", std::nullopt},
        {"1e2", std::nullopt},
        {"2147483648", std::nullopt},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(wholeFromText(text), expected) << '"' << text << '"';
    }
}

TEST(StoredText, PlainDecimalReadsBackAsTheSameNumber) {
    for (const double value : {450.0, 3.3, 0.1 + 0.2, -118.8, 1e-7, 123456789.125, 1e21}) {
        const std::string text = plainDecimal(value);
        EXPECT_EQ(text.find_first_of("eE"), std::string::npos) << text;
        EXPECT_EQ(decimalFromText(text), value) << text;
    }
}

}  // namespace
}  // namespace juv
