/*
 * Turns a design's entries into JSON text and back, and reads and writes the file that holds them.
 * designFileText builds an ordered JSON object from DesignEntries. parseDesignFile checks the
 * text's size, blankness, syntax, format marker and version, then readEntries walks it through
 * Reader, which throws WrongValue with the dotted path of the first bad entry; that is caught and
 * becomes the reading's problem. writeFileAtomically writes a temporary file beside the target and
 * renames it over the target, removeStaleTemporaryFiles clears such files once they are older than
 * a minute, and fileStamp records size, time and a hash so a later change on disk can be noticed.
 */
#include "workflow/design_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>
#include <tuple>
#include <vector>

#include "engine/design_table.h"

namespace juv {

namespace {

using Json = nlohmann::ordered_json;

// A design is a few kilobytes; anything this large is not one, and is refused
// before it is parsed.
constexpr std::uintmax_t kMaxFileSize = 1024 * 1024;

// The "string" and "run" labels written into each array element, by index; readEntries never reads
// them back and matches elements only by their position in the array.
const char* const kStringNames[] = {"A", "B", "C"};
const char* const kCableNames[] = {"A", "B", "C", "AC"};

// An empty text is written as null, and Reader::find treats null as missing, so on reading the
// entry keeps its default instead of being set.
Json name(const std::string& text) { return text.empty() ? Json(nullptr) : Json(text); }
// An unset number is written as null and, through the same rule in Reader::find, stays unset when
// read back.
Json number(const std::optional<int>& value) { return value ? Json(*value) : Json(nullptr); }

// The two temperature coefficients appear only when known and are read with optionalReal; the five
// other values are always written, and Reader::real throws when any of them is missing.
Json moduleJson(const ModuleKeyData& m) {
    Json out{{"power", m.power},
             {"mppVoltage", m.mppVoltage},
             {"mppCurrent", m.mppCurrent},
             {"openCircuitVoltage", m.openCircuitVoltage},
             {"shortCircuitCurrent", m.shortCircuitCurrent}};
    if (m.openCircuitCoefficient) out["openCircuitCoefficient"] = *m.openCircuitCoefficient;
    if (m.mppVoltageCoefficient) out["mppVoltageCoefficient"] = *m.mppVoltageCoefficient;
    return out;
}

// The monthly values are always written and must come back as an array of exactly that length;
// temperatures appear only when the optional holds a value.
Json siteJson(const SiteKeyData& k) {
    Json out{{"height", k.height}, {"latitude", k.latitude}, {"monthly", k.monthly}};
    if (k.temperatures) out["temperatures"] = *k.temperatures;
    return out;
}

// All five values are written every time, and readEntries reads each one with real, so a file
// lacking any of them is refused.
Json inverterJson(const InverterKeyData& d) {
    return Json{{"maxPvPower", d.maxPvPower},
                {"ratedAcPower", d.ratedAcPower},
                {"maxDcVoltage", d.maxDcVoltage},
                {"minMppVoltage", d.minMppVoltage},
                {"maxDcCurrent", d.maxDcCurrent}};
}

// Thrown while reading: the entry whose value is not what a design holds.
struct WrongValue {
    // The dotted path built by Reader::where: a bad power in the second string's catalogue is
    // "strings[1].catalogue.power", since object("catalogue") on the Reader "strings[1]" passes
    // that path on.
    std::string entry;
};

// Reads the members of one object; a missing member keeps its default.
class Reader {
public:
    // A value that is not an object is refused at once under its own path, so a number where
    // "location" belongs reports "location". The Reader holds only a reference, so the Json it
    // reads must outlive it.
    Reader(const Json& object, std::string path) : object_(object), path_(std::move(path)) {
        if (!object_.is_object()) throw WrongValue{path_};
    }

    // A null member counts as missing, which is what lets the nulls written by name and number
    // read back as unset entries.
    const Json* find(const char* key) const {
        const auto it = object_.find(key);
        return it == object_.end() || it->is_null() ? nullptr : &*it;
    }
    // At the top the path is empty, so where("page") is just "page"; inside "location" it becomes
    // "location.city".
    std::string where(const char* key) const {
        return path_.empty() ? std::string(key) : path_ + "." + key;
    }

    // A name as the catalogue spells it: one line, no control characters.
    void name(const char* key, std::string& into) const {
        // Bytes below 0x20 and 0x7F, such as a line break or a tab, are refused; bytes from 0x80
        // up pass, so UTF-8 names keep their letters.
        text(key, into);
        for (const unsigned char ch : into)
            if (ch < 0x20 || ch == 0x7F) throw WrongValue{where(key)};
    }
    // A missing or null member leaves `into` unchanged; a member holding anything but a string
    // throws.
    void text(const char* key, std::string& into) const {
        const Json* value = find(key);
        if (value == nullptr) return;
        if (!value->is_string()) throw WrongValue{where(key)};
        into = value->get<std::string>();
    }
    // Only JSON integers pass: 5.0 is a float and is refused. A value outside int, such as
    // 3000000000, is refused rather than wrapped.
    void integer(const char* key, std::optional<int>& into) const {
        const Json* value = find(key);
        if (value == nullptr) return;
        if (!value->is_number_integer()) throw WrongValue{where(key)};
        const auto wide = value->get<std::int64_t>();
        if (wide < std::numeric_limits<int>::min() || wide > std::numeric_limits<int>::max())
            throw WrongValue{where(key)};
        into = static_cast<int>(wide);
    }
    // Unlike text and integer, a missing or null member is an error here, and an integer value is
    // accepted and read as a double.
    void real(const char* key, double& into) const {
        const Json* value = find(key);
        if (value == nullptr || !value->is_number()) throw WrongValue{where(key)};
        into = value->get<double>();
        if (!std::isfinite(into)) throw WrongValue{where(key)};
    }
    // Absent stays unset; once present, the value must pass every check of real.
    void optionalReal(const char* key, std::optional<double>& into) const {
        if (find(key) == nullptr) return;
        into.emplace();
        real(key, *into);
    }
    // An array of exactly N finite numbers.
    template <size_t N>
    void reals(const char* key, std::array<double, N>& into) const {
        // The array length must equal N exactly, so with N = 12 both an 11-element and a
        // 13-element array are refused under the one key.
        const Json* value = find(key);
        if (value == nullptr || !value->is_array() || value->size() != N)
            throw WrongValue{where(key)};
        for (size_t i = 0; i < N; ++i) {
            const Json& item = (*value)[i];
            if (!item.is_number()) throw WrongValue{where(key)};
            into[i] = item.get<double>();
            if (!std::isfinite(into[i])) throw WrongValue{where(key)};
        }
    }
    // A missing or null member gives no Reader; a present member that is not an object throws
    // inside the Reader constructor.
    std::optional<Reader> object(const char* key) const {
        const Json* value = find(key);
        if (value == nullptr) return std::nullopt;
        return Reader(*value, where(key));
    }
    const Json& json() const { return object_; }
    const std::string& path() const { return path_; }

private:
    const Json& object_;
    std::string path_;
};

// Every member of a coordinate point is required. Latitude and longitude are checked as a pair,
// and a bad pair is reported under "latitude" even when longitude is the one out of range. Height
// must be an integer in kLowestHeight..kHighestHeight, the name must not be empty, and irradiation
// must hold exactly as many finite, non-negative values as site.monthly has months.
CoordinateSite readSite(const Reader& point) {
    CoordinateSite site;
    point.real("latitude", site.latitude);
    point.real("longitude", site.longitude);
    if (!coordinatesInRange(site.latitude, site.longitude))
        throw WrongValue{point.where("latitude")};
    std::optional<int> height;
    point.integer("height", height);
    if (!height || *height < kLowestHeight || *height > kHighestHeight)
        throw WrongValue{point.where("height")};
    site.height = *height;
    point.name("name", site.name);
    if (site.name.empty()) throw WrongValue{point.where("name")};
    const Json* months = point.find("irradiation");
    if (months == nullptr || !months->is_array() || months->size() != site.monthly.size())
        throw WrongValue{point.where("irradiation")};
    for (size_t m = 0; m < site.monthly.size(); ++m) {
        const Json& value = (*months)[m];
        if (!value.is_number()) throw WrongValue{point.where("irradiation")};
        site.monthly[m] = value.get<double>();
        if (!std::isfinite(site.monthly[m]) || site.monthly[m] < 0)
            throw WrongValue{point.where("irradiation")};
    }
    return site;
}

// Each input by its name; a missing one keeps its start value.
void readEconomics(const Reader& in, TEconomics& economics) {
    // Each row names one input and holds a pointer to exactly one member kind, text, whole or
    // real, which picks how the value is read and where it is stored.
    for (const EconomicsInputRow& row : economicsInputs()) {
        const Json* value = in.find(row.name);
        if (value == nullptr) continue;
        bool valid = false;
        if (row.text) {
            // A text input must be a currency validCurrency accepts; any other string, or a
            // non-string, ends in WrongValue below.
            valid = value->is_string() && validCurrency(value->get<std::string>());
            if (valid) economics.*row.text = value->get<std::string>();
        } else if (row.whole) {
            std::optional<int> whole;
            // The value was found non-null, so integer either sets `whole` or throws, and
            // dereferencing it on the next line is sound.
            in.integer(row.name, whole);
            valid = *whole >= row.range.minimum && *whole <= row.range.maximum;
            if (valid) economics.*row.whole = *whole;
        } else {
            double real = 0;
            in.real(row.name, real);
            valid = real >= row.range.minimum && real <= row.range.maximum;
            if (valid) economics.*row.real = real;
        }
        // One failure for every kind of input, so a value out of its row's range reports the
        // input's own path, e.g. "economics." followed by the row name.
        if (!valid) throw WrongValue{in.where(row.name)};
    }
}

// The mounting by its name and each percentage by its name; a missing one keeps its start
// value.
void readLosses(const Reader& in, TLossSettings& losses) {
    // Only a name isMountingName accepts is turned into a mounting; a missing mounting keeps the
    // start value.
    if (const Json* mounting = in.find(kMountingInput)) {
        if (!mounting->is_string() || !isMountingName(mounting->get<std::string>()))
            throw WrongValue{in.where(kMountingInput)};
        losses.Mounting = mountingFromName(mounting->get<std::string>());
    }
    for (const LossInputRow& row : lossInputs()) {
        if (in.find(row.name) == nullptr) continue;
        double real = 0;
        in.real(row.name, real);
        // Every loss percentage shares one range, kLossMinimum..kLossMaximum, whatever its row.
        if (!(real >= kLossMinimum && real <= kLossMaximum)) throw WrongValue{in.where(row.name)};
        losses.*row.value = real;
    }
}

Json lossesJson(const TLossSettings& losses) {
    Json out = Json::object();
    out[kMountingInput] = mountingName(losses.Mounting);
    // Every loss row is written, so a saved file always lists them all even when some were absent
    // from the file it was opened from.
    for (const LossInputRow& row : lossInputs()) out[row.name] = losses.*row.value;
    return out;
}

Json economicsJson(const TEconomics& economics) {
    Json out = Json::object();
    for (const EconomicsInputRow& row : economicsInputs()) {
        if (row.text)
            out[row.name] = economics.*row.text;
        else if (row.whole)
            out[row.name] = economics.*row.whole;
        else
            out[row.name] = economics.*row.real;
    }
    return out;
}

// Every entry is optional at each level except where a check below demands a value; the first bad
// value throws WrongValue and nothing of the design is returned.
DesignEntries readEntries(const Json& root) {
    DesignEntries d;
    const Reader top(root, "");
    top.text("page", d.page);
    top.text("dcAcTarget", d.dcAcTarget);
    // The target text must be one stepValue accepts for the DcAcTarget input, or the whole reading
    // fails under "dcAcTarget".
    if (!stepValue(inputs::DcAcTarget, d.dcAcTarget)) throw WrongValue{"dcAcTarget"};
    if (const auto location = top.object("location")) {
        location->name("country", d.country);
        location->name("city", d.city);
        location->integer("maxPvTemp", d.maxPvTemp);
        location->integer("minPvTemp", d.minPvTemp);
        location->integer("designTemp", d.designTemp);
        location->integer("tilt", d.tilt);
        location->integer("azimuth", d.azimuth);
        location->text("siteModel", d.siteModel);
        // Only "classic" and "sky" are accepted as a site model.
        if (d.siteModel != "classic" && d.siteModel != "sky")
            throw WrongValue{location->where("siteModel")};
        // The catalogue site data is taken as a whole: if the object is present, height, latitude
        // and a full monthly array are all required.
        if (const auto data = location->object("catalogue")) {
            SiteKeyData k;
            data->real("height", k.height);
            data->real("latitude", k.latitude);
            data->reals("monthly", k.monthly);
            // The temperature array is optional, but once present it must have the exact length
            // reals demands.
            if (data->find("temperatures") != nullptr) {
                k.temperatures.emplace();
                data->reals("temperatures", *k.temperatures);
            }
            d.siteData = k;
        }
        if (const auto point = location->object("coordinates")) d.coordinates = readSite(*point);
    }
    if (const auto inverter = top.object("inverter")) {
        inverter->name("model", d.inverter);
        if (const auto data = inverter->object("catalogue")) {
            InverterKeyData k;
            data->real("maxPvPower", k.maxPvPower);
            data->real("ratedAcPower", k.ratedAcPower);
            data->real("maxDcVoltage", k.maxDcVoltage);
            data->real("minMppVoltage", k.minMppVoltage);
            data->real("maxDcCurrent", k.maxDcCurrent);
            d.inverterData = k;
        }
    }
    // Arrays of fixed length: a missing element keeps its defaults, a surplus one
    // is an error rather than silently dropped.
    const auto elements = [&](const char* key, size_t count) {
        std::vector<const Json*> out(count, nullptr);
        const Json* array = top.find(key);
        if (array == nullptr) return out;
        if (!array->is_array() || array->size() > count) throw WrongValue{key};
        for (size_t i = 0; i < array->size(); ++i) out[i] = &(*array)[i];
        return out;
    };
    const auto strings = elements("strings", 3);
    for (size_t i = 0; i < 3; ++i) {
        if (strings[i] == nullptr) continue;
        // A Reader per element, so errors name it as, e.g., "strings[2].perString".
        const Reader s(*strings[i], "strings[" + std::to_string(i) + "]");
        StringEntries& e = d.strings[i];
        s.name("maker", e.maker);
        s.name("moduleType", e.moduleType);
        s.integer("parallel", e.parallel);
        s.integer("perString", e.perString);
        s.integer("input", e.input);
        // When given, the input must be 1 or 2; leaving it out keeps it unset.
        if (e.input && *e.input != 1 && *e.input != 2) throw WrongValue{s.where("input")};
        // A missing plane counts as "site", the value designFileText writes for a string that has
        // no plane of its own.
        std::string plane = "site";
        s.text("plane", plane);
        if (plane != "site" && plane != "own") throw WrongValue{s.where("plane")};
        e.ownPlane = plane == "own";
        // Tilt and azimuth are read in both plane modes, and each value present must lie within
        // its inputs row's minimum and maximum.
        for (const auto& [key, row, into] :
             {std::tuple{"tilt", inputs::PlaneTilt, &e.planeTilt},
              std::tuple{"azimuth", inputs::PlaneAzimuth, &e.planeAzimuth}}) {
            s.integer(key, *into);
            if (*into && (**into < row.minimum || **into > row.maximum))
                throw WrongValue{s.where(key)};
        }
        if (const auto data = s.object("catalogue")) {
            ModuleKeyData k;
            data->real("power", k.power);
            data->real("mppVoltage", k.mppVoltage);
            data->real("mppCurrent", k.mppCurrent);
            data->real("openCircuitVoltage", k.openCircuitVoltage);
            data->real("shortCircuitCurrent", k.shortCircuitCurrent);
            data->optionalReal("openCircuitCoefficient", k.openCircuitCoefficient);
            data->optionalReal("mppVoltageCoefficient", k.mppVoltageCoefficient);
            e.module = k;
        }
    }
    const auto cables = elements("cables", 4);
    for (size_t i = 0; i < 4; ++i) {
        if (cables[i] == nullptr) continue;
        const Reader c(*cables[i], "cables[" + std::to_string(i) + "]");
        CableEntries& e = d.cables[i];
        c.name("material", e.material);
        // Only "Cu" and "Al" are accepted as a cable material.
        if (e.material != "Cu" && e.material != "Al") throw WrongValue{c.where("material")};
        c.integer("length", e.length);
        c.name("crossSection", e.crossSection);
    }
    if (const auto project = top.object("project")) {
        // Project fields are read with text, not name, so unlike names they may hold line breaks
        // and other control characters.
        project->text("designUnit", d.designUnit);
        project->text("designer", d.designer);
        project->text("customerName", d.customerName);
        project->text("customerAddress", d.customerAddress);
        project->text("projectRef", d.projectRef);
    }
    // A missing economics or losses object leaves every one of its inputs at the start value.
    if (const auto economics = top.object("economics")) readEconomics(*economics, d.economics);
    if (const auto losses = top.object("losses")) readLosses(*losses, d.losses);
    return d;
}

bool blank(const std::string& text) {
    // True for the empty text as well, so a file of only spaces and line breaks counts as Empty.
    return text.find_first_not_of(" \t\r\n") == std::string::npos;
}

}  // namespace

// Compares only what the designer entered: page, the site and inverter catalogue data and each
// string's module key data take no part, so two designs differing only in those count as the same.
bool sameEntries(const DesignEntries& a, const DesignEntries& b) {
    const auto entries = [](const DesignEntries& d) {
        return std::tie(d.country, d.city, d.maxPvTemp, d.minPvTemp, d.designTemp, d.tilt,
                        d.azimuth, d.siteModel, d.inverter, d.designUnit, d.designer,
                        d.customerName, d.customerAddress, d.projectRef, d.dcAcTarget);
    };
    // Coordinates, economics and losses are compared through their own equality operators.
    if (entries(a) != entries(b) || a.coordinates != b.coordinates) return false;
    if (a.economics != b.economics || a.losses != b.losses) return false;
    for (size_t i = 0; i < 3; ++i) {
        const StringEntries &x = a.strings[i], &y = b.strings[i];
        if (std::tie(x.maker, x.moduleType, x.parallel, x.perString, x.input, x.ownPlane,
                     x.planeTilt, x.planeAzimuth) != std::tie(y.maker, y.moduleType, y.parallel,
                                                              y.perString, y.input, y.ownPlane,
                                                              y.planeTilt, y.planeAzimuth))
            return false;
    }
    for (size_t i = 0; i < 4; ++i) {
        const CableEntries &x = a.cables[i], &y = b.cables[i];
        if (std::tie(x.material, x.length, x.crossSection) !=
            std::tie(y.material, y.length, y.crossSection))
            return false;
    }
    return true;
}

std::string designFileText(const DesignEntries& d) {
    // The ordered JSON type keeps members in insertion order, so the file lists format and version
    // first and everything else in the order written here.
    Json root;
    root["format"] = kDesignFileFormat;
    root["version"] = kDesignFileVersion;
    root["page"] = d.page;
    root["location"] =
        Json{{"country", name(d.country)},         {"city", name(d.city)},
             {"maxPvTemp", number(d.maxPvTemp)},   {"minPvTemp", number(d.minPvTemp)},
             {"designTemp", number(d.designTemp)}, {"tilt", number(d.tilt)},
             {"azimuth", number(d.azimuth)},       {"siteModel", d.siteModel}};
    // Catalogue key data is written only when the design holds it, and readEntries reads it only
    // when the object is present.
    if (d.siteData) root["location"]["catalogue"] = siteJson(*d.siteData);
    if (const auto& site = d.coordinates) {
        root["location"]["coordinates"] = Json{{"latitude", site->latitude},
                                               {"longitude", site->longitude},
                                               {"height", site->height},
                                               {"name", site->name},
                                               {"irradiation", site->monthly}};
    }
    Json inverter{{"model", name(d.inverter)}};
    if (d.inverterData) inverter["catalogue"] = inverterJson(*d.inverterData);
    root["inverter"] = std::move(inverter);
    Json strings = Json::array();
    for (size_t i = 0; i < 3; ++i) {
        const StringEntries& s = d.strings[i];
        Json entry{{"string", kStringNames[i]},
                   {"maker", name(s.maker)},
                   {"moduleType", name(s.moduleType)},
                   {"parallel", number(s.parallel)},
                   {"perString", number(s.perString)}};
        // An unset input is left out entirely rather than written as null.
        if (s.input) entry["input"] = *s.input;
        entry["plane"] = s.ownPlane ? "own" : "site";
        // Tilt and azimuth are written only for a string on its own plane, so a string on the site
        // plane reads back with both at their defaults.
        if (s.ownPlane) {
            entry["tilt"] = number(s.planeTilt);
            entry["azimuth"] = number(s.planeAzimuth);
        }
        if (s.module) entry["catalogue"] = moduleJson(*s.module);
        strings.push_back(std::move(entry));
    }
    root["strings"] = std::move(strings);
    Json cables = Json::array();
    for (size_t i = 0; i < 4; ++i) {
        const CableEntries& c = d.cables[i];
        // Material and cross-section are written as plain strings, empty ones included, unlike the
        // names that become null when empty.
        cables.push_back(Json{{"run", kCableNames[i]},
                              {"material", c.material},
                              {"length", number(c.length)},
                              {"crossSection", c.crossSection}});
    }
    root["cables"] = std::move(cables);
    root["project"] = Json{{"designUnit", d.designUnit},
                           {"designer", d.designer},
                           {"customerName", d.customerName},
                           {"customerAddress", d.customerAddress},
                           {"projectRef", d.projectRef}};
    root["economics"] = economicsJson(d.economics);
    root["losses"] = lossesJson(d.losses);
    root["dcAcTarget"] = d.dcAcTarget;
    // Texts typed into the window are UTF-8; should a byte sequence not be, it is
    // written as U+FFFD rather than failing the save.
    return root.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

// Checks run from cheapest to dearest, and each failure returns with exactly one problem: size,
// blankness, syntax, format marker, version, then the entries.
DesignFileReading parseDesignFile(const std::string& text) {
    DesignFileReading out;
    // The size is checked here too, since this is also handed texts that never went through
    // readDesignFile.
    if (text.size() > kMaxFileSize) {
        out.problem = DesignFileProblem::TooLarge;
        return out;
    }
    if (blank(text)) {
        out.problem = DesignFileProblem::Empty;
        return out;
    }
    Json root;
    try {
        // A text starting with '{' or '[' that breaks off inside a value fails at its last byte
        // and counts as Truncated; a text failing earlier, or starting any other way, is NotJson.
        root = Json::parse(text);
    } catch (const Json::parse_error& e) {
        // An error at the very end means the text stopped in the middle of a value.
        out.problem = e.byte >= text.size() && (text[0] == '{' || text[0] == '[')
                          ? DesignFileProblem::Truncated
                          : DesignFileProblem::NotJson;
        return out;
    } catch (const Json::exception&) {
        // a number beyond double range ("1e999"): no design holds it
        out.problem = DesignFileProblem::NotJson;
        return out;
    }
    // A valid JSON text that is not an object, or whose "format" is missing or differs from
    // kDesignFileFormat, is NotDesignFile.
    const auto format = root.is_object() ? root.find("format") : root.end();
    if (!root.is_object() || format == root.end() || *format != kDesignFileFormat) {
        out.problem = DesignFileProblem::NotDesignFile;
        return out;
    }
    const auto version = root.find("version");
    // The version must be an integer of at least 1; the string "1", 1.0 or 0 all give WrongValue
    // naming "version".
    if (version == root.end() || !version->is_number_integer() || version->get<int64_t>() < 1) {
        out.problem = DesignFileProblem::WrongValue;
        out.entry = "version";
        return out;
    }
    // Checked before any entry is read, so a newer file is reported as NewerVersion rather than by
    // whichever entry its layout changed.
    if (version->get<int64_t>() > kDesignFileVersion) {
        out.problem = DesignFileProblem::NewerVersion;
        return out;
    }
    try {
        // out.design is assigned only when readEntries returns; on WrongValue the reading carries
        // just the problem and the entry's path.
        out.design = readEntries(root);
    } catch (const WrongValue& wrong) {
        out.problem = DesignFileProblem::WrongValue;
        out.entry = wrong.entry;
    }
    return out;
}

DesignFileReading readDesignFile(const std::string& path) {
    DesignFileReading out;
    std::error_code error;
    // Only a plain file: a folder, a device or a pipe never ends or never starts.
    if (!std::filesystem::is_regular_file(path, error)) {
        out.problem = DesignFileProblem::Unreadable;
        return out;
    }
    // If the size cannot be read the check is skipped; the text is measured again in
    // parseDesignFile, so a file that grows past the limit is still refused.
    const auto size = std::filesystem::file_size(path, error);
    if (!error && size > kMaxFileSize) {
        out.problem = DesignFileProblem::TooLarge;
        return out;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        out.problem = DesignFileProblem::Unreadable;
        return out;
    }
    std::ostringstream text;
    text << in.rdbuf();
    // Only a read error counts; reaching the end of the file is how a whole read finishes, and an
    // empty file goes on to be reported as Empty.
    if (in.bad()) {
        out.problem = DesignFileProblem::Unreadable;
        return out;
    }
    return parseDesignFile(text.str());
}

// Follows a chain of links so that the rename replaces the file the link points at and the link
// stays. A relative link is taken from the link's folder: /d/a.juv pointing to ../b.juv gives
// /d/../b.juv.
std::string writeTarget(const std::string& path) {
    namespace fs = std::filesystem;
    fs::path at(path);
    std::error_code error;
    // A loop of links ends in the link itself, which the rename then replaces.
    for (int depth = 0; depth < 40 && fs::is_symlink(at, error); ++depth) {
        const fs::path next = fs::read_symlink(at, error);
        if (error) break;
        at = next.is_absolute() ? next : at.parent_path() / next;
    }
    return at.string();
}

// False for a missing file or a non-regular one, so saving to a new name is never refused as
// read-only; true when no write bit is set or the process may not write it.
bool isReadOnlyFile(const std::string& path) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
    return (info.st_mode & 0222) == 0 || access(path.c_str(), W_OK) != 0;
}

namespace {

// The temporary files: "." + the file's name + kTemporaryMark + six characters of mkstemp.
// Earlier versions wrote "." + name + "." + six characters; those of designs are known by
// the design extension before the six characters.
constexpr const char* kTemporaryMark = ".juv-save-";

// mkstemp fills its six X's with letters and digits, so any other character means the name is not
// one of its files.
bool isMkstempSuffix(const std::string& text) {
    if (text.size() != 6) return false;
    for (const char ch : text)
        if (!std::isalnum(static_cast<unsigned char>(ch))) return false;
    return true;
}

// For ".plan.juv-save-a1B2c3" the suffix is "a1B2c3" and the part before ends with the mark. The
// length check before a tail needs at least one character between the leading dot and the tail, so
// ".juv-save-a1B2c3" with no file name is not counted.
bool isOwnTemporaryName(const std::string& name) {
    if (name.size() < 8 || name[0] != '.') return false;
    const std::string suffix = name.substr(name.size() - 6);
    if (!isMkstempSuffix(suffix)) return false;
    const std::string before = name.substr(0, name.size() - 6);
    const std::string mark = kTemporaryMark;
    const std::string legacy = std::string(kDesignFileExtension) + ".";
    const auto endsWith = [&](const std::string& tail) {
        return before.size() > tail.size() + 1 &&
               before.compare(before.size() - tail.size(), tail.size(), tail) == 0;
    };
    return endsWith(mark) || endsWith(legacy);
}

}  // namespace

// Returns 0 on success or the errno of the first step that failed; on failure the target is left
// as it was and the temporary file is removed.
int writeFileAtomically(const std::string& path, const std::string& content) {
    const std::filesystem::path target(writeTarget(path));
    const std::filesystem::path folder =
        target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
    std::string temp =
        (folder / ("." + target.filename().string() + kTemporaryMark + "XXXXXX")).string();
    // The temporary file lies in the target's own folder so the rename stays within one file
    // system, where it replaces the target in one step.
    const int fd = mkstemp(temp.data());
    if (fd < 0) return errno;

    // The new file gets the mode, owner and group the old one had, or what the umask
    // allows. A user who may not give a file away keeps at least its group when a
    // member of it.
    struct stat old {};
    mode_t mode;
    const bool replacing = stat(target.c_str(), &old) == 0;
    if (replacing) {
        mode = old.st_mode & 07777;
    } else {
        // umask can only be read by setting it, so it is set to 0 and at once restored to learn
        // the mask; e.g. mask 022 gives mode 0644.
        const mode_t mask = umask(0);
        umask(mask);
        mode = 0666 & ~mask;
    }
    int failure = 0;
    const char* data = content.data();
    size_t left = content.size();
    // A partial write advances the data and writes the rest; EINTR retries the same write, any
    // other error stops with that errno.
    while (left > 0 && failure == 0) {
        const ssize_t written = write(fd, data, left);
        if (written < 0) {
            if (errno != EINTR) failure = errno;
            continue;
        }
        data += written;
        left -= static_cast<size_t>(written);
    }
    // A failing chown is not a save failure: the owner then stays the saving user and only the
    // group is tried.
    if (failure == 0 && replacing && fchown(fd, old.st_uid, old.st_gid) != 0)
        static_cast<void>(fchown(fd, static_cast<uid_t>(-1), old.st_gid));
    // After the owner: a change of owner may clear the set-id bits.
    if (failure == 0 && fchmod(fd, mode) != 0) failure = errno;
    // The contents are flushed before the rename so that a crash leaves either the old file or the
    // complete new one under the target name.
    if (failure == 0 && fsync(fd) != 0) failure = errno;
    // An error from close counts as well, but never replaces an earlier one.
    if (close(fd) != 0 && failure == 0) failure = errno;
    if (failure == 0 && rename(temp.c_str(), target.c_str()) != 0) failure = errno;
    if (failure != 0) {
        unlink(temp.c_str());
        return failure;
    }
    // The rename itself lasts only once the folder is on the disk too.
    const int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    // The rename has already happened, so a folder that cannot be opened or flushed leaves the
    // save reported as a success.
    if (dir >= 0) {
        fsync(dir);
        close(dir);
    }
    return 0;
}

// Removes only regular files whose names match the temporary pattern; lstat keeps links out. A
// file written within the last minute, as by a save still under way, is kept.
void removeStaleTemporaryFiles(const std::string& folder) {
    namespace fs = std::filesystem;
    std::error_code error;
    fs::directory_iterator it(folder.empty() ? fs::path(".") : fs::path(folder), error);
    const auto now = std::chrono::system_clock::now();
    // The loop stops at the first error of the folder listing, leaving the remaining entries
    // alone.
    for (; !error && it != fs::directory_iterator(); it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (!isOwnTemporaryName(name)) continue;
        struct stat info {};
        if (lstat(it->path().c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
        const auto written = std::chrono::system_clock::time_point(
            std::chrono::seconds(info.st_mtim.tv_sec) +
            std::chrono::duration_cast<std::chrono::system_clock::duration>(
                std::chrono::nanoseconds(info.st_mtim.tv_nsec)));
        if (now - written > std::chrono::minutes(1)) unlink(it->path().c_str());
    }
}

// No stamp for a missing, non-regular or unreadable file, which is what makes a gone file count as
// unchanged.
std::optional<FileStamp> fileStamp(const std::string& path) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    // FNV-1a over the bytes: two texts of the same size and time still differ in it.
    std::uint64_t hash = 14695981039346656037ull;
    char buffer[65536];
    // The last short chunk fails the read yet leaves gcount above zero, so its bytes are still
    // hashed; the next read returns nothing and ends the loop.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        for (std::streamsize i = 0; i < in.gcount(); ++i) {
            hash ^= static_cast<unsigned char>(buffer[i]);
            hash *= 1099511628211ull;
        }
    }
    if (in.bad()) return std::nullopt;
    FileStamp stamp;
    stamp.size = static_cast<std::uintmax_t>(info.st_size);
    // Nanoseconds since the epoch in one number: 2 seconds and 5 nanoseconds give 2000000005, so a
    // change within one second still shows.
    stamp.modified =
        static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    stamp.hash = hash;
    return stamp;
}

}  // namespace juv
