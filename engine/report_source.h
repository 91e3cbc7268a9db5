// What the report is filled from: the pages as they stand, the design, the site model in
// use, the program's version, the user texts, the economics figures and the loss chain. The
// workflow hands it out; the report reads nothing else of it.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/design_state.h"
#include "engine/economics.h"
#include "engine/loss_chain.h"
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
    // The sky model's loss chain behind the yield; none in the classic model or while the
    // Result page states no yield.
    std::optional<LossChainResult> chain;
};

}  // namespace juv
