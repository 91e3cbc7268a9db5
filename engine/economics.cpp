/*
 * Validates and evaluates the economics inputs of a design. withinRanges checks each TEconomics
 * field against its range and checks that the currency has an allowed number of characters.
 * economics does not reject anything: it clamps each input into its range, with NaN falling back
 * to the start value. It then runs a yearly cash-flow model over the lifetime. economicsTexts
 * turns that result into display strings.
 */
#include "engine/economics.h"

#include <algorithm>
#include <cmath>

#include "engine/number_format.h"

namespace juv {

namespace {

// Characters of a valid UTF-8 text without control characters; -1 for anything else.
int characterCount(const std::string& text) {
    int count = 0;
    // count grows in the loop's step, once per whole character, so the result counts code points
    // rather than bytes.
    for (std::size_t i = 0; i < text.size(); ++count) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 0;
        char32_t code = 0;
        if (lead < 0x80) {
            length = 1;
            code = lead;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            code = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            code = lead & 0x0F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            code = lead & 0x07;
        } else {
            return -1;
        }
        // A sequence cut off at the end of the text makes the whole text invalid.
        if (i + length > text.size()) return -1;
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return -1;
            code = (code << 6) | (next & 0x3F);
        }
        const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
        const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
        // C0 controls, DEL and C1 controls all count as invalid, so a tab or newline in the
        // currency fails validCurrency.
        const bool control = code < 0x20 || (code >= 0x7F && code < 0xA0);
        // A 0xF4 lead with a high continuation, such as F4 90 80 80, decodes to 0x110000 and is
        // refused here.
        if (overlong || surrogate || control || code > 0x10FFFF) return -1;
        i += length;
    }
    return count;
}

bool inside(double value, EconomicsRange range) {
    return value >= range.minimum && value <= range.maximum;
}

double limited(double value, EconomicsRange range, double start) {
    // NaN takes the start value, while an infinity clamps to the nearer end of the range.
    return std::isnan(value) ? start : std::clamp(value, range.minimum, range.maximum);
}

}  // namespace

bool validCurrency(const std::string& currency) {
    const int n = characterCount(currency);
    return n >= TEconomics::CurrencyMinLength && n <= TEconomics::CurrencyMaxLength;
}

bool withinRanges(const TEconomics& e) {
    using T = TEconomics;
    return validCurrency(e.Currency) && inside(e.Investment, T::InvestmentRange) &&
           inside(e.OperatingCost, T::OperatingCostRange) &&
           inside(e.ElectricityPrice, T::ElectricityPriceRange) &&
           inside(e.PriceIncrease, T::PriceIncreaseRange) &&
           inside(e.FeedInTariff, T::FeedInTariffRange) &&
           inside(e.SelfConsumption, T::SelfConsumptionRange) &&
           inside(e.Degradation, T::DegradationRange) &&
           inside(e.DiscountRate, T::DiscountRateRange) && e.Lifetime >= T::LifetimeMinimum &&
           e.Lifetime <= T::LifetimeMaximum && inside(e.Co2Factor, T::Co2FactorRange);
}

EconomicsResult economics(const TEconomics& input, double yearlyYield) {
    using T = TEconomics;
    const T start;
    const double investment = limited(input.Investment, T::InvestmentRange, start.Investment);
    // Percent inputs become fractions here, so 2 becomes 0.02.
    const double o = limited(input.OperatingCost, T::OperatingCostRange, start.OperatingCost) / 100;
    const double price0 =
        limited(input.ElectricityPrice, T::ElectricityPriceRange, start.ElectricityPrice);
    const double p = limited(input.PriceIncrease, T::PriceIncreaseRange, start.PriceIncrease) / 100;
    const double feedIn = limited(input.FeedInTariff, T::FeedInTariffRange, start.FeedInTariff);
    const double s =
        limited(input.SelfConsumption, T::SelfConsumptionRange, start.SelfConsumption) / 100;
    const double d = limited(input.Degradation, T::DegradationRange, start.Degradation) / 100;
    const double r = limited(input.DiscountRate, T::DiscountRateRange, start.DiscountRate) / 100;
    const int lifetime = std::clamp(input.Lifetime, T::LifetimeMinimum, T::LifetimeMaximum);
    const double co2 = limited(input.Co2Factor, T::Co2FactorRange, start.Co2Factor);
    // A non-finite or negative yield counts as no yield at all.
    const double yield = std::isfinite(yearlyYield) ? std::max(0.0, yearlyYield) : 0.0;

    EconomicsResult out;
    out.years.reserve(static_cast<std::size_t>(lifetime));
    double cumulative = -investment;
    double presentCash = 0, presentOperating = 0, presentEnergy = 0, energy = 0;
    for (int k = 1; k <= lifetime; ++k) {
        EconomicsYear y;
        y.year = k;
        // Degradation compounds from year 2: at 0.5% and 1000 kWh, year 1 gives 1000 and year 2
        // gives 995.
        y.energy = yield * std::pow(1 - d, k - 1);
        y.price = price0 * std::pow(1 + p, k - 1);
        // Self-consumed energy earns the year's price and the rest earns the feed-in tariff. With
        // s 0.3, price 0.30, tariff 0.08 and 1000 kWh, savings are 1000 × (0.09 + 0.056) = 146.
        y.savings = y.energy * (s * y.price + (1 - s) * feedIn);
        // Operating cost is the same share of the investment every year, with no price increase
        // applied.
        y.operating = o * investment;
        y.cashFlow = y.savings - y.operating;
        cumulative += y.cashFlow;
        y.cumulative = cumulative;
        // The payback year is the first year in which the cumulative flow reaches zero; it stays
        // empty if that never happens.
        if (!out.paybackYear && cumulative >= 0) out.paybackYear = k;
        // Year k is discounted by (1 + r)^k, so even year 1 is discounted.
        const double discount = std::pow(1 + r, k);
        presentCash += y.cashFlow / discount;
        presentOperating += y.operating / discount;
        presentEnergy += y.energy / discount;
        energy += y.energy;
        out.years.push_back(y);
    }
    out.savingsYear1 = out.years.front().savings;
    out.netPresentValue = -investment + presentCash;
    // Discounted costs are divided by discounted energy; the value is left unset when there is no
    // energy.
    if (presentEnergy > 0) out.costOfEnergy = (investment + presentOperating) / presentEnergy;
    out.co2Avoided = energy * co2 / 1000;
    return out;
}

EconomicsTexts economicsTexts(const EconomicsResult& result) {
    EconomicsTexts texts;
    texts.savingsYear1 = formatFixed(result.savingsYear1, 0);
    // The payback year prints as a whole year, or as kNoPayback when there is none.
    texts.paybackYear = result.paybackYear ? formatFixed(*result.paybackYear, 0) : kNoPayback;
    texts.netPresentValue = formatFixed(result.netPresentValue, 0);
    if (result.costOfEnergy) texts.costOfEnergy = formatFixed(*result.costOfEnergy, 3);
    texts.co2Avoided = formatFixed(result.co2Avoided, 1);
    for (const EconomicsYear& y : result.years)
        texts.cumulative.push_back(formatFixed(y.cumulative, 0));
    return texts;
}

}  // namespace juv
