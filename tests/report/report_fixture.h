// A design workflow over a small in-memory catalogue, driven by user events to
// a finished design, for the report tests.
#pragma once

#include <QByteArray>
#include <QString>
#include <map>
#include <string>
#include <vector>

#include "engine/ports.h"
#include "tests/workflow/memory_catalogue.h"
#include "tests/workflow/message_log.h"
#include "workflow/design_workflow.h"

namespace juv::test {

// The Qt application the report needs for fonts, pictures and the preview.
void ensureGuiApplication();

// A small JPEG of one colour.
QByteArray jpegOf(Qt::GlobalColor colour);

// One string's inputs: maker and type by their list texts, and the two counts.
struct StringInput {
    std::string maker, type, strings, perString;
};

// The catalogue holds one site ("Berlin" in "Deutschland"), the makers and types
// below and every inverter model (with a red picture, except "JUV-R5K").
class ReportFixture {
public:
    ReportFixture();

    // Country, city, inverter model, then the strings that have input, in order.
    void design(const std::string& model, const std::vector<StringInput>& strings);
    void setString(StringId s, const StringInput& input);

    DesignWorkflow& workflow() { return workflow_; }
    PageModel& page() { return workflow_.page(); }
    const TModuleData& module(const std::string& maker, const std::string& type) const;

    testing::MemoryCatalogue catalogue;
    testing::MessageLog messages;

private:
    std::map<std::string, TModuleData> modules_;  // maker + "|" + type
    DesignedTexts texts_;
    ApplicationState app_;
    DesignWorkflow workflow_;
};

// Module makers and types of the fixture catalogue; brackets and semicolons
// included on purpose.
inline const std::string kMakerBracket = "Sun [Power]; Ltd";
inline const std::string kTypeBracket = "SP-245 [mono]; black";
inline const std::string kMakerPlain = "Helio";
inline const std::string kTypePlain = "H-190";
inline const std::string kTypeSmall = "H-100";

}  // namespace juv::test
