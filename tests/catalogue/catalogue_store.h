// A small catalogue made for one test on either engine: an SQLite file in a temporary
// folder (tables without column types, so that each test decides how a value is
// stored), or a schema of its own on the PostgreSQL server of the test run (tables as
// juv-catalogue creates them). Rows go in with bound values.
#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>
#include <QVariantList>

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

#include "catalogue/catalogue_settings.h"
#include "catalogue/schema.h"
#include "tests/catalogue/catalogue_file.h"

namespace juv::fixtures {

// The PostgreSQL server of the test run: scripts/test.sh starts a throw-away one.
inline constexpr const char* kPostgresUrlVariable = "JUV_TEST_POSTGRES_URL";
inline QString postgresUrl() { return qEnvironmentVariable(kPostgresUrlVariable); }
inline std::string noPostgresMessage() {
    return std::string("no PostgreSQL server for the tests: ") + kPostgresUrlVariable +
           " is not set (scripts/test.sh starts one)";
}

inline std::string engineName(const ::testing::TestParamInfo<schema::Engine>& info) {
    return info.param == schema::Engine::Sqlite ? "SQLite" : "PostgreSQL";
}

class CatalogueStore : public RowWriter<CatalogueStore> {
public:
    // Nothing for PostgreSQL when no server is given.
    static std::unique_ptr<CatalogueStore> make(schema::Engine engine) {
        if (engine == schema::Engine::Postgres && postgresUrl().isEmpty()) return nullptr;
        return std::unique_ptr<CatalogueStore>(new CatalogueStore(engine));
    }
    ~CatalogueStore() {
        if (engine_ == schema::Engine::Postgres) exec("DROP SCHEMA " + schema_ + " CASCADE");
        {
            QSqlDatabase db = QSqlDatabase::database(connection_, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(connection_);
    }
    CatalogueStore(const CatalogueStore&) = delete;
    CatalogueStore& operator=(const CatalogueStore&) = delete;

    schema::Engine engine() const { return engine_; }
    bool isPostgres() const { return engine_ == schema::Engine::Postgres; }
    // Where the catalogue under test finds this store.
    const CatalogueSettings& settings() const { return settings_; }
    // What orders rows as they were added.
    QString storeOrder() const { return isPostgres() ? "row_id" : "rowid"; }

    // PostgreSQL tables made by juv-catalogue hold a model once; a catalogue made
    // otherwise may repeat one, and must still read as the catalogue reads every store.
    void allowRepeats() {
        if (!isPostgres()) return;
        for (const schema::Table* table : schema::kTables) {
            const std::string unique = schema::uniqueKeyName(*table);
            if (unique.empty()) continue;
            exec(QString::fromStdString("ALTER TABLE " + std::string(table->name) +
                                        " DROP CONSTRAINT " + unique));
        }
    }

    // The sites with or without the columns temp_jan .. temp_dec: the SQLite file lacks them
    // (they are added without a type), the server's table has them (they are dropped).
    void siteTemperatureColumns(bool present) {
        if (present == isPostgres()) return;
        for (const schema::Column& column : schema::kSiteTemperatures) {
            exec(QStringLiteral("ALTER TABLE country_info %1 COLUMN %2")
                     .arg(present ? "ADD" : "DROP",
                          QString::fromLatin1(column.name.data(), qsizetype(column.name.size()))));
        }
    }

    void exec(const QString& statement, const QVariantList& values = {}) {
        QSqlQuery query = prepared(statement, values);
        ASSERT_TRUE(values.isEmpty() ? query.exec(statement) : query.exec())
            << statement.toStdString() << ": " << query.lastError().text().toStdString();
    }

    // Every row of a query as "value|value|...", null as "null", bytes as x'hex'.
    QStringList rows(const QString& statement, const QVariantList& values = {}) {
        QSqlQuery query = prepared(statement, values);
        EXPECT_TRUE(values.isEmpty() ? query.exec(statement) : query.exec())
            << query.lastError().text().toStdString();
        QStringList result;
        while (query.next()) {
            QStringList fields;
            for (int i = 0; i < query.record().count(); ++i) {
                const QVariant v = query.value(i);
                if (v.isNull()) {
                    fields << QStringLiteral("null");
                } else if (v.typeId() == QMetaType::QByteArray) {
                    fields << "x'" + QString::fromLatin1(v.toByteArray().toHex()) + "'";
                } else {
                    fields << v.toString();
                }
            }
            result << fields.join(u'|');
        }
        return result;
    }

    // PostgreSQL: the schema that holds the tables.
    const QString& schemaName() const { return schema_; }
    // The store as juv-catalogue and juv-replay take it on their command line.
    QString location() const {
        if (!isPostgres()) return settings_.file;
        return postgresUrl() + (postgresUrl().contains(u'?') ? u'&' : u'?') +
               "options=-csearch_path=" + schema_;
    }

private:
    explicit CatalogueStore(schema::Engine engine)
        : engine_(engine), connection_(QStringLiteral("store-%1").arg(counter()++)) {
        if (!isPostgres()) {
            EXPECT_TRUE(dir_.isValid());
            settings_.file = dir_.filePath(QStringLiteral("catalogue.sqlite"));
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection_);
            db.setDatabaseName(settings_.file);
            EXPECT_TRUE(db.open()) << db.lastError().text().toStdString();
            for (const QString& statement : kUntypedSchema) exec(statement);
            return;
        }
        // A schema of its own: tests run side by side on the one server.
        schema_ = QStringLiteral("juv_test_%1_%2")
                      .arg(QCoreApplication::applicationPid())
                      .arg(counter()++);
        settings_ = *catalogueAt(postgresUrl());
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connection_);
            db.setHostName(settings_.host);
            db.setPort(settings_.port > 0 ? settings_.port : -1);
            db.setDatabaseName(settings_.database);
            db.setUserName(settings_.user);
            db.setPassword(settings_.password);
            db.setConnectOptions(settings_.options);
            EXPECT_TRUE(db.open()) << db.lastError().text().toStdString();
        }
        exec("CREATE SCHEMA " + schema_);
        exec("SET search_path TO " + schema_);
        settings_.options += (settings_.options.isEmpty() ? "" : ";") +
                             QStringLiteral("options=-csearch_path=") + schema_;
        for (const schema::Table* table : schema::kTables) {
            for (const std::string& statement :
                 schema::createStatements(*table, schema::Engine::Postgres)) {
                exec(QString::fromStdString(statement));
            }
        }
    }

    static int& counter() {
        static int next = 0;
        return next;
    }
    QSqlQuery prepared(const QString& statement, const QVariantList& values) {
        QSqlQuery query(QSqlDatabase::database(connection_));
        if (values.isEmpty()) return query;
        EXPECT_TRUE(query.prepare(statement))
            << statement.toStdString() << ": " << query.lastError().text().toStdString();
        for (const QVariant& value : values) query.addBindValue(value);
        return query;
    }

    schema::Engine engine_;
    QTemporaryDir dir_;
    QString connection_;
    QString schema_;
    CatalogueSettings settings_;
};

// A test run on each engine: the store of the engine it runs on, or skipped when no
// PostgreSQL server is given.
class EachEngine : public ::testing::TestWithParam<schema::Engine> {
protected:
    void SetUp() override {
        store = CatalogueStore::make(GetParam());
        if (!store) GTEST_SKIP() << noPostgresMessage();
    }
    std::unique_ptr<CatalogueStore> store;
};

}  // namespace juv::fixtures
