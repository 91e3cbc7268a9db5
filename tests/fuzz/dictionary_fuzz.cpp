// A dictionary file of arbitrary bytes: every record it yields is found again by its
// key, code page and sequence number (the first record of each triple wins).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "i18n/dictionary.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const juv::DictionaryTable table =
        juv::DictionaryTable::parse(std::string_view(reinterpret_cast<const char*>(data), size));
    for (const auto& record : table.records()) {
        const std::string* shown = table.find(record.key, record.codePage, record.seqNo);
        if (shown == nullptr) std::abort();
    }
    table.find("Print", "936");
    return 0;
}
