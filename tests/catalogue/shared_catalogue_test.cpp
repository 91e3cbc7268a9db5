// The catalogue a design office shares: the PostgreSQL connection (settings, a server
// that is not there, a connection lost mid-session) and two designers entering the same
// model at once, on both engines.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "catalogue/catalogue_settings.h"
#include "catalogue/sql_catalogue.h"
#include "tests/catalogue/catalogue_store.h"
#include "tests/catalogue/tool_run.h"
#include "tests/workflow/message_log.h"
#include "tools/scenario/scenario.h"
#include "workflow/design_workflow.h"
#include "workflow/entry_forms.h"

namespace juv {
namespace {

using fixtures::CatalogueStore;
using Strings = std::vector<std::string>;

const std::vector<std::string> kModuleEntries = {"Acme", "X1",    "250",  "30.00",   "8.33",
                                                 "37.5", "8.9",   "1000", "15.3",    "1.63",
                                                 "Mono", "-0.33", "0.05", "-118.80", "0"};

// --- settings ----------------------------------------------------------------------------

TEST(SharedCatalogueSettings, PostgresKeysAndNoSecretByDefault) {
    // Each call to the lambda truncates and rewrites the same juv.ini, so every read sees only the
    // content it was given; the second argument is the directory that relative paths are resolved
    // against.
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("juv.ini"));
    const auto read = [&](const QByteArray& content) {
        QFile out(ini);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(content);
        out.close();
        return readCatalogueSettings(ini, dir.path());
    };
    // A section with only File= and no Driver= is read as a file catalogue, not PostgreSQL.
    const CatalogueSettings plain = read("[Catalogue]\nFile=shop.sqlite\n");
    EXPECT_FALSE(plain.isPostgres());
    EXPECT_EQ(plain.password, QString());  // no password unless one is written

    // The driver name is matched without regard to case: "qpsql" here and "QPSQL" below both give
    // a PostgreSQL catalogue.
    const CatalogueSettings shared = read(
        "[Catalogue]\nDriver=qpsql\nHost=db.office\nPort=5433\nDatabase=juv\nUser=anna\n"
        "Service=juv-office\nPassFile=pg/pass\n");
    EXPECT_TRUE(shared.isPostgres());
    EXPECT_EQ(shared.host, "db.office");
    EXPECT_EQ(shared.port, 5433);
    EXPECT_EQ(shared.database, "juv");
    EXPECT_EQ(shared.user, "anna");
    EXPECT_EQ(shared.password, QString());
    EXPECT_EQ(shared.service, "juv-office");
    // A relative PassFile is joined to the directory passed to readCatalogueSettings, so "pg/pass"
    // becomes "<dir>/pg/pass" rather than a path under the working directory.
    EXPECT_EQ(shared.passFile, QDir(dir.path()).filePath("pg/pass"));
    // What messages show never holds the password.
    const CatalogueSettings withPassword =
        read("[Catalogue]\nDriver=QPSQL\nHost=h\nUser=anna\nPassword=s3cret\nPort=99999\n");
    EXPECT_EQ(withPassword.password, "s3cret");
    EXPECT_EQ(withPassword.port, 0);  // out of range: libpq's default
    // describe() gives the text used in messages; the password that was read must not appear in
    // it.
    EXPECT_FALSE(withPassword.describe().contains("s3cret"));
}

TEST(SharedCatalogueSettings, CommandLineNamesAFileOrAServer) {
    // A plain name is a file catalogue, made absolute against the current directory.
    const auto file = catalogueAt(QStringLiteral("cat.sqlite"));
    ASSERT_TRUE(file);
    EXPECT_FALSE(file->isPostgres());
    EXPECT_EQ(file->file, QDir::current().absoluteFilePath("cat.sqlite"));

    const auto server = catalogueAt(
        QStringLiteral("postgresql://anna:pw@db.office:5433/juv?service=s&sslmode=require"));
    ASSERT_TRUE(server);
    EXPECT_TRUE(server->isPostgres());
    EXPECT_EQ(server->host, "db.office");
    EXPECT_EQ(server->port, 5433);
    EXPECT_EQ(server->user, "anna");
    EXPECT_EQ(server->password, "pw");
    EXPECT_EQ(server->database, "juv");
    EXPECT_EQ(server->service, "s");
    EXPECT_EQ(server->options, "sslmode=require");
    // A blank in the user part and an invalid percent escape ("%zz") make the URL unreadable, so
    // no settings are returned at all.
    EXPECT_FALSE(catalogueAt(QStringLiteral("postgresql://a b@%zz/x")).has_value());
}

TEST(SharedCatalogueSettings, UrlTakesOnlyConnectionOptionsThatCanBePassedSafely) {
    // Each refused, the fault naming the key (and never the password).
    const std::pair<const char*, const char*> refused[] = {
        {"?sslmode=disable;host=other", "sslmode"},    // ';' would start another option
        {"?sslmode=disable%3Bhost=other", "sslmode"},  // encoded alike
        {"?host=other", "host"},                       // the URL's own parts stay its own
        {"?dbname=other", "dbname"},
        {"?password=other", "password"},
        {"?passfile=/tmp/a;b", "passfile"},
        {"?application_name=a%00b", "application_name"},
    };
    // Each query is appended to one URL that carries the password "pw"; the fault text is filled
    // through the out-parameter and is checked both for the key and for the absence of the
    // user:password@ part.
    for (const auto& [query, key] : refused) {
        SCOPED_TRACE(query);
        QString fault;
        EXPECT_FALSE(
            catalogueAt(QStringLiteral("postgresql://anna:pw@127.0.0.1/juv") + query, &fault));
        EXPECT_TRUE(fault.contains(QLatin1String(key))) << fault.toStdString();
        EXPECT_FALSE(fault.contains("pw@")) << fault.toStdString();
    }
    // Accepted keys are percent-decoded and joined with ';' in query order: "juv%20design" becomes
    // "juv design", and "-csearch_path%3Dx" becomes "-csearch_path=x".
    const auto kept = catalogueAt(QStringLiteral(
        "postgresql://127.0.0.1/"
        "juv?sslmode=disable&application_name=juv%20design&options=-csearch_path%3Dx"));
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->options, "sslmode=disable;application_name=juv design;options=-csearch_path=x");

    // The statement limit of juv.ini; no limit at all is not taken.
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("juv.ini"));
    // Same rewrite-and-read pattern as the first test, but only the statement limit is returned.
    const auto timeout = [&](const QByteArray& value) {
        QFile out(ini);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write("[Catalogue]\nDriver=QPSQL\nStatementTimeout=" + value + "\n");
        out.close();
        return readCatalogueSettings(ini, dir.path()).statementTimeout;
    };
    // Only a positive whole number is kept; zero, a negative number and non-numeric text all fall
    // back to kDefaultStatementTimeout.
    EXPECT_EQ(timeout("3"), 3);
    EXPECT_EQ(timeout("0"), kDefaultStatementTimeout);
    EXPECT_EQ(timeout("-5"), kDefaultStatementTimeout);
    EXPECT_EQ(timeout("ten"), kDefaultStatementTimeout);
}

// --- the connection ----------------------------------------------------------------------

TEST(SharedCatalogueConnection, ServerThatIsNotThereFailsEveryOperation) {
    // Port 1 on the loopback address, so every attempt to connect is refused.
    CatalogueSettings settings;
    settings.driver = QStringLiteral("QPSQL");
    settings.host = QStringLiteral("127.0.0.1");
    settings.port = 1;  // nothing listens there
    settings.database = QStringLiteral("juv");
    // Construction stays outside the expectations, so the constructor itself must not throw; the
    // connection is tried only when an operation needs it.
    SqlCatalogue catalogue(settings);
    TSiteClimate site;
    // Reads and writes are both covered; each must throw CatalogueError rather than return an
    // empty or false result.
    const std::vector<std::pair<const char*, std::function<void()>>> operations = {
        {"ListCountries", [&] { catalogue.ListCountries(); }},
        {"LoadSite", [&] { catalogue.LoadSite("Germany", "Berlin", site); }},
        {"LoadModule", [&] { catalogue.LoadModule("Acme", "X1"); }},
        {"LoadInverter", [&] { catalogue.LoadInverter("JUV-R1K5"); }},
        {"InsertModule", [&] { catalogue.InsertModule(TModuleData{}); }},
        {"StoreInverterPicture", [&] { catalogue.StoreInverterPicture("JUV-R1K5", "jpeg"); }},
    };
    for (const auto& [name, operation] : operations) {
        EXPECT_THROW(operation(), CatalogueError) << name;
    }
}

TEST(SharedCatalogueConnection, AValueThatCannotBePassedFailsNamingItsKey) {
    CatalogueSettings settings;
    settings.driver = QStringLiteral("QPSQL");
    settings.host = QStringLiteral("127.0.0.1");
    settings.port = 1;
    settings.database = QStringLiteral("juv");
    // Two values carry a ';' that would start another connection option, and one option tries to
    // set the host that the settings already set.
    const std::pair<const char*, std::function<void(CatalogueSettings&)>> cases[] = {
        {"PassFile", [](CatalogueSettings& s) { s.passFile = "/home/anna/pg;pass"; }},
        {"Service", [](CatalogueSettings& s) { s.service = "juv;host=other"; }},
        {"host", [](CatalogueSettings& s) { s.options = "host=other"; }},
    };
    for (const auto& [key, change] : cases) {
        SCOPED_TRACE(key);
        // Each case starts from a fresh copy of the base settings, so only one value is unsafe at
        // a time.
        CatalogueSettings unsafe = settings;
        change(unsafe);
        SqlCatalogue catalogue(unsafe);
        // Nothing listens on port 1, so an error that names the key must come from checking the
        // value, not from the failed connection.
        try {
            catalogue.ListCountries();
            ADD_FAILURE() << "opened";
        } catch (const CatalogueError& e) {
            EXPECT_NE(std::string(e.what()).find(key), std::string::npos) << e.what();
        }
    }
}

// Listens on a local port and never answers: a server that has stopped.
class SilentServer {
public:
    // Port 0 in the zeroed address lets the kernel pick a free port; getsockname then reads back
    // the port it chose.
    SilentServer() {
        socket_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        EXPECT_EQ(::bind(socket_, reinterpret_cast<sockaddr*>(&address), length), 0);
        // The kernel completes connections into the listen backlog even though accept is never
        // called, so a client gets connected but never receives a byte.
        EXPECT_EQ(::listen(socket_, 8), 0);
        EXPECT_EQ(::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length), 0);
        port_ = ntohs(address.sin_port);
    }
    // Closing the socket stops the listener; copying is deleted so that the descriptor is never
    // closed twice.
    ~SilentServer() { ::close(socket_); }
    SilentServer(const SilentServer&) = delete;
    SilentServer& operator=(const SilentServer&) = delete;
    int port() const { return port_; }

private:
    int socket_ = -1;
    int port_ = 0;
};

class SharedCatalogueServer : public ::testing::Test {
public:
    // Tests need a real PostgreSQL store and are skipped without one; Vienna in Austria is seeded
    // so that Austria is the only country and Vienna its only city.
    void SetUp() override {
        store = CatalogueStore::make(schema::Engine::Postgres);
        if (!store) GTEST_SKIP() << fixtures::noPostgresMessage();
        store->site("Austria", "Vienna", 151, 48.2, fixtures::months(30.0));
    }
    // Ends every server session of `user` but the store's own.
    void terminate(const QString& user) {
        // The user name is bound as a parameter; excluding pg_backend_pid() keeps the store's own
        // session, which later statements still run on.
        store->exec(
            "SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE usename = ? "
            "AND pid <> pg_backend_pid()",
            {user});
    }
    // A login role of its own that may read the catalogue, so that only the test's sessions
    // end and its logins can be barred; the settings that sign in as it.
    CatalogueSettings readingRole(const QString& role) {
        // Dropping first lets a role that is left over from an earlier run be made again; role
        // names are joined into the SQL text, as these statements take no bound parameters.
        store->exec("DROP ROLE IF EXISTS " + role);
        store->exec("CREATE ROLE " + role + " LOGIN");
        store->exec("GRANT USAGE ON SCHEMA " + store->schemaName() + " TO " + role);
        // This grants SELECT on the tables that exist now, which is all that these tests read.
        store->exec("GRANT SELECT ON ALL TABLES IN SCHEMA " + store->schemaName() + " TO " + role);
        // Same server and database as the store, with only the user changed and no password added.
        CatalogueSettings settings = store->settings();
        settings.user = role;
        return settings;
    }
    void dropRole(const QString& role) {
        // The role's sessions are ended first, and DROP OWNED BY takes away the grants from
        // readingRole, which would otherwise block DROP ROLE.
        terminate(role);
        store->exec("DROP OWNED BY " + role);
        store->exec("DROP ROLE " + role);
    }
    std::unique_ptr<CatalogueStore> store;
};

TEST_F(SharedCatalogueServer, LostConnectionIsOpenedAgainOnceByTheNextOperation) {
    // The process id in the name keeps the roles of test runs that overlap apart.
    const QString role = QStringLiteral("juv_reconnect_%1").arg(QCoreApplication::applicationPid());
    const CatalogueSettings settings = readingRole(role);
    {
        SqlCatalogue catalogue(settings);
        // The first operation opens the session that terminate then ends on the server side.
        EXPECT_EQ(catalogue.ListCountries(), Strings{"Austria"});

        terminate(role);
        // The operation finds its session gone, opens a new one once and succeeds.
        EXPECT_EQ(catalogue.ListCities("Austria"), Strings{"Vienna"});  // reconnected

        // The server takes no new session: the one retry fails, the operation fails.
        store->exec("ALTER ROLE " + role + " NOLOGIN");
        terminate(role);
        // The single retry cannot sign in, so the operation throws rather than trying again
        // without end.
        EXPECT_THROW(catalogue.ListCities("Austria"), CatalogueError);
        // The next operation tries again.
        store->exec("ALTER ROLE " + role + " LOGIN");
        // A failed reopening leaves the catalogue usable: with logins allowed again, the next
        // operation connects.
        EXPECT_EQ(catalogue.ListCities("Austria"), Strings{"Vienna"});
    }
    // Outside the block, after the catalogue and its session are gone.
    dropRole(role);
}

TEST_F(SharedCatalogueServer, DesignStaysWhenTheConnectionCannotBeOpenedAgain) {
    // Graz gets monthly values of 90 against Vienna's 30, so the Energy text must change once Graz
    // really loads.
    std::array<QVariant, 12> graz = fixtures::months(90.0);
    store->site("Austria", "Graz", 353, 47.1, graz);
    const QString role = QStringLiteral("juv_design_%1").arg(QCoreApplication::applicationPid());
    const CatalogueSettings settings = readingRole(role);
    {
        SqlCatalogue catalogue(settings);
        DesignedTexts texts;
        RecordedMessages messages;
        ApplicationState app;
        DesignWorkflow workflow(catalogue, texts, messages, app);
        workflow.createMainWindow();
        workflow.showMainWindow();
        ScenarioPlayer player(workflow, messages);
        int step = 0;
        const auto choose = [&](const std::string& list, const std::string& item) {
            // Each choice is played as a scenario step with its own increasing step number.
            player.playStep(Json{{"choose", list}, {"text", item}}, step++);
        };
        choose("ComboBox1", "Austria");
        choose("ComboBox2", "Vienna");
        const std::string energy = workflow.page().text("Energy");
        const std::string tilt = workflow.page().text("qing_jiao");
        ASSERT_FALSE(energy.empty());
        // Cleared so that the one message counted below is the one the failed load produced.
        messages.entries.clear();

        // Logins are barred before the session is ended, so the single reconnect that the next
        // load makes is refused.
        store->exec("ALTER ROLE " + role + " NOLOGIN");
        terminate(role);
        choose("ComboBox2", "Graz");
        ASSERT_EQ(messages.entries.size(), 1u);
        EXPECT_EQ(messages.entries[0].text, "Database review error");
        // The failed load leaves the texts of the Vienna design as they were.
        EXPECT_EQ(workflow.page().text("Energy"), energy);
        EXPECT_EQ(workflow.page().text("qing_jiao"), tilt);

        // The server takes sessions again: the next choice reads Graz.
        store->exec("ALTER ROLE " + role + " LOGIN");
        choose("ComboBox2", "Graz");
        // The messages are not cleared, so a count still at one means the successful load added
        // none.
        EXPECT_EQ(messages.entries.size(), 1u);
        EXPECT_NE(workflow.page().text("Energy"), energy);
    }
    dropRole(role);
}

TEST_F(SharedCatalogueServer, QuotedValuesReachTheServerAsWritten) {
    QTemporaryDir dir;
    CatalogueSettings settings = store->settings();
    // Blanks, a quote and a backslash: libpq reads the file name whole (an absent pass
    // file is no fault).
    settings.passFile = dir.filePath(QStringLiteral("pass file's \\ name"));
    // Added as a further ';'-separated option, in the form that options already holds.
    settings.options += QStringLiteral(";application_name=juv design's test");
    SqlCatalogue catalogue(settings);
    EXPECT_EQ(catalogue.ListCountries(), Strings{"Austria"});
    // Exactly one session carries the name with its apostrophe, so it arrived unchanged.
    EXPECT_EQ(store->rows("SELECT count(*) FROM pg_stat_activity WHERE application_name = ?",
                          {QStringLiteral("juv design's test")}),
              QStringList{"1"});
}

TEST_F(SharedCatalogueServer, ReviewErrorCarriesTheCauseAsTheToolPrintsIt) {
    const QString role = QStringLiteral("juv_cause_%1").arg(QCoreApplication::applicationPid());
    CatalogueSettings settings = readingRole(role);
    // The password is set only so that its absence from every message can be checked.
    settings.password = QStringLiteral("pw-s3cret");
    // Logins are barred before the workflow starts, so each read at start-up fails.
    store->exec("ALTER ROLE " + role + " NOLOGIN");
    {
        SqlCatalogue catalogue(settings);
        DesignedTexts texts;
        RecordedMessages messages;
        ApplicationState app;
        DesignWorkflow workflow(catalogue, texts, messages, app);
        workflow.createMainWindow();
        // Start-up makes three catalogue reads, and each fails with its own message, all three
        // with the same detail.
        ASSERT_EQ(messages.entries.size(), 3u);
        const std::string detail = messages.entries[0].detail;
        for (const auto& entry : messages.entries) {
            EXPECT_EQ(entry.text, "Database review error");
            EXPECT_EQ(entry.detail, detail);
        }
        // The driver's words, the host and the database; not the password.
        EXPECT_NE(detail.find("not permitted to log in"), std::string::npos) << detail;
        EXPECT_NE(detail.find(settings.host.toStdString()), std::string::npos) << detail;
        EXPECT_NE(detail.find("/" + settings.database.toStdString()), std::string::npos) << detail;
        EXPECT_EQ(detail.find("pw-s3cret"), std::string::npos) << detail;

        // The tool, given the same catalogue, prints the same line.
        QUrl url(store->location());
        url.setUserName(role);
        url.setPassword(settings.password);
        const fixtures::ToolRun run = fixtures::tool({"check", url.toString()});
        // The tool ends with status 2 and prints the same detail after its own name prefix.
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.errors.toStdString(), "juv-catalogue: " + detail + "\n");
    }
    dropRole(role);
}

// --- a server that is slow, held or gone -------------------------------------------------

// One fault of the server, at start-up or in the middle of a design: the operation fails
// with "Database review error", the design stays as it was, and once the fault is over the
// next operation works.
struct ServerFault {
    // Shown as the test's parameter name, so it must be a valid test name.
    std::string name;
    // Chooses whether the fault begins before the main window is made or after Vienna has loaded.
    bool atStartUp;
    // The messages of the start-up (at start-up), the messages of the failed step (later).
    std::size_t messages;
    // Sets the fault up; it runs on the store's session or through the server's processes.
    std::function<void(SharedCatalogueServer&, const QString& role)> begin;
    // Ends the fault; it may be null when there is nothing to end.
    std::function<void(SharedCatalogueServer&, const QString& role)> end;
};

// gtest prints the parameter by its name instead of dumping its bytes.
void PrintTo(const ServerFault& fault, std::ostream* out) { *out << fault.name; }

class ServerFaults : public SharedCatalogueServer,
                     public ::testing::WithParamInterface<ServerFault> {};

// Another session holds the table for the rest of its transaction.
std::function<void(SharedCatalogueServer&, const QString&)> lock(const char* table) {
    // The table name is a string literal, so the pointer that the lambda captures stays valid; the
    // lock is held on the store's session until unlock rolls the transaction back.
    return [table](SharedCatalogueServer& test, const QString&) {
        test.store->exec("BEGIN");
        test.store->exec(QStringLiteral("LOCK TABLE %1 IN ACCESS EXCLUSIVE MODE").arg(table));
    };
}
void unlock(SharedCatalogueServer& test, const QString&) { test.store->exec("ROLLBACK"); }

// The program's server process, stopped and let go on.
void signalBackend(SharedCatalogueServer& test, const QString& role, int signal) {
    // The role signs in only through the catalogue under test, so exactly one session, and so one
    // server process, is expected.
    const QStringList pids =
        test.store->rows("SELECT pid FROM pg_stat_activity WHERE usename = ?", {role});
    ASSERT_EQ(pids.size(), 1);
    // The signal goes to the server's process by pid, which works only when the test runs on the
    // server's host with the right to signal it.
    ASSERT_EQ(::kill(pids[0].toInt(), signal), 0);
}

void refuseLogins(SharedCatalogueServer& test, const QString& role) {
    // Logins are barred before the session is ended, so the reconnect that follows is refused.
    test.store->exec("ALTER ROLE " + role + " NOLOGIN");
    test.terminate(role);
}
void allowLogins(SharedCatalogueServer& test, const QString& role) {
    test.store->exec("ALTER ROLE " + role + " LOGIN");
}

TEST_P(ServerFaults, OperationFailsAndTheDesignStays) {
    const ServerFault& fault = GetParam();
    std::array<QVariant, 12> graz = fixtures::months(90.0);
    store->site("Austria", "Graz", 353, 47.1, graz);
    // The maker that start-up lists, so that ListModuleMakers returns "Acme" once the fault is
    // over.
    store->insert("panel_info", {"product_name", "strings_type"}, {"Acme", "X1"});
    // The model start-up loads first, so that a sound start-up shows no message.
    store->insert("inverter_info",
                  {"inverter_type", "power_DC_MAX", "max_v", "MPP_min", "input_maxI",
                   "output_ACpower", "xiaolv_erding", "xiaolv_zuida"},
                  {"JUV-R1K5", "1.6", "450", "100", "10", "1.5", "0.95", "0.96"});
    const QString role = QStringLiteral("juv_fault_%1").arg(QCoreApplication::applicationPid());
    CatalogueSettings settings = readingRole(role);
    // The shortest statement limit that is allowed, so that a read held by a lock or by a stopped
    // process is cancelled instead of waiting.
    settings.statementTimeout = 1;
    std::optional<SilentServer> silent;
    // This case is chosen by its name: the catalogue points at a port that accepts connections but
    // never answers.
    if (fault.name == "stopped_server_at_start_up") {
        silent.emplace();
        settings.port = silent->port();
    }
    // endFault can run both inside the block and after it; the flag makes the end run only once,
    // and always before dropRole, which runs on the store's session and ends the role's sessions.
    bool ended = false;
    const auto endFault = [&] {
        if (!ended && fault.end) fault.end(*this, role);
        ended = true;
    };
    {
        SqlCatalogue catalogue(settings);
        DesignedTexts texts;
        RecordedMessages messages;
        ApplicationState app;
        DesignWorkflow workflow(catalogue, texts, messages, app);
        ScenarioPlayer player(workflow, messages);
        int step = 0;
        const auto choose = [&](const std::string& list, const std::string& item) {
            player.playStep(Json{{"choose", list}, {"text", item}}, step++);
        };
        // Asserts the exact number of failures, that each one names the loopback host, then clears
        // them for the next phase.
        const auto expectFailures = [&](std::size_t count) {
            ASSERT_EQ(messages.entries.size(), count);
            for (const auto& entry : messages.entries) {
                EXPECT_EQ(entry.text, "Database review error");
                EXPECT_NE(entry.detail.find("127.0.0.1"), std::string::npos) << entry.detail;
            }
            messages.entries.clear();
        };
        if (fault.atStartUp) {
            // The fault begins before the window is made, so the reads at start-up meet it.
            fault.begin(*this, role);
            workflow.createMainWindow();
            workflow.showMainWindow();
            expectFailures(fault.messages);
            endFault();
            // The silent server is still the configured port after the fault, so only the other
            // cases can check that reading works again.
            if (!silent) {
                // The window works on: the maker list is read again when a string is reset.
                EXPECT_EQ(catalogue.ListModuleMakers(), Strings{"Acme"});
            }
        } else {
            workflow.createMainWindow();
            workflow.showMainWindow();
            // A clean Vienna design is made first, with no messages, and its texts are kept to
            // compare against.
            choose("ComboBox1", "Austria");
            choose("ComboBox2", "Vienna");
            const std::string energy = workflow.page().text("Energy");
            const std::string tilt = workflow.page().text("qing_jiao");
            ASSERT_TRUE(messages.entries.empty());
            fault.begin(*this, role);
            choose("ComboBox2", "Graz");
            expectFailures(fault.messages);
            EXPECT_EQ(workflow.page().text("Energy"), energy);
            EXPECT_EQ(workflow.page().text("qing_jiao"), tilt);
            endFault();
            // The same Graz choice again, now without the fault, must load without a message and
            // change Energy.
            choose("ComboBox2", "Graz");
            EXPECT_TRUE(messages.entries.empty());
            EXPECT_NE(workflow.page().text("Energy"), energy);
        }
    }
    endFault();
    dropRole(role);
}

INSTANTIATE_TEST_SUITE_P(
    Matrix, ServerFaults,
    ::testing::Values(
        // Start-up lists the makers, then the countries, then loads the first inverter.
        ServerFault{"locked_table_at_start_up", true, 1, lock("panel_info"), unlock},
        ServerFault{"stopped_server_at_start_up", true, 3, [](auto&, auto&) {}, nullptr},
        ServerFault{"dropped_connection_at_start_up", true, 3, refuseLogins, allowLogins},
        ServerFault{"locked_table_in_a_design", false, 1, lock("country_info"), unlock},
        ServerFault{"stopped_backend_in_a_design", false, 1,
                    [](SharedCatalogueServer& test, const QString& role) {
                        // SIGSTOP freezes the backend mid-session, so the Graz read hangs until
                        // the statement limit cancels it; SIGCONT lets it go on.
                        signalBackend(test, role, SIGSTOP);
                    },
                    [](SharedCatalogueServer& test, const QString& role) {
                        signalBackend(test, role, SIGCONT);
                    }},
        ServerFault{"dropped_connection_in_a_design", false, 1, refuseLogins, allowLogins}),
    [](const auto& test) { return test.param.name; });

TEST_F(SharedCatalogueServer, StoreWithoutTheTablesFails) {
    // Only country_info is dropped, so one operation fails while the others still reach their
    // tables.
    store->exec("DROP TABLE country_info");
    SqlCatalogue catalogue(store->settings());
    EXPECT_THROW(catalogue.ListCountries(), CatalogueError);
    // panel_info exists but holds no rows in this fixture, so an empty list shows the failed query
    // did not break the connection.
    EXPECT_EQ(catalogue.ListModuleMakers(), Strings{});  // the other tables still work
}

// --- entries of the same model -----------------------------------------------------------

// The form's own duplicate check misses the row (another designer's insert came after
// it): the insert finds it, and the form says so.
class CheckMissesTheRow : public Catalogue {
public:
    // Forwards every call to the SQL catalogue except the two existence checks, which always
    // answer false. The form therefore always goes on to insert, and the duplicate can only be
    // found by the insert itself. The wrapped catalogue is held by reference and must outlive the
    // wrapper.
    explicit CheckMissesTheRow(SqlCatalogue& inner) : inner_(inner) {}
    void BeginWrite() override { inner_.BeginWrite(); }
    void CommitWrite() override { inner_.CommitWrite(); }
    void RollbackWrite() noexcept override { inner_.RollbackWrite(); }
    std::vector<std::string> ListCountries() override { return inner_.ListCountries(); }
    std::vector<std::string> ListCities(const std::string& c) override {
        return inner_.ListCities(c);
    }
    bool LoadSite(const std::string& c, const std::string& city, TSiteClimate& s) override {
        return inner_.LoadSite(c, city, s);
    }
    std::vector<std::string> ListModuleMakers() override { return inner_.ListModuleMakers(); }
    std::vector<std::string> ListModuleTypes(const std::string& m) override {
        return inner_.ListModuleTypes(m);
    }
    std::optional<TModuleData> LoadModule(const std::string& m, const std::string& t) override {
        return inner_.LoadModule(m, t);
    }
    std::optional<TInverterData> LoadInverter(const std::string& m) override {
        return inner_.LoadInverter(m);
    }
    bool InverterExists(const std::string&) override { return false; }
    void InsertInverter(const TInverterData& i) override { inner_.InsertInverter(i); }
    bool StoreInverterPicture(const std::string& m, const std::string& j) override {
        return inner_.StoreInverterPicture(m, j);
    }
    bool ModuleExists(const std::string&, const std::string&) override { return false; }
    void InsertModule(const TModuleData& m) override { inner_.InsertModule(m); }

private:
    SqlCatalogue& inner_;
};

using SameModelTwice = fixtures::EachEngine;

// Run once against a SQLite file and once against PostgreSQL, each named by its engine.
INSTANTIATE_TEST_SUITE_P(Engines, SameModelTwice,
                         ::testing::Values(schema::Engine::Sqlite, schema::Engine::Postgres),
                         fixtures::engineName);

TEST_P(SameModelTwice, InsertAfterAMissedCheckAddsNothingAndSaysSo) {
    SqlCatalogue catalogue(store->settings());
    CheckMissesTheRow late(catalogue);
    DesignedTexts texts;
    testing::MessageLog form;
    // The same log is passed for both message parameters of the form; the first entry stores the
    // row.
    EXPECT_EQ(moduleEntryOk(kModuleEntries, late, texts, form, form), EntryOutcome::Saved);
    // The check says the model is absent, so the second entry reaches the insert, which finds the
    // row and reports it instead of adding another.
    EXPECT_EQ(moduleEntryOk(kModuleEntries, late, texts, form, form), EntryOutcome::AlreadyStored);
    EXPECT_EQ(form.shown, Strings{"Database has added this Solar panels!"});
    // Still one row after two entries of the same model.
    EXPECT_EQ(store->rows("SELECT count(*) FROM panel_info"), QStringList{"1"});

    const InverterEntries inverter{
        {"JUV-T1", "-25～＋60℃",  "IP65", "<45", "RS485",   "none",  "1*2*3",  "30Kg",
         "3",      "3.30",        "450",  "200", "200-400", "15",    "blocks", "3",
         "3.3",    "180～260VAC", "50Hz", "≤3%", ">0.99",   "0.947", "0.934"},
        true,
        "jpeg"};
    // The log is cleared so that only the inverter entries are compared below.
    form.clear();
    EXPECT_EQ(inverterEntryOk(inverter, late, texts, form, form), EntryOutcome::Saved);
    EXPECT_EQ(inverterEntryOk(inverter, late, texts, form, form), EntryOutcome::AlreadyStored);
    // The events of both inverter entries, in the order the form recorded them.
    EXPECT_EQ(form.events, (Strings{"clear", "focus Edit1",
                                    "message Database has added this inverter information!"}));
    EXPECT_EQ(store->rows("SELECT count(*) FROM inverter_info"), QStringList{"1"});
}

TEST_P(SameModelTwice, TwoDesignersAtOnceGetOneRowAndOneMessageEach) {
    // A separate helper program plays one designer; it takes the catalogue location and the number
    // of models to enter.
    const QString helper = QStringLiteral(JUV_BIN_DIR "/juv-entry-race");
    const QString where = store->location();
    constexpr int kModels = 30;
    std::vector<std::unique_ptr<QProcess>> designers;
    for (int i = 0; i < 2; ++i) {
        auto process = std::make_unique<QProcess>();
        process->start(helper, {where, QString::number(kModels)});
        ASSERT_TRUE(process->waitForStarted()) << helper.toStdString();
        designers.push_back(std::move(process));
    }
    // Both connected; then both start at the same moment.
    QThread::msleep(300);
    for (auto& designer : designers) {
        designer->write("go\n");
        designer->closeWriteChannel();
    }
    std::vector<QStringList> outputs;
    for (auto& designer : designers) {
        // Each helper gets up to 60000 ms; a nonzero exit prints what it wrote to stderr.
        ASSERT_TRUE(designer->waitForFinished(60000));
        EXPECT_EQ(designer->exitCode(), 0) << designer->readAllStandardError().toStdString();
        outputs.push_back(
            QString::fromUtf8(designer->readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts));
    }
    for (int model = 0; model < kModels; ++model) {
        SCOPED_TRACE(model + 1);
        // Each helper prints one line per model, in model order.
        ASSERT_EQ(outputs[0].size(), kModels);
        ASSERT_EQ(outputs[1].size(), kModels);
        QStringList both{outputs[0][model], outputs[1][model]};
        // Sorting makes the check independent of which designer won: for each model exactly one
        // says "saved" and the other gets the message.
        both.sort();
        EXPECT_EQ(both, (QStringList{"Database has added this Solar panels!", "saved"}));
    }
    // The row count and the count of distinct model names must both equal kModels, joined with '|'
    // as rows returns them, so each model was stored once and none twice.
    EXPECT_EQ(store->rows("SELECT count(*), count(DISTINCT strings_type) FROM panel_info"),
              QStringList{QStringLiteral("%1|%1").arg(kModels)});
}

}  // namespace
}  // namespace juv
