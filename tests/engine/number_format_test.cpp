#include "engine/number_format.h"

#include <gtest/gtest.h>

#include <cmath>

namespace juv {
namespace {

struct GeneralCase {
    double value;
    const char* text;
};

TEST(NumberFormat, GeneralFormatTable) {
    const GeneralCase cases[] = {
        {0.0, "0"},
        {-0.0, "0"},
        {3.30, "3.3"},
        {360.0, "360"},
        {-0.33, "-0.33"},
        {401.58000000000004, "401.58"},  // 360 + 0.33*360/100*35 in binary
        {94.28571428571429, "94.2857142857143"},
        {1.0 / 3.0, "0.333333333333333"},
        {2.0 / 3.0, "0.666666666666667"},  // rounded at the 15th digit
        {0.00001, "0.00001"},              // boundary: still fixed
        {0.0000099, "9.9E-6"},
        {-0.000001, "-1E-6"},
        {123456789012345.0, "123456789012345"},  // 15 integer digits
        {1e15, "1E15"},                          // 16 integer digits
        {1e16, "1E16"},
        {-1.5e20, "-1.5E20"},
        {0.1 + 0.2, "0.3"},
        {5.5, "5.5"},
    };
    for (const auto& c : cases) EXPECT_EQ(formatGeneral(c.value), c.text) << c.value;
}

// A figure that is not a finite number has no text: no display shows nan or inf.
TEST(NumberFormat, NonFiniteValuesHaveNoText) {
    const double nan = std::nan(""), inf = HUGE_VAL;
    for (double value : {nan, -nan, inf, -inf}) {
        EXPECT_EQ(formatGeneral(value), "") << value;
        for (int decimals : {0, 1, 2, 4}) EXPECT_EQ(formatFixed(value, decimals), "") << value;
    }
}

struct FixedCase {
    double value;
    int decimals;
    const char* text;
};

TEST(NumberFormat, FixedPatternsRoundHalfAwayFromZeroOnTheShownDecimal) {
    const FixedCase cases[] = {
        {94.28571428571429, 2, "94.29"},
        {0.125, 2, "0.13"},  // exact binary half: away from zero
        {-0.125, 2, "-0.13"},
        {2.675, 2, "2.68"},  // binary 2.67499999..., shown as 2.675
        {1.005, 2, "1.01"},
        {401.58000000000004, 2, "401.58"},
        {246.54, 2, "246.54"},
        {270.3, 2, "270.30"},
        {0.0, 1, "0.0"},
        {5238.0, 1, "5238.0"},
        {3.5, 3, "3.500"},
        {0.04250000000000001, 4, "0.0425"},
        {0.12878787878787878, 4, "0.1288"},
        {9.99996, 4, "10.0000"},  // carry into a new integer digit
        {0.99, 1, "1.0"},
        {-0.001, 2, "0.00"},  // no negative zero
        {0.00001, 4, "0.0000"},
        {1e16, 2, "10000000000000000.00"},
        {732.4649, 2, "732.46"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatFixed(c.value, c.decimals), c.text) << c.value << " / " << c.decimals;
}

TEST(NumberFormat, SignedPatternWritesThePlusAndNeverASignedZero) {
    const struct {
        double value;
        int decimals;
        const char* text;
    } cases[] = {
        {12.5, 2, "+12.50"},     {-0.3, 2, "-0.30"},
        {0, 2, "0.00"},          {0.004, 2, "0.00"},
        {-0.004, 2, "0.00"},     {0.005, 2, "+0.01"},
        {-99.995, 2, "-100.00"}, {1e16, 0, "+10000000000000000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatSigned(c.value, c.decimals), c.text) << c.value << " / " << c.decimals;
    setDecimalSeparator(',');
    EXPECT_EQ(formatSigned(1.25, 1), "+1,3");
    setDecimalSeparator('.');
}

TEST(NumberFormat, DecimalSeparatorFollowsTheLocaleSetting) {
    setDecimalSeparator(',');
    EXPECT_EQ(formatGeneral(3.3), "3,3");
    EXPECT_EQ(formatFixed(0.125, 2), "0,13");
    EXPECT_EQ(formatGeneral(1.5e-6), "1,5E-6");
    setDecimalSeparator('.');
    EXPECT_EQ(formatGeneral(3.3), "3.3");
}

// Qt hands over the locale's separator as text; some locales use a separator of
// several bytes (U+066B in Arabic and Persian). A number text then keeps "."
// rather than losing its separator or splitting a character.
TEST(NumberFormat, ASeparatorThatIsNotOneAsciiByteFallsBackToThePoint) {
    const struct {
        std::string locale;
        const char* shown;
    } cases[] = {
        {",", "3,3"}, {"\xD9\xAB", "3.3"},                   // U+066B ARABIC DECIMAL SEPARATOR
        {"", "3.3"},  {",,", "3.3"},       {"\xB7", "3.3"},  // a lone Latin-1 byte is no UTF-8 text
    };
    for (const auto& c : cases) {
        setDecimalSeparator(c.locale);
        EXPECT_EQ(formatGeneral(3.3), c.shown) << c.locale.size() << " bytes";
        EXPECT_NE(decimalSeparator(), '\0');
    }
    for (char separator : {'\0', '\n', '\xD9'}) {
        setDecimalSeparator(separator);
        EXPECT_EQ(formatFixed(0.125, 2), "0.13") << static_cast<int>(separator);
    }
    setDecimalSeparator('.');
}

}  // namespace
}  // namespace juv

namespace juv {
namespace {

TEST(NumberFormat, PlainDecimalIsTheShortestFixedTextWithAPoint) {
    const GeneralCase cases[] = {{3.3, "3.3"},
                                 {450.0, "450"},
                                 {-0.33, "-0.33"},
                                 {1e-7, "0.0000001"},
                                 {1e21, "1000000000000000000000"},
                                 {0.1 + 0.2, "0.30000000000000004"}};
    setDecimalSeparator(',');  // the catalogue's form does not follow the locale
    for (const auto& c : cases) EXPECT_EQ(formatPlainDecimal(c.value), c.text) << c.value;
    setDecimalSeparator('.');
}

}  // namespace
}  // namespace juv
