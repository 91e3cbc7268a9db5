// What the report is filled from: the pages as they stand, the design, the site model in
// use, the program's version and the user texts. The workflow hands it out; the report
// reads nothing else of it.
#pragma once

#include <functional>
#include <string>

#include "engine/design_state.h"
#include "engine/page_model.h"
#include "engine/site_model_choice.h"

namespace juv {

struct ReportSource {
    const PageModel& page;
    const TDesignProject& design;
    SiteModelKind siteModel;
    std::string version;
    std::function<std::string(const std::string& designed)> tr;
};

}  // namespace juv
