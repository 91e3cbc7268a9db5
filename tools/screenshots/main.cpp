// juv-screenshots: plays a scenario in the real main window (offscreen) and saves
// a picture of every page that can be entered, for looking at the window as a
// designer sees it.
//
//   juv-screenshots [--catalogue FILE] SCENARIO.json OUTDIR
#include <QApplication>
#include <QDir>
#include <QTabWidget>

#include <fstream>
#include <iostream>
#include <sstream>

#include "catalogue/catalogue_settings.h"
#include "catalogue/sql_catalogue.h"
#include "ui/main_window.h"
#include "workflow/design_workflow.h"
#include "tools/scenario/json.h"
#include "tools/scenario/scenario.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QStringList args = QCoreApplication::arguments();
    QString catalogueFile;
    if (args.size() > 2 && args[1] == "--catalogue") {
        catalogueFile = args[2];
        args.remove(1, 2);
    }
    if (args.size() != 3) {
        std::cerr << "usage: juv-screenshots [--catalogue FILE] SCENARIO.json OUTDIR\n";
        return 1;
    }
    std::ifstream in(args[1].toStdString(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    juv::Json scenario;
    try {
        scenario = juv::parseJson(text.str());
    } catch (const std::exception& e) {
        std::cerr << e.what() << "\n";
        return 1;
    }
    QDir().mkpath(args[2]);

    juv::SqlCatalogue catalogue(catalogueFile.isEmpty() ? juv::installedCatalogueSettings().file
                                                        : catalogueFile);
    juv::DesignedTexts texts;
    juv::RecordedMessages messages;
    juv::ApplicationState app;
    app.VersionText = JUV_VERSION_TEXT;
    juv::DesignWorkflow workflow(catalogue, texts, messages, app);
    juv::MainWindow window(workflow);
    window.show();
    juv::ScenarioPlayer player(workflow, messages);
    try {
        player.play(scenario);
    } catch (const std::exception& e) {
        std::cerr << e.what() << "\n";
        return 2;
    }
    QTabWidget* pages = window.designPages();
    for (int i = 0; i < pages->count(); ++i) {
        if (!pages->isTabEnabled(i)) continue;
        pages->setCurrentIndex(i);
        QApplication::processEvents();
        window.grab().save(QDir(args[2]).filePath(QString("page%1.png").arg(i + 1)));
    }
    return 0;
}
