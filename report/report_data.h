// What the report holds between prints: the text and visibility of every field of the
// first page and the picture of each picture field, and the second page when it is printed. Fields
// are found by name without regard to letter case, as the filling step asks for some of them in
// another case.
#pragma once

#include <QByteArray>
#include <QColor>
#include <QString>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "report/design_details.h"
#include "report/report_template.h"

namespace juv {

struct ReportFieldState {
    QString text;
    bool visible = true;
    QColor colour = Qt::black;  // of a text field's text
    // Encoded picture replacing the template's drawing; an empty array shows nothing.
    std::optional<QByteArray> picture;
};

class ReportData {
public:
    ReportData();

    bool has(std::string_view name) const { return findReportField(name) != nullptr; }
    // Throws std::out_of_range for a name the page does not have.
    const ReportFieldState& field(std::string_view name) const;
    const ReportFieldState& field(const ReportField& templateField) const;

    QString text(std::string_view name) const { return field(name).text; }
    bool visible(std::string_view name) const { return field(name).visible; }

    void setText(std::string_view name, const QString& text);
    void setVisible(std::string_view name, bool visible);
    void setColour(std::string_view name, const QColor& colour);
    // Replaces the picture of a picture field with encoded image bytes (JPEG, PNG ...).
    void setPicture(std::string_view name, const QByteArray& bytes);

    // The second page, "Design details" (and the economics on a third); without it the
    // report is its first page alone.
    const std::optional<DesignDetails>& details() const { return details_; }
    void setDetails(std::optional<DesignDetails> details) { details_ = std::move(details); }
    int pageCount() const;

private:
    ReportFieldState& mutableField(std::string_view name);
    size_t indexOf(std::string_view name) const;

    std::vector<ReportFieldState> fields_;  // parallel to reportFields()
    std::optional<DesignDetails> details_;
};

}  // namespace juv
