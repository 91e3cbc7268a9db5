/*
 * Reads a CSV module list into `TModuleData` records and compares records with the catalogue's
 * modules. `readModuleList` first looks up every header column it needs and stops if any is
 * missing. It then converts each row, collecting faults with the file's line numbers instead of
 * throwing. `KnownModules` gathers modules, from stored rows or from records, under their exact
 * maker and type and under a folded form of both. `judge` sorts a record as the same, the same
 * name with other data, a near duplicate, or new. Numbers are compared as `formatPlainDecimal`
 * text, so "250.0" and "250" agree.
 */
#include "catalogue/module_list.h"

#include <QList>
#include <QString>

#include <cstddef>
#include <cstdio>
#include <iterator>
#include <string_view>
#include <utility>

#include "catalogue/schema.h"
#include "engine/name_text.h"
#include "engine/number_format.h"
#include "engine/ports.h"

namespace juv {

namespace {

// The list's column for each numeric field of the record.
struct Source {
    std::string_view listColumn;
    std::string_view tableColumn;
    double TModuleData::*field;
};

// This order fixes the order of `Values`: `judge` maps index i back to `listColumn`, and the one
// value after the last number is the cell material.
constexpr Source kNumbers[] = {
    {"peak_power_W", "power", &TModuleData::power},
    {"vmpp_V", "MPP_V", &TModuleData::MPP_V},
    {"impp_A", "mpp_i", &TModuleData::mpp_i},
    {"voc_V", "kailu_V", &TModuleData::kailu_V},
    {"isc_A", "duanlu_i", &TModuleData::duanlu_i},
    {"efficiency_pct", "efficient", &TModuleData::efficient},
    {"area_m2", "area", &TModuleData::area},
    {"tc_voc_pct_per_K", "kailu_kx", &TModuleData::kailu_kx},
    {"tc_isc_pct_per_K", "duanlu_dx", &TModuleData::duanlu_dx},
    {"tc_vmpp_mV_per_K", "mpp_mx", &TModuleData::mpp_mx},
};

// Values the list has no column for, as the seed catalogue holds them.
constexpr double kPanelMaxV = 1000;  // [V], the common rating of crystalline modules
constexpr double kIMx = 0;           // [% per degC], MPP current taken as constant

}  // namespace

ModuleList readModuleList(const CsvTable& table) {
    ModuleList list;
    // Every needed column is looked up before returning, so the faults name all missing columns at
    // once.
    const auto index = [&](std::string_view column) -> int {
        const int i = table.column(column);
        if (i < 0) list.faults.push_back("no column " + std::string(column));
        return i;
    };
    const int maker = index("maker");
    const int type = index("module_type");
    const int material = index("cell_material");
    std::vector<int> numbers;
    for (const Source& source : kNumbers) numbers.push_back(index(source.listColumn));
    if (!list.faults.empty()) return list;

    for (const CsvTable::Ragged& row : table.ragged) {
        list.faults.push_back("row " + std::to_string(row.row) + ": " + std::to_string(row.fields) +
                              " fields, the header " + std::to_string(table.header.size()));
    }
    // Ragged rows are left out of `rows`: line numbers are counted past them.
    std::size_t raggedBefore = 0;
    for (std::size_t r = 0; r < table.rows.size(); ++r) {
        while (raggedBefore < table.ragged.size() &&
               table.ragged[raggedBefore].row <= r + 2 + raggedBefore) {
            ++raggedBefore;
        }
        const std::size_t line = r + 2 + raggedBefore;
        const CsvRow& fields = table.rows[r];
        TModuleData m;
        m.product_name = trimmedName(fields[std::size_t(maker)]);
        m.strings_type = trimmedName(fields[std::size_t(type)]);
        // The material is kept as written, untrimmed, unlike maker and type.
        m.material = fields[std::size_t(material)];
        m.panel_maxv = kPanelMaxV;
        m.i_mx = kIMx;
        try {
            for (std::size_t i = 0; i < std::size(kNumbers); ++i) {
                // Converted with the kind of the matching panel_info column, so a list value is
                // held to the catalogue's own rules.
                m.*kNumbers[i].field = numberOf(schema::kModules.column(kNumbers[i].tableColumn),
                                                fields[std::size_t(numbers[i])]);
            }
        } catch (const CatalogueError& e) {
            // One fault per row, for its first bad number; the row is skipped.
            list.faults.push_back("row " + std::to_string(line) + ": " + e.what());
            continue;
        }
        // Checked after trimming, so a name of blanks alone counts as missing.
        if (m.product_name.empty() || m.strings_type.empty()) {
            list.faults.push_back("row " + std::to_string(line) + ": no maker or type");
            continue;
        }
        // The line travels with the module, so later messages can name it.
        list.modules.push_back({line, std::move(m)});
    }
    return list;
}

namespace {

// The name two spellings of one module share: invisible characters gone wherever they
// stand (runs of blanks inside as one blank), and case folded.
std::string foldedName(const std::string& name) {
    QString kept;
    bool blank = false;
    for (const char32_t c : QString::fromStdString(trimmedName(name)).toUcs4()) {
        if (isInvisible(c)) {
            // A blank or a space of another width separates words; a zero-width mark does not.
            blank = blank || c == U' ' || c == 0x3000 || c == 0xA0 || (c >= 0x2000 && c <= 0x200A);
            continue;
        }
        // Blanks before the first kept character are dropped, and trailing blanks never emit one.
        if (blank && !kept.isEmpty()) kept += QLatin1Char(' ');
        blank = false;
        kept += QString::fromUcs4(&c, 1);
    }
    return kept.toCaseFolded().toStdString();
}

// A stored number as the list would give it ("250.0" as "250"); other text as it is.
std::string comparable(const schema::Column& column, const std::string& text) {
    // Text that is no number is returned as stored, so `judge` shows it as it is.
    try {
        return formatPlainDecimal(numberOf(column, text));
    } catch (const CatalogueError&) {
        return text;
    }
}

const schema::Column& materialColumn() { return schema::kModules.column("material"); }

}  // namespace

void KnownModules::addStored(const ColumnText& row) {
    Values values;
    for (const Source& source : kNumbers) {
        const schema::Column& column = schema::kModules.column(source.tableColumn);
        // Values follow `kNumbers` order with the material last, the same shape `valuesOf` gives,
        // so `judge` can compare them index by index.
        values.push_back(comparable(column, row(column)));
    }
    values.push_back(row(materialColumn()));
    const auto name = [&](std::string_view column) { return row(schema::kModules.column(column)); };
    add(name("product_name"), name("strings_type"), std::move(values));
}

KnownModules::Values KnownModules::valuesOf(const TModuleData& module) {
    Values values;
    for (const Source& source : kNumbers)
        values.push_back(formatPlainDecimal(module.*source.field));
    values.push_back(module.material);
    return values;
}

void KnownModules::add(const TModuleData& module) {
    add(module.product_name, module.strings_type, valuesOf(module));
}

void KnownModules::add(const std::string& maker, const std::string& type, Values values) {
    // The first of a name is the one kept.
    exact_.try_emplace({maker, type}, std::move(values));
    // The '\0' keeps maker and type apart: "ab"+"c" and "a"+"bc" get different keys.
    folded_.try_emplace(foldedName(maker) + '\0' + foldedName(type), std::pair{maker, type});
}

KnownModules::Verdict KnownModules::judge(const TModuleData& module) const {
    const auto found = exact_.find({module.product_name, module.strings_type});
    // An exact name is judged on its data before the folded lookup, which is reached only for
    // names not stored exactly.
    if (found != exact_.end()) {
        const Values values = valuesOf(module);
        std::string detail;
        for (std::size_t i = 0; i < values.size(); ++i) {
            // Values are compared as texts; a mismatch adds, for example, "peak_power_W 250, here
            // 260".
            if (values[i] == found->second[i]) continue;
            const std::string_view column =
                i < std::size(kNumbers) ? kNumbers[i].listColumn : "cell_material";
            if (!detail.empty()) detail += "; ";
            const auto shown = [](const std::string& value) {
                return value.empty() ? std::string("(empty)") : value;
            };
            detail.append(column)
                .append(" ")
                .append(shown(found->second[i]))
                .append(", here ")
                .append(shown(values[i]));
        }
        return {detail.empty() ? Kind::Same : Kind::OtherData, detail};
    }
    const auto near =
        folded_.find(foldedName(module.product_name) + '\0' + foldedName(module.strings_type));
    if (near == folded_.end()) return {Kind::New, {}};
    // The catalogue's own spelling is shown, quoted so invisible differences can be seen.
    return {Kind::NearDuplicate,
            quotedName(near->second.first) + " / " + quotedName(near->second.second)};
}

std::string quotedName(const std::string& name) {
    std::string quoted = "\"";
    for (const char32_t c : QString::fromStdString(name).toUcs4()) {
        // Any invisible character other than a plain space is written as a code, so a no-break
        // space shows as "<U+00A0>".
        if (c != U' ' && isInvisible(c)) {
            char code[16];
            std::snprintf(code, sizeof code, "<U+%04X>", static_cast<unsigned>(c));
            quoted += code;
        } else {
            quoted += QString::fromUcs4(&c, 1).toStdString();
        }
    }
    return quoted + "\"";
}

}  // namespace juv
