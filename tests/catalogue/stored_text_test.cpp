/*
 * Tests turning stored catalogue values into text and numbers. `storedText` renders a `QVariant`
 * as text, and `decimalFromText` and `wholeFromText` parse text strictly. `numberOf` reads a
 * column's number from text, while `storedNumber` reads it straight from the `QVariant`. The
 * central rule is that `storedNumber` must agree bit for bit with `numberOf` applied to
 * `storedText` of the same value, and must refuse with the same message wherever that text path
 * refuses. `plainDecimal` must write text that `decimalFromText` reads back as the same double.
 */
#include "catalogue/stored_text.h"

#include "catalogue/column_text.h"
#include "catalogue/schema.h"
#include "engine/ports.h"

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace juv {
namespace {

// Numbers come out in positional decimal with no exponent and no trailing ".0". Text and byte
// arrays pass through unchanged. Both an invalid variant and a null double give the empty string.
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

// A number stored as a number is taken without its text: exactly what the text would have
// read as, and refused exactly where the text would have been.
TEST(StoredText, NumbersReadAsTheirTextWouldRead) {
    // The values reach the awkward corners: both zeros, a subnormal, values either side of the
    // 32-bit integer limits, infinities, NaN, a float, 64-bit integers beyond 2^53, and strings
    // with padding, a sign or an exponent.
    const std::vector<QVariant> values = {
        QVariant(450.0),
        QVariant(3.3),
        QVariant(-118.8),
        QVariant(0.1 + 0.2),
        QVariant(-0.0),
        QVariant(0.0),
        QVariant(1e21),
        QVariant(1e300),
        QVariant(-1e-300),
        QVariant(5e-324),  // subnormal
        QVariant(2.2e-308),
        QVariant(2147483647.0),
        QVariant(2147483648.0),
        QVariant(-2147483648.0),
        QVariant(-2147483649.0),
        QVariant(200.5),
        QVariant(std::numeric_limits<double>::infinity()),
        QVariant(-std::numeric_limits<double>::infinity()),
        QVariant(std::numeric_limits<double>::quiet_NaN()),
        QVariant(float(3.3f)),
        QVariant(qlonglong(200)),
        QVariant(qlonglong(-7)),
        QVariant(qlonglong(9007199254740993)),  // the nearest double is 2^53
        QVariant(std::numeric_limits<qlonglong>::min()),
        QVariant(std::numeric_limits<qlonglong>::max()),
        QVariant(qlonglong(2147483648)),
        QVariant(int(-5)),
        QVariant(QStringLiteral("30.00")),
        QVariant(QStringLiteral(" +5 ")),
        QVariant(QStringLiteral("1e3")),
        QVariant(QByteArray("12")),
        QVariant(),
        QVariant(QMetaType::fromType<double>()),
    };
    // Each value is checked against two columns from different tables, so the agreement must hold
    // whatever `numberOf` makes of the column.
    for (const schema::Column& column :
         {schema::kModules.column("power"), schema::kSites.column("height")}) {
        for (const QVariant& value : values) {
            SCOPED_TRACE(std::string(column.name) + " " + value.toString().toStdString() + " (" +
                         (value.isValid() ? value.typeName() : "invalid") + ")");
            // The text path is the reference. `viaText` stays empty when `numberOf` throws, and
            // `refusal` then keeps its message.
            std::optional<double> viaText;
            std::string refusal;
            try {
                viaText = numberOf(column, storedText(value));
            } catch (const CatalogueError& e) {
                refusal = e.what();
            }
            // If the text was refused, the direct path must throw as well, with the identical
            // message; returning a number counts as a failure.
            if (!viaText) {
                try {
                    storedNumber(column, value);
                    ADD_FAILURE() << "taken, though its text is refused";
                } catch (const CatalogueError& e) {
                    EXPECT_EQ(e.what(), refusal);
                }
                continue;
            }
            // Reached only when the text was accepted, so `storedNumber` must not throw here,
            // since an escaping exception fails the test.
            const double direct = storedNumber(column, value);
            // Bit for bit: -0 and 0 alike.
            EXPECT_EQ(std::bit_cast<std::uint64_t>(direct), std::bit_cast<std::uint64_t>(*viaText))
                << direct << " against " << *viaText;
        }
    }
}

// Only an optional sign, digits and at most one point, padded by spaces, are accepted, and at
// least one digit is needed. So "7." and ".5" pass while "." and "-" do not. Exponents, commas,
// inner spaces, hex, inf/nan and trailing units are all refused.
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

// Whole numbers allow no point at all, not even "12.0" or "12.". The range ends at 2147483647, so
// "2147483648" is refused rather than wrapped.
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

// The text must hold no exponent and must read back exactly. For 0.1 + 0.2 that means enough
// digits to recover 0.30000000000000004, not 0.3.
TEST(StoredText, PlainDecimalReadsBackAsTheSameNumber) {
    for (const double value : {450.0, 3.3, 0.1 + 0.2, -118.8, 1e-7, 123456789.125, 1e21}) {
        const std::string text = plainDecimal(value);
        EXPECT_EQ(text.find_first_of("eE"), std::string::npos) << text;
        EXPECT_EQ(decimalFromText(text), value) << text;
    }
}

}  // namespace
}  // namespace juv
