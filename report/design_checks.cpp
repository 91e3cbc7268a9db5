#include "report/design_checks.h"

#include <algorithm>
#include <utility>

#include "engine/number_format.h"

namespace juv {

namespace {

// The string or run of a check as the user reads it: "A", "DC-Side B", "AC-Side".
std::string whichOf(const MarkedCheck& check,
                    const std::function<std::string(const std::string&)>& tr) {
    std::string which = check.side.empty() ? std::string() : tr(check.side);
    if (check.letter != 0) {
        if (!which.empty()) which += ' ';
        which += check.letter;
    }
    return which;
}

// The caption as the user reads it; an input's caption names its input.
std::string captionOf(const MarkedCheck& check,
                      const std::function<std::string(const std::string&)>& tr) {
    return check.input != 0 ? fillNumbers(tr(check.caption), {check.input}) : tr(check.caption);
}

// One text per caption, in the order of first appearance, with the strings or runs.
std::vector<std::string> grouped(const std::vector<const MarkedCheck*>& checks,
                                 const std::function<std::string(const std::string&)>& tr) {
    std::vector<std::pair<std::string, std::vector<std::string>>> byCaption;
    for (const MarkedCheck* check : checks) {
        const std::string caption = captionOf(*check, tr);
        auto it = std::find_if(byCaption.begin(), byCaption.end(),
                               [&](const auto& entry) { return entry.first == caption; });
        if (it == byCaption.end()) it = byCaption.insert(byCaption.end(), {caption, {}});
        const std::string which = whichOf(*check, tr);
        if (!which.empty()) it->second.push_back(which);
    }
    std::vector<std::string> texts;
    for (const auto& [caption, which] : byCaption) {
        std::string text = caption;
        for (size_t i = 0; i < which.size(); ++i) text += (i == 0 ? " (" : ", ") + which[i];
        if (!which.empty()) text += ")";
        texts.push_back(std::move(text));
    }
    return texts;
}

}  // namespace

std::vector<CheckVerdict> checkFindings(const PageModel& page,
                                        const std::function<std::string(const std::string&)>& tr) {
    const std::vector<MarkedCheck> checks = markedChecks();
    std::vector<const MarkedCheck*> danger, warning;
    for (const MarkedCheck& check : checks) {
        const TCheckMark mark = page.control(check.mark).mark;
        if (mark == cmDanger &&
            (check.kind == MarkedCheck::StringCheck || check.kind == MarkedCheck::InputCurrent))
            danger.push_back(&check);
        else if (mark == cmWarning || mark == cmDanger)
            warning.push_back(&check);
    }
    std::vector<CheckVerdict> findings;
    if (!danger.empty())
        findings.push_back({CheckVerdict::Danger,
                            tr("System in danger.Please check your dimensioning!"),
                            grouped(danger, tr)});
    if (!warning.empty())
        findings.push_back({CheckVerdict::Warning,
                            tr("Please check the marked values of the design:"),
                            grouped(warning, tr)});
    return findings;
}

CheckVerdict checkVerdict(const PageModel& page,
                          const std::function<std::string(const std::string&)>& tr) {
    // In danger the band names the checks in danger only; else every marked check, which
    // are then exactly the warnings.
    std::vector<CheckVerdict> findings = checkFindings(page, tr);
    return findings.empty() ? CheckVerdict{} : std::move(findings.front());
}

}  // namespace juv
