// The entry routine: language, catalogue, the main window, and the restart a
// language switch asks for.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTimer>

#include "catalogue/catalogue_settings.h"
#include "catalogue/sql_catalogue.h"
#include "engine/number_format.h"
#include "i18n/dictionary.h"
#include "i18n/language_setting.h"
#include "report/design_details.h"
#include "report/init_report.h"
#include "report/report_data.h"
#include "ui/busy_catalogue.h"
#include "ui/design_file_commands.h"
#include "ui/inverter_entry_dialog.h"
#include "ui/main_window.h"
#include "ui/message_boxes.h"
#include "ui/module_entry_dialog.h"
#include "ui/product_info_dialog.h"
#include "ui/report_preview.h"
#include "ui/report_setting.h"
#include "ui/site_model_setting.h"
#include "ui/user_guide.h"
#include "ui/user_settings.h"
#include "workflow/design_document.h"
#include "workflow/design_workflow.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    juv::nameApplication();
    juv::setDecimalSeparator(QLocale::system().decimalPoint().toStdString());

    const QString folder = QCoreApplication::applicationDirPath();
    juv::MessageBoxes messages;
    juv::ApplicationState app;
    app.VersionText = JUV_VERSION_TEXT;

    // The language first, so that every text loaded afterwards is already translated.
    const juv::LanguageFolders languageFolders = juv::installedLanguageFolders();
    const juv::StartUpLanguage language = juv::startUpLanguage(languageFolders, messages);
    app.UiCodePage = language.codePage;
    juv::Dictionary dictionary(folder);
    juv::DictionaryTexts texts(dictionary, language.codePage, language.lookupsOn);
    // Qt's own texts (message box buttons, the file and print dialogs) as well.
    juv::DictionaryTranslator qtTexts(texts);
    QCoreApplication::installTranslator(&qtTexts);

    juv::SqlCatalogue store(juv::installedCatalogueSettings());
    // Every read and write shows the busy cursor while it waits for the store.
    juv::BusyCursorCatalogue catalogue(store);
    juv::DesignWorkflow workflow(catalogue, texts, messages, app);
    juv::UserSiteModelSetting siteModel;
    workflow.useSiteModelSetting(siteModel);
    juv::DesignDocument document(workflow, catalogue, messages);
    QStringList restartArguments;
    juv::DesignFileCommands* designFiles = nullptr;
    workflow.onLanguage = [&](int codePage) {
        // The design goes over the restart: the new program opens the copy (or, after
        // "Discard", the design's file as saved).
        const auto carry =
            designFiles ? designFiles->restartArguments() : juv::carryOverArguments(document);
        if (!carry) return;
        if (!juv::switchLanguage(languageFolders, codePage, messages, texts)) {
            if (carry->size() > 1 && carry->front() == QStringLiteral("--restore"))
                QFile::remove((*carry)[1]);
            return;
        }
        restartArguments = *carry;
        app.UiCodePage = codePage;
        app.RestartOnExit = true;
        workflow.requestClose();
    };

    int status = 0;
    {
        juv::MainWindow window(workflow);
        // The report is filled anew from the pages at every "Print", its second page
        // dated that day.
        juv::ReportData report;
        juv::UserDetailsPrintSetting printDetails;
        workflow.onPrint = [&] {
            juv::InitReport(report, workflow.reportSource());
            report.setDetails(juv::fillDesignDetails(workflow.reportSource(), juv::todayIso()));
            juv::showReportPreview(report, texts, &window, &printDetails);
        };
        // Catalogue maintenance: built in, but the window keeps its menu hidden.
        workflow.onNewInverter = [&] { juv::openInverterEntry(&window, catalogue, texts); };
        workflow.onNewSolarPanel = [&] { juv::openModuleEntry(&window, catalogue, texts); };
        workflow.onUserGuide = [&] {
            juv::openUserGuide(&window, app.UiCodePage, messages, texts);
        };
        workflow.onInformation = [&] { juv::showProductInformation(&window, workflow); };
        window.keepGeometryIn(juv::userSettingsFile());
        window.attachDocument(document);
        designFiles = window.designFiles();
        window.show();
        // A design named on the command line (or carried over a restart) opens
        // once the window is up, so that its messages stand in front of it.
        QTimer::singleShot(0, &window,
                           [&] { window.designFiles()->startWith(QCoreApplication::arguments()); });
        status = QApplication::exec();
        designFiles = nullptr;
    }
    if (app.RestartOnExit) juv::restartProgram(restartArguments);
    return status;
}
