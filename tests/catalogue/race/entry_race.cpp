// A designer at the module entry form, for the test of two designers entering the same
// modules at once: waits for a line on standard input, then enters the modules
// "Race-1" .. "Race-N" of the maker "Racer" one after the other and prints one line per
// entry: "saved", or the text of the message it showed.
//
//   juv-entry-race CATALOGUE N
#include <QCoreApplication>

#include <iostream>
#include <string>
#include <vector>

#include "catalogue/catalogue_settings.h"
#include "catalogue/sql_catalogue.h"
#include "tests/workflow/message_log.h"
#include "workflow/entry_forms.h"

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 3) return 2;
    const auto settings = juv::catalogueAt(args[1]);
    if (!settings) return 2;
    const int count = args[2].toInt();
    juv::SqlCatalogue catalogue(*settings);
    juv::DesignedTexts texts;
    // Connected before the start, so that both begin their entries together.
    catalogue.ListModuleMakers();
    std::string go;
    std::getline(std::cin, go);
    for (int i = 1; i <= count; ++i) {
        juv::testing::MessageLog form;
        const std::vector<std::string> entries = {"Racer", "Race-" + std::to_string(i),
                                                  "250",   "30.00",
                                                  "8.33",  "37.5",
                                                  "8.9",   "1000",
                                                  "15.3",  "1.63",
                                                  "Mono",  "-0.33",
                                                  "0.05",  "-118.80",
                                                  "0"};
        const juv::EntryOutcome outcome = juv::moduleEntryOk(entries, catalogue, texts, form, form);
        if (outcome == juv::EntryOutcome::Saved) {
            std::cout << "saved\n";
        } else if (!form.shown.empty()) {
            std::cout << form.shown.front() << "\n";
        } else {
            std::cout << "not stored\n";
        }
    }
    return 0;
}
