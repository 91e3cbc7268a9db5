// Numbers typed or stored as arbitrary text. Whatever the plain-decimal parser takes
// formats in plain decimal notation and reads back as the same value; whatever the
// general parser takes formats without "nan" or "inf" in every pattern.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/number_format.h"
#include "engine/number_parse.h"

namespace {

void check(bool ok) {
    if (!ok) std::abort();
}

bool finiteText(const std::string& text) {
    return text.find("nan") == std::string::npos && text.find("inf") == std::string::npos &&
           !text.empty();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    double value = 0;
    if (juv::parsePlainDecimal(text, value)) {
        const std::string plain = juv::formatPlainDecimal(value);
        double again = 1;
        check(juv::parsePlainDecimal(plain, again) && again == value);
        check(plain.find_first_of("eE") == std::string::npos);
    }
    if (juv::parseReal(text, value)) {
        const std::string plain = juv::formatPlainDecimal(value);
        double again = 1;
        check(juv::parseReal(plain, again) && again == value);
        check(finiteText(juv::formatGeneral(value)));
        for (int decimals = 0; decimals <= 4; ++decimals)
            check(finiteText(juv::formatFixed(value, decimals)));
    }
    int whole = 0;
    if (juv::parseInteger(text, whole)) {
        int again = ~whole;
        check(juv::parseInteger(juv::formatGeneral(whole), again) && again == whole);
    }
    return 0;
}
