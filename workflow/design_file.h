// The design file (".juvd"): what the designer entered, as UTF-8 JSON that a
// person can read, plus the catalogue's key data of the chosen module and
// inverter so that a changed catalogue can be noticed on opening. Never a
// computed figure: opening plays the entries through the page handlers again.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "engine/coordinates.h"

namespace juv {

inline constexpr const char* kDesignFileFormat = "JUV design";
inline constexpr int kDesignFileVersion = 1;
inline constexpr const char* kDesignFileExtension = ".juvd";

// The module's catalogue values the checks depend on.
struct ModuleKeyData {
    double power = 0;                // [W]
    double mppVoltage = 0;           // [V]
    double mppCurrent = 0;           // [A]
    double openCircuitVoltage = 0;   // [V]
    double shortCircuitCurrent = 0;  // [A]
    bool operator==(const ModuleKeyData&) const = default;
};

// The inverter's catalogue values the checks depend on.
struct InverterKeyData {
    double maxPvPower = 0;     // [kW]
    double ratedAcPower = 0;   // [kW]
    double maxDcVoltage = 0;   // [V]
    double minMppVoltage = 0;  // [V]
    double maxDcCurrent = 0;   // [A]
    bool operator==(const InverterKeyData&) const = default;
};

// Empty names mean "not chosen"; an empty optional number means the input held
// no whole number.
struct StringEntries {
    std::string maker, moduleType;
    std::optional<int> parallel, perString;
    std::optional<ModuleKeyData> module;  // key data, not an entry
};

struct CableEntries {
    std::string material = "Cu";       // designed text: "Cu" or "Al"
    std::optional<int> length;         // [m]
    std::string crossSection = "1.5";  // [mm2], as the list shows it
};

struct DesignEntries {
    std::string country, city;
    // A site by coordinates (country and city then empty), with its irradiation, so that
    // the design opens on a catalogue without the grid.
    std::optional<CoordinateSite> coordinates;
    std::optional<int> maxPvTemp, minPvTemp, designTemp;  // [degC]
    std::optional<int> tilt, azimuth;                     // [deg]
    // "classic" or "sky": the site model the energies were computed with. Files of
    // before the sky model hold none and were classic.
    std::string siteModel = "classic";
    std::string inverter;
    std::optional<InverterKeyData> inverterData;  // key data, not an entry
    std::array<StringEntries, 3> strings;         // A, B, C
    std::array<CableEntries, 4> cables;           // DC A, DC B, DC C, AC
    std::string designUnit, designer;
    std::string page;  // the page shown when saved ("Page3" ... "Page7")
};

// Whether two designs hold the same entries (key data and the page shown do not count).
bool sameEntries(const DesignEntries& a, const DesignEntries& b);

// The file text: pretty-printed JSON, UTF-8, ending in a newline.
std::string designFileText(const DesignEntries& design);

enum class DesignFileProblem {
    None,
    Unreadable,     // cannot be opened or read
    TooLarge,       // far larger than any design
    Empty,          // no bytes, or only blanks
    NotJson,        // not JSON at all
    Truncated,      // JSON that ends too early
    NotDesignFile,  // JSON, but not with this format name
    NewerVersion,   // written by a later version of the program
    WrongValue,     // an entry of the wrong type or out of its range
};

struct DesignFileReading {
    DesignFileProblem problem = DesignFileProblem::None;
    std::string entry;  // WrongValue: the entry, e.g. "strings[1].perString"
    DesignEntries design;
};

// Reads a whole file text. Checks types and the shape of every entry; values
// that depend on the catalogue or the page (names, list items) are checked later.
DesignFileReading parseDesignFile(const std::string& text);
DesignFileReading readDesignFile(const std::string& path);

// Writes `content` to a temporary file beside `path`, flushes it to the disk
// and renames it over `path`, so that `path` holds either the old or the whole
// new content. Returns 0, or the errno of the step that failed; the temporary
// file is gone either way.
int writeFileAtomically(const std::string& path, const std::string& content);

}  // namespace juv
