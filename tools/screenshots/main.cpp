// juv-screenshots: plays a scenario in the real main window (offscreen) and saves
// a picture of every page that can be entered, for looking at the window as a
// designer sees it. A print step writes its PDF and leaves a picture of the report
// page as report.png. With the Multi-String page open it also pictures the sizing
// assistant's dialogs: inverters.png, proposals-A.png (string A with a module type) and
// modules.png. The coordinates dialog (coordinates.png) and the information dialog
// (information.png) are pictured as they open from the window, and in the sky model the
// losses dialog (losses.png), the loss diagram (loss-diagram.png) and the planes
// (planes.png).
//
//   juv-screenshots [--catalogue FILE_OR_URL] [--language 1252|936] SCENARIO.json OUTDIR
//
// Exit status 0 when the pictures are saved; 2 when a step cannot happen; 1 for a
// usage error, a scenario that cannot be read or a picture that cannot be saved.
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QPushButton>
#include <QTabWidget>

#include <iostream>
#include <optional>

#include "catalogue/catalogue_settings.h"
#include "catalogue/sql_catalogue.h"
#include "engine/design_table.h"
#include "report/report_render.h"
#include "tools/scenario/json.h"
#include "tools/scenario/scenario.h"
#include "tools/support/tool_support.h"
#include "ui/coordinates_dialog.h"
#include "ui/losses_dialog.h"
#include "ui/main_window.h"
#include "ui/product_info_dialog.h"
#include "ui/sizing_dialogs.h"
#include "workflow/design_workflow.h"
#include "workflow/sizing_assistant.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QApplication::setApplicationName(juv::kProgramName);

    const auto line = juv::parseToolCommandLine(QCoreApplication::arguments().mid(1));
    if (!line || line->operands.size() != 2) {
        std::cerr << "usage: juv-screenshots [--catalogue FILE_OR_URL] [--language 1252|936] "
                     "SCENARIO.json OUTDIR\n";
        return 1;
    }
    juv::Json scenario;
    try {
        scenario = juv::readScenario(line->operands[0].toStdString());
    } catch (const std::exception& e) {
        std::cerr << "juv-screenshots: " << e.what() << "\n";
        return 1;
    }
    const QDir out(line->operands[1]);
    if (!QDir().mkpath(out.path())) {
        std::cerr << "juv-screenshots: cannot create " << out.path().toStdString() << "\n";
        return 1;
    }

    // A file or a postgresql:// URL, as juv-catalogue takes it.
    const auto settings = line->catalogue.isEmpty()
                              ? std::optional(juv::installedCatalogueSettings())
                              : juv::catalogueAt(line->catalogue);
    if (!settings) {
        std::cerr << "juv-screenshots: not a catalogue: " << line->catalogue.toStdString() << "\n";
        return 1;
    }
    juv::SqlCatalogue catalogue(*settings);
    const juv::ToolTexts texts(line->codePage);
    juv::RecordedMessages messages;
    juv::ApplicationState app;
    app.VersionText = JUV_VERSION_TEXT;
    if (line->codePage) app.UiCodePage = *line->codePage;
    juv::DesignWorkflow workflow(catalogue, texts.texts(), messages, app);
    juv::MainWindow window(workflow);
    window.show();
    QApplication::processEvents();  // the window takes its size before the scenario plays
    juv::ScenarioPlayer player(workflow, messages);
    bool saved = true;
    player.print = [&](const std::string& file, bool details) {
        const juv::ReportData report = juv::printReport(workflow, file, details);
        saved = juv::renderReportImage(report).save(out.filePath("report.png")) && saved;
        if (details)
            saved =
                juv::renderReportImage(report, 150, 1).save(out.filePath("details.png")) && saved;
    };
    try {
        player.play(scenario);
    } catch (const std::exception& e) {
        std::cerr << "juv-screenshots: " << e.what() << "\n";
        return 2;
    }
    QTabWidget* pages = window.designPages();
    for (int i = 0; i < pages->count(); ++i) {
        if (!pages->isTabEnabled(i)) continue;
        pages->setCurrentIndex(i);
        QApplication::processEvents();
        saved = window.grab().save(out.filePath(QString("page%1.png").arg(i + 1))) && saved;
    }
    // The assistant's dialogs, as they open from the Multi-String page.
    constexpr int kStringsPage = 2;
    if (pages->count() > kStringsPage && pages->isTabEnabled(kStringsPage)) {
        pages->setCurrentIndex(kStringsPage);
        const auto picture = [&](QDialog& dialog, const char* file) {
            dialog.show();
            QApplication::processEvents();
            saved = dialog.grab().save(out.filePath(file)) && saved;
            dialog.close();
        };
        {
            juv::InverterTableDialog dialog(workflow, &window);
            picture(dialog, "inverters.png");
        }
        if (workflow.page().control(juv::SizingAssistant::proposeButton(juv::StrA)).enabled) {
            juv::ProposalDialog dialog(workflow, juv::StrA, &window);
            picture(dialog, "proposals-A.png");
        }
        {
            juv::ModuleSearchDialog dialog(workflow, &window);
            picture(dialog, "modules.png");
        }
    }
    {
        const auto picture = [&](QDialog& dialog, const char* file) {
            dialog.show();
            QApplication::processEvents();
            saved = dialog.grab().save(out.filePath(file)) && saved;
            dialog.close();
        };
        pages->setCurrentIndex(0);
        juv::CoordinatesDialog coordinates(workflow, &window);
        picture(coordinates, "coordinates.png");
        juv::ProductInfoDialog information(workflow, &window);
        picture(information, "information.png");
        // The sky model's losses dialog and loss diagram, as the menu and the Result page's
        // button open them.
        if (workflow.lossChain()) {
            juv::LossesDialog losses(workflow, &window);
            picture(losses, "losses.png");
            juv::LossDiagramDialog diagram(workflow, *workflow.lossChain(), &window);
            picture(diagram, "loss-diagram.png");
        }
        // The planes of the strings, as the Result page's button opens them.
        auto* planesButton =
            window.findChild<QPushButton*>(QString::fromLatin1(juv::kPlanesButton));
        if (planesButton && planesButton->isEnabled()) {
            planesButton->click();
            for (QDialog* dialog : window.findChildren<QDialog*>())
                if (dialog->isVisible()) {
                    picture(*dialog, "planes.png");
                    dialog->hide();
                }
        }
    }
    if (!saved) {
        std::cerr << "juv-screenshots: cannot save the pictures in " << out.path().toStdString()
                  << "\n";
        return 1;
    }
    return 0;
}
