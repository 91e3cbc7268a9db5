/*
 * Wraps another Catalogue and forwards each call to it unchanged, while a BusyCursor local shows
 * the wait cursor for the length of the call. The destructor takes the cursor down, so it also
 * comes down when the inner call throws. Results and exceptions pass straight through. Without a
 * GUI application, calls are still forwarded but the cursor is left alone.
 */
#include "ui/busy_catalogue.h"

#include <QCursor>
#include <QGuiApplication>

namespace juv {

namespace {

// The busy cursor for one operation, taken down however it ends. Operations may nest
// (a write's inserts): the override cursors stack.
class BusyCursor {
public:
    // qobject_cast gives null when there is no application instance or when it is only a
    // QCoreApplication, and then no cursor is set.
    BusyCursor() : shown_(qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr) {
        if (shown_) QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    }
    // Restores only a cursor this object set, so nested operations pop their cursors in reverse
    // order.
    ~BusyCursor() {
        if (shown_) QGuiApplication::restoreOverrideCursor();
    }
    // Copying is deleted so that each override is restored exactly once.
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;

private:
    bool shown_;
};

}  // namespace

void BusyCursorCatalogue::BeginWrite() {
    // A named local lives until the function returns, so the cursor covers the whole inner call.
    const BusyCursor busy;
    inner_.BeginWrite();
}

void BusyCursorCatalogue::CommitWrite() {
    const BusyCursor busy;
    inner_.CommitWrite();
}

// The wait cursor is shown while a write is undone, as it is for the other calls.
void BusyCursorCatalogue::RollbackWrite() noexcept {
    const BusyCursor busy;
    inner_.RollbackWrite();
}

std::vector<std::string> BusyCursorCatalogue::ListCountries() {
    const BusyCursor busy;
    return inner_.ListCountries();
}

std::vector<std::string> BusyCursorCatalogue::ListCities(const std::string& country) {
    const BusyCursor busy;
    return inner_.ListCities(country);
}

bool BusyCursorCatalogue::LoadSite(const std::string& country, const std::string& city,
                                   TSiteClimate& site) {
    const BusyCursor busy;
    return inner_.LoadSite(country, city, site);
}

std::vector<std::string> BusyCursorCatalogue::ListModuleMakers() {
    const BusyCursor busy;
    return inner_.ListModuleMakers();
}

std::vector<std::string> BusyCursorCatalogue::ListModuleTypes(const std::string& maker) {
    const BusyCursor busy;
    return inner_.ListModuleTypes(maker);
}

std::optional<TModuleData> BusyCursorCatalogue::LoadModule(const std::string& maker,
                                                           const std::string& type) {
    const BusyCursor busy;
    return inner_.LoadModule(maker, type);
}

std::optional<TInverterData> BusyCursorCatalogue::LoadInverter(const std::string& model) {
    const BusyCursor busy;
    return inner_.LoadInverter(model);
}

bool BusyCursorCatalogue::InverterExists(const std::string& model) {
    const BusyCursor busy;
    return inner_.InverterExists(model);
}

void BusyCursorCatalogue::InsertInverter(const TInverterData& inverter) {
    const BusyCursor busy;
    inner_.InsertInverter(inverter);
}

bool BusyCursorCatalogue::StoreInverterPicture(const std::string& model, const std::string& jpeg) {
    const BusyCursor busy;
    return inner_.StoreInverterPicture(model, jpeg);
}

bool BusyCursorCatalogue::ModuleExists(const std::string& maker, const std::string& type) {
    const BusyCursor busy;
    return inner_.ModuleExists(maker, type);
}

void BusyCursorCatalogue::InsertModule(const TModuleData& module) {
    const BusyCursor busy;
    inner_.InsertModule(module);
}

std::vector<TModuleData> BusyCursorCatalogue::ListModules() {
    const BusyCursor busy;
    return inner_.ListModules();
}

std::optional<std::string> BusyCursorCatalogue::ModulesVersion() {
    const BusyCursor busy;
    return inner_.ModulesVersion();
}

}  // namespace juv
