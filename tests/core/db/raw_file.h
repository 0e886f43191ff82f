/*
 * A test helper that opens a SQLite file directly for reading and writing, creating it if it is
 * missing, and runs statements on it through db::Sql. It lets tests build fixture files and read
 * back their user_version, table names, column names and row counts.
 */
#pragma once

#include "core/sqlite/sql.h"

#include <sqlite3.h>

#include <memory>

namespace test {

// A plain connection to a file, without the upgrade ladder: builds and inspects fixtures.
class RawFile {
public:
    explicit RawFile(const QString& path) {
        sqlite3* handle = nullptr;
        // With SQLITE_OPEN_CREATE, a missing path becomes a new empty database. The other-program
        // fixture relies on this to build its file.
        sqlite3_open_v2(path.toUtf8().constData(), &handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                        nullptr);
        m_sql = std::make_unique<db::Sql>(handle, path);
    }
    db::Sql& sql() { return *m_sql; }
    db::Sql* operator->() { return m_sql.get(); }

    int userVersion() {
        return int(
            m_sql->selectOne(QStringLiteral("PRAGMA user_version"))->integer(u"user_version").value_or(-1));
    }
    QStringList tables() {
        QStringList names;
        for (const auto& row :
             m_sql->select(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT "
                                          "LIKE 'sqlite_%' ORDER BY name")))
            names << *row.text(u"name");
        return names;
    }
    QStringList columns(const QString& table) {
        QStringList names;
        // The table name is pasted into the SQL text, so it must be a plain identifier.
        for (const auto& row : m_sql->select(QStringLiteral("PRAGMA table_info(%1)").arg(table)))
            names << *row.text(u"name");
        return names;
    }
    qint64 count(const QString& table) {
        // Dereferences the result directly, so it expects COUNT(*) to return its single row.
        return *m_sql->selectOne(QStringLiteral("SELECT COUNT(*) n FROM %1").arg(table))->integer(u"n");
    }

private:
    std::unique_ptr<db::Sql> m_sql;
};

} // namespace test
