/*
 * Keeps one ReportFieldState per template field, in the order of reportFields(), and reaches each
 * by looking its name up in the template. Every getter and setter goes through indexOf, so a name
 * the template lacks throws std::out_of_range instead of adding a field. The page count is one,
 * plus the details sheets when details are set.
 */
#include "report/report_data.h"

#include "report/details_render.h"

#include <stdexcept>
#include <string>

namespace juv {

ReportData::ReportData() : fields_(reportFields().size()) {}

size_t ReportData::indexOf(std::string_view name) const {
    const ReportField* found = findReportField(name);
    if (found == nullptr) throw std::out_of_range("the report has no field " + std::string(name));
    // The field's offset in reportFields() is its index in fields_, which the constructor sized to
    // the same length.
    return static_cast<size_t>(found - reportFields().data());
}

const ReportFieldState& ReportData::field(std::string_view name) const {
    return fields_[indexOf(name)];
}

const ReportFieldState& ReportData::field(const ReportField& templateField) const {
    return field(std::string_view(templateField.name));
}

ReportFieldState& ReportData::mutableField(std::string_view name) { return fields_[indexOf(name)]; }

void ReportData::setText(std::string_view name, const QString& text) {
    mutableField(name).text = text;
}

void ReportData::setVisible(std::string_view name, bool visible) {
    mutableField(name).visible = visible;
}

void ReportData::setColour(std::string_view name, const QColor& colour) {
    mutableField(name).colour = colour;
}

void ReportData::setPicture(std::string_view name, const QByteArray& bytes) {
    mutableField(name).picture = bytes;
}

int ReportData::pageCount() const { return details_ ? 1 + detailsSheetCount(*details_) : 1; }

}  // namespace juv
