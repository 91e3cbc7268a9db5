// What the report is filled from: the pages as they stand, the design, the site model in
// use, the program's version, the user texts and the economics figures. The workflow hands it out;
// the report reads nothing else of it.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/design_state.h"
#include "engine/economics.h"
#include "engine/page_model.h"
#include "engine/site_model_choice.h"

namespace juv {

struct ReportSource {
    const PageModel& page;
    const TDesignProject& design;
    SiteModelKind siteModel;
    std::string version;
    std::function<std::string(const std::string& designed)> tr;
    // The Result page's economics figures; none while it shows none.
    std::optional<EconomicsResult> economics;
};

}  // namespace juv
