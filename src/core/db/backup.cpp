/*
 * Handles whole-file backup, restore and the wipe of user data. getDBBytes reads the file while
 * the database is closed. recoverDb checks the received bytes, writes them to a sibling file and
 * prepares it there with this device's login; swap_db_with then exchanges the files while the
 * database is closed, passes the old file's bytes to a callback and reopens. Progress is reported
 * through onStep with a fixed sequence of step names.
 */
#include "core/db/backup.h"

#include "core/db/db.h"
#include "core/db/db_caches.h"
#include "core/db/db_files.h"
#include "core/db/received_file.h"
#include "core/db/swap.h"
#include "core/sqlite/db_log.h"

#include <QFileInfo>

namespace db {

void wipeUserData(Sql& sql) {
    // All deletes run inside one transaction; only products with negative ids, the orders' custom
    // products, are removed, so catalogue products stay.
    sql.transaction([](Sql& tx) {
        tx.exec(QStringLiteral("DELETE FROM objed_zbozi; DELETE FROM objednavka; DELETE FROM poznamka; "
                               "DELETE FROM karta_search; DELETE FROM sync_oplog; DELETE FROM sync_gid; "
                               "DELETE FROM vyrobek WHERE id_vyrobku < 0; "
                               "DELETE FROM karta; DELETE FROM velkoobchod;"));
        // Removes the sync state and LastVersionRunning; other options such as the login stay.
        tx.execute(QStringLiteral("DELETE FROM options WHERE nazev IN (?,?,?,?,?)"),
                   {QStringLiteral("SyncSinceSeq"), QStringLiteral("SyncMaterializedSeq"),
                    QStringLiteral("SyncOpSeq"), QStringLiteral("SyncDeviceId"),
                    QStringLiteral("LastVersionRunning")});
    });
}

} // namespace db

// --- DB facade ---------------------------------------------------------------------------------------

QCoro::Task<QByteArray> DB::getDBBytes() {
    // Closed while it is read; the next request opens the file again.
    co_return co_await _database().whileClosed([](const QString& path) { return db::readWholeFile(path); });
}

QCoro::Task<void> DB::recoverDb(QByteArray bytes, db::OldFileCallback onOldFile, db::RestoreStep onStep) {
    qCDebug(db::lcDb).noquote() << "recoverDB";
    db::KeptLogin login;
    // Read from the working database before anything changes, so the restored file can be given
    // this device's login.
    login.username = co_await getOption(QStringLiteral("Username"));
    login.digest = co_await getOption(QStringLiteral("PassSha512"));
    _database();
    std::shared_ptr<db::Database> current = currentDatabase();
    const QString newPath = db::siblingPath(current->path(), QStringLiteral("tarvik.downloaded.db"));
    qCDebug(db::lcDb).noquote() << QStringLiteral("recoverDB: new path:  ") + newPath;
    // Runs before any file is written, so refused bytes leave the disk as it was.
    db::checkReceivedBytes(bytes);

    // Everything that can refuse the file happens here, on the downloaded copy: the working file and
    // this device's login stay as they are until the swap.
    auto install = [bytes = std::move(bytes), newPath, login, onStep](db::Sql&) {
        db::stepDone(onStep, u"restore-started");
        // A downloaded copy left by an earlier attempt is removed first.
        if (QFileInfo::exists(newPath)) {
            qCDebug(db::lcDb).noquote() << "recoverDB: removing previous new db.";
            db::removeDatabaseFile(newPath);
        }
        ensureDirs(newPath);
        db::writeWholeFile(newPath, bytes);
        db::stepDone(onStep, u"downloaded-written");
        qCDebug(db::lcDb).noquote() << QStringLiteral("recoverDB: opening at ") + newPath;
        // On failure the prepared copy is deleted before rethrowing, so no half-installed file
        // stays beside the working one.
        try {
            db::installReceivedFile(newPath, login);
        } catch (...) {
            db::removeDatabaseFile(newPath);
            throw;
        }
        db::stepDone(onStep, u"downloaded-installed");
    };
    // Runs through the current database's run, even though the step does not use its Sql.
    co_await current->run(std::move(install));

    // The database returned, which is current in every path of swap_db_with, is made the one in
    // use.
    auto swap = swap_db_with(newPath, current, std::move(onOldFile), std::move(onStep));
    useDatabase(co_await std::move(swap));
}

QCoro::Task<std::shared_ptr<db::Database>> DB::swap_db_with(QString newPath,
                                                            std::shared_ptr<db::Database> current,
                                                            db::OldFileCallback onOldFile,
                                                            db::RestoreStep onStep) {
    const QString working = current->path();
    ensureDirs(working);
    // When either file is missing nothing is swapped and current comes back unchanged.
    if (!QFileInfo::exists(working)) {
        qCDebug(db::lcDb).noquote() << QStringLiteral("DB swap: working db does not exist wtf, ") + working;
        co_return current;
    }
    if (!QFileInfo::exists(newPath)) {
        qCDebug(db::lcDb).noquote() << QStringLiteral("DB swap: new db does not exist wtf, ") + newPath;
        co_return current;
    }
    qCDebug(db::lcDb).noquote() << "DB swap: closing old";
    auto swap = [newPath, onStep](const QString& workingPath) {
        return db::swapFiles(newPath, workingPath, onStep);
    };
    // The swap happens with the database closed; the returned bytes are those of the old working
    // file.
    QByteArray old = co_await current->whileClosed(std::move(swap));
    // Callback failures are only logged, because the files are already exchanged and the swap must
    // still finish.
    try {
        if (onOldFile)
            onOldFile(std::move(old));
    } catch (const std::exception& e) {
        qCDebug(db::lcDb).noquote() << QStringLiteral("DB swap: old-file callback failed: ") +
                                           QString::fromUtf8(e.what());
    } catch (...) {
        qCDebug(db::lcDb).noquote() << "DB swap: old-file callback failed";
    }
    // Opens the swapped-in file now, so that a failure shows here.
    auto open = [](db::Sql&) {};
    co_await current->run(std::move(open));
    // Reported only after the reopen above has succeeded.
    db::stepDone(onStep, u"working-opened");
    co_return current;
}

QCoro::Task<void> DB::wipeUserData() {
    co_await run([](db::Sql& sql) {
        db::wipeUserData(sql);
        // Caches are cleared in the same run, right after the rows they may hold are deleted.
        db::clearCaches(db::caches(sql));
    });
}
