// Bad input, one table per kind of file: broken catalogues made at run time, each played
// through a whole design (the scenario site_to_result, in the real window over the SQLite
// catalogue), and broken setting and dictionary files at start-up. For every row: no
// crash, exactly the messages the program gives for it, no "nan" or "inf" on any display,
// the window keeps its layout, the catalogue file is as it was, and whatever the broken
// part does not touch works as on a sound catalogue.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "catalogue/catalogue_settings.h"
#include "catalogue/schema.h"
#include "catalogue/sql_catalogue.h"
#include "i18n/dictionary.h"
#include "i18n/language_setting.h"
#include "tests/catalogue/catalogue_file.h"
#include "tests/catalogue/tool_run.h"
#include "tests/file_rights.h"
#include "tests/ui/qt_application.h"
#include "tests/workflow/harness.h"
#include "tests/workflow/message_log.h"
#include "tools/scenario/scenario.h"
#include "ui/design_file_commands.h"
#include "ui/main_window.h"
#include "workflow/design_document.h"
#include "workflow/design_workflow.h"
#include "workflow/entry_forms.h"

namespace juv::testing {
namespace {

using fixtures::CatalogueFile;
using Strings = std::vector<std::string>;

const std::string kDatabaseError = "Database review error";
const std::string kPictureError = "The picture in database is error,please check!";
const std::string kDanger = "System in danger.Please check your dimensioning!";
// No inverter can load: neither the first model at start-up nor the chosen one.
const Strings kNoInverterTable = {kDatabaseError, kDatabaseError};

// --- the catalogue ---------------------------------------------------------------------

// The tables as the seed builder declares them (numbers in REAL and INTEGER columns).
QStringList typedSchema() {
    QStringList statements;
    for (const schema::Table* table : schema::kTables)
        statements << QString::fromStdString(schema::createStatement(*table));
    return statements;
}

// The one test catalogue (tests/fixtures/workflow/catalogue.json) in an SQLite file.
void fillWithTestCatalogue(CatalogueFile& file) {
    const Json spec = standardCatalogue();
    const std::pair<const schema::Table*, const char*> tables[] = {
        {&schema::kSites, "sites"},
        {&schema::kModules, "modules"},
        {&schema::kInverters, "inverters"}};
    for (const auto& [table, key] : tables) {
        for (const auto& row : spec.at(key)) {
            QStringList columns;
            QVariantList values;
            for (const auto& [column, text] : row.items()) {
                columns << QString::fromStdString(column);
                const std::string value = text.get<std::string>();
                if (column == "pic")
                    values << QByteArray::fromStdString(value);
                else
                    values << QString::fromStdString(value);
            }
            file.insert(QString::fromLatin1(table->name.data(), qsizetype(table->name.size())),
                        columns, values);
        }
    }
}

QByteArray bytesOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
}

QString qs(const std::string& text) { return QString::fromStdString(text); }

QByteArray garbage(qsizetype size) {
    QByteArray bytes(size, '\0');
    quint32 state = 99;
    for (char& byte : bytes) {
        state = state * 1664525u + 1013904223u;
        byte = static_cast<char>(state >> 24);
    }
    return bytes;
}

// 64 KiB of every byte value but the highest few in turn, as a file of some other program.
QByteArray binaryGarbage() {
    QByteArray bytes(64 * 1024, '\0');
    for (qsizetype i = 0; i < bytes.size(); ++i) bytes[i] = char((i * 7919) % 251);
    return bytes;
}

// UTF-8 text as an editor saves it in UTF-16 (little-endian) with a byte order mark.
QByteArray utf16WithByteOrderMark(const QByteArray& utf8) {
    const QString text = QString::fromUtf8(utf8);
    QByteArray bytes("\xFF\xFE", 2);
    bytes.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    return bytes;
}

// A JPEG of `width` x `height` pixels of noise (which JPEG cannot compress) or of one colour.
QByteArray jpeg(int width, int height, bool noise) {
    QImage image(width, height, QImage::Format_RGB32);
    if (noise) {
        quint32 state = 12345;
        for (int y = 0; y < height; ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < width; ++x) {
                state = state * 1664525u + 1013904223u;
                line[x] = 0xFF000000u | (state >> 8);
            }
        }
    } else {
        image.fill(QColor(200, 40, 40));
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, "JPG", noise ? 100 : 80));
    return bytes;
}

// A valid photograph of 50 MB, made once per test run (it takes a few seconds).
const QByteArray& largePicture() {
    static const QByteArray picture = [] {
        QElapsedTimer timer;
        timer.start();
        QByteArray bytes = jpeg(6000, 6000, true);
        ::testing::Test::RecordProperty("large_picture_bytes", std::to_string(bytes.size()));
        ::testing::Test::RecordProperty("large_picture_ms", std::to_string(timer.elapsed()));
        return bytes;
    }();
    return picture;
}

// --- one design over a catalogue ---------------------------------------------------------

// What a designer sees after the steps of site_to_result.
struct DesignRun {
    Strings messages;  // every message box, start-up included, in order
    Json texts;        // every display's text at the end
    Json model;        // the whole page model
    int sideWidth = 0;
    int pagesWidth = 0;
    int startUpWaits = 0;  // reads that waited for a held file until the window showed
};

Json siteToResultSteps() {
    return parseJson(readFile(fixturePath("scenarios/site_to_result.json"))).at("steps");
}

// The program as it starts: the catalogue named, the window built and shown, then every
// step played as a designer would; a step that cannot happen (an empty list, a disabled
// tab) is skipped as the designer would have to.
DesignRun runDesign(const QString& catalogueFile, const Json& steps = siteToResultSteps(),
                    const UserTexts& texts = DesignedTexts()) {
    ensureApplication();
    SqlCatalogue catalogue(catalogueFile);
    RecordedMessages messages;
    ApplicationState app;
    app.VersionText = "1.2.0";
    DesignWorkflow workflow(catalogue, texts, messages, app);
    MainWindow window(workflow);
    window.show();
    const int startUpWaits = catalogue.heldFileWaits();
    ScenarioPlayer player(workflow, messages);
    // A list or input the window does not let the designer reach (its page's tab is
    // disabled) is not used, whatever the player would allow.
    const auto reachable = [&window](const Json& step) {
        for (const char* key : {"choose", "type"}) {
            if (!step.contains(key)) continue;
            const auto* widget = window.findChild<QWidget*>(qs(step.at(key).get<std::string>()));
            return widget == nullptr || widget->isEnabled();
        }
        return true;
    };
    int index = 0;
    for (const Json& step : steps) {
        try {
            if (reachable(step)) player.playStep(step, index);
        } catch (const ScenarioError&) {
        }
        ++index;
    }
    QApplication::processEvents();
    DesignRun run;
    for (const auto& m : messages.entries) run.messages.push_back(m.text);
    run.model = pageModelJson(workflow, messages);
    run.texts = run.model.at("texts");
    run.sideWidth = window.findChild<QTabWidget*>("RzPageControl2")->width();
    run.pagesWidth = window.designPages()->width();
    run.startUpWaits = startUpWaits;
    return run;
}

const DesignRun& soundRun() {
    static const DesignRun run = [] {
        CatalogueFile file(typedSchema());
        fillWithTestCatalogue(file);
        return runDesign(file.path());
    }();
    return run;
}

// Which parts of the design work as on the sound catalogue; each is judged by displays
// that only it fills.
enum Part : unsigned { kNone = 0, kSites = 1, kInverters = 2, kModules = 4, kAll = 7 };

// (The labels naming the site and the model show the chosen name even when its row does
// not load, so they tell nothing here.)
const std::vector<std::pair<Part, Strings>> kPartDisplays = {
    {kSites, {"Energy", "qing_jiao", "Label57"}},
    {kInverters, {"Label113", "Label47", "Label67"}},
    {kModules, {"PowerA", "KailuA10", "MPPA70", "Label60"}},
};

// Every "nan" or "inf" (any case, as a word) in the texts of a page model. Texts of a
// megabyte hold a row's own long name and no figure; they are not searched.
void collectNonNumbers(const Json& value, const std::string& where, Strings& found) {
    static const std::regex word("(^|[^a-z])(nan|inf|infinity)([^a-z]|$)", std::regex::icase);
    if (value.is_string()) {
        const std::string text = value.get<std::string>();
        if (text.size() < 100000 && std::regex_search(text, word))
            found.push_back(where + ": " + text);
    } else if (value.is_object()) {
        for (const auto& [key, item] : value.items())
            collectNonNumbers(item, where + "." + key, found);
    } else if (value.is_array()) {
        for (std::size_t i = 0; i < value.size(); ++i)
            collectNonNumbers(value[i], where + "[" + std::to_string(i) + "]", found);
    }
}

void expectSoundWindow(const DesignRun& run) {
    Strings found;
    collectNonNumbers(run.model, "", found);
    EXPECT_TRUE(found.empty()) << ::testing::PrintToString(found);
    EXPECT_EQ(run.sideWidth, MainWindow::kMinimumWidth / 4);
    EXPECT_EQ(run.pagesWidth, MainWindow::kMinimumWidth * 3 / 4);
}

// Replaces every `from` in `text` by `to`.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

Json replacedInTexts(Json value, const std::vector<std::pair<std::string, std::string>>& names) {
    if (value.is_string()) {
        std::string text = value.get<std::string>();
        for (const auto& [from, to] : names) text = replaced(text, from, to);
        return text;
    }
    for (auto& item : value) item = replacedInTexts(item, names);
    return value;
}

// --- the catalogue rows ------------------------------------------------------------------

// The catalogue of one row: the sound test catalogue, which the row breaks, and the path
// the program is given (the file itself unless the row puts something else there).
struct Broken {
    CatalogueFile file{typedSchema()};
    QString path = file.path();
    QTemporaryDir other;            // for what a row puts in place of the file
    std::function<void()> release;  // ends what the row holds open (a writer's lock)

    Broken() { fillWithTestCatalogue(file); }
    void exec(const std::string& statement, const QVariantList& values = {}) {
        file.exec(qs(statement), values);
    }
    // The file put elsewhere, `bytes` at the path the program is given.
    void replaceBy(const QByteArray& bytes) {
        path = other.filePath(QStringLiteral("catalogue.sqlite"));
        writeBytes(path, bytes);
    }
};

struct CatalogueRow {
    std::string name;
    std::function<void(Broken&)> breakIt;
    Strings messages;  // exactly these, in order
    unsigned working;  // the parts that work as on the sound catalogue
    // Names the row gives the sound catalogue's names (the steps choose them instead): then
    // every display equals the sound run's with the names replaced.
    std::vector<std::pair<std::string, std::string>> renamed = {};
    // How many reads wait for the file until the window shows: a catalogue that another
    // program holds is waited for once, not at every read.
    int startUpWaits = 0;
};

// A failing row is named by its name, not by its bytes.
void PrintTo(const CatalogueRow& row, std::ostream* out) { *out << row.name; }

std::string tableName(const schema::Table& table) { return std::string(table.name); }

// Sets `column` of the rows whose first key column is `key` to `value`.
std::function<void(Broken&)> setValue(const schema::Table& table, const std::string& key,
                                      const std::string& column, const QVariant& value) {
    return [=, &table](Broken& b) {
        b.exec("UPDATE " + tableName(table) + " SET " + column + " = ? WHERE " +
                   std::string(table.key[0]) + " = ?" +
                   (table.key.size() > 1 ? " AND " + std::string(table.key[1]) + " = ?" : ""),
               table.key.size() > 1 && &table == &schema::kSites
                   ? QVariantList{value, qs("Testland"), qs(key)}
               : table.key.size() > 1 ? QVariantList{value, qs("Acme"), qs(key)}
                                      : QVariantList{value, qs(key)});
    };
}
// The Alpha site, the Acme M250 module, the JUV-R3KTL inverter: what the design uses.
std::function<void(Broken&)> setSite(const std::string& column, const QVariant& value) {
    return setValue(schema::kSites, "Alpha", column, value);
}
std::function<void(Broken&)> setModule(const std::string& column, const QVariant& value) {
    return setValue(schema::kModules, "M250", column, value);
}
std::function<void(Broken&)> setInverter(const std::string& column, const QVariant& value) {
    return setValue(schema::kInverters, "JUV-R3KTL", column, value);
}

// What a missing column does to the design: the messages and the parts that still work.
std::pair<Strings, unsigned> missingColumnOutcome(const schema::Table& table,
                                                  const std::string& column) {
    // Read by the sizing assistant or written by the entry forms, never by the design.
    static const std::set<std::string> unread = {"panel_maxv", "efficient", "material",
                                                 "duanlu_dx",  "i_mx",      "output_ACpower_max"};
    if (unread.count(column)) return {{}, kAll};
    if (&table == &schema::kSites) return {{kDatabaseError}, kInverters | kModules};
    if (&table == &schema::kModules) return {{kDatabaseError}, kSites | kInverters};
    return {kNoInverterTable, kSites | kModules};
}

std::vector<CatalogueRow> catalogueRows() {
    // No catalogue at all: the three start-up messages, empty lists, no data sheet.
    const Strings startUpFails(3, kDatabaseError);
    std::vector<CatalogueRow> rows = {
        {"missing_file", [](Broken& b) { b.path = b.other.filePath("absent.sqlite"); },
         startUpFails, kNone},
        {"empty_file", [](Broken& b) { b.replaceBy({}); }, startUpFails, kNone},
        {"text_file", [](Broken& b) { b.replaceBy("[Catalogue]\nFile=catalogue.sqlite\n"); },
         startUpFails, kNone},
        {"truncated_file",
         [](Broken& b) {
             const QByteArray whole = bytesOf(b.file.path());
             b.replaceBy(whole.left(whole.size() / 2));
         },
         startUpFails, kNone},
        {"directory_in_place_of_the_file",
         [](Broken& b) {
             b.path = b.other.filePath("catalogue.sqlite");
             ASSERT_TRUE(QDir().mkdir(b.path));
         },
         startUpFails, kNone},
        {"read_only_file", [](Broken& b) { ASSERT_TRUE(readOnlyForEveryone(b.path)); }, {}, kAll},
        {"locked_by_a_writer",
         [](Broken& b) {
             // Another program in the middle of an entry: it holds the write lock.
             const QString name = QStringLiteral("matrix-writer");
             {
                 QSqlDatabase writer = QSqlDatabase::addDatabase("QSQLITE", name);
                 writer.setDatabaseName(b.path);
                 ASSERT_TRUE(writer.open());
                 ASSERT_TRUE(QSqlQuery(writer).exec("BEGIN IMMEDIATE"));
                 ASSERT_TRUE(QSqlQuery(writer).exec(
                     "INSERT INTO country_info (country, city) VALUES ('Neuland', 'Mitte')"));
             }
             // The other program's entry lands whole once the design is done.
             b.release = [name, &b] {
                 {
                     QSqlDatabase writer = QSqlDatabase::database(name);
                     EXPECT_TRUE(QSqlQuery(writer).exec("COMMIT"));
                     writer.close();
                 }
                 EXPECT_EQ(b.file.rows("SELECT city FROM country_info WHERE country = 'Neuland'"),
                           QStringList{"Mitte"});
                 QSqlDatabase::removeDatabase(name);
             };
         },
         {},
         kAll},
        {"held_for_reading_by_a_writer",
         [](Broken& b) {
             // Another program holds the file so that nobody may read it (a commit in
             // progress) for the whole design: start-up waits for it once, and every part
             // fails as without a catalogue.
             const QString name = QStringLiteral("matrix-holder");
             {
                 QSqlDatabase holder = QSqlDatabase::addDatabase("QSQLITE", name);
                 holder.setDatabaseName(b.path);
                 ASSERT_TRUE(holder.open());
                 ASSERT_TRUE(QSqlQuery(holder).exec("BEGIN EXCLUSIVE"));
             }
             b.release = [name] {
                 {
                     QSqlDatabase holder = QSqlDatabase::database(name);
                     EXPECT_TRUE(QSqlQuery(holder).exec("ROLLBACK"));
                     holder.close();
                 }
                 QSqlDatabase::removeDatabase(name);
             };
         },
         startUpFails,
         kNone,
         {},
         1},
    };
    // Each table missing: its part fails, the others work.
    rows.push_back({"no_country_info",
                    [](Broken& b) { b.exec("DROP TABLE country_info"); },
                    {kDatabaseError},
                    kInverters | kModules});
    rows.push_back({"no_panel_info",
                    [](Broken& b) { b.exec("DROP TABLE panel_info"); },
                    {kDatabaseError},
                    kSites | kInverters});
    rows.push_back({"no_inverter_info", [](Broken& b) { b.exec("DROP TABLE inverter_info"); },
                    kNoInverterTable, kSites | kModules});
    // Every value of a table NULL: no row has a name, so no site or module is found.
    const std::pair<const schema::Table*, std::pair<Strings, unsigned>> nulls[] = {
        {&schema::kSites, {{}, kInverters | kModules}},
        {&schema::kModules, {{}, kSites | kInverters}},
        // no row of the model: both loads are reported as for a model the catalogue lacks
        {&schema::kInverters, {kNoInverterTable, kSites | kModules}},
    };
    for (const auto& [table, outcome] : nulls) {
        rows.push_back({"all_null_" + tableName(*table),
                        [table](Broken& b) {
                            std::string set;
                            for (const auto& column : table->columns)
                                set += (set.empty() ? "" : ", ") + std::string(column.name) +
                                       " = NULL";
                            b.exec("UPDATE " + tableName(*table) + " SET " + set);
                        },
                        outcome.first, outcome.second});
    }
    // Each column missing.
    for (const schema::Table* table : schema::kTables) {
        for (const auto& column : table->columns) {
            const std::string name(column.name);
            const auto outcome = missingColumnOutcome(*table, name);
            rows.push_back({"no_column_" + tableName(*table) + "_" + name,
                            [table, name](Broken& b) {
                                b.exec("ALTER TABLE " + tableName(*table) + " DROP COLUMN " + name);
                            },
                            outcome.first, outcome.second});
        }
    }
    // Numbers stored as text a person might type: the sound value with a decimal comma or
    // blanks around it, and texts no number is written as.
    const struct {
        const char* name;
        const char* site;      // latitude of Alpha, 40
        const char* module;    // power of M250, 250
        const char* inverter;  // Max. PV power of JUV-R3KTL, 3.3
        bool readsAsTheNumber;
    } numbers[] = {
        {"comma", "40,0", "250,0", "3,3", false},    {"blanks", " 40 ", " 250 ", " 3.3 ", true},
        {"NaN", "NaN", "NaN", "NaN", false},         {"inf", "inf", "inf", "inf", false},
        {"1e400", "1e400", "1e400", "1e400", false},
    };
    for (const auto& n : numbers) {
        const std::string suffix = n.name;
        rows.push_back({"site_number_" + suffix, setSite("latitude", qs(n.site)),
                        n.readsAsTheNumber ? Strings{} : Strings{kDatabaseError},
                        n.readsAsTheNumber ? kAll : kInverters | kModules});
        rows.push_back({"module_number_" + suffix, setModule("power", qs(n.module)),
                        n.readsAsTheNumber ? Strings{} : Strings{kDatabaseError},
                        n.readsAsTheNumber ? kAll : kSites | kInverters});
        rows.push_back({"inverter_number_" + suffix, setInverter("power_DC_MAX", qs(n.inverter)),
                        n.readsAsTheNumber ? Strings{} : Strings{kDatabaseError},
                        n.readsAsTheNumber ? kAll : kSites | kModules});
    }
    // Names the designer chooses, of every kind: all four names of the design are changed in
    // the catalogue, and the design chooses them instead.
    const std::pair<const char*, std::string> names[] = {
        {"1MB", std::string(1 << 20, 'N')},
        {"quotes", "O\"Brien 'Sun' \\\""},
        {"semicolons", "A;B; DROP TABLE panel_info;--"},
        {"format_marks", "%s%d%n%1%%"},
        {"newlines", "Line\nbreak\r\nend\r"},
        {"emoji", "Sonne \u2600\ufe0f\U0001F506 \u5149\u4f0f"},
    };
    for (const auto& [label, name] : names) {
        // After a letter, so that the catalogue's name "0" stays where it was: the lists
        // drop it only as their first name.
        const std::vector<std::pair<std::string, std::string>> renamed = {{"Testland", "C" + name},
                                                                          {"Alpha", "c" + name},
                                                                          {"Acme", "M" + name},
                                                                          {"M250", "T" + name}};
        rows.push_back(
            {std::string("names_") + label,
             [renamed](Broken& b) {
                 b.exec("UPDATE country_info SET country = ? WHERE country = 'Testland'",
                        {qs(renamed[0].second)});
                 b.exec("UPDATE country_info SET city = ? WHERE city = 'Alpha'",
                        {qs(renamed[1].second)});
                 b.exec("UPDATE panel_info SET product_name = ? WHERE product_name = 'Acme'",
                        {qs(renamed[2].second)});
                 b.exec("UPDATE panel_info SET strings_type = ? WHERE strings_type = 'M250'",
                        {qs(renamed[3].second)});
             },
             {},
             kAll,
             renamed});
    }
    // The picture of the chosen inverter.
    const QByteArray picture = jpeg(300, 200, false);
    const QByteArray png = [] {
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(Qt::blue);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return bytes;
    }();
    rows.push_back({"picture_jpeg", setInverter("pic", picture), {}, kAll});
    // Cut off after half its data, a JPEG still shows its top half, as in any viewer.
    rows.push_back(
        {"picture_truncated_jpeg", setInverter("pic", picture.left(picture.size() / 2)), {}, kAll});
    rows.push_back({"picture_corrupt_jpeg",
                    setInverter("pic", picture.left(20) + garbage(4000)),
                    {kPictureError},
                    kAll});
    rows.push_back({"picture_png", setInverter("pic", png), {kPictureError}, kAll});
    rows.push_back(
        {"picture_50MB", [](Broken& b) { setInverter("pic", largePicture())(b); }, {}, kAll});
    // Values no site, module or inverter can have are refused like values that do not
    // convert, at the same step, and the data in use stay.
    const struct {
        const char* name;
        std::function<void(Broken&)> breakIt;
        unsigned working;
    } impossible[] = {
        {"latitude_minus_95", setSite("latitude", -95), kInverters | kModules},
        {"latitude_1e300", setSite("latitude", 1e300), kInverters | kModules},
        {"height_10000", setSite("height", 10000), kInverters | kModules},
        {"negative_month", setSite("jul", -100), kInverters | kModules},
        {"module_power_minus_250", setModule("power", -250), kSites | kInverters},
        {"open_circuit_below_mpp_voltage", setModule("kailu_V", 20), kSites | kInverters},
        {"short_circuit_below_mpp_current", setModule("duanlu_i", 1), kSites | kInverters},
        {"module_area_0", setModule("area", 0), kSites | kInverters},
        {"inverter_max_pv_power_0", setInverter("power_DC_MAX", qs("0")), kSites | kModules},
        {"inverter_max_voltage_minus_600", setInverter("max_v", qs("-600")), kSites | kModules},
    };
    for (const auto& row : impossible)
        rows.push_back(
            {std::string("impossible_") + row.name, row.breakIt, {kDatabaseError}, row.working});
    return rows;
}

class BrokenCatalogue : public ::testing::TestWithParam<CatalogueRow> {};

TEST_P(BrokenCatalogue, DesignRunsAsFarAsTheCatalogueAllows) {
    const CatalogueRow& row = GetParam();
    Broken broken;
    row.breakIt(broken);
    if (HasFatalFailure()) return;
    const QByteArray before = bytesOf(broken.path);

    Json steps = siteToResultSteps();
    if (!row.renamed.empty()) steps = replacedInTexts(steps, row.renamed);
    const DesignRun run = runDesign(broken.path, steps);

    const Json sound = replacedInTexts(soundRun().texts, row.renamed);
    EXPECT_EQ(run.messages, row.messages);
    expectSoundWindow(run);
    EXPECT_EQ(run.startUpWaits, row.startUpWaits);
    if (row.working == kAll) {
        EXPECT_EQ(run.texts, sound);
    }
    for (const auto& [part, displays] : kPartDisplays) {
        // Without a site the design cannot leave its location page.
        if (part != kSites && !(row.working & kSites)) continue;
        for (const std::string& display : displays) {
            if (row.working & part)
                EXPECT_EQ(run.texts.at(display), sound.at(display)) << display;
            else
                EXPECT_NE(run.texts.at(display), sound.at(display)) << display;
        }
    }
    // The lists a table fills at start-up.
    // (Renamed, the names may sort elsewhere.)
    const auto sorted = [](Json list) {
        std::sort(list.begin(), list.end());
        return list;
    };
    const Json soundItems = replacedInTexts(soundRun().model.at("items"), row.renamed);
    for (const auto& [part, list] :
         {std::pair{kSites, "ComboBox1"}, std::pair{kModules, "ComboBox3"}})
        if (row.working & part) {
            EXPECT_EQ(sorted(run.model.at("items").at(list)), sorted(soundItems.at(list))) << list;
        }
    // Designing never writes the catalogue.
    EXPECT_EQ(bytesOf(broken.path), before);
    if (broken.release) broken.release();
}

INSTANTIATE_TEST_SUITE_P(Matrix, BrokenCatalogue, ::testing::ValuesIn(catalogueRows()),
                         [](const auto& test) { return test.param.name; });

// The sound catalogue gives the figures of the scenario's own expectation: the matrix
// measures its rows against a design that is right.
TEST(SoundCatalogue, GivesTheScenariosExpectedDisplays) {
    const Json fixture = parseJson(readFile(fixturePath("scenarios/site_to_result.json")));
    const DesignRun& run = soundRun();
    EXPECT_TRUE(run.messages.empty());
    for (const auto& [name, text] : fixture.at("expect").at("texts").items())
        EXPECT_EQ(run.texts.at(name), text) << name;
    expectSoundWindow(run);
}

// --- steps of the replay player ---------------------------------------------------------

// The player takes what the window takes and no more, and a refused step is one error
// line of bounded length, whatever it quotes.
struct StepRow {
    std::string name;
    Json step;
    bool refused;
};

void PrintTo(const StepRow& row, std::ostream* out) { *out << row.name; }

std::vector<StepRow> stepRows() {
    const auto type = [](const std::string& input, const std::string& text) {
        return Json{{"type", input}, {"text", text}};
    };
    const auto choose = [](const std::string& list, const std::string& item) {
        return Json{{"choose", list}, {"text", item}};
    };
    return {
        {"count_typed", type("SpinEdit7", "12"), false},
        {"count_with_a_blank", type("SpinEdit7", " 5"), true},
        {"count_with_an_exponent", type("SpinEdit7", "1e3"), true},
        {"count_of_20_digits", type("SpinEdit7", "99999999999999999999"), true},
        {"count_nan", type("SpinEdit7", "nan"), true},
        {"item_with_a_line_break", choose("ComboBox3", "Ac\nme"), true},
        {"unknown_item_of_10MB", choose("ComboBox3", std::string(10 * 1024 * 1024, 'x')), true},
        {"invalid_utf8_typed", type("Edit2", "Planung \xFF\xFE GmbH"), false},
    };
}

class ReplayStep : public ::testing::TestWithParam<StepRow> {};

TEST_P(ReplayStep, FollowsTheWindowsRulesAndReportsInOneShortLine) {
    const StepRow& row = GetParam();
    Harness h;
    const Json steps = siteToResultSteps();
    for (std::size_t i = 0; i + 2 < steps.size(); ++i) h.step(steps[i]);  // on the strings page
    const std::string before = dumpJson(pageModelJson(h.workflow, h.messages));
    std::string error;
    try {
        h.step(row.step);
    } catch (const ScenarioError& e) {
        error = e.what();
    }
    const std::string after = dumpJson(pageModelJson(h.workflow, h.messages));
    EXPECT_EQ(!error.empty(), row.refused) << error;
    if (row.refused) {
        EXPECT_EQ(after, before);
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
        EXPECT_LE(error.size(), kMaxQuotedCharacters + 100) << error;
    }
    // The page model, printed, is valid UTF-8 whatever was typed.
    EXPECT_TRUE(nlohmann::json::accept(after));
}

INSTANTIATE_TEST_SUITE_P(Matrix, ReplayStep, ::testing::ValuesIn(stepRows()),
                         [](const auto& test) { return test.param.name; });

// --- design files -----------------------------------------------------------------------

// A design file as a designer may be handed one, opened from the window's File menu over a
// design with an unsaved change: refused in exactly one message with the design, its file
// and its mark as they were, or opened with exactly the messages its entries bring.
struct DesignFileRow {
    std::string name;
    std::function<QByteArray(const Json& saved)> content;  // made from the sound design's file
    std::string problem;                                   // why it is refused; empty: it opens
    Strings messages = {};                                 // when it opens
    // When it opens: what the window shows, and the file it saves again.
    std::map<std::string, std::string> shown = {};
    std::function<void(const Json& saved, const Json& savedAgain)> kept = nullptr;
};

void PrintTo(const DesignFileRow& row, std::ostream* out) { *out << row.name; }

QByteArray jsonBytes(const Json& json) { return QByteArray::fromStdString(json.dump(1)); }

std::vector<DesignFileRow> designFileRows() {
    const auto lacks = [](const std::string& names) {
        return "The catalogue no longer holds " + names +
               "; the design keeps the names, without their catalogue data.";
    };
    const std::string keptCounts =
        " The counts of string A were kept (1 × 10); the string is not checked.";
    // Saved again, the file holds what the given one held: names, counts, angles and the
    // key data of the parts the catalogue no longer has.
    const auto sameEntriesAgain = [](const Json& given, const Json& again) {
        for (const char* part : {"location", "inverter", "strings", "cables", "project"})
            EXPECT_EQ(again.at(part), given.at(part)) << part;
    };
    const auto edited = [](std::function<void(Json&)> edit) {
        return [edit](const Json& saved) {
            Json json = saved;
            edit(json);
            return jsonBytes(json);
        };
    };
    return {
        {"binary_garbage", [](const Json&) { return binaryGarbage(); }, "it is not a design file."},
        {"utf16_with_byte_order_mark",
         [](const Json& saved) { return utf16WithByteOrderMark(jsonBytes(saved)); },
         "it is not a design file."},
        {"cut_off_halfway",
         [](const Json& saved) {
             const QByteArray bytes = jsonBytes(saved);
             return bytes.left(bytes.size() / 2);
         },
         "the file is incomplete."},
        {"count_of_20_digits",
         edited([](Json& j) { j["strings"][0]["perString"] = 99999999999999999999.0; }),
         "the entry strings[0].perString holds a value no design can have."},
        {"price_below_zero", edited([](Json& j) { j["economics"]["Investment"] = -1; }),
         "the entry economics.Investment holds a value no design can have."},
        {"lifetime_as_text", edited([](Json& j) { j["economics"]["Lifetime"] = "20"; }),
         "the entry economics.Lifetime holds a value no design can have."},
        {"soiling_beyond_100", edited([](Json& j) { j["losses"]["LossSoiling"] = 100.5; }),
         "the entry losses.LossSoiling holds a value no design can have."},
        {"mounting_unknown", edited([](Json& j) { j["losses"]["Mounting"] = "On a pole"; }),
         "the entry losses.Mounting holds a value no design can have."},
        {"inverter_input_3", edited([](Json& j) { j["strings"][0]["input"] = 3; }),
         "the entry strings[0].input holds a value no design can have."},
        {"customer_name_as_number", edited([](Json& j) { j["project"]["customerName"] = 7; }),
         "the entry project.customerName holds a value no design can have."},
        {"design_unit_of_1MB",
         edited([](Json& j) { j["project"]["designUnit"] = std::string(1024 * 1024, 'W'); }),
         "the file is far too large for a design."},
        {"design_unit_of_500KB",
         edited([](Json& j) { j["project"]["designUnit"] = std::string(500 * 1024, 'W'); }), ""},
        {"names_with_line_breaks",
         edited([](Json& j) { j["project"]["designUnit"] = "Solar\nPlanung\r\nGmbH"; }), ""},
        {"maker_no_longer_in_the_catalogue",
         edited([](Json& j) { j["strings"][0]["maker"] = "Gone Solar"; }),
         "",
         Strings{lacks("Gone Solar M250") + keptCounts},
         {{"ComboBox3", "Gone Solar"}, {"ComboBox4", "M250"}, {"SpinEdit7", "10"}, {"PowerA", ""}},
         sameEntriesAgain},
        {"module_no_longer_in_the_catalogue",
         edited([](Json& j) { j["strings"][0]["moduleType"] = "M999"; }),
         "",
         Strings{lacks("Acme M999") + keptCounts},
         {{"ComboBox3", "Acme"}, {"ComboBox4", "M999"}, {"SpinEdit6", "1"}, {"SpinEdit7", "10"}},
         sameEntriesAgain},
        {"inverter_of_an_unknown_name",
         edited([](Json& j) { j["inverter"]["model"] = "JUV-XXX"; }),
         "",
         Strings{lacks("JUV-XXX")},
         {{"ComboBox17", "JUV-XXX"}, {"Label113", ""}, {"Power_Year", ""}},
         sameEntriesAgain},
        {"city_no_longer_in_the_catalogue",
         edited([](Json& j) { j["location"]["city"] = "Atlantis"; }),
         "",
         Strings{lacks("Testland Atlantis") +
                 " The tilt 40 and the azimuth 0 were kept; the site's climate data and the "
                 "energy yield were not."},
         {{"ComboBox2", "Atlantis"}, {"SpinEdit4", "40"}, {"Energy", ""}, {"Power_Year", ""}},
         sameEntriesAgain},
    };
}

class BrokenDesignFile : public ::testing::TestWithParam<DesignFileRow> {};

TEST_P(BrokenDesignFile, IsRefusedInOneMessageOrOpensInTheWindow) {
    const DesignFileRow& row = GetParam();
    ensureApplication();
    QStandardPaths::setTestModeEnabled(true);  // the list of last designs
    CatalogueFile file(typedSchema());
    fillWithTestCatalogue(file);
    const QByteArray catalogueBefore = bytesOf(file.path());
    QTemporaryDir folder;
    const QString saved = folder.filePath(QStringLiteral("roof.juvd"));
    const QString given = folder.filePath(QStringLiteral("given.juvd"));

    SqlCatalogue catalogue(file.path());
    DesignedTexts texts;
    RecordedMessages messages;
    ApplicationState app;
    app.VersionText = "1.2.0";
    DesignWorkflow workflow(catalogue, texts, messages, app);
    DesignDocument document(workflow, catalogue, messages);
    MainWindow window(workflow);
    window.attachDocument(document);
    window.show();
    ScenarioPlayer player(workflow, messages);
    int index = 0;
    for (const Json& step : siteToResultSteps()) player.playStep(step, index++);
    DesignFileCommands& files = *window.designFiles();
    files.chooseFile = [&saved](bool) { return saved; };
    ASSERT_TRUE(files.saveAs());
    player.playStep(Json{{"type", "Edit3"}, {"text", "A. Designer"}}, index++);  // not saved
    QApplication::processEvents();
    const std::string before = dumpJson(pageModelJson(workflow, messages));
    const QString caption = window.windowTitle();
    ASSERT_TRUE(caption.endsWith(QStringLiteral("roof.juvd *"))) << caption.toStdString();

    writeBytes(given, row.content(parseJson(readFile(saved.toStdString()))));
    messages.entries.clear();
    const bool opened = files.openDesign(given);
    QApplication::processEvents();

    Strings shown;
    for (const auto& m : messages.entries) shown.push_back(m.text);
    if (!row.problem.empty()) {
        EXPECT_FALSE(opened);
        EXPECT_EQ(shown,
                  Strings{"The design file " + QDir::toNativeSeparators(given).toStdString() +
                          " cannot be opened: " + row.problem});
        messages.entries.clear();
        EXPECT_EQ(dumpJson(pageModelJson(workflow, messages)), before);
        EXPECT_EQ(window.windowTitle().toStdString(), caption.toStdString());
        EXPECT_EQ(document.path(), QDir::toNativeSeparators(saved).toStdString());
        EXPECT_TRUE(document.modified());
    } else {
        EXPECT_TRUE(opened);
        EXPECT_EQ(shown, row.messages);
        EXPECT_EQ(document.path(), QDir::toNativeSeparators(given).toStdString());
        EXPECT_FALSE(document.modified());
        for (const auto& [name, text] : row.shown)
            EXPECT_EQ(workflow.page().text(name), text) << name;
        if (!row.shown.empty()) {
            EXPECT_FALSE(workflow.page().control("Page7").enabled);
        }
        if (row.kept) {
            const QString again = folder.filePath(QStringLiteral("again.juvd"));
            files.chooseFile = [&again](bool) { return again; };
            ASSERT_TRUE(files.saveAs());
            row.kept(parseJson(readFile(given.toStdString())),
                     parseJson(readFile(again.toStdString())));
        }
    }
    DesignRun run;
    run.model = pageModelJson(workflow, messages);
    run.sideWidth = window.findChild<QTabWidget*>("RzPageControl2")->width();
    run.pagesWidth = window.designPages()->width();
    expectSoundWindow(run);
    // Opening never writes the catalogue.
    EXPECT_EQ(bytesOf(file.path()), catalogueBefore);
}

INSTANTIATE_TEST_SUITE_P(Matrix, BrokenDesignFile, ::testing::ValuesIn(designFileRows()),
                         [](const auto& test) { return test.param.name; });

// --- module lists for the catalogue tool -------------------------------------------------

// A module list handed to `juv-catalogue import-modules`: it ends with a status and one
// summary line, or one error line; the catalogue gains exactly the modules that can exist.
struct ModuleListRow {
    static constexpr const char* kListFile = "modules.csv";
    std::string name;
    std::function<QByteArray()> content;  // the list; null: a folder in its place
    int status;
    std::string last;       // the last line of standard output (status 0), or standard error
    QStringList newTypes;   // the module types the catalogue gains
    std::string said = {};  // when set: a line of standard output starts with it
};

void PrintTo(const ModuleListRow& row, std::ostream* out) { *out << row.name; }

std::vector<ModuleListRow> moduleListRows() {
    const QByteArray header =
        "maker,module_type,peak_power_W,vmpp_V,impp_A,voc_V,isc_A,efficiency_pct,area_m2,"
        "cell_material,tc_voc_pct_per_K,tc_isc_pct_per_K,tc_vmpp_mV_per_K\n";
    const auto list = [header](const QByteArray& rows) {
        return [header, rows] { return header + rows; };
    };
    const QByteArray good = "Acme,N1,250,30,8.3,37.5,8.9,15,1.6,Mono,-0.33,0.05,-118.8\n";
    return {
        {"sound_list",
         list(good),
         0,
         "1 modules added, 0 already present, 0 refused, 0 rows unreadable",
         {"N1"}},
        {"empty_file", [] { return QByteArray(); }, 2, "no column maker", {}},
        {"header_only",
         list({}),
         0,
         "0 modules added, 0 already present, 0 refused, 0 rows unreadable",
         {}},
        {"binary_garbage", binaryGarbage, 2, "no column maker", {}},
        {"utf16_with_byte_order_mark",
         [list, good] { return utf16WithByteOrderMark(list(good)()); },
         2,
         "no column maker",
         {}},
        {"a_folder", nullptr, 2, "cannot read", {}},
        {"only_rows_that_do_not_parse",
         list("Acme,N2,abc,30,8.3,37.5,8.9,15,1.6,Mono,0,0,0\n"),
         2,
         "row 2: catalogue: power \"abc\" is not a number",
         {}},
        {"ragged_rows_beside_a_good_one",
         list("Acme,Short,300\n" + good + "Acme,Long,1,2,3,4,5,6,7,8,9,10,11,12,13\n"),
         0,
         "1 modules added, 0 already present, 0 refused, 2 rows unreadable",
         {"N1"}},
        {"impossible_power",
         list("Acme,N3,-250,30,8.3,37.5,8.9,15,1.6,Mono,-0.33,0.05,-118.8\n"),
         0,
         "0 modules added, 0 already present, 1 refused, 0 rows unreadable",
         {}},
        {"numbers_nan_and_inf",
         list("Acme,N4,nan,30,8.3,37.5,8.9,15,1.6,Mono,-0.33,0.05,-118.8\n"
              "Acme,N5,250,inf,8.3,37.5,8.9,15,1.6,Mono,-0.33,0.05,-118.8\n" +
              good),
         0,
         "1 modules added, 0 already present, 0 refused, 2 rows unreadable",
         {"N1"}},
        {"line_of_10MB",
         list(QByteArray(10 * 1024 * 1024, 'x') + "\n" + good),
         0,
         "1 modules added, 0 already present, 0 refused, 1 rows unreadable",
         {"N1"}},
        // The catalogue's Acme M250 has 250 W: the first stays, and the row says so.
        {"catalogue_module_with_other_data",
         list("Acme,M250,450,30,6.8,36,7,15,1.6,Mono,-0.33,0.05,-118.8\n"),
         0,
         "0 modules added, 1 already present, 0 refused, 0 rows unreadable",
         {},
         "row 2 (Acme / M250): already present with other data, the first kept: peak_power_W "
         "250, here 450; "},
        {"list_module_twice_with_other_data",
         list(good + "Acme,N1,300,30,8.3,37.5,8.9,16,1.6,Mono,-0.33,0.05,-118.8\n"),
         0,
         "1 modules added, 1 already present, 0 refused, 0 rows unreadable",
         {"N1"},
         "row 3 (Acme / N1): already present with other data, the first kept: peak_power_W 250, "
         "here 300; efficiency_pct 15, here 16"},
        {"list_module_twice_alike",
         list(good + good),
         0,
         "1 modules added, 1 already present, 0 refused, 0 rows unreadable",
         {"N1"}},
        // Blanks and invisible characters at the ends of a name are cut on import.
        {"names_with_blanks_and_invisible_ends",
         list(" Acme\xE2\x80\x8B,\xC2\xA0N1 ,250,30,8.3,37.5,8.9,15,1.6,Mono,-0.33,0.05,-118.8\n"),
         0,
         "1 modules added, 0 already present, 0 refused, 0 rows unreadable",
         {"N1"}},
        {"maker_differing_in_case_only",
         list("ACME,M250,250,30,6.8,36,7,15,1.6,Mono,-0.33,0.05,-118.8\n"),
         0,
         "0 modules added, 0 already present, 1 refused, 0 rows unreadable",
         {},
         "row 2 (\"ACME\" / \"M250\"): refused, the same name as \"Acme\" / \"M250\" but for "
         "case, blanks or invisible characters"},
        {"zero_width_space_inside_the_type",
         list("Acme,M\xE2\x80\x8B"
              "250,250,30,6.8,36,7,15,1.6,Mono,-0.33,0.05,-118.8\n"),
         0,
         "0 modules added, 0 already present, 1 refused, 0 rows unreadable",
         {},
         "row 2 (\"Acme\" / \"M<U+200B>250\"): refused, the same name as \"Acme\" / \"M250\""},
        {"near_duplicates_within_the_list",
         list("Jinko,JKM290M-60,290,31.7,9.15,39.3,9.7,17.7,1.6,Mono,-0.3,0.06,-118\n"
              "JINKO,JKM290M-60,290,31.7,9.15,39.3,9.7,17.7,1.6,Mono,-0.3,0.06,-118\n"
              "Jinko,JKM290M\xE2\x80\x8B"
              "-60,290,31.7,9.15,39.3,9.7,17.7,1.6,Mono,-0.3,0.06,-118\n"),
         0,
         "1 modules added, 0 already present, 2 refused, 0 rows unreadable",
         {"JKM290M-60"},
         "row 3 (\"JINKO\" / \"JKM290M-60\"): refused, the same name as \"Jinko\" / "
         "\"JKM290M-60\""},
    };
}

// A list handed to one of the import commands of juv-catalogue: the test catalogue, and the
// row's list in a folder of its own.
template <typename Row>
class ListImport : public ::testing::TestWithParam<Row> {
protected:
    // The row's list written as the file, or a folder in its place where the row has none.
    void SetUp() override {
        fillWithTestCatalogue(file);
        const Row& row = this->GetParam();
        if (row.content)
            writeBytes(listFile, row.content());
        else
            ASSERT_TRUE(QDir().mkpath(listFile));
    }
    // `juv-catalogue <command> LIST CATALOGUE`, which ends with the row's status.
    fixtures::ToolRun import(const QString& command) const {
        fixtures::ToolRun run = fixtures::tool({command, listFile, file.path()});
        EXPECT_EQ(run.status, this->GetParam().status) << run.errors.toStdString();
        return run;
    }
    // A refused list: one line on standard error, naming what is wrong.
    static void expectRefused(const fixtures::ToolRun& run, const std::string& fault) {
        EXPECT_EQ(run.errors.count(u'\n'), 1) << run.errors.toStdString();
        EXPECT_TRUE(run.errors.contains(QString::fromStdString(fault))) << run.errors.toStdString();
    }

    CatalogueFile file{typedSchema()};
    QTemporaryDir folder;
    const QString listFile = folder.filePath(QString::fromLatin1(Row::kListFile));
};

using BrokenModuleList = ListImport<ModuleListRow>;

TEST_P(BrokenModuleList, ImportsWhatCanExistAndSaysWhatItLeftOut) {
    const ModuleListRow& row = GetParam();
    const QStringList typesBefore = file.rows("SELECT strings_type FROM panel_info");

    const fixtures::ToolRun run = import(QStringLiteral("import-modules"));
    if (row.status == 0) {
        ASSERT_FALSE(run.lines.isEmpty());
        EXPECT_EQ(run.lines.last().toStdString(), row.last);
        EXPECT_TRUE(run.errors.isEmpty()) << run.errors.toStdString();
        if (!row.said.empty()) {
            EXPECT_TRUE(std::any_of(run.lines.begin(), run.lines.end(), [&](const QString& line) {
                return line.toStdString().starts_with(row.said);
            })) << run.lines.join(u'\n').toStdString();
        }
    } else {
        expectRefused(run, row.last);
    }
    QStringList gained = file.rows("SELECT strings_type FROM panel_info");
    for (const QString& type : typesBefore) gained.removeOne(type);
    EXPECT_EQ(gained, row.newTypes);
}

INSTANTIATE_TEST_SUITE_P(Matrix, BrokenModuleList, ::testing::ValuesIn(moduleListRows()),
                         [](const auto& test) { return test.param.name; });

// --- site temperature lists --------------------------------------------------------------

struct TemperatureListRow {
    static constexpr const char* kListFile = "temperatures.csv";
    std::string name;
    std::function<QByteArray()> content;  // nullptr: a folder stands where the list should
    int status;                           // of juv-catalogue import-site-temperatures
    std::string said;                     // in its last line (0) or its error (2)
};

std::vector<TemperatureListRow> temperatureListRows() {
    const QByteArray header = "country,city,jan,feb,mar,apr,may,jun,jul,aug,sep,oct,nov,dec\n";
    const QByteArray good = "Testland,Beta,-1,0,4,9,14,17,19,18,14,9,4,0\n";
    const auto list = [header](const QByteArray& rows) {
        return [header, rows] { return header + rows; };
    };
    return {
        {"sound_list", list(good), 0, "monthly temperatures of 1 site written (1 row)"},
        {"empty_file", [] { return QByteArray(); }, 2, "no header, the file is empty"},
        {"binary_garbage", binaryGarbage, 2, "line 1: "},
        {"utf16_with_byte_order_mark",
         [list, good] { return utf16WithByteOrderMark(list(good)()); }, 2, "line 1: "},
        {"a_folder", nullptr, 2, "cannot read"},
        {"line_of_10MB", list(QByteArray(10 * 1024 * 1024, 'x') + "\n" + good), 2, "line 2: "},
        {"nan_and_inf", list("Testland,Beta,nan,0,4,9,14,17,19,18,14,9,4,inf\n"), 2, "line 2: "},
        {"beyond_the_range", list("Testland,Beta,-1,0,4,9,14,17,61,18,14,9,4,0\n"), 2,
         "line 2: jul 61 is beyond -90 .. 60"},
    };
}

using BrokenTemperatureList = ListImport<TemperatureListRow>;

// A list is taken whole or not at all: a refused one leaves the catalogue as it was, with
// one line naming the fault.
TEST_P(BrokenTemperatureList, IsTakenWholeOrLeavesTheCatalogueAsItWas) {
    const TemperatureListRow& row = GetParam();
    const QStringList before = file.rows("SELECT * FROM country_info");

    const fixtures::ToolRun run = import(QStringLiteral("import-site-temperatures"));
    if (row.status == 0) {
        ASSERT_FALSE(run.lines.isEmpty());
        EXPECT_TRUE(run.lines.last().toStdString().starts_with(row.said))
            << run.lines.last().toStdString();
        EXPECT_EQ(file.rows("SELECT temp_jul FROM country_info WHERE city = 'Beta'"),
                  QStringList{QStringLiteral("19")});
        return;
    }
    expectRefused(run, row.said);
    EXPECT_EQ(file.rows("SELECT * FROM country_info"), before);
}

INSTANTIATE_TEST_SUITE_P(Matrix, BrokenTemperatureList, ::testing::ValuesIn(temperatureListRows()),
                         [](const auto& test) { return test.param.name; });

// --- setting and dictionary files -------------------------------------------------------

// A program folder as the program finds it: Language.ini (Chinese), juv.ini naming the
// catalogue, the dictionary and the catalogue itself.
struct ProgramFolder {
    QTemporaryDir dir;
    CatalogueFile catalogue{typedSchema(), dir.filePath(QStringLiteral("designs.sqlite"))};

    ProgramFolder() {
        fillWithTestCatalogue(catalogue);
        writeBytes(file("Language.ini"), "[LanguageOf]\r\nLanguage=936\r\n");
        writeBytes(file("juv.ini"), "[Catalogue]\r\nFile=designs.sqlite\r\n");
        writeBytes(file("chinatoEN.lng"), kDictionary);
    }
    QString file(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }

    static constexpr const char* kDictionary =
        "DDKey,CodePage,SeqNo,DisplayValue\r\n"
        "New Design,936,0,\xE6\x96\xB0\xE5\xBB\xBA\xE8\xAE\xBE\xE8\xAE\xA1\r\n"
        "Unable to write to %s,936,0,\xE6\x97\xA0\xE6\xB3\x95\xE5\x86\x99\xE5\x85\xA5 %s\r\n";
};

const std::string kNewDesignChinese = "\xE6\x96\xB0\xE5\xBB\xBA\xE8\xAE\xBE\xE8\xAE\xA1";

// Text as Windows editors save it "in Unicode": UTF-16, little-endian, with its mark.
QByteArray utf16(const QByteArray& text) {
    QByteArray bytes("\xFF\xFE");
    for (const QChar c : QString::fromUtf8(text)) {
        bytes += static_cast<char>(c.unicode() & 0xFF);
        bytes += static_cast<char>(c.unicode() >> 8);
    }
    return bytes;
}

// Ten megabytes on one line, then the sound content.
QByteArray afterALongLine(const QByteArray& content) {
    return QByteArray(10 * 1024 * 1024, 'x') + "\r\n" + content;
}

struct SettingsRow {
    std::string name;
    const char* file;                             // the file the row breaks
    std::function<void(const QString&)> breakIt;  // given the file's path
    int codePage;                                 // the interface language after start-up
    bool lookupsOn;
    std::string newDesign;  // how "New Design" is shown
    bool catalogueFound;    // the design works (else the three messages)
    std::optional<QByteArray> languageIniAfter = std::nullopt;
    bool unableToWrite = false;  // start-up says it cannot write Language.ini
};

void PrintTo(const SettingsRow& row, std::ostream* out) { *out << row.name; }

std::function<void(const QString&)> content(const QByteArray& bytes) {
    return [bytes](const QString& path) { writeBytes(path, bytes); };
}
// A folder in place of the file: nobody can read or write it, the superuser included.
void folderInPlace(const QString& path) {
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QDir().mkdir(path));
}
void readOnly(const QString& path) { ASSERT_TRUE(readOnlyForEveryone(path)); }
// A named pipe in place of the file: opening it to read would wait for a writer for ever.
void pipeInPlace(const QString& path) {
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_EQ(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
}

std::vector<SettingsRow> settingsRows() {
    const QByteArray english = "[LanguageOf]\r\nLanguage=1252\r\n";
    const QByteArray chinese = "[LanguageOf]\r\nLanguage=936\r\n";
    const QByteArray catalogue = "[Catalogue]\r\nFile=designs.sqlite\r\n";
    const QByteArray dictionary = ProgramFolder::kDictionary;
    const std::string zh = kNewDesignChinese;
    return {
        // Language.ini: what cannot be read counts as none and is replaced by English.
        {"language_binary_garbage", "Language.ini", content(garbage(4096)), 1252, true,
         "New Design", true, english},
        {"language_utf16", "Language.ini", content(utf16(chinese)), 1252, true, "New Design", true,
         english},
        {"language_10MB_line", "Language.ini", content(afterALongLine(chinese)), 936, true, zh,
         true},
        {"language_duplicate_keys", "Language.ini",
         content("[LanguageOf]\r\nLanguage=936\r\nLanguage=1252\r\n"), 936, true, zh, true},
        {"language_missing_key", "Language.ini", content("[LanguageOf]\r\nLang=936\r\n"), 1252,
         true, "New Design", true, "[LanguageOf]\r\nLang=936\r\nLanguage=1252\r\n"},
        {"language_unreadable_unwritable", "Language.ini", folderInPlace, 1252, false, "New Design",
         true, std::nullopt, true},
        {"language_read_only", "Language.ini", readOnly, 936, true, zh, true, chinese},
        {"language_pipe", "Language.ini", pipeInPlace, 1252, true, "New Design", true, english},
        // juv.ini: what cannot be read keeps the default catalogue beside the program, which
        // this folder does not have.
        {"juv_ini_binary_garbage", "juv.ini", content(garbage(4096)), 936, true, zh, false},
        {"juv_ini_utf16", "juv.ini", content(utf16(catalogue)), 936, true, zh, false},
        {"juv_ini_10MB_line", "juv.ini", content(afterALongLine(catalogue)), 936, true, zh, true},
        {"juv_ini_duplicate_keys", "juv.ini", content(catalogue + "File=elsewhere.sqlite\r\n"), 936,
         true, zh, true},
        {"juv_ini_missing_key", "juv.ini", content("[Catalogue]\r\nPassword=1\r\n"), 936, true, zh,
         false},
        {"juv_ini_unreadable", "juv.ini", folderInPlace, 936, true, zh, false},
        {"juv_ini_read_only", "juv.ini", readOnly, 936, true, zh, true},
        {"juv_ini_pipe", "juv.ini", pipeInPlace, 936, true, zh, false},
        // chinatoEN.lng: what cannot be read translates nothing.
        {"dictionary_binary_garbage", "chinatoEN.lng", content(garbage(4096)), 936, true,
         "New Design", true},
        {"dictionary_utf16", "chinatoEN.lng", content(utf16(dictionary)), 936, true, "New Design",
         true},
        {"dictionary_10MB_line", "chinatoEN.lng",
         content(dictionary + "Long,936,0," + QByteArray(10 * 1024 * 1024, 'x') + "\r\n"), 936,
         true, zh, true},
        {"dictionary_duplicate_keys", "chinatoEN.lng",
         content(dictionary + "New Design,936,0,second\r\n"), 936, true, zh, true},
        {"dictionary_missing_column", "chinatoEN.lng",
         content("DDKey,CodePage,SeqNo\r\nNew Design,936,0\r\n"), 936, true, "New Design", true},
        {"dictionary_unreadable", "chinatoEN.lng", folderInPlace, 936, true, "New Design", true},
        {"dictionary_read_only", "chinatoEN.lng", readOnly, 936, true, zh, true},
    };
}

class BrokenSettings : public ::testing::TestWithParam<SettingsRow> {};

// Start-up as the program does it (language, dictionary, catalogue settings), then the
// whole design.
TEST_P(BrokenSettings, StartUpFallsBackAndTheDesignRuns) {
    const SettingsRow& row = GetParam();
    ProgramFolder folder;
    row.breakIt(folder.file(row.file));
    if (HasFatalFailure()) return;

    MessageLog startUp;
    const StartUpLanguage language = startUpLanguage(folder.dir.path(), startUp);
    EXPECT_EQ(language.codePage, row.codePage);
    EXPECT_EQ(language.lookupsOn, row.lookupsOn);
    const Dictionary dictionary(folder.dir.path());
    const DictionaryTexts texts(dictionary, language.codePage, language.lookupsOn);
    EXPECT_EQ(texts.text("New Design"), row.newDesign);
    const std::string ini = QDir::toNativeSeparators(folder.file("Language.ini")).toStdString();
    EXPECT_EQ(startUp.shown, row.unableToWrite ? Strings{"Unable to write to " + ini} : Strings{});
    if (row.languageIniAfter) {
        EXPECT_EQ(bytesOf(folder.file("Language.ini")).toStdString(),
                  row.languageIniAfter->toStdString());
    }

    const CatalogueSettings settings =
        readCatalogueSettings(folder.file("juv.ini"), folder.dir.path());
    const DesignRun run = runDesign(settings.file, siteToResultSteps(), texts);
    expectSoundWindow(run);
    const DesignRun& sound = soundRun();
    if (row.catalogueFound) {
        EXPECT_TRUE(run.messages.empty()) << ::testing::PrintToString(run.messages);
        for (const char* display : {"Energy", "Label113", "PowerA", "Power_Year"})
            EXPECT_EQ(run.texts.at(display), sound.texts.at(display)) << display;
    } else {
        EXPECT_EQ(run.messages,
                  Strings(3, row.lookupsOn && row.codePage == 936 ? texts.text(kDatabaseError)
                                                                  : kDatabaseError));
    }
}

INSTANTIATE_TEST_SUITE_P(Matrix, BrokenSettings, ::testing::ValuesIn(settingsRows()),
                         [](const auto& test) { return test.param.name; });

}  // namespace
}  // namespace juv::testing
