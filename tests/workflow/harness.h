// A started workflow over an in-memory catalogue, as the replay tool starts it.
#pragma once

#include <fstream>
#include <sstream>

#include "tests/workflow/memory_catalogue.h"
#include "tools/scenario/scenario.h"
#include "workflow/design_document.h"
#include "workflow/design_workflow.h"

namespace juv::testing {

// Reads the whole file in binary mode, so its bytes come back unchanged. It throws runtime_error
// when the file cannot be opened, and an empty file gives an empty string.
inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline std::string fixturePath(const std::string& name) {
    // JUV_FIXTURES_DIR must be defined at build time. For example, "catalogue.json" becomes that
    // directory followed by "/workflow/catalogue.json".
    return std::string(JUV_FIXTURES_DIR) + "/workflow/" + name;
}

// Reads and parses the file again on every call, so each default Harness gets its own copy.
inline Json standardCatalogue() { return parseJson(readFile(fixturePath("catalogue.json"))); }

struct Harness {
    explicit Harness(const Json& catalogueRows = standardCatalogue())
        : catalogue(catalogueRows),
          workflow(catalogue, texts, messages, app),
          player(workflow, messages),
          document(workflow, catalogue, messages) {
        app.VersionText = "1.2.0";
        // Only real JPEG data decodes: the bytes start with the SOI marker.
        workflow.pictureDecodes = [](const std::string& bytes) {
            // Input needs at least three bytes, so a two-byte input that carries the marker still
            // does not decode.
            return bytes.size() > 2 && bytes[0] == '\xFF' && bytes[1] == '\xD8';
        };
        workflow.createMainWindow();
        workflow.showMainWindow();
        player.document = &document;
    }

    PageModel& page() { return workflow.page(); }
    const std::string& text(const std::string& name) { return page().text(name); }
    void choose(const std::string& list, const std::string& item) {
        step({{"choose", list}, {"text", item}});
    }
    void type(const std::string& input, const std::string& text) {
        step({{"type", input}, {"text", text}});
    }
    void select(const std::string& pageName) { step({{"page", pageName}}); }
    void menu(const std::string& caption) { step({{"menu", caption}}); }
    // stepIndex is post-incremented, so the first step gets index 0. In the tests, the eighth
    // helper call is step 7, where the module choice's message appears.
    void step(const Json& s) { player.playStep(s, stepIndex++); }
    std::vector<std::string> messageTexts() const {
        std::vector<std::string> out;
        for (const auto& m : messages.entries) out.push_back(m.text);
        return out;
    }
    // Gives one flag per page, in the order pageNames returns them.
    std::vector<bool> enabledPages() {
        std::vector<bool> out;
        for (const auto& name : page().pageNames()) out.push_back(page().control(name).enabled);
        return out;
    }

    // Members are built in this declaration order. The catalogue, texts, messages and app
    // therefore exist before workflow, player and document are given references to them.
    MemoryCatalogue catalogue;
    DesignedTexts texts;
    RecordedMessages messages;
    ApplicationState app;
    DesignWorkflow workflow;
    ScenarioPlayer player;
    DesignDocument document;
    int stepIndex = 0;
};

}  // namespace juv::testing
