// juv-replay: runs the design workflow without a window, plays a JSON scenario
// and prints the page model as JSON.
//
//   juv-replay [--catalogue FILE_OR_URL] [--language 1252|936] SCENARIO.json   ("-" reads stdin)
//
// Exit status 0 with the page model on standard output; 2 when a step cannot
// happen (one line on standard error naming it, nothing on standard output);
// 1 for a usage error or a scenario that cannot be read (one line).
#include <QCoreApplication>
#include <QGuiApplication>

#include <iostream>
#include <optional>

#include "catalogue/catalogue_settings.h"
#include "catalogue/sql_catalogue.h"
#include "report/picture_decode.h"
#include "tools/scenario/json.h"
#include "tools/scenario/scenario.h"
#include "tools/scenario/sizing_json.h"
#include "tools/support/tool_support.h"
#include "workflow/design_document.h"
#include "workflow/design_workflow.h"

namespace {

int usage() {
    std::cerr << "usage: juv-replay [--catalogue FILE_OR_URL] [--language 1252|936] SCENARIO.json"
                 "   (\"-\" reads stdin)\n";
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    // No window is ever shown: pictures and the report render offscreen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt's own chatter (runtime folders, fonts) would mix with the one error line.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
        if (type == QtFatalMsg) std::cerr << message.toStdString() << "\n";
    });
    QGuiApplication application(argc, argv);
    QGuiApplication::setApplicationName(juv::kProgramName);

    const auto line = juv::parseToolCommandLine(QCoreApplication::arguments().mid(1));
    if (!line || line->operands.size() != 1) return usage();

    juv::Json scenario;
    try {
        scenario = juv::readScenario(line->operands[0].toStdString());
    } catch (const std::exception& e) {
        std::cerr << "juv-replay: " << e.what() << "\n";
        return 1;
    }

    // A file or a postgresql:// URL, as juv-catalogue takes it.
    const auto settings = line->catalogue.isEmpty()
                              ? std::optional(juv::installedCatalogueSettings())
                              : juv::catalogueAt(line->catalogue);
    if (!settings) return usage();
    juv::SqlCatalogue catalogue(*settings);
    const juv::ToolTexts texts(line->codePage);
    juv::RecordedMessages messages;
    juv::ApplicationState app;
    app.VersionText = JUV_VERSION_TEXT;
    if (line->codePage) app.UiCodePage = *line->codePage;
    juv::DesignWorkflow workflow(catalogue, texts.texts(), messages, app);
    // The same test of a stored picture as the window's, so that a photograph too large to
    // decode whole is not called broken here while the window shows it.
    workflow.pictureDecodes = [](const std::string& bytes) { return juv::pictureDecodes(bytes); };
    workflow.createMainWindow();
    workflow.showMainWindow();

    juv::ScenarioPlayer player(workflow, messages);
    juv::DesignDocument document(workflow, catalogue, messages);
    player.document = &document;
    // {"print": file}: the report filled exactly as "Print" fills it, written as PDF.
    player.print = [&workflow](const std::string& file, bool details) {
        juv::printReport(workflow, file, details);
    };
    try {
        player.play(scenario);
    } catch (const juv::ScenarioError& e) {
        std::cerr << "juv-replay: " << e.what() << "\n";
        return 2;
    } catch (const std::exception& e) {
        std::cerr << "juv-replay: step " << messages.currentStep << ": " << e.what() << "\n";
        return 2;
    }
    juv::Json out = juv::pageModelJson(workflow, messages);
    out["sizing"] = juv::sizingJson(workflow);
    std::cout << juv::dumpJson(out) << "\n";
    return 0;
}
