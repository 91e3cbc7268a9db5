// What juv-replay and juv-screenshots share: their command line, reading the scenario,
// the language the texts are shown in, and the print step.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <string>

#include "engine/ports.h"
#include "i18n/dictionary.h"
#include "report/report_data.h"
#include "tools/scenario/json.h"

namespace juv {

class DesignWorkflow;

struct ToolCommandLine {
    QString catalogue;            // --catalogue FILE; empty: the installed catalogue
    std::optional<int> codePage;  // --language 1252|936; none: the texts as designed
    QStringList operands;         // the rest in order ("-" is an operand)
};

// The arguments after the program name. Nothing for an unknown option, an option
// without its value, or a language other than 1252 and 936.
std::optional<ToolCommandLine> parseToolCommandLine(const QStringList& arguments);

// The scenario in the file ("-": standard input). Throws std::runtime_error whose
// what() is one line naming the file.
Json readScenario(const std::string& path);

// The user texts of a run. Without a code page every text stays as designed, so that
// scripts keep comparing against the designed texts; with one, every text goes through
// the dictionary as in the window (found as the program finds it).
class ToolTexts {
public:
    explicit ToolTexts(std::optional<int> codePage);
    const UserTexts& texts() const;

private:
    Dictionary dictionary_;
    DesignedTexts designed_;
    std::optional<DictionaryTexts> translated_;
};

// The print step: the report filled as "Print" fills it, with the design details of today
// unless `details` is false, written to `file` as PDF, and returned. Throws
// std::runtime_error when the file cannot be written.
ReportData printReport(const DesignWorkflow& workflow, const std::string& file,
                       bool details = true);

}  // namespace juv
