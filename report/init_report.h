// Filling the report page from what the pages currently show.
#pragma once

#include <functional>
#include <string>

#include "engine/design_state.h"
#include "engine/design_table.h"
#include "engine/page_model.h"
#include "engine/report_source.h"
#include "engine/site_model_choice.h"
#include "report/report_data.h"

namespace juv {

// The user text for a designed English caption.
using CaptionLookup = std::function<std::string(const std::string& designed)>;

// The two fields of the band above the disclaimer that tell how the checks stand: the
// danger text in red or the warning text, and below it the checks it names.
inline constexpr const char* kVerdictHeadingField = "Check_Verdict";
inline constexpr const char* kVerdictChecksField = "Check_List";

// Whether the report prints a string: neither of its counts reads "0".
bool reportedString(const PageModel& page, StringId s);

// Writes every field of the report: captions in the current language, values as
// the pages show them, the three module values of each string from its module
// data. A string whose parallel count or modules per string reads "0" has its
// column hidden (texts left as they were); every call sets all three columns'
// visibility again. The footer names the site model in use.
void InitReport(ReportData& report, const PageModel& page, const TDesignProject& design,
                SiteModelKind siteModel, const CaptionLookup& tr);
void InitReport(ReportData& report, const ReportSource& source);

}  // namespace juv
