#include "workflow/entry_forms.h"

#include "engine/number_parse.h"

#include <algorithm>
#include <exception>
#include <functional>
#include <stdexcept>
#include <utility>

#include "catalogue/record_rules.h"
#include "engine/name_text.h"
#include "engine/number_format.h"

namespace juv {

// Edit1 .. Edit23. The captions keep their trailing blanks: they are the dictionary's keys.
const std::array<const char*, kInverterEntryCount> kInverterEntryCaptions = {
    "moudle type;",
    "Allowed  temperature",
    "Protection Type",
    "Noise level",
    "Communication interfaces",
    "Isolation type ",
    "Dimensions[mm*mm*mm]",
    "Weight[kg]",
    "Peak power[KW]",
    "Max. Power[kw]",
    "Max. DC Voltage [V]",
    "MPP-Min.voltage[V]",
    "MPPT voltage range [V] ",
    "Max. DC current [A] ",
    "Wiring connect type",
    "Rated AC power [KW] ",
    "Max.AC power[kW]",
    "Grid voltage range [V]",
    "Grid frequency range [Hz]",
    "THD at rated output ",
    "Power factor ",
    "Max. efficiency ",
    "Euro efficiency (at nom) ",
};

// Edit1 .. Edit15, in the order of the module table's columns.
const std::array<const char*, kModuleEntryCount> kModuleEntryCaptions = {
    "Manufacturer",
    "Moudle-type",
    "Peak power[W]",
    "MPP-voltage[V]",
    "MPP-current[A]",
    "Open circuit voltage[V]",
    "Short circuit current[A]",
    "Allowed system voltage  [V]",
    "Efficiency[%]",
    "Modul area[m2]",
    "Material of the solar cells",
    "Temp. coefficient of open circuit voltage[%/°C]",
    "Temp. coefficient of short circuit current[%/°C]",
    "Temp. coefficient of MPP voltage[%/°C]",
    "Temp. coefficient of MPP current[%/°C]",
};

namespace {

constexpr const char* kNotANumber = "%1 must be a number!";
constexpr const char* kNotAboveZero = "%1 must be above 0!";
constexpr const char* kNotAbove = "%1 must be above %2!";

constexpr const char* kNotFilled = "Please check if some unit not filled!";
constexpr const char* kNoPicture = "Please load this inverter picture!";
constexpr const char* kInverterStored = "Database has added this inverter information!";
constexpr const char* kModuleStored = "Database has added this Solar panels!";
constexpr const char* kWriteFailed = "Database review error";
constexpr const char* kReadOnly = "The catalogue cannot be written: %1";

// The general format with "." whatever the locale: the catalogue's texts are the same
// on every machine.
std::string catalogueGeneral(double value) {
    std::string text = formatGeneral(value);
    const char separator = decimalSeparator();
    if (separator != '.') {
        for (char& c : text) {
            if (c == separator) c = '.';
        }
    }
    return text;
}

// Runs the writes as one: when any of them fails, none stays. On failure the message is
// shown and false returned. The insert checks for a row of the same name again inside the
// transaction; one that another designer has stored since the form's own check undoes
// everything and is passed on as CatalogueDuplicate.
bool writeTogether(Catalogue& catalogue, const UserTexts& texts, Messages& messages,
                   const std::function<void()>& writes) {
    try {
        catalogue.BeginWrite();
    } catch (const CatalogueReadOnly& readOnly) {
        std::string text = texts.text(kReadOnly);
        if (const auto at = text.find("%1"); at != std::string::npos)
            text.replace(at, 2, readOnly.where());
        messages.show(text);
        return false;
    } catch (const std::exception& e) {
        messages.showDetailed(texts.text(kWriteFailed), e.what());
        return false;
    }
    try {
        writes();
        catalogue.CommitWrite();
        return true;
    } catch (const CatalogueDuplicate&) {
        catalogue.RollbackWrite();
        throw;
    } catch (const std::exception& e) {
        catalogue.RollbackWrite();
        messages.showDetailed(texts.text(kWriteFailed), e.what());
        return false;
    }
}

std::string replaced(std::string text, const std::string& mark, const std::string& by) {
    if (const auto at = text.find(mark); at != std::string::npos) text.replace(at, mark.size(), by);
    return text;
}

// The entry that holds a column: the module form's entries follow the table's columns; the
// inverter form's too, but for the two efficiencies, entered as the fractions
// (xiaolv_zuida, xiaolv_erding) in place of the percentage texts.
int entryOf(const schema::Column& column, const schema::Table& table) {
    if (&table == &schema::kInverters) {
        if (column.name == "xiaolv_zuida") return 21;
        if (column.name == "xiaolv_erding") return 22;
    }
    return static_cast<int>(table.index(column.name));
}

// The message for the first fault of a record about to be written, and its entry.
std::pair<int, std::string> faultMessage(const RowFault& fault, const schema::Table& table,
                                         const UserTexts& texts) {
    const auto caption = [&](const schema::Column& column) {
        const int entry = entryOf(column, table);
        const char* designed = &table == &schema::kModules
                                   ? kModuleEntryCaptions[std::size_t(entry)]
                                   : kInverterEntryCaptions[std::size_t(entry)];
        return trimmedName(texts.text(designed));
    };
    std::string text;
    switch (fault.rule) {
        case RowFault::Rule::NotANumber:
            text = replaced(texts.text(kNotANumber), "%1", caption(*fault.column));
            break;
        case RowFault::Rule::NotAbove:
            text = replaced(replaced(texts.text(kNotAbove), "%1", caption(*fault.column)), "%2",
                            caption(*fault.other));
            break;
        default:  // the forms' tables know no other rule that a read refuses
            text = replaced(texts.text(kNotAboveZero), "%1", caption(*fault.column));
            break;
    }
    return {entryOf(*fault.column, table), text};
}

void requireCount(const std::vector<std::string>& texts, int count) {
    if (texts.size() != static_cast<std::size_t>(count)) {
        throw std::invalid_argument("entry form: expected " + std::to_string(count) +
                                    " entries, got " + std::to_string(texts.size()));
    }
}

}  // namespace

int firstEmptyEntry(const std::vector<std::string>& texts) {
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (texts[i].empty()) return static_cast<int>(i);
    }
    return -1;
}

int firstUnfilledEntry(const std::vector<std::string>& texts, const std::vector<int>& nameEntries) {
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const bool name =
            std::find(nameEntries.begin(), nameEntries.end(), int(i)) != nameEntries.end();
        if (texts[i].empty() || (name && trimmedName(texts[i]).empty())) return int(i);
    }
    return -1;
}

std::optional<double> entryDecimal(const std::string& text) {
    double value = 0;
    if (!parsePlainDecimal(text, value)) return std::nullopt;
    return value;
}

std::optional<int> entryWhole(const std::string& text) {
    int value = 0;
    if (!parseInteger(text, value)) return std::nullopt;
    return value;
}

std::optional<TInverterData> inverterFromEntries(const std::vector<std::string>& texts) {
    requireCount(texts, kInverterEntryCount);
    const auto peak = entryDecimal(texts[8]);             // Edit9
    const auto maxPower = entryDecimal(texts[9]);         // Edit10
    const auto minMpp = entryWhole(texts[11]);            // Edit12
    const auto maxEfficiency = entryDecimal(texts[21]);   // Edit22
    const auto euroEfficiency = entryDecimal(texts[22]);  // Edit23
    if (!peak || !maxPower || !minMpp || !maxEfficiency || !euroEfficiency) return std::nullopt;

    TInverterData d;
    d.inverter_type = trimmedName(texts[0]);
    d.work_temp = texts[1];
    d.protect_grade = texts[2];
    d.noise_grade = texts[3];
    d.pinterface = texts[4];
    d.geli_type = texts[5];
    d.ssize = texts[6];
    d.weight = texts[7];
    d.power_erding = formatPlainDecimal(*peak);
    d.power_DC_MAX = formatPlainDecimal(*maxPower);
    d.power_DC_MAX_value = *maxPower;
    d.max_v = texts[10];
    d.MPP_min = std::to_string(*minMpp);
    d.MPP_min_value = *minMpp;
    d.mpp_range = texts[12];
    d.input_maxI = texts[13];
    d.wire_type = texts[14];
    d.output_ACpower = texts[15];
    d.output_ACpower_max = texts[16];
    d.range_v = texts[17];
    d.range_hz = texts[18];
    d.zongxiebo = texts[19];
    d.factor_power = texts[20];
    // Entered as fractions; shown on the inverter page as percentages.
    d.xiaolv_max = catalogueGeneral(*maxEfficiency * 100) + "%";
    d.xiaolv_zuida = formatPlainDecimal(*maxEfficiency);
    d.xiaolv_zuida_value = *maxEfficiency;
    d.xiaolv_ouzhou = catalogueGeneral(*euroEfficiency * 100) + "%";
    d.xiaolv_erding = formatPlainDecimal(*euroEfficiency);
    d.xiaolv_erding_value = *euroEfficiency;
    return d;
}

std::optional<TModuleData> moduleFromEntries(const std::vector<std::string>& texts) {
    requireCount(texts, kModuleEntryCount);
    TModuleData m;
    m.product_name = trimmedName(texts[0]);
    m.strings_type = trimmedName(texts[1]);
    m.material = texts[10];
    // Edit3 .. Edit10 and Edit12 .. Edit15; Edit11 is the cell material.
    const std::pair<std::size_t, double*> numbers[] = {
        {2, &m.power},     {3, &m.MPP_V},      {4, &m.mpp_i},     {5, &m.kailu_V},
        {6, &m.duanlu_i},  {7, &m.panel_maxv}, {8, &m.efficient}, {9, &m.area},
        {11, &m.kailu_kx}, {12, &m.duanlu_dx}, {13, &m.mpp_mx},   {14, &m.i_mx}};
    for (const auto& [entry, field] : numbers) {
        const auto value = entryDecimal(texts[entry]);
        if (!value) return std::nullopt;
        *field = *value;
    }
    return m;
}

EntryOutcome inverterEntryOk(const InverterEntries& form, Catalogue& catalogue,
                             const UserTexts& texts, Messages& messages, EntryFormView& view) {
    requireCount(form.texts, kInverterEntryCount);
    const int empty = firstUnfilledEntry(form.texts, {0});
    if (empty >= 0) {
        view.focusEntry(empty);
        messages.show(texts.text(kNotFilled));
        return EntryOutcome::EntryEmpty;
    }
    if (!form.pictureLoaded) {
        messages.show(texts.text(kNoPicture));
        return EntryOutcome::PictureMissing;
    }
    // One guarded unit: a failing check or conversion is dropped silently; the row and
    // its picture are written together or not at all, and a failed write is reported.
    const auto alreadyStored = [&] {
        view.clearForm();
        view.focusEntry(0);
        messages.show(texts.text(kInverterStored));
        return EntryOutcome::AlreadyStored;
    };
    try {
        const std::string model = trimmedName(form.texts[0]);
        if (catalogue.InverterExists(model)) return alreadyStored();
        // Every conversion before the insert: an entry that does not convert stores nothing.
        const std::optional<TInverterData> inverter = inverterFromEntries(form.texts);
        if (!inverter) return EntryOutcome::NotStored;
        // A row that every read would refuse is never written.
        if (const auto faults = inverterReadFaults(*inverter); !faults.empty()) {
            const auto [entry, text] = faultMessage(faults.front(), schema::kInverters, texts);
            view.focusEntry(entry);
            messages.show(text);
            return EntryOutcome::ImpossibleValue;
        }
        const bool written = writeTogether(catalogue, texts, messages, [&] {
            catalogue.InsertInverter(*inverter);
            // Without the new row nothing is written, and the step still passes.
            catalogue.StoreInverterPicture(model, form.picture);
        });
        return written ? EntryOutcome::Saved : EntryOutcome::WriteFailed;
    } catch (const CatalogueDuplicate&) {
        // Another designer stored the model between the check and the insert.
        return alreadyStored();
    } catch (const std::exception&) {
        return EntryOutcome::NotStored;
    }
}

EntryOutcome moduleEntryOk(const std::vector<std::string>& entries, Catalogue& catalogue,
                           const UserTexts& texts, Messages& messages, EntryFormView& view) {
    requireCount(entries, kModuleEntryCount);
    const std::string maker = trimmedName(entries[0]);
    const std::string type = trimmedName(entries[1]);
    const int empty = firstUnfilledEntry(entries, {0, 1});
    if (empty >= 0) {
        // This form moves the focus once the message is closed.
        messages.show(texts.text(kNotFilled));
        view.focusEntry(empty);
        return EntryOutcome::EntryEmpty;
    }
    try {
        if (catalogue.ModuleExists(maker, type)) {
            messages.show(texts.text(kModuleStored));
            return EntryOutcome::AlreadyStored;
        }
        const std::optional<TModuleData> module = moduleFromEntries(entries);
        if (!module) return EntryOutcome::NotStored;
        if (const auto faults = moduleReadFaults(*module); !faults.empty()) {
            const auto [entry, text] = faultMessage(faults.front(), schema::kModules, texts);
            messages.show(text);
            view.focusEntry(entry);
            return EntryOutcome::ImpossibleValue;
        }
        const bool written =
            writeTogether(catalogue, texts, messages, [&] { catalogue.InsertModule(*module); });
        return written ? EntryOutcome::Saved : EntryOutcome::WriteFailed;
    } catch (const CatalogueDuplicate&) {
        // Another designer stored the module between the check and the insert.
        messages.show(texts.text(kModuleStored));
        return EntryOutcome::AlreadyStored;
    } catch (const std::exception&) {
        return EntryOutcome::NotStored;
    }
}

}  // namespace juv
