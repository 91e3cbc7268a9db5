// A scenario of arbitrary bytes, read and played against the small in-memory test
// catalogue, and the page model written out: no crash, and every failure is a
// refused scenario or a step that cannot happen.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "tests/workflow/harness.h"
#include "tools/scenario/json.h"
#include "tools/scenario/scenario.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const juv::Json catalogue = juv::testing::standardCatalogue();
    juv::Json scenario;
    try {
        scenario = juv::parseJson(std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const juv::JsonError&) {
        return 0;
    }
    juv::testing::Harness h(catalogue);
    try {
        h.player.play(scenario);
    } catch (const juv::ScenarioError&) {
    }
    juv::dumpJson(juv::pageModelJson(h.workflow, h.messages));
    return 0;
}
