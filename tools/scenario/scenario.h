// Plays user events from a scenario against the workflow and prints the page
// model: the heart of the replay tool and of the workflow tests.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/ports.h"
#include "tools/scenario/json.h"
#include "workflow/design_document.h"
#include "workflow/design_workflow.h"

namespace juv {

// A step that cannot happen: unknown name, item not in the list, a disabled tab,
// a read-only or disabled input.
class ScenarioError : public std::runtime_error {
public:
    ScenarioError(int step, const std::string& why)
        : std::runtime_error("step " + std::to_string(step) + ": " + why), step_(step) {}
    int step() const { return step_; }

private:
    int step_;
};

// Message boxes as a record: the step that showed each, -1 during start-up.
class RecordedMessages : public Messages {
public:
    struct Entry {
        int step;
        std::string text;
        std::string detail;  // the detailed text, "" for a plain message
    };
    void show(const std::string& text) override { entries.push_back({currentStep, text, {}}); }
    void showDetailed(const std::string& text, const std::string& detail) override {
        entries.push_back({currentStep, text, detail});
    }
    int currentStep = -1;
    std::vector<Entry> entries;
};

class ScenarioPlayer {
public:
    ScenarioPlayer(DesignWorkflow& workflow, RecordedMessages& messages)
        : workflow_(workflow), messages_(messages) {}

    // Plays {"steps": [...]}; throws ScenarioError for a step that cannot happen.
    void play(const Json& scenario);
    void playStep(const Json& step, int index);

    // Handles {"print": file} and {"print": file, "details": false}, which leaves the
    // design details out; installed by the tool once the report exists.
    std::function<void(const std::string& file, bool details)> print;
    // Handles {"save": file} and {"open": file}. A failed save or open is not a
    // step error: it shows its message, as in the window. A save over the design's
    // file that changed on disk overwrites it, after the message that it changed.
    DesignDocument* document = nullptr;

private:
    DesignWorkflow& workflow_;
    RecordedMessages& messages_;
};

// The page model as one JSON object (caption, currentPage, pages, texts, marks,
// items, disabled, readOnly, hidden, menu, messages).
Json pageModelJson(const DesignWorkflow& workflow, const RecordedMessages& messages);

// What the plant earns: {"savingsYear1", "paybackYear", "npv", "lcoe", "co2", "cashflow":
// [the cumulative cash flow of each year]}, the texts as the Result page shows them without
// the currency; null while the Result page shows no figures (Investment 0, or no yield).
// "lcoe" is null when the plant yields nothing.
Json economicsJson(const DesignWorkflow& workflow);
// The sky model's loss diagram, [["Irradiation at STC", "1234.5"], …] (kWh, "0.0"); null in
// the classic model or while no yield is stated.
Json yieldChainJson(const DesignWorkflow& workflow);
// The planes of the strings in use as the loss chain computed them, [{"string": "A", "tilt":
// 30, "azimuth": 0, "irradiation": "1234.5" (kWh/m2 a year), "share": "50.0%" (of the
// yield)}, …]; null whenever yieldChain is.
Json planesJson(const DesignWorkflow& workflow);

const char* markName(TCheckMark mark);

}  // namespace juv
