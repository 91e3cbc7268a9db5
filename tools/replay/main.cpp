// juv-replay: runs the design workflow without a window, plays a JSON scenario
// and prints the page model as JSON.
//
//   juv-replay [--catalogue FILE] SCENARIO.json     ("-" reads standard input)
//
// Exit status 0 with the page model on standard output; 2 when a step cannot
// happen (one line on standard error naming it, nothing on standard output);
// 1 for a usage error or a scenario that cannot be read.
#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>

#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>

#include "catalogue/catalogue_settings.h"
#include "catalogue/sql_catalogue.h"
#include "report/init_report.h"
#include "report/report_data.h"
#include "report/report_render.h"
#include "workflow/design_workflow.h"
#include "tools/scenario/json.h"
#include "tools/scenario/scenario.h"

namespace {

int usage() {
    std::cerr << "usage: juv-replay [--catalogue FILE] SCENARIO.json   (\"-\" reads stdin)\n";
    return 1;
}

bool readAll(const std::string& path, std::string& text) {
    if (path == "-") {
        text.assign(std::istreambuf_iterator<char>(std::cin), {});
        return true;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    text = s.str();
    return true;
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
    QGuiApplication::setApplicationName("CJUVDesign");

    std::string cataloguePath;
    std::string scenarioPath;
    const QStringList args = QCoreApplication::arguments();
    for (qsizetype i = 1; i < args.size(); ++i) {
        if (args[i] == "--catalogue" && i + 1 < args.size())
            cataloguePath = args[++i].toStdString();
        else if (scenarioPath.empty() && (args[i] == "-" || !args[i].startsWith("--")))
            scenarioPath = args[i].toStdString();
        else
            return usage();
    }
    if (scenarioPath.empty()) return usage();

    std::string text;
    if (!readAll(scenarioPath, text)) {
        std::cerr << "juv-replay: cannot read " << scenarioPath << "\n";
        return 1;
    }
    juv::Json scenario;
    try {
        scenario = juv::parseJson(text);
    } catch (const std::exception& e) {
        std::cerr << "juv-replay: " << scenarioPath << ": " << e.what() << "\n";
        return 1;
    }

    const QString file = cataloguePath.empty() ? juv::installedCatalogueSettings().file
                                               : QString::fromStdString(cataloguePath);
    juv::SqlCatalogue catalogue(file);
    juv::DesignedTexts texts;
    juv::RecordedMessages messages;
    juv::ApplicationState app;
    app.VersionText = JUV_VERSION_TEXT;
    juv::DesignWorkflow workflow(catalogue, texts, messages, app);
    workflow.pictureDecodes = [](const std::string& bytes) {
        QImage image;
        return image.loadFromData(reinterpret_cast<const uchar*>(bytes.data()),
                                  static_cast<int>(bytes.size()), "JPG");
    };
    workflow.createMainWindow();
    workflow.showMainWindow();

    juv::ScenarioPlayer player(workflow, messages);
    // {"print": file}: the report filled exactly as "Print" fills it, written as PDF.
    player.print = [&workflow](const std::string& file) {
        juv::ReportData report;
        juv::InitReport(report, workflow);
        if (!juv::writeReportPdf(report, QString::fromStdString(file)))
            throw std::runtime_error("cannot write " + file);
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
    std::cout << juv::dumpJson(juv::pageModelJson(workflow, messages)) << "\n";
    return 0;
}
