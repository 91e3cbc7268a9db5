// The window's catalogue shows the busy cursor for as long as an operation waits, and
// takes it down however the operation ends.
#include "ui/busy_catalogue.h"

#include <QCursor>
#include <QGuiApplication>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/ui/qt_application.h"
#include "tests/workflow/memory_catalogue.h"

namespace juv {
namespace {

// The cursor each operation finds while it runs.
class CursorProbe : public testing::MemoryCatalogue {
public:
    std::vector<std::string> ListCountries() override {
        seen.push_back(shape());
        return MemoryCatalogue::ListCountries();
    }
    bool LoadSite(const std::string& country, const std::string& city,
                  TSiteClimate& site) override {
        seen.push_back(shape());
        return MemoryCatalogue::LoadSite(country, city, site);
    }
    std::optional<Qt::CursorShape> shape() const {
        const QCursor* cursor = QGuiApplication::overrideCursor();
        if (cursor == nullptr) return std::nullopt;
        return cursor->shape();
    }
    std::vector<std::optional<Qt::CursorShape>> seen;
};

TEST(BusyCursorCatalogue, BusyWhileAnOperationRunsAndNotAfterwards) {
    testing::ensureApplication();
    CursorProbe probe;
    BusyCursorCatalogue catalogue(probe);
    ASSERT_EQ(probe.shape(), std::nullopt);
    catalogue.ListCountries();
    EXPECT_EQ(probe.shape(), std::nullopt);
    // A failed operation takes the cursor down too.
    probe.failing = "LoadSite";
    TSiteClimate site;
    EXPECT_THROW(catalogue.LoadSite("Testland", "Alpha", site), CatalogueError);
    EXPECT_EQ(probe.shape(), std::nullopt);
    EXPECT_EQ(probe.seen,
              (std::vector<std::optional<Qt::CursorShape>>{Qt::WaitCursor, Qt::WaitCursor}));
}

}  // namespace
}  // namespace juv
