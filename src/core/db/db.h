#pragma once

#include "core/db/database.h"
#include "core/db/journal.h"
#include "core/db/options.h"

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>

// The program's database: one SQLite file opened at first use and shared by everything. Every
// operation runs on the database thread (see Database) and is awaited as a coroutine.
class DB {
public:
    // The open database; the first call creates it for tarvik.release.db in the databases folder.
    static db::Database& _database();
    // Makes `database` the program's database (tests, and several devices in one process).
    static void useDatabase(std::shared_ptr<db::Database> database);
    static std::shared_ptr<db::Database> currentDatabase();
    // A database at `path` that opens with the upgrade ladder at its first request.
    static std::shared_ptr<db::Database> openAt(const QString& path);

    // The fixed "databases" sub-folder of the working directory, absolute.
    static QString databasesFolder();
    static QString dbPath(const QString& fileName);
    // Creates the parent folder of `path` with its missing ancestors; never fails.
    static void ensureDirs(const QString& path);
    // Opens and closes an in-memory database; throws when the SQLite library does not work.
    static void checkSqliteLibrary();

    template <typename F> static auto run(F body) { return _database().run(std::move(body)); }
    template <typename F> static auto transaction(F body) { return _database().transaction(std::move(body)); }

    // Options
    static QCoro::Task<std::optional<QString>> getOption(QString key);
    static QCoro::Task<void> setOption(QString key, QString value);
    static QCoro::Task<void> setOptionMap(db::OptionMap options);
    // The start-up keys that have a value, in their fixed order.
    static QCoro::Task<db::OptionMap> getOptionMap();
    static QString hashPassword(const QString& password) { return db::hashPassword(password); }
    static QCoro::Task<void> saveCredentials(QString username, QString password);

    // Diagnostics
    static QCoro::Task<int> getVersion();
    static QCoro::Task<qint64> getLastOdmenaID();
    static QCoro::Task<qint64> countRows(QString table);
    static QCoro::Task<void> refreshSearchCollation();

    // Error journal
    static QCoro::Task<void> pushIntoJournal(QString message);
    static QCoro::Task<std::vector<db::JournalRow>> getBugJournalRows();
    static QCoro::Task<bool> claimBugreportUpload();
    static QCoro::Task<void> flushJournal(std::optional<qint64> lastId);
};
