// A design file of arbitrary bytes. Reading never fails hard; whatever reads as a
// design writes out and reads back to the same entries and key data. Opened in the
// program (on the small in-memory test catalogue) it is either refused in one message
// with the design left exactly as it was, or played in; and what the program then
// saves opens again to the same entries.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/workflow/harness.h"
#include "tools/scenario/json.h"
#include "tools/scenario/scenario.h"
#include "workflow/design_file.h"

namespace {

// In memory where the system offers it: every input is written to a file.
std::string scratchFile(const char* name) {
    namespace fs = std::filesystem;
    const fs::path folder = fs::is_directory("/dev/shm") ? "/dev/shm" : fs::temp_directory_path();
    return (folder / ("juv_design_fuzz_" + std::to_string(getpid()) + "_" + name + ".juvd"))
        .string();
}

void require(bool holds) {
    if (!holds) std::abort();
}

bool sameKeyData(const juv::DesignEntries& a, const juv::DesignEntries& b) {
    if (a.inverterData != b.inverterData || a.page != b.page) return false;
    for (size_t i = 0; i < a.strings.size(); ++i)
        if (a.strings[i].module != b.strings[i].module) return false;
    return true;
}

std::string pageModel(juv::testing::Harness& h) {
    const auto shown = h.messages.entries;
    h.messages.entries.clear();
    std::string dump = juv::dumpJson(juv::pageModelJson(h.workflow, h.messages));
    h.messages.entries = shown;
    return dump;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const juv::Json catalogue = juv::testing::standardCatalogue();
    static const std::string file = scratchFile("in");
    static const std::string saved = scratchFile("saved");
    const std::string text(reinterpret_cast<const char*>(data), size);

    const juv::DesignFileReading reading = juv::parseDesignFile(text);
    if (reading.problem == juv::DesignFileProblem::None) {
        const juv::DesignFileReading again =
            juv::parseDesignFile(juv::designFileText(reading.design));
        require(again.problem == juv::DesignFileProblem::None);
        require(juv::sameEntries(again.design, reading.design));
        require(sameKeyData(again.design, reading.design));
    }

    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    juv::testing::Harness h(catalogue);
    const std::string before = pageModel(h);
    const size_t shownBefore = h.messages.entries.size();
    if (!h.document.open(file)) {
        require(h.messages.entries.size() == shownBefore + 1);
        require(pageModel(h) == before);
        require(h.document.path().empty());
        return 0;
    }
    require(reading.problem == juv::DesignFileProblem::None);
    require(!h.document.modified());
    require(h.document.save(saved));
    juv::testing::Harness reopened(catalogue);
    require(reopened.document.open(saved));
    require(juv::sameEntries(reopened.document.entries(), h.document.entries()));
    return 0;
}
