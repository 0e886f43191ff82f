/*
 * Refuses database files the program cannot use, both before and just after SQLite opens them;
 * each refusal is a DbError whose code sets its kind. Before the open, the folder's permissions
 * and the file's first 100 bytes are examined, and a side file recognised by its leading bytes
 * skips the length check. After the open, the connection's writability and the schema's version
 * and tables are checked.
 */
#include "core/sqlite/file_checks.h"

#include "core/sqlite/db_error.h"

#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>
#include <unistd.h>

namespace db {

namespace {

constexpr qint64 kHeaderSize = 100;

quint32 bigEndian(const QByteArray& bytes, int offset, int width) {
    // Reads width bytes most significant first, so the bytes 0x10 0x00 give 4096.
    quint32 value = 0;
    for (int i = 0; i < width; ++i)
        value = (value << 8) | quint8(bytes[offset + i]);
    return value;
}

// A rollback journal or write-ahead log beside the file that SQLite would restore the file from.
bool restorableBeside(const QString& path) {
    const auto startsWith = [](const QString& file, const QByteArray& magic) {
        QFile side(file);
        return side.open(QIODevice::ReadOnly) && side.read(magic.size()) == magic;
    };
    const QByteArray journal("\xd9\xd5\x05\xf9\x20\xa1\x63\xd7", 8);
    const QByteArray wal("\x37\x7f\x06\x82", 4);
    const QByteArray walBigEndianSums("\x37\x7f\x06\x83", 4);
    const QString walPath = path + QStringLiteral("-wal");
    return startsWith(path + QStringLiteral("-journal"), journal) || startsWith(walPath, wal) ||
           startsWith(walPath, walBigEndianSums);
}

QString sqliteText(int code) {
    return QString::fromUtf8(sqlite3_errstr(code));
}

bool writable(const QString& path) {
    // Write and search permission are both needed; if either is missing, the folder is refused.
    return ::access(QFile::encodeName(path).constData(), W_OK | X_OK) == 0;
}

// The length the header gives the file, or 0 when the header does not say (SQLite then goes by the
// file's length).
qint64 lengthInHeader(const QByteArray& header) {
    const quint32 pageSizeField = bigEndian(header, 16, 2);
    // A stored page size of 1 stands for 65536.
    const qint64 pageSize = pageSizeField == 1 ? 65536 : pageSizeField;
    const quint32 pages = bigEndian(header, 28, 4);
    const bool countValid = bigEndian(header, 24, 4) == bigEndian(header, 92, 4);
    // The page count is used only when the fields at 24 and 92 match, and a size that is not a
    // power of two from 512 up also gives 0. For example, page size 4096 with 10 pages expects
    // 40960 bytes.
    if (!countValid || pages == 0 || pageSize < 512 || (pageSize & (pageSize - 1)) != 0)
        return 0;
    return pageSize * pages;
}

} // namespace

void checkFileBeforeOpen(const QString& path) {
    const QFileInfo info(path);
    const QString folder = info.absolutePath();
    if (!writable(folder))
        throw DbError(SQLITE_READONLY, QStringLiteral("do složky %1 nelze zapisovat").arg(folder));
    // A missing or empty file is left for SQLite to create.
    if (!info.exists() || info.size() == 0)
        return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw DbError(SQLITE_CANTOPEN, QStringLiteral("soubor nelze číst: ") + file.errorString());
    const QByteArray header = file.read(kHeaderSize);
    // The 16-byte magic includes the string's terminating zero byte.
    if (header.size() < kHeaderSize || !header.startsWith(QByteArray("SQLite format 3", 16)))
        throw DbError(SQLITE_NOTADB,
                      QStringLiteral("soubor není databáze SQLite (%1)").arg(sqliteText(SQLITE_NOTADB)));
    if (restorableBeside(path))
        return;
    const qint64 expected = lengthInHeader(header);
    // Only a shorter file is refused; a longer one passes, and so does any file when expected is
    // 0.
    if (info.size() < expected)
        throw DbError(SQLITE_CORRUPT, QStringLiteral("soubor je zkrácený, %1 z %2 bajtů (%3)")
                                          .arg(info.size())
                                          .arg(expected)
                                          .arg(sqliteText(SQLITE_CORRUPT)));
}

void checkConnectionWritable(sqlite3* handle) {
    // Only a result of 1 means read-only; every other result passes.
    if (sqlite3_db_readonly(handle, "main") == 1)
        throw DbError(SQLITE_READONLY,
                      QStringLiteral("soubor je jen pro čtení (%1)").arg(sqliteText(SQLITE_READONLY)));
}

void checkOwnFile(Sql& sql) {
    // Any nonzero user_version is accepted without looking at the tables.
    if (sql.selectOne(QStringLiteral("PRAGMA user_version"))->integer(u"user_version").value_or(0) != 0)
        return;
    const auto tables = sql.selectOne(QStringLiteral(
        "SELECT COUNT(*) AS n, SUM(name = 'options') AS own FROM sqlite_master WHERE type = 'table'"));
    // A file with no tables at all passes as a new database; SUM over no rows is NULL, which is
    // read as 0.
    if (tables->integer(u"n").value_or(0) > 0 && tables->integer(u"own").value_or(0) == 0)
        throw DbError(SQLITE_NOTADB, QStringLiteral("soubor je databáze jiného programu"));
}

} // namespace db
