// What the plant earns over its lifetime: the yearly savings on bought and fed-in energy,
// the cumulative cash flow with its payback year, the net present value, the levelised cost
// of energy and the CO2 avoided. Pure functions; toolkit-free.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace juv {

struct EconomicsRange {
    double minimum = 0, maximum = 0;
};

// The economics dialog, with the start values of a new design and each input's range.
struct TEconomics {
    std::string Currency = "EUR";                                       // shown after amounts
    static constexpr int CurrencyMinLength = 1, CurrencyMaxLength = 8;  // [characters]
    double Investment = 0;  // total price of the plant [currency]
    static constexpr EconomicsRange InvestmentRange{0, 1e9};
    double OperatingCost = 1.5;  // operation and maintenance per year [% of Investment]
    static constexpr EconomicsRange OperatingCostRange{0, 20};
    double ElectricityPrice = 0.30;  // a bought kWh in year 1 [currency/kWh]
    static constexpr EconomicsRange ElectricityPriceRange{0, 100};
    double PriceIncrease = 2;  // of that price, per year [%]
    static constexpr EconomicsRange PriceIncreaseRange{-10, 20};
    double FeedInTariff = 0.08;  // a fed-in kWh, constant [currency/kWh]
    static constexpr EconomicsRange FeedInTariffRange{0, 100};
    double SelfConsumption = 30;  // share of the yield used on site [%]
    static constexpr EconomicsRange SelfConsumptionRange{0, 100};
    double Degradation = 0.5;  // yearly loss of yield [%]
    static constexpr EconomicsRange DegradationRange{0, 5};
    double DiscountRate = 3;  // for present values [%]
    static constexpr EconomicsRange DiscountRateRange{-5, 30};
    int Lifetime = 20;  // [years]
    static constexpr int LifetimeMinimum = 1, LifetimeMaximum = 40;
    double Co2Factor = 0.4;  // emissions of a grid kWh [kg/kWh]
    static constexpr EconomicsRange Co2FactorRange{0, 2};

    bool operator==(const TEconomics&) const = default;
};

// A currency text of CurrencyMinLength .. CurrencyMaxLength characters of valid UTF-8
// ("EUR", "€", "元").
bool validCurrency(const std::string& currency);
// Every input inside its range (and the currency valid).
bool withinRanges(const TEconomics& input);

// One year k of the lifetime.
struct EconomicsYear {
    int year = 0;           // k, from 1
    double energy = 0;      // Ek [kWh]
    double price = 0;       // price_k [currency/kWh]
    double savings = 0;     // Sk [currency]
    double operating = 0;   // Ok [currency]
    double cashFlow = 0;    // Ck = Sk - Ok [currency]
    double cumulative = 0;  // -Investment + the sum of Ck up to this year [currency]
};

struct EconomicsResult {
    std::vector<EconomicsYear> years;    // 1 .. Lifetime
    double savingsYear1 = 0;             // S1 [currency]
    std::optional<int> paybackYear;      // the first year whose cumulative is >= 0
    double netPresentValue = 0;          // [currency]
    std::optional<double> costOfEnergy;  // LCOE [currency/kWh]; empty when no energy
    double co2Avoided = 0;               // over the lifetime [t]
};

// The figures for a yearly yield [kWh]: YearlyYield in the classic model, the loss chain's
// yield in the sky model. An input outside its range counts at the nearest limit, one that
// is not a number at its start value, so that every design gives figures.
EconomicsResult economics(const TEconomics& input, double yearlyYield);

// The payback text when the cumulative cash flow stays below 0 for the whole lifetime.
inline constexpr const char* kNoPayback = "not within the lifetime";

// The figures as the pages show them: amounts "0" (the currency goes beside them), the cost
// of energy "0.000", CO2 "0.0" (t), the payback year "0" or kNoPayback. `cumulative` is the
// cash-flow series of the chart, one amount per year.
struct EconomicsTexts {
    std::string savingsYear1, paybackYear, netPresentValue, costOfEnergy, co2Avoided;
    std::vector<std::string> cumulative;
};
EconomicsTexts economicsTexts(const EconomicsResult& result);

}  // namespace juv
