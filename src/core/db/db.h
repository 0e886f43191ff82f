#pragma once

#include "core/data_models/vypis.h"
#include "core/db/backup.h"
#include "core/db/karty.h"
#include "core/db/katalog.h"
#include "core/db/objednavky.h"
#include "core/db/poznamky.h"
#include "core/db/velkoobchody.h"
#include "core/sqlite/database.h"
#include "core/sqlite/journal.h"
#include "core/sqlite/options.h"

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QStringList>

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

// The program's database: one SQLite file opened at first use and shared by everything. Every
// operation runs on the database thread (see Database) and is awaited as a coroutine.
class DB {
public:
    // The open database; the first call creates it for tarvik.release.db in the databases folder.
    static db::Database& _database();
    // Makes `database` the program's database (tests, and several devices in one process).
    static void useDatabase(std::shared_ptr<db::Database> database);
    static std::shared_ptr<db::Database> currentDatabase();
    // The count of local operations recorded in the program's database (see db::LocalOpsRevision).
    static db::LocalOpsRevision& localOpsRevision() { return _database().localOpsRevision(); }
    // A database at `path` that opens with the upgrade ladder at its first request.
    static std::shared_ptr<db::Database> openAt(const QString& path);
    // The same for the working file: when it is missing, it is first recovered from a restore that
    // did not finish or from its backup copy (see db::recoverMissingWorkingFile).
    static std::shared_ptr<db::Database> openWorking(const QString& path);

    // The fixed "databases" sub-folder of the working directory, absolute.
    static QString databasesFolder();
    static QString dbPath(const QString& fileName);
    // Creates the parent folder of `path` with its missing ancestors; never fails.
    static void ensureDirs(const QString& path);
    // Opens and closes an in-memory database; throws when the SQLite library does not work.
    static void checkSqliteLibrary();
    // With the program's database closed: moves the file aside with its side files (db::moveAside)
    // and creates a new database in its place, which the next request opens; returns where the old
    // file went.
    static QCoro::Task<QString> startOver();

    template <typename F> static auto run(F body) { return _database().run(std::move(body)); }
    template <typename F> static auto transaction(F body) { return _database().transaction(std::move(body)); }
    // `fn(sql, args...)` on the program's database (see Database::call, which keeps the closure out
    // of the co_await expression).
    template <typename F, typename... Args> static auto call(F fn, Args... args) {
        return _database().call(std::move(fn), std::move(args)...);
    }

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

    // Cards (each write records its operations; the card and statement caches change after the commit)
    static QCoro::Task<db::KartaMap> getKarty();
    static QCoro::Task<std::optional<Karta>> getKarta(qint64 id_karty, bool skipCache = false);
    static QCoro::Task<QList<qint64>> searchKarty(QStringList tokens, QSet<qint64> starred);
    static std::vector<data::Row> rowsSortedByJmeno(std::vector<data::Row> rows,
                                                    const QSet<qint64>& starred) {
        return db::rowsSortedByJmeno(std::move(rows), starred);
    }
    // No starring is stored: always empty.
    static QCoro::Task<QSet<qint64>> getStarredKarty();
    static QCoro::Task<void> saveKarta(Karta karta);
    static QCoro::Task<void> rmKarta(qint64 id_karty);

    // Reminders
    static QCoro::Task<QList<Poznamka>> getPoznamky(db::PoznamkyQuery query = {});
    static QCoro::Task<qint64> countOpenPoznamky(QString date);
    static QCoro::Task<qint64> savePoznamka(Poznamka poznamka);
    static QCoro::Task<void> poznamkaStav(Poznamka poznamka, qint64 stav);
    static QCoro::Task<void> rmPoznamka(Poznamka poznamka);

    // Wholesalers
    static QCoro::Task<QList<Velkoobchod>> getVOs(db::VOsQuery query = {});
    static QCoro::Task<std::optional<Velkoobchod>> getVelkoobchod(qint64 id);
    static QCoro::Task<void> saveVOS(QList<Velkoobchod> velkoobchody);

    // Empties the card, catalogue and statement caches.
    static QCoro::Task<void> clearCaches();

    // Catalogues
    static QCoro::Task<void> updateTOS(db::TosBatch batch);
    static QCoro::Task<qint64> getLastTobjedID();
    static QCoro::Task<QStringList> getNewTobjedNames(qint64 lastKnown);
    static QCoro::Task<std::optional<TObjed>> getSimpleTO(qint64 id_to);
    static QCoro::Task<TObjed> getFullTO(TObjed simple);
    static QCoro::Task<QList<TObjed>> getEnabledTOs();

    // Orders (each write records its operations)
    static QCoro::Task<QList<Objednavka>> getObjednavky(db::ObjednavkyQuery query = {});
    static QCoro::Task<QList<Vyrobek>> getOstatni(qint64 id_objed);
    static QCoro::Task<Objednavka> loadFullObjed(Objednavka objednavka, bool fixupOstatni = true);
    static QCoro::Task<QList<Objednavka>> loadAllFullObjed(QList<Objednavka> objednavky);
    static QCoro::Task<qint64> sumCenaTOYear(QString toJmeno, int year, qint64 skipIdObjed);
    static QCoro::Task<std::pair<QString, QString>> objednavkaRange(QString defaultDate);
    static QCoro::Task<qint64> saveObjednavka(Objednavka objednavka);
    static QCoro::Task<std::optional<qint64>> saveUnsentObjednavka(Objednavka objednavka);
    static QCoro::Task<void> rmObjednavka(Objednavka objednavka);
    static QCoro::Task<bool> rmUnsentObjednavka(Objednavka objednavka);
    static QCoro::Task<void> objednavkaStav(Objednavka objednavka);
    static QCoro::Task<bool> reopenConfirmedObjednavka(Objednavka objednavka);
    static QCoro::Task<void> objednavkaStavBatch(QList<qint64> ids);
    static QCoro::Task<db::ObjednavkaExport> exportObjednavka(Objednavka objednavka);

    // Monthly statement
    static QCoro::Task<Vypis> getVypis(int year, int month);
    static QCoro::Task<QList<Objednavka>> getVypisObjednavky(int year, int month);

    // Whole file
    // The working file's bytes, read while the connection is closed; later requests reopen it.
    static QCoro::Task<QByteArray> getDBBytes();
    // Installs a database received from the server as the working file, after checking it; keeps this
    // device's credentials. onOldFile receives the replaced working file's bytes, onStep the name of
    // every step once it is done (see db::RestoreStep). A failure before the swap leaves the working
    // file and the login as they were.
    static QCoro::Task<void> recoverDb(QByteArray bytes, db::OldFileCallback onOldFile,
                                       db::RestoreStep onStep = {});
    // Keeps a copy of the working file of `current` as tarvik.backup.db, then renames the file at
    // newPath over it; returns the connection to the working file.
    static QCoro::Task<std::shared_ptr<db::Database>> swap_db_with(QString newPath,
                                                                   std::shared_ptr<db::Database> current,
                                                                   db::OldFileCallback onOldFile,
                                                                   db::RestoreStep onStep = {});
    static QCoro::Task<void> wipeUserData();
};
