/*
 * Replays scenario steps against a DesignWorkflow one at a time and turns the resulting page state
 * into JSON. play checks the outer shape and hands each step, with its index, to playStep.
 * playStep records that index in the shared RecordedMessages, then acts on the first key it
 * recognises. Before acting, each step runs the checks the window would run (name, kind, enabled,
 * visible, list membership) and throws ScenarioError instead. pageModelJson and its economics,
 * yield chain and planes helpers read the workflow afterwards; the last three give null while the
 * workflow holds no such result.
 */
#include "tools/scenario/scenario.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <utility>

#include "engine/coordinates.h"
#include "engine/number_format.h"
#include "engine/number_input.h"
#include "tools/scenario/sizing_json.h"
#include "workflow/location_page.h"
#include "workflow/result_page.h"

namespace juv {

// The name printed under "marks"; any mark other than the three named ones prints as "none".
const char* markName(TCheckMark mark) {
    switch (mark) {
        case cmOk:
            return "ok";
        case cmWarning:
            return "warning";
        case cmDanger:
            return "danger";
        default:
            return "none";
    }
}

void ScenarioPlayer::play(const Json& scenario) {
    const auto steps = scenario.find("steps");
    // The lookup before the object test is harmless: the library's find on a non-object gives
    // end(). The error carries step -1 because no step has begun.
    if (!scenario.is_object() || steps == scenario.end() || !steps->is_array())
        throw ScenarioError(-1, "the scenario is not an object with a \"steps\" array");
    // Steps run in order, and the first failing step's exception ends the run; effects of earlier
    // steps stay in the workflow.
    for (size_t i = 0; i < steps->size(); ++i) playStep((*steps)[i], static_cast<int>(i));
}

void ScenarioPlayer::playStep(const Json& step, int index) {
    PageModel& page = workflow_.page();
    // Set before any check, so that messages shown during this step, and the step number main
    // prints for any other exception, name this step even when it fails.
    messages_.currentStep = index;
    if (!step.is_object()) throw ScenarioError(index, "a step must be an object");
    // Returns a reference into `step`, valid only while the step lives; a missing key and a
    // non-string value give the same error.
    const auto need = [&](const char* key) -> const std::string& {
        const auto it = step.find(key);
        if (it == step.end() || !it->is_string())
            throw ScenarioError(index, quoteForMessage(key) + " must be a string");
        return it->get_ref<const std::string&>();
    };

    // The losses dialog is reached through its menu command, which the sky model enables.
    const auto lossesDialog = [&](const std::string& name) {
        // The last menu item captioned as the losses command decides; with no such item the dialog
        // counts as disabled.
        bool enabled = false;
        for (const auto& item : page.menuItems())
            if (item.caption == kLossesCommand) enabled = item.enabled;
        if (!enabled)
            throw ScenarioError(index, "the input " + quoteForMessage(name) +
                                           " is in the losses dialog, which is disabled");
    };
    // With several action keys in one step, such as "choose" and "type", the first branch in this
    // order wins and the other keys are ignored.
    if (step.contains("choose")) {
        const std::string& name = need("choose");
        const std::string& text = need("text");
        // The mounting choice lives in the losses dialog, not in a page list, so it is handled
        // before the list lookup below.
        if (name == kMountingInput) {  // the losses dialog's choice, made and confirmed
            lossesDialog(name);
            if (!workflow_.result().chooseMounting(text))
                throw ScenarioError(index, quoteForMessage(text) + " is not an item of " + name);
            return;
        }
        // has is tested first, so an unknown name is reported rather than looked up.
        if (!page.has(name) || page.control(name).kind != ControlKind::List)
            throw ScenarioError(index, "no list named " + quoteForMessage(name));
        const Control& c = page.control(name);
        if (!page.effectivelyEnabled(name) || !c.visible)
            throw ScenarioError(index, "the list " + quoteForMessage(name) + " is disabled");
        // Items match by exact text and the first match wins; its position is the index chosen,
        // e.g. "B" in ["A", "B"] gives 1.
        const auto it = std::find(c.items.begin(), c.items.end(), text);
        if (it == c.items.end())
            throw ScenarioError(index, quoteForMessage(text) + " is not an item of " + name);
        page.userChoose(name, static_cast<int>(it - c.items.begin()));
    } else if (step.contains("type")) {
        const std::string& name = need("type");
        const std::string& text = need("text");
        // The inputs of the "Economics…" dialog, typed and confirmed.
        if (economicsInput(name) != nullptr) {
            // Dialog inputs are looked up before the page's controls, so their names never reach
            // the page checks below.
            if (!workflow_.result().typeEconomics(name, text))
                throw ScenarioError(index, "the input " + quoteForMessage(name) + " refuses " +
                                               quoteForMessage(text));
            return;
        }
        // The percentages of the "Losses…" dialog, typed and confirmed.
        if (lossInput(name) != nullptr) {
            // The economics inputs above need no enabled menu item; the losses inputs need the
            // losses command enabled.
            lossesDialog(name);
            if (!workflow_.result().typeLoss(name, text))
                throw ScenarioError(index, "the input " + quoteForMessage(name) + " refuses " +
                                               quoteForMessage(text));
            return;
        }
        if (!page.has(name)) throw ScenarioError(index, "no input named " + quoteForMessage(name));
        const Control& c = page.control(name);
        // Lists, labels and other kinds refuse typing even when the name exists.
        if (c.kind != ControlKind::NumberInput && c.kind != ControlKind::TextField)
            throw ScenarioError(index, quoteForMessage(name) + " is not an input");
        if (!page.effectivelyEnabled(name) || !c.visible)
            throw ScenarioError(index, "the input " + quoteForMessage(name) + " is disabled");
        if (c.readOnly)
            throw ScenarioError(index, "the input " + quoteForMessage(name) + " is read-only");
        // The window's field refuses such a keystroke; the handlers never see the text.
        if (c.kind == ControlKind::NumberInput && !numberFieldAccepts(text))
            throw ScenarioError(
                index, "the input " + quoteForMessage(name) + " refuses " + quoteForMessage(text));
        // Reached only after every check, so the handlers see no text the window would have
        // refused.
        page.userType(name, text);
    } else if (step.contains("page")) {
        const std::string& name = need("page");
        const auto& pages = page.pageNames();
        // The position of the name in pageNames is the tab index given to selectPage; false from
        // selectPage means the tab is disabled.
        const auto it = std::find(pages.begin(), pages.end(), name);
        if (it == pages.end()) throw ScenarioError(index, "no page named " + quoteForMessage(name));
        if (!workflow_.selectPage(static_cast<int>(it - pages.begin())))
            throw ScenarioError(index, "the tab of " + name + " is disabled");
    } else if (step.contains("menu")) {
        const std::string& caption = need("menu");
        bool known = false;
        for (const auto& item : page.menuItems())
            if (item.caption == caption && !item.menu.empty()) known = true;
        if (!known) throw ScenarioError(index, "no menu item " + quoteForMessage(caption));
        if (!workflow_.menuCommand(caption))
            throw ScenarioError(index,
                                "the menu item " + quoteForMessage(caption) + " is disabled");
    } else if (step.contains("coordinates")) {
        // {"coordinates": {"lat": 48.37, "lon": 10.9, "height": 494, "name": "Augsburg"}}:
        // the country list's "Coordinates…" item, and its dialog filled in and confirmed.
        // The name may be left out, as in the dialog.
        const Json& point = step["coordinates"];
        if (!point.is_object()) throw ScenarioError(index, "\"coordinates\" must be an object");
        const auto real = [&](const char* key, double low, double high) {
            const auto it = point.find(key);
            if (it == point.end() || !it->is_number())
                throw ScenarioError(index, quoteForMessage(key) + " must be a number");
            const double value = it->get<double>();
            // Bounds are inclusive; the negated test refuses any value not inside [low, high].
            if (!(value >= low && value <= high))
                throw ScenarioError(index, "the dialog refuses " + quoteForMessage(key) + " " +
                                               formatGeneral(value));
            return value;
        };
        const double lat = real("lat", -kMaxLatitude, kMaxLatitude);
        const double lon = real("lon", -kMaxLongitude, kMaxLongitude);
        const auto height = point.find("height");
        // A whole JSON number is required: 494 passes, 494.0 is refused because the library reads
        // it as a floating-point value.
        if (height == point.end() || !height->is_number_integer())
            throw ScenarioError(index, "\"height\" must be a whole number");
        const auto metres = height->get<std::int64_t>();
        // Checked as a 64-bit value, before it is narrowed to int for the dialog.
        if (metres < kLowestHeight || metres > kHighestHeight)
            throw ScenarioError(index, "the dialog refuses \"height\" " + std::to_string(metres));
        std::string name;
        if (const auto it = point.find("name"); it != point.end()) {
            if (!it->is_string()) throw ScenarioError(index, "\"name\" must be a string");
            name = it->get<std::string>();
        }
        const Control& c = page.control("ComboBox1");
        // Compared with the translated caption, the text the list itself holds in the current
        // interface language.
        const auto item = std::find(c.items.begin(), c.items.end(), workflow_.tr("Coordinates…"));
        if (!page.effectivelyEnabled("ComboBox1") || !c.visible || item == c.items.end())
            throw ScenarioError(index, "the country list offers no coordinates");
        // The step is the dialog: a window's own dialog does not open as well.
        const std::function<void()> dialog = std::exchange(workflow_.onCoordinates, nullptr);
        page.userChoose("ComboBox1", static_cast<int>(item - c.items.begin()));
        workflow_.onCoordinates = dialog;
        workflow_.location().chooseCoordinates(lat, lon, static_cast<int>(metres), name);
    } else if (step.contains("applyProposal")) {
        // {"applyProposal": "A1"}: the "Apply" button of string A's first proposal.
        const std::string why = applyProposal(workflow_, need("applyProposal"));
        // Each of these helpers returns an empty string on success and the reason otherwise.
        if (!why.empty()) throw ScenarioError(index, why);
    } else if (step.contains("applyLayout")) {
        // {"applyLayout": 1}: "Apply" under the first layout for the whole array.
        const std::string why = applyLayout(workflow_, step["applyLayout"]);
        if (!why.empty()) throw ScenarioError(index, why);
    } else if (step.contains("findModules")) {
        // {"findModules": {"maker": ..., "minPower": 300}}: "Which modules fit?" searched.
        const std::string why = findModules(workflow_, step["findModules"]);
        if (!why.empty()) throw ScenarioError(index, why);
    } else if (step.contains("useModule")) {
        // {"useModule": 1}: "Use" on the first row of the last search.
        const std::string why = useModule(workflow_, step["useModule"]);
        if (!why.empty()) throw ScenarioError(index, why);
    } else if (step.contains("print")) {
        const std::string& file = need("print");
        bool enabled = false;
        for (const auto& item : page.menuItems())
            if (item.caption == "Print" && !item.menu.empty()) enabled = item.enabled;
        // The same test as the menu step: only an item captioned "Print" inside a menu is
        // considered.
        if (!enabled) throw ScenarioError(index, "\"Print\" is disabled");
        // Without "details" the report includes the design details; 0 or 1 are not accepted in
        // place of false or true.
        bool details = true;
        if (step.contains("details")) {
            if (!step["details"].is_boolean())
                throw ScenarioError(index, "\"details\" must be true or false");
            details = step["details"].get<bool>();
        }
        // Checked after the enabled test, so a disabled "Print" is reported first.
        if (!print) throw ScenarioError(index, "printing is not available here");
        print(file, details);
    } else if (step.contains("save") || step.contains("open")) {
        const bool save = step.contains("save");
        const std::string& file = need(save ? "save" : "open");
        // Failed saves and opens report through messages, not exceptions, so the step goes on as
        // in the window.
        if (document == nullptr) throw ScenarioError(index, "design files are not available here");
        if (save) {
            // No one to ask here: the save overwrites, and says what it overwrote.
            if (file == document->path() && document->changedOnDisk())
                messages_.show(workflow_.tr("The file was changed since you opened it."));
            document->save(file);
        } else
            document->open(file);
    } else {
        throw ScenarioError(index, "unknown step");
    }
}

// Each control lands in one group by its kind; the disabled, read-only and hidden lists cover
// every control except pages.
Json pageModelJson(const DesignWorkflow& workflow, const RecordedMessages& messages) {
    const PageModel& page = workflow.page();
    Json texts = Json::object(), marks = Json::object(), items = Json::object(),
         pages = Json::object(), menu = Json::object(), chart = Json::object();
    std::vector<std::string> disabled, readOnly, hidden;
    for (const auto& name : page.names()) {
        const Control& c = page.control(name);
        switch (c.kind) {
            case ControlKind::Label:
            case ControlKind::TextField:
            case ControlKind::NumberInput:
            case ControlKind::Memo:
                texts[name] = c.text;
                break;
            case ControlKind::List:
                texts[name] = c.text;
                items[name] = c.items;
                break;
            case ControlKind::Mark:
                marks[name] = markName(c.mark);
                break;
            case ControlKind::Page:
                pages[name] = c.enabled;
                // continue skips the three state lists below: a page's state appears only under
                // "pages".
                continue;
            case ControlKind::Chart: {
                Json bars = Json::array();
                for (size_t i = 0; i < c.values.size(); ++i)
                    bars.push_back({{"label", c.items[i]}, {"value", formatFixed(c.values[i], 2)}});
                chart[name] = std::move(bars);
                break;
            }
            default:
                break;
        }
        if (!page.effectivelyEnabled(name)) disabled.push_back(name);
        if (c.readOnly) readOnly.push_back(name);
        if (!c.visible) hidden.push_back(name);
    }
    // Sorted so the output does not depend on the order of names.
    for (auto* list : {&disabled, &readOnly, &hidden}) std::sort(list->begin(), list->end());
    // Keyed by caption: with duplicate captions the later item's state is printed.
    for (const auto& item : page.menuItems()) menu[item.caption] = item.enabled;
    Json shown = Json::array();
    // Only the step and main text of each message are printed; the detailed text is left out.
    for (const auto& m : messages.entries) shown.push_back({{"step", m.step}, {"text", m.text}});

    Json out = Json::object();
    out["caption"] = page.caption();
    // currentPage is an index into pageNames, printed as the page's name.
    out["currentPage"] = page.pageNames()[static_cast<size_t>(page.currentPage())];
    out["pages"] = std::move(pages);
    out["texts"] = std::move(texts);
    out["marks"] = std::move(marks);
    out["items"] = std::move(items);
    out["chart"] = std::move(chart);
    out["disabled"] = std::move(disabled);
    out["readOnly"] = std::move(readOnly);
    out["hidden"] = std::move(hidden);
    out["menu"] = std::move(menu);
    out["messages"] = std::move(shown);
    out["siteModel"] = siteModelName(workflow.siteModel());
    out["economics"] = economicsJson(workflow);
    out["yieldChain"] = yieldChainJson(workflow);
    out["planes"] = planesJson(workflow);
    return out;
}

Json planesJson(const DesignWorkflow& workflow) {
    // Tied to the loss chain, so planes is null exactly when yieldChain is.
    if (!workflow.lossChain()) return nullptr;
    Json planes = Json::array();
    for (const StringPlaneFigures& f : workflow.planeFigures())
        planes.push_back(
            {{"string", std::string(1, planeControls()[static_cast<std::size_t>(f.string)].letter)},
             {"tilt", f.angles.tilt},
             {"azimuth", f.angles.azimuth},
             {"irradiation", planeIrradiationText(f)},
             {"share", planeShareText(f)}});
    return planes;
}

Json yieldChainJson(const DesignWorkflow& workflow) {
    const std::optional<LossChainResult>& chain = workflow.lossChain();
    if (!chain) return nullptr;
    Json entries = Json::array();
    for (const auto& [name, energy] : lossChainTexts(*chain).diagram)
        entries.push_back(Json::array({name, energy}));
    return entries;
}

Json economicsJson(const DesignWorkflow& workflow) {
    const std::optional<EconomicsResult>& result = workflow.economics();
    if (!result) return nullptr;
    const EconomicsTexts texts = economicsTexts(*result);
    // Without a payback year the translated no-payback text replaces the figure; "lcoe" becomes
    // null when there is no cost of energy.
    return Json{{"savingsYear1", texts.savingsYear1},
                {"paybackYear", result->paybackYear ? texts.paybackYear : workflow.tr(kNoPayback)},
                {"npv", texts.netPresentValue},
                {"lcoe", result->costOfEnergy ? Json(texts.costOfEnergy) : Json(nullptr)},
                {"co2", texts.co2Avoided},
                {"cashflow", texts.cumulative}};
}

}  // namespace juv
