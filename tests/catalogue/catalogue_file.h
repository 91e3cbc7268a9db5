// A small catalogue file made for one test in a temporary folder: the tables are
// created with the test's own statements and rows go in with bound values, so each
// test decides how a value is stored (text, real, integer, null, blob).
#pragma once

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
#include <cstddef>
#include <string>
#include <string_view>

#include "catalogue/schema.h"

namespace juv::fixtures {

inline QStringList columnNames(const schema::Table& table) {
    QStringList names;
    for (const schema::Column& column : table.columns) {
        names << QString::fromLatin1(column.name.data(), qsizetype(column.name.size()));
    }
    return names;
}

// The three tables without column types: SQLite keeps every value as it was bound.
inline const QStringList kUntypedSchema = [] {
    QStringList statements;
    for (const schema::Table* table : schema::kTables) {
        statements << QString::fromStdString("CREATE TABLE " + std::string(table->name) + " (" +
                                             schema::columnList(table->columns) + ")");
    }
    return statements;
}();

inline const QStringList kSiteColumns = columnNames(schema::kSites);

// Rows written into a test catalogue through the store's own `exec`.
template <class Store>
class RowWriter {
public:
    void insert(const QString& table, const QStringList& columns, const QVariantList& values) {
        ASSERT_EQ(columns.size(), values.size());
        QStringList marks;
        for (qsizetype i = 0; i < columns.size(); ++i) marks << QStringLiteral("?");
        static_cast<Store*>(this)->exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                            .arg(table, columns.join(u','), marks.join(u',')),
                                        values);
    }

    void site(const QVariant& country, const QVariant& city, const QVariant& height,
              const QVariant& latitude, const std::array<QVariant, 12>& months) {
        QVariantList values{country, city, height, latitude};
        for (const QVariant& month : months) values << month;
        insert(QStringLiteral("country_info"), kSiteColumns, values);
    }

    // The monthly temperatures (temp_jan .. temp_dec) of every row of the site.
    void siteTemperatures(const QVariant& country, const QVariant& city,
                          const std::array<QVariant, 12>& months) {
        QStringList set;
        QVariantList values;
        for (std::size_t m = 0; m < months.size(); ++m) {
            const std::string_view column = schema::kSiteTemperatures[m].name;
            set << QString::fromLatin1(column.data(), qsizetype(column.size())) + " = ?";
            values << months[m];
        }
        values << country << city;
        static_cast<Store*>(this)->exec(
            "UPDATE country_info SET " + set.join(u',') + " WHERE country = ? AND city = ?",
            values);
    }
};

class CatalogueFile : public RowWriter<CatalogueFile> {
public:
    // In a temporary folder of its own, or at `path` when one is given.
    explicit CatalogueFile(const QStringList& schema = kUntypedSchema, const QString& path = {})
        : connection_(QStringLiteral("fixture-%1").arg(counter()++)) {
        EXPECT_TRUE(dir_.isValid());
        path_ = path.isEmpty() ? dir_.filePath(QStringLiteral("catalogue.sqlite")) : path;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection_);
            db.setDatabaseName(path_);
            EXPECT_TRUE(db.open()) << db.lastError().text().toStdString();
        }
        for (const QString& statement : schema) exec(statement);
    }
    ~CatalogueFile() {
        {
            QSqlDatabase db = QSqlDatabase::database(connection_, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(connection_);
    }
    CatalogueFile(const CatalogueFile&) = delete;
    CatalogueFile& operator=(const CatalogueFile&) = delete;

    const QString& path() const { return path_; }

    void exec(const QString& statement, const QVariantList& values = {}) {
        QSqlQuery query = prepared(statement, values);
        ASSERT_TRUE(query.exec()) << statement.toStdString() << ": "
                                  << query.lastError().text().toStdString();
    }

    // Every row of a query as "value|value|...", null as "null".
    QStringList rows(const QString& statement, const QVariantList& values = {}) {
        QSqlQuery query = prepared(statement, values);
        EXPECT_TRUE(query.exec()) << query.lastError().text().toStdString();
        QStringList result;
        while (query.next()) {
            QStringList fields;
            for (int i = 0; i < query.record().count(); ++i) {
                const QVariant v = query.value(i);
                fields << (v.isNull() ? QStringLiteral("null") : v.toString());
            }
            result << fields.join(u'|');
        }
        return result;
    }

private:
    static int& counter() {
        static int next = 0;
        return next;
    }
    QSqlQuery prepared(const QString& statement, const QVariantList& values) {
        QSqlQuery query(QSqlDatabase::database(connection_));
        EXPECT_TRUE(query.prepare(statement))
            << statement.toStdString() << ": " << query.lastError().text().toStdString();
        for (const QVariant& value : values) query.addBindValue(value);
        return query;
    }

    QTemporaryDir dir_;
    QString path_;
    QString connection_;
};

// Twelve monthly values, all alike.
inline std::array<QVariant, 12> months(const QVariant& value) {
    std::array<QVariant, 12> result;
    result.fill(value);
    return result;
}

}  // namespace juv::fixtures
