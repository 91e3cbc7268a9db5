// The site by coordinates in the window: the "Coordinates…" item opens the dialog, the
// dialog names the nearest city and hands the point to the workflow; and the city list of
// a country with hundreds of cities filters as the user types.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDoubleSpinBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QSpinBox>
#include <QTimer>
#include <functional>
#include <memory>

#include "tests/ui/modal_dialog.h"
#include "tests/ui/qt_application.h"
#include "tests/workflow/memory_catalogue.h"
#include "tests/workflow/message_log.h"
#include "ui/choice_box.h"
#include "ui/coordinates_dialog.h"
#include "ui/main_window.h"
#include "workflow/design_workflow.h"

namespace juv {
namespace {

using testing::MemoryCatalogue;

// Builds one catalogue row for a German city at height 500 with the given latitude and the value
// "80" in each of the twelve months.
MemoryCatalogue::Row site(const std::string& city, const std::string& latitude) {
    MemoryCatalogue::Row row{
        {"country", "Germany"}, {"city", city}, {"height", "500"}, {"latitude", latitude}};
    for (const char* m :
         {"jan", "feb", "mar", "apr", "may", "jun", "jul", "aug", "sep", "oct", "nov", "dec"})
        row[m] = "80";
    return row;
}

// Sets up a shown main window over an in-memory catalogue with 402 German cities, one climate grid
// cell and positions for two of them. The members are declared in the order they are built, so the
// workflow gets its catalogue, texts, messages and state already built, and the window is
// destroyed before the workflow.
struct Window {
    Window() {
        testing::ensureApplication();
        catalogue.sites = {site("Augsburg", "48.3715"), site("Munich", "48.1374")};
        // The 400 extra towns give the 402 cities that the city-list test counts and filters.
        for (int i = 0; i < 400; ++i)
            catalogue.sites.push_back(site("Town " + std::to_string(i), "50"));
        // The grid cell starts from a city row so it keeps all twelve months at "80", then drops
        // the city columns and gets its own position. June is set apart so the test can see that
        // the site's climate comes from this cell.
        MemoryCatalogue::Row cell = site("", "");
        cell.erase("country");
        cell.erase("city");
        cell.erase("height");
        cell.erase("latitude");
        cell["lat"] = "48";
        cell["lon"] = "10";
        cell["jun"] = "158.1";
        catalogue.grid = {cell};
        // Only these two cities have coordinates, so a nearest-city search can only name one of
        // them.
        catalogue.positions = {{{"country", "Germany"},
                                {"city", "Augsburg"},
                                {"latitude", "48.3715"},
                                {"longitude", "10.8985"}},
                               {{"country", "Germany"},
                                {"city", "Munich"},
                                {"latitude", "48.1374"},
                                {"longitude", "11.5755"}}};
        window = std::make_unique<MainWindow>(workflow);
        window->show();
        QApplication::processEvents();
    }

    MemoryCatalogue catalogue;
    DesignedTexts texts;
    testing::MessageLog messages;
    ApplicationState app;
    DesignWorkflow workflow{catalogue, texts, messages, app};
    std::unique_ptr<MainWindow> window;
};

using testing::whenModal;

// Looks a child widget up by its object name. A missing widget is reported as a test failure
// naming it, and null is returned.
template <class Widget>
Widget* part(const QWidget& parent, const char* name) {
    auto* widget = parent.findChild<Widget*>(QString::fromLatin1(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
}

TEST(CoordinatesDialog, TheCountryListItemOpensItAndOkTakesThePoint) {
    Window w;
    auto* countries = part<ChoiceBox>(*w.window, "ComboBox1");
    ASSERT_EQ(countries->itemText(countries->count() - 1), QString::fromUtf8("Coordinates…"));

    // The dialog is modal: it is filled in and confirmed once it is up.
    bool opened = false;
    QString nearest, placeholder;
    // The callback runs once a modal dialog is up. Any other dialog is rejected so it does not
    // block the test.
    whenModal([&](QDialog& dialog) {
        auto* seen = qobject_cast<CoordinatesDialog*>(&dialog);
        if (seen == nullptr) return dialog.reject();
        opened = true;
        part<QDoubleSpinBox>(*seen, "Latitude")->setValue(48.37);
        part<QDoubleSpinBox>(*seen, "Longitude")->setValue(10.9);
        part<QSpinBox>(*seen, "Height")->setValue(494);
        // The label and placeholder are read while the dialog is still open, after the point is
        // set. At 48.37, 10.9, Augsburg is about 0.20 km away, so it is named.
        nearest = part<QLabel>(*seen, "NearestCity")->text();
        placeholder = part<QLineEdit>(*seen, "SiteName")->placeholderText();
        seen->accept();
    });
    // The start-up messages are cleared so the final check sees only messages from the dialog
    // path.
    w.messages.shown.clear();  // start-up's: the catalogue has no inverter models
    w.workflow.page().userChoose("ComboBox1", countries->count() - 1);
    // Waits up to 100 rounds of at most 20 ms for the workflow to take the point, because the
    // dialog opens after this call returns.
    for (int i = 0; i < 100 && !w.workflow.coordinateSite(); ++i) {
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    }

    ASSERT_TRUE(opened) << "no dialog opened";
    EXPECT_EQ(nearest.toStdString(), "Nearest city: Augsburg, Germany, 0.20 km");
    EXPECT_EQ(placeholder.toStdString(), "48.37, 10.90");
    ASSERT_TRUE(w.workflow.coordinateSite().has_value());
    EXPECT_EQ(w.workflow.coordinateSite()->name, "48.37, 10.90");
    EXPECT_EQ(w.workflow.design().Site.height, 494);
    // Index 5 is June, which holds 158.1 only in the grid cell, so the monthly climate came from
    // the cell and not from a city.
    EXPECT_EQ(w.workflow.design().Site.monthly[5], 158.1);
    EXPECT_EQ(countries->shownText().toStdString(), "48.37, 10.90");
    EXPECT_TRUE(w.messages.shown.empty());
}

TEST(CoordinatesDialog, CancelKeepsTheSiteInUse) {
    Window w;
    w.workflow.page().userChoose("ComboBox1", 0);  // Germany
    w.workflow.page().userChoose("ComboBox2", 1);  // Munich
    // The energy text is kept so the test can show that cancelling leaves the result unchanged.
    const std::string energy = w.workflow.page().text("Energy");
    bool opened = false;
    whenModal([&](QDialog& dialog) {
        opened = true;
        dialog.reject();
    });
    auto* countries = part<ChoiceBox>(*w.window, "ComboBox1");
    w.workflow.page().userChoose("ComboBox1", countries->count() - 1);
    for (int i = 0; i < 100 && !opened; ++i) {
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    }
    // After the dialog is seen, one more round lets the rejection's effects reach the page before
    // the checks.
    QApplication::processEvents();
    EXPECT_TRUE(opened);
    EXPECT_EQ(w.workflow.page().text("ComboBox1"), "Germany");
    EXPECT_EQ(countries->shownText().toStdString(), "Germany");
    EXPECT_EQ(w.workflow.page().text("ComboBox2"), "Munich");
    EXPECT_EQ(w.workflow.page().text("Energy"), energy);
    EXPECT_FALSE(w.workflow.coordinateSite().has_value());
}

TEST(CityList, TypingFiltersHundredsOfCitiesByAnyPartOfTheName) {
    Window w;
    w.workflow.page().userChoose("ComboBox1", 0);  // Germany
    auto* cities = part<ChoiceBox>(*w.window, "ComboBox2");
    ASSERT_EQ(cities->count(), 402);
    // Each letter goes to the popup list if it is showing, or else to the box. "ugsb" is in the
    // middle of "Augsburg", so the filter must match any part of the name, not just its start.
    for (const QChar ch : QStringLiteral("ugsb")) {
        QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(
            cities->view()->isVisible() ? static_cast<QWidget*>(cities->view()) : cities, &key);
    }
    // Hidden rows are the ones the filter removed, so the visible rows are what the user would
    // see.
    auto* list = qobject_cast<QListView*>(cities->view());
    QStringList shown;
    for (int i = 0; i < cities->count(); ++i)
        if (!list->isRowHidden(i)) shown << cities->itemText(i);
    EXPECT_EQ(shown, QStringList{QStringLiteral("Augsburg")});
    // Return picks the one visible row. The latitude then comes from that city's catalogue row.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(cities->view(), &enter);
    QApplication::processEvents();
    EXPECT_EQ(w.workflow.page().text("ComboBox2"), "Augsburg");
    EXPECT_EQ(w.workflow.design().Site.latitude, 48.3715);
}

}  // namespace
}  // namespace juv
