#include "core/db/backup.h"

#include "core/db/db.h"
#include "core/db/db_caches.h"
#include "core/sqlite/schema.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <sqlite3.h>

#include <filesystem>
#include <system_error>

namespace db {

namespace {

// Every table the upgrade ladder creates or may leave behind, at any schema version.
const QStringList& ownTables() {
    static const QStringList tables = {
        QStringLiteral("karta"),           QStringLiteral("velkoobchod"),
        QStringLiteral("objednavka"),      QStringLiteral("poznamka"),
        QStringLiteral("options"),         QStringLiteral("objed_zbozi"),
        QStringLiteral("to_kategorie"),    QStringLiteral("tobjed"),
        QStringLiteral("kategorie"),       QStringLiteral("vyrobek"),
        QStringLiteral("odmena"),          QStringLiteral("bugreport_journal"),
        QStringLiteral("karta_search"),    QStringLiteral("karta2"),
        QStringLiteral("sync_gid"),        QStringLiteral("sync_oplog"),
        QStringLiteral("sqlite_sequence"),
    };
    return tables;
}

const QStringList& ownIndexes() {
    static const QStringList indexes = {QStringLiteral("idx_sync_gid_local"), QStringLiteral("idx_sync_oplog_gid"),
                                        QStringLiteral("idx_objed_zbozi_objed")};
    return indexes;
}

// Why a schema object is not the program's own, or "" when it is.
QString foreignObject(const Row& object) {
    const QString type = object.text(u"type").value_or(QString());
    const QString name = object.text(u"name").value_or(QString());
    const QString table = object.text(u"tbl_name").value_or(QString());
    const auto definition = object.text(u"sql");
    const QString described = QStringLiteral("%1 %2").arg(type, name);
    if (type == u"table") {
        const bool isVirtual = definition && definition->simplified().startsWith(
                                                 QStringLiteral("CREATE VIRTUAL"), Qt::CaseInsensitive);
        return ownTables().contains(name) && !isVirtual ? QString() : described;
    }
    if (type == u"index") {
        const bool automatic = !definition && name.startsWith(QStringLiteral("sqlite_autoindex_"));
        return (automatic || ownIndexes().contains(name)) && ownTables().contains(table) ? QString()
                                                                                         : described;
    }
    return described;
}

QString fileName(const QString& folderOf, const QString& name) {
    return QFileInfo(folderOf).dir().filePath(name);
}

QByteArray readWholeFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw DbError(0,
                      QStringLiteral("Soubor databáze %1 nelze přečíst: %2").arg(path, file.errorString()));
    return file.readAll();
}

void writeWholeFile(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path); // written in full and synced to disk, or not at all
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw DbError(0, QStringLiteral("Soubor databáze %1 nelze zapsat: %2").arg(path, file.errorString()));
}

void removeFile(const QString& path) {
    if (!QFile::remove(path) && QFile::exists(path))
        throw DbError(0, QStringLiteral("Soubor databáze %1 nelze smazat.").arg(path));
}

// Renames, replacing an existing file at `to`.
void renameReplacing(const QString& from, const QString& to) {
    std::error_code error;
    std::filesystem::rename(from.toStdString(), to.toStdString(), error);
    if (error)
        throw DbError(0, QStringLiteral("Soubor databáze %1 nelze přejmenovat na %2: %3")
                             .arg(from, to, QString::fromStdString(error.message())));
}

} // namespace

void checkReceivedDatabase(const QString& path) {
    sqlite3* handle = nullptr;
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &handle, SQLITE_OPEN_READONLY, nullptr);
    Sql sql(handle, path); // closes the handle whatever happens
    if (rc != SQLITE_OK)
        throw DbError(rc, QStringLiteral("Zálohu databáze ze serveru nelze otevřít: %1")
                              .arg(QString::fromUtf8(sqlite3_errmsg(handle))));
    QStringList problems;
    std::vector<Row> objects;
    try {
        sql.exec(QStringLiteral("PRAGMA trusted_schema = OFF;"));
        for (const Row& row : sql.select(QStringLiteral("PRAGMA integrity_check")))
            if (const auto text = row.text(u"integrity_check"); text != u"ok")
                problems << text.value_or(QString());
        objects =
            sql.select(QStringLiteral("SELECT type, name, tbl_name, sql FROM sqlite_master ORDER BY rowid"));
    } catch (const DbError& e) {
        throw DbError(e.code(),
                      QStringLiteral("Záloha databáze ze serveru je poškozená: %1").arg(e.message()));
    }
    if (!problems.isEmpty())
        throw DbError(SQLITE_CORRUPT, QStringLiteral("Záloha databáze ze serveru je poškozená: %1")
                                          .arg(problems.mid(0, 5).join(QStringLiteral("; "))));
    QStringList foreign;
    for (const Row& object : objects)
        if (const QString why = foreignObject(object); !why.isEmpty())
            foreign << why;
    if (!foreign.isEmpty())
        throw DbError(
            0, QStringLiteral("Záloha databáze ze serveru obsahuje cizí objekty (%1), nelze ji použít.")
                   .arg(foreign.join(QStringLiteral(", "))));
}

void wipeUserData(Sql& sql) {
    sql.transaction([](Sql& tx) {
        tx.exec(QStringLiteral("DELETE FROM objed_zbozi; DELETE FROM objednavka; DELETE FROM poznamka; "
                               "DELETE FROM karta_search; DELETE FROM sync_oplog; DELETE FROM sync_gid; "
                               "DELETE FROM vyrobek WHERE id_vyrobku < 0; "
                               "DELETE FROM karta; DELETE FROM velkoobchod;"));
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

QCoro::Task<void> DB::recoverDb(QByteArray bytes, db::OldFileCallback onOldFile) {
    qDebug().noquote() << "recoverDB";
    const std::optional<QString> user = co_await getOption(QStringLiteral("Username"));
    const std::optional<QString> digest = co_await getOption(QStringLiteral("PassSha512"));
    _database();
    std::shared_ptr<db::Database> current = currentDatabase();
    const QString newPath = db::fileName(current->path(), QStringLiteral("tarvik.downloaded.db"));
    qDebug().noquote() << QStringLiteral("recoverDB: new path:  ") + newPath;

    auto install = [bytes = std::move(bytes), newPath](db::Sql&) {
        if (QFileInfo::exists(newPath)) {
            qDebug().noquote() << "recoverDB: removing previous new db.";
            db::removeFile(newPath);
        }
        ensureDirs(newPath);
        db::writeWholeFile(newPath, bytes);
        db::checkReceivedDatabase(newPath);
        qDebug().noquote() << QStringLiteral("recoverDB: opening at ") + newPath;
        std::unique_ptr<db::Sql> received = db::openAt(newPath);
        db::refreshSearchCollation(*received);
        received->execute(
            QStringLiteral("DELETE FROM options WHERE nazev LIKE 'Sync%' OR nazev = 'LastVersionRunning'"));
    };
    co_await current->run(std::move(install));

    useDatabase(co_await swap_db_with(newPath, current, std::move(onOldFile)));
    if (user)
        co_await setOption(QStringLiteral("Username"), *user);
    if (digest)
        co_await setOption(QStringLiteral("PassSha512"), *digest);
}

QCoro::Task<std::shared_ptr<db::Database>>
DB::swap_db_with(QString newPath, std::shared_ptr<db::Database> current, db::OldFileCallback onOldFile) {
    const QString working = current->path();
    ensureDirs(working);
    if (!QFileInfo::exists(working)) {
        qDebug().noquote() << QStringLiteral("DB swap: working db does not exist wtf, ") + working;
        co_return current;
    }
    if (!QFileInfo::exists(newPath)) {
        qDebug().noquote() << QStringLiteral("DB swap: new db does not exist wtf, ") + newPath;
        co_return current;
    }
    qDebug().noquote() << "DB swap: closing old";
    auto swapFiles = [newPath](const QString& workingPath) {
        const QString backup = db::fileName(workingPath, QStringLiteral("tarvik.backup.db"));
        qDebug().noquote() << QStringLiteral("DB swap\nold=") + workingPath + QStringLiteral("\nnew=") +
                                  backup;
        QByteArray old = db::readWholeFile(workingPath);
        db::renameReplacing(workingPath, backup);
        if (QFileInfo::exists(workingPath)) {
            qDebug().noquote() << QStringLiteral("DB swap: removing ") + workingPath;
            db::removeFile(workingPath);
        }
        qDebug().noquote() << QStringLiteral("DB swap\nold=") + newPath + QStringLiteral("\nnew=") +
                                  workingPath;
        db::renameReplacing(newPath, workingPath);
        return old;
    };
    QByteArray old = co_await current->whileClosed(std::move(swapFiles));
    try {
        if (onOldFile)
            onOldFile(std::move(old));
    } catch (const std::exception& e) {
        qDebug().noquote() << QStringLiteral("DB swap: old-file callback failed: ") +
                                  QString::fromUtf8(e.what());
    } catch (...) {
        qDebug().noquote() << "DB swap: old-file callback failed";
    }
    // Opens the swapped-in file now, so that a failure shows here.
    co_await current->run([](db::Sql&) {});
    co_return current;
}

QCoro::Task<void> DB::wipeUserData() {
    co_await run([](db::Sql& sql) {
        db::wipeUserData(sql);
        db::clearCaches(db::caches(sql));
    });
}
