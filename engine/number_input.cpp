/*
 * Accepts an optional minus and at most nine ASCII digits; empty text and a lone minus pass.
 */
#include "engine/number_input.h"

namespace juv {

bool numberFieldAccepts(std::string_view text) {
    if (!text.empty() && text.front() == '-') text.remove_prefix(1);
    if (text.size() > 9) return false;
    for (const char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

}  // namespace juv
