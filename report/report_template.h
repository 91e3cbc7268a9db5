// The report page as data: every text field and picture field of the one-page
// A4 report with its place, size and style. Positions are millimetres from the
// top-left corner of the printable area, which starts 10 mm inside the paper.
#pragma once

#include <string_view>
#include <vector>

namespace juv {

// The paper: A4 portrait with 10 mm margins on all sides, no page frame.
struct ReportPaper {
    static constexpr double width = 210;   // [mm]
    static constexpr double height = 297;  // [mm]
    static constexpr double margin = 10;   // [mm], every side
    static constexpr double printableWidth = width - 2 * margin;
    static constexpr double printableHeight = height - 2 * margin;
};

enum class FieldKind { Text, Picture };

// The drawings the program paints itself; a picture field shows one of them
// until the filling step gives it picture bytes.
enum class Artwork {
    None,
    Logo,              // the maker's logo
    PvFrame,           // rounded frame of the PV block, with the divider
    PvGeneratorTitle,  // the word PV-generator in blue
    PvModulesTitle,    // the word PV-Modules in blue
    InverterFrame,     // rounded frame of the inverter block
    InverterTitle,     // the word Inverter in blue
    SystemSketch,      // rounded frame with PV arrays, line and utility pole
    GenericInverter,   // stand-in for the product picture
    EnergyMeter,       // small meter icon on the sketch's line
};

// Style flags of a text field.
enum FieldStyle : unsigned {
    fsPlain = 0,
    fsBold = 1u << 0,
    fsVCenter = 1u << 1,  // text centred in the field's height, else at the top
    fsGrows = 1u << 2,    // the field widens to fit its text instead of wrapping
    fsRuled = 1u << 3,    // a ruled line under each text line, across the field
    fsShrinks = 1u << 4,  // the font gets smaller (to 5 pt) until every line fits the height
};

struct ReportField {
    const char* name;
    FieldKind kind;
    double x, y;           // [mm] from the printable area's top-left corner
    double width, height;  // [mm]
    double fontSize;       // [pt]; 0 for pictures
    unsigned style;        // FieldStyle flags
    double lineSpacing;    // extra space between text lines [px at 96 dpi]
    Artwork artwork;       // drawing of a picture field
    bool centred;          // picture centred in the field, else at its top-left

    bool is(unsigned flag) const { return (style & flag) != 0; }
};

// How far a growing field may widen [mm]: up to the next text field to its right on
// the same height (less a millimetre), or to the printable area's right edge.
double growRoom(const ReportField& field);

// Every field of the page in drawing order.
const std::vector<ReportField>& reportFields();

// The field of that name, compared without regard to letter case; nullptr when
// the page has none.
const ReportField* findReportField(std::string_view name);

}  // namespace juv
