// What the entry forms save, read back from an SQLite catalogue the way the design
// pages read it: every value in a form the catalogue's reader takes, the picture
// byte for byte.
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalogue/sql_catalogue.h"
#include "tests/catalogue/catalogue_file.h"
#include "tests/file_rights.h"
#include "tests/workflow/message_log.h"
#include "workflow/entry_forms.h"

namespace juv {
namespace {

using fixtures::CatalogueFile;
using Strings = std::vector<std::string>;

// The explicit length keeps the embedded zero bytes, which a C-string length would drop.
const std::string kPicture("\xFF\xD8\xFF\xE0\x00\x10JFIF\x00pic\xFF\xD9", 16);

// Members are built in declaration order, so file exists before catalogue opens its path. Moving
// catalogue above file would open a path that is not yet set. form collects the messages shown,
// and the tests pass it for both message arguments.
class EntryRoundTrip : public ::testing::Test {
protected:
    CatalogueFile file;
    SqlCatalogue catalogue{file.path()};
    DesignedTexts texts;
    testing::MessageLog form;
};

// Twenty-three text entries, then a flag and the picture. Entries such as "3     " and "3.30" test
// how saved text is normalised.
const InverterEntries kInverter{{"JUV-T1's",    "-25～＋60℃", "IP65(outdoor)",
                                 "<45",         "RS485",      "Frequency Transformer",
                                 "436*298*231", "30Kg",       "3     ",
                                 "3.30",        "450",        "200",
                                 "200-400",     "15",         "Dip water terminal Blocks",
                                 "3",           "3.3",        "180～260VAC",
                                 "50/60±1.5Hz", "≤3%",        ">0.99",
                                 "0.947",       "0.934"},
                                true,
                                kPicture};

TEST_F(EntryRoundTrip, AnInverterReadsBackAsEntered) {
    const InverterEntries& entries = kInverter;
    // The form saves into the fixture's empty file, so the first save must report Saved.
    ASSERT_EQ(inverterEntryOk(entries, catalogue, texts, form, form), EntryOutcome::Saved);

    const auto d = catalogue.LoadInverter("JUV-T1's");
    ASSERT_TRUE(d);
    EXPECT_EQ(d->work_temp, "-25～＋60℃");
    EXPECT_EQ(d->ssize, "436*298*231");
    EXPECT_EQ(d->power_DC_MAX, "3.3");
    EXPECT_DOUBLE_EQ(d->power_DC_MAX_value, 3.3);
    EXPECT_DOUBLE_EQ(d->max_v_value, 450);
    EXPECT_DOUBLE_EQ(d->MPP_min_value, 200);
    EXPECT_EQ(d->mpp_range, "200-400");
    EXPECT_DOUBLE_EQ(d->input_maxI_value, 15);
    EXPECT_DOUBLE_EQ(d->output_ACpower_value, 3);
    EXPECT_EQ(d->range_hz, "50/60±1.5Hz");
    EXPECT_EQ(d->zongxiebo, "≤3%");
    // The efficiency text reads back as a percentage: 0.947 becomes "94.7%", and its numeric value
    // stays 0.947.
    EXPECT_EQ(d->xiaolv_max, "94.7%");
    EXPECT_EQ(d->xiaolv_ouzhou, "93.4%");
    EXPECT_DOUBLE_EQ(d->xiaolv_zuida_value, 0.947);
    EXPECT_DOUBLE_EQ(d->xiaolv_erding_value, 0.934);
    // The picture is compared whole, with both of its zero bytes.
    EXPECT_EQ(d->pic, kPicture);
    // The two columns the design side never reads.
    EXPECT_EQ(file.rows("SELECT power_erding, output_ACpower_max FROM inverter_info"),
              QStringList{"3|3.3"});

    // The same model again is found as present.
    EXPECT_EQ(inverterEntryOk(entries, catalogue, texts, form, form), EntryOutcome::AlreadyStored);
    EXPECT_EQ(form.shown, Strings{"Database has added this inverter information!"});
}

TEST_F(EntryRoundTrip, AModuleReadsBackWithItsSigns) {
    // Fifteen entries in form order; numbers such as "30.00" and "-118.80" must come back as
    // numbers with their signs.
    const Strings entries = {"3S",    "Solar Generator MegaSlate",
                             "136",   "30.00",
                             "4.60",  "36.00",
                             "4.90",  "715",
                             "10.60", "1.28",
                             "POLY",  "-0.33",
                             "0.05",  "-118.80",
                             "2.45"};
    ASSERT_EQ(moduleEntryOk(entries, catalogue, texts, form, form), EntryOutcome::Saved);

    const auto m = catalogue.LoadModule("3S", "Solar Generator MegaSlate");
    ASSERT_TRUE(m);
    EXPECT_DOUBLE_EQ(m->power, 136);
    EXPECT_DOUBLE_EQ(m->MPP_V, 30);
    EXPECT_DOUBLE_EQ(m->mpp_i, 4.6);
    EXPECT_DOUBLE_EQ(m->kailu_V, 36);
    EXPECT_DOUBLE_EQ(m->duanlu_i, 4.9);
    EXPECT_DOUBLE_EQ(m->area, 1.28);
    EXPECT_DOUBLE_EQ(m->kailu_kx, -0.33);
    EXPECT_DOUBLE_EQ(m->mpp_mx, -118.8);
    // Text columns keep their text, while "10.60" comes back from SQLite as 10.6.
    EXPECT_EQ(file.rows("SELECT panel_maxv, efficient, material, duanlu_dx, i_mx FROM panel_info"),
              QStringList{"715|10.6|POLY|0.05|2.45"});

    EXPECT_EQ(moduleEntryOk(entries, catalogue, texts, form, form), EntryOutcome::AlreadyStored);
    // A second save of the same module adds no second row.
    EXPECT_EQ(catalogue.ListModuleTypes("3S"), Strings{"Solar Generator MegaSlate"});
}

TEST_F(EntryRoundTrip, AWriteThatFailsHalfWayLeavesNothing) {
    // The picture step fails in the file; the row inserted before it goes with it.
    file.exec(
        "CREATE TRIGGER no_pictures BEFORE UPDATE OF pic ON inverter_info "
        "BEGIN SELECT RAISE(ABORT, 'no pictures'); END");
    EXPECT_EQ(inverterEntryOk(kInverter, catalogue, texts, form, form), EntryOutcome::WriteFailed);
    EXPECT_EQ(form.shown, Strings{"Database review error"});
    EXPECT_EQ(file.rows("SELECT count(*) FROM inverter_info"), QStringList{"0"});

    // Once the file takes pictures again, the same entries are saved whole.
    file.exec("DROP TRIGGER no_pictures");
    EXPECT_EQ(inverterEntryOk(kInverter, catalogue, texts, form, form), EntryOutcome::Saved);
    EXPECT_EQ(catalogue.LoadInverter("JUV-T1's")->pic, kPicture);

    file.exec(
        "CREATE TRIGGER no_modules BEFORE INSERT ON panel_info "
        "BEGIN SELECT RAISE(ABORT, 'no modules'); END");
    // Clearing the log makes the next check see only the module failure's message.
    form.clear();
    const Strings module = {"3S",   "MS-1", "136",  "30.00", "4.60", "36.00",   "4.90", "715",
                            "10.6", "1.28", "POLY", "-0.33", "0.05", "-118.80", "2.45"};
    EXPECT_EQ(moduleEntryOk(module, catalogue, texts, form, form), EntryOutcome::WriteFailed);
    EXPECT_EQ(form.shown, Strings{"Database review error"});
    EXPECT_EQ(file.rows("SELECT count(*) FROM panel_info"), QStringList{"0"});
}

TEST(ReadOnlyCatalogue, EntryFormsSaySoAndWriteNothing) {
    // As installed for all users: the file, or its folder (where SQLite keeps its journal),
    // cannot be written by the user, who still reads the catalogue.
    const struct {
        const char* what;
        int fileRights, folderRights;
    } cases[] = {{"read-only file", 0x4444, 0x7777}, {"read-only folder", 0x6666, 0x5555}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CatalogueFile file;
        const QString folder = QFileInfo(file.path()).absolutePath();
        // Each case gets a fresh CatalogueFile, and the rights are set on it before the forms try
        // to save.
        ASSERT_TRUE(QFile::setPermissions(file.path(), QFileDevice::Permissions(c.fileRights)));
        ASSERT_TRUE(QFile::setPermissions(folder, QFileDevice::Permissions(c.folderRights)));
        const std::string expected = "The catalogue cannot be written: " +
                                     QDir::toNativeSeparators(file.path()).toStdString();
        const Strings module = {"3S",   "MS-1", "136",  "30.00", "4.60", "36.00",   "4.90", "715",
                                "10.6", "1.28", "POLY", "-0.33", "0.05", "-118.80", "2.45"};
        // The lambda returns a code instead of asserting; the streamed message spells out what
        // each code means.
        EXPECT_EQ(testing::whereFileRightsBind([&] {
                      SqlCatalogue catalogue(file.path());
                      DesignedTexts texts;
                      testing::MessageLog form;
                      try {
                          // Reading must still work; an exception here means the catalogue could
                          // not even be read.
                          catalogue.ListModuleMakers();
                      } catch (const CatalogueError&) {
                          return 1;
                      }
                      if (moduleEntryOk(module, catalogue, texts, form, form) !=
                          EntryOutcome::WriteFailed)
                          return 2;
                      if (inverterEntryOk(kInverter, catalogue, texts, form, form) !=
                          EntryOutcome::WriteFailed)
                          return 2;
                      // Both forms must show the same read-only message, with the path in native
                      // separators.
                      return form.shown == Strings{expected, expected} ? 0 : 3;
                  }),
                  0)
            << "1: cannot be read, 2: not a failed write, 3: not the read-only message";
        // The folder is made writable again so the fixture can query and clean up the file.
        QFile::setPermissions(folder, QFileDevice::Permissions(0x7777));
        EXPECT_EQ(file.rows("SELECT count(*) FROM panel_info"), QStringList{"0"});
        EXPECT_EQ(file.rows("SELECT count(*) FROM inverter_info"), QStringList{"0"});
        // The folder must hold only the catalogue file, so no journal may be left behind.
        EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{"catalogue.sqlite"});
    }
}

}  // namespace
}  // namespace juv
