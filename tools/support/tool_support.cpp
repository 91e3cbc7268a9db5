/*
 * Parses the tools' options into a ToolCommandLine, reads the scenario JSON from a file or
 * standard input, picks the designed or the dictionary-translated user texts, and writes the
 * report PDF. The pieces are independent of each other. The parser reports errors as nullopt,
 * while readScenario and printReport throw std::runtime_error with a one-line message.
 */
#include "tools/support/tool_support.h"

#include <QCoreApplication>

#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <stdexcept>

#include "i18n/language_setting.h"
#include "report/design_details.h"
#include "report/init_report.h"
#include "report/report_render.h"
#include "workflow/design_workflow.h"

namespace juv {

std::optional<ToolCommandLine> parseToolCommandLine(const QStringList& arguments) {
    ToolCommandLine line;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        // An option given as the last argument has no value, so it falls to the "--" branch and is
        // rejected; "--catalogue" alone gives nullopt.
        const bool hasValue = i + 1 < arguments.size();
        if (argument == "--catalogue" && hasValue) {
            line.catalogue = arguments[++i];
        } else if (argument == "--language" && hasValue) {
            const QString value = arguments[++i];
            if (value == "1252")
                line.codePage = kEnglishCodePage;
            else if (value == "936")
                line.codePage = kChineseCodePage;
            else
                return std::nullopt;
        } else if (argument.startsWith("--")) {
            // Any other "--" word is rejected, while a lone "-" does not start with "--" and stays
            // an operand.
            return std::nullopt;
        } else {
            line.operands << argument;
        }
    }
    return line;
}

Json readScenario(const std::string& path) {
    std::string text;
    if (path == "-") {
        // Standard input is read to its end as one text.
        text.assign(std::istreambuf_iterator<char>(std::cin), {});
    } else {
        std::ifstream in(path, std::ios::binary);
        if (!in) throw std::runtime_error("cannot read " + path);
        std::ostringstream content;
        content << in.rdbuf();  // an empty file reads as no text, which is not JSON
        text = content.str();
    }
    try {
        return parseJson(text);
    } catch (const JsonError& e) {
        // The path is prefixed so the message names the file; standard input shows as "-".
        throw std::runtime_error(path + ": " + e.what());
    }
}

ToolTexts::ToolTexts(std::optional<int> codePage)
    : dictionary_(QCoreApplication::applicationDirPath()) {
    // Built in the body, after dictionary_ is constructed, and only when a code page is given.
    if (codePage) translated_.emplace(dictionary_, *codePage);
}

const UserTexts& ToolTexts::texts() const {
    if (translated_) return *translated_;
    return designed_;
}

ReportData printReport(const DesignWorkflow& workflow, const std::string& file, bool details) {
    ReportData report;
    InitReport(report, workflow.reportSource());
    // The details take today's ISO date, so the output differs from one day to the next.
    if (details) report.setDetails(fillDesignDetails(workflow.reportSource(), todayIso()));
    if (!writeReportPdf(report, QString::fromStdString(file)))
        throw std::runtime_error("cannot write " + quoteForMessage(file));
    // Returned after the PDF is written, so a caller can also render pictures from the same
    // report.
    return report;
}

}  // namespace juv
