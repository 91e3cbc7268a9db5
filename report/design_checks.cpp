#include "report/design_checks.h"

#include <algorithm>
#include <utility>

namespace juv {

const std::vector<StringCheckRow>& stringCheckRows() {
    using S = StringControls;
    static const std::vector<StringCheckRow> rows{
        {"MPP-voltage of string at 15Deg.C", &S::mpp15, &S::markMPP15, &S::mppMin, scMPP15},
        {"MPP-voltage of string at 50Deg.C", &S::mpp50, &S::markMPP50, &S::mppMin, scMPP50},
        {"MPP-voltage of string at 70Deg.C", &S::mpp70, &S::markMPP70, &S::mppMin, scMPP70},
        {"Min.MPP-voltage,selected gride voltage[V]", &S::mppMin, nullptr, nullptr, scMPP15},
        {"Open-circuit voltage of string at -10Deg.C", &S::kailu10, &S::markKailu10, &S::kailuMax,
         scKailu10},
        {"Open-circuit voltage of string at 25Deg.C", &S::kailu25, &S::markKailu25, &S::kailuMax,
         scKailu25},
        {"Max.inverter DC voltage permitted[V]", &S::kailuMax, nullptr, nullptr, scKailu10},
        {"Max.current of PV-generator[A]", &S::current, &S::markCurrent, &S::currentMax, scCurrent},
        {"Max.DC current permitted[A]", &S::currentMax, nullptr, nullptr, scCurrent},
        {"String power(input)[W]", &S::power, nullptr, nullptr, scCurrent},
    };
    return rows;
}

const std::vector<MarkedCheck>& markedChecks() {
    static const std::vector<MarkedCheck> checks = [] {
        std::vector<MarkedCheck> all;
        for (const StringControls& s : DesignWorkflow::stringControls())
            for (const StringCheckRow& row : stringCheckRows())
                if (row.mark != nullptr)
                    all.push_back(
                        {MarkedCheck::StringCheck, s.*row.mark, row.caption, "", s.letter});
        all.push_back({MarkedCheck::PowerRatio, kPowerRatioMark, kPowerRatioCaption, "", 0});
        const auto& cables = DesignWorkflow::cableControls();
        for (size_t i = 0; i < cables.size(); ++i) {
            const bool ac = i == CabAC;
            all.push_back({MarkedCheck::CableLoss, cables[i].mark, kLossRateCaption,
                           ac ? "AC-Side" : "DC-Side",
                           ac ? '\0' : DesignWorkflow::stringControls()[i].letter});
        }
        return all;
    }();
    return checks;
}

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

// One text per caption, in the order of first appearance, with the strings or runs.
std::vector<std::string> grouped(const std::vector<const MarkedCheck*>& checks,
                                 const std::function<std::string(const std::string&)>& tr) {
    std::vector<std::pair<std::string, std::vector<std::string>>> byCaption;
    for (const MarkedCheck* check : checks) {
        auto it = std::find_if(byCaption.begin(), byCaption.end(),
                               [&](const auto& entry) { return entry.first == check->caption; });
        if (it == byCaption.end()) it = byCaption.insert(byCaption.end(), {check->caption, {}});
        const std::string which = whichOf(*check, tr);
        if (!which.empty()) it->second.push_back(which);
    }
    std::vector<std::string> texts;
    for (const auto& [caption, which] : byCaption) {
        std::string text = tr(caption);
        for (size_t i = 0; i < which.size(); ++i) text += (i == 0 ? " (" : ", ") + which[i];
        if (!which.empty()) text += ")";
        texts.push_back(std::move(text));
    }
    return texts;
}

}  // namespace

std::vector<CheckVerdict> checkFindings(const PageModel& page,
                                        const std::function<std::string(const std::string&)>& tr) {
    std::vector<const MarkedCheck*> danger, warning;
    for (const MarkedCheck& check : markedChecks()) {
        const TCheckMark mark = page.control(check.mark).mark;
        if (mark == cmDanger && check.kind == MarkedCheck::StringCheck)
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
