// The design file (".juvd"): what the designer entered, as UTF-8 JSON that a
// person can read, plus the catalogue's key data of the chosen module and
// inverter so that a changed catalogue can be noticed on opening. Never a
// computed figure: opening plays the entries through the page handlers again.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/coordinates.h"
#include "engine/design_table.h"
#include "engine/economics.h"
#include "engine/loss_settings.h"

namespace juv {

inline constexpr const char* kDesignFileFormat = "JUV design";
inline constexpr int kDesignFileVersion = 1;
inline constexpr const char* kDesignFileExtension = ".juvd";

// The module's catalogue values the checks depend on. Files of before the
// temperature coefficients hold none; they are then not compared.
struct ModuleKeyData {
    double power = 0;                              // [W]
    double mppVoltage = 0;                         // [V]
    double mppCurrent = 0;                         // [A]
    double openCircuitVoltage = 0;                 // [V]
    double shortCircuitCurrent = 0;                // [A]
    std::optional<double> openCircuitCoefficient;  // [% per degC]
    std::optional<double> mppVoltageCoefficient;   // [mV per degC]
    bool operator==(const ModuleKeyData&) const = default;
};

// The site's catalogue values its energies come from.
struct SiteKeyData {
    double height = 0;                 // [m]
    double latitude = 0;               // [deg]
    std::array<double, 12> monthly{};  // surface radiation, January first
    // The site's own monthly temperatures [degC], when the catalogue holds them.
    std::optional<std::array<double, 12>> temperatures;
    bool operator==(const SiteKeyData&) const = default;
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
    // The inverter input it is on (1, 2); empty in a file written before strings had one:
    // the string then keeps the input a new design gives it.
    std::optional<int> input;
    // Its plane in the sky model: the site's, or its own of these angles [deg]. Files of
    // before the planes hold none: the site plane.
    bool ownPlane = false;
    std::optional<int> planeTilt, planeAzimuth;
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
    std::optional<SiteKeyData> siteData;  // key data, not an entry
    std::string inverter;
    std::optional<InverterKeyData> inverterData;  // key data, not an entry
    std::array<StringEntries, 3> strings;         // A, B, C
    std::array<CableEntries, 4> cables;           // DC A, DC B, DC C, AC
    std::string designUnit, designer;
    // Files of before the economics hold none: the start values.
    TEconomics economics;
    // The sky model's losses dialog; files of before it hold none: the start values.
    TLossSettings losses;
    std::string customerName, customerAddress, projectRef;  // the customer block
    // The sizing assistant's DC/AC target, an item of its list; files of before it hold
    // none: the start value.
    std::string dcAcTarget = hundredthsText(inputs::DcAcTarget.start);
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
// new content. A symbolic link is written through: its target is replaced and the
// link stays. The new file keeps the old one's mode and, as far as the user may
// give them, its owner and group. Returns 0, or the errno of the step that failed;
// the temporary file is gone either way.
int writeFileAtomically(const std::string& path, const std::string& content);

// The file a write of `path` replaces: `path`, or the file its symbolic links lead to.
std::string writeTarget(const std::string& path);

// An existing file whose mode grants nobody writing, or that this user may not
// write. Such a file is not replaced, even by a user who could replace it.
bool isReadOnlyFile(const std::string& path);

// Removes from `folder` the temporary files that writeFileAtomically leaves when the
// program is killed during a save: hidden files named as its temporary files (or as
// those of design files of earlier versions), last written more than a minute ago,
// so that a save in progress keeps its own. Other hidden files stay.
void removeStaleTemporaryFiles(const std::string& folder);

// What a file was when it was read or written, to notice a change by another
// program: its size, its modification time and a hash of its content.
struct FileStamp {
    std::uintmax_t size = 0;
    std::int64_t modified = 0;  // [ns since the epoch]
    std::uint64_t hash = 0;
    bool operator==(const FileStamp&) const = default;
};
// Nothing when the file does not exist or cannot be read.
std::optional<FileStamp> fileStamp(const std::string& path);

}  // namespace juv
