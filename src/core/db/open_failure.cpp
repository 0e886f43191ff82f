/*
 * Sorts an SQLite open error into a damaged, unwritable or unavailable database, and moves a
 * damaged file aside under a fresh name in its own folder. classifyOpenFailure looks only at the
 * primary result code. For write problems it probes the folder's permissions to name what refuses.
 * movedAsidePath picks a name that neither a file nor any of its side files already uses.
 * moveAside renames the side files and then the main file to that name.
 */
#include "core/db/open_failure.h"

#include "core/sqlite/db_log.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>
#include <unistd.h>

#include <array>

namespace db {

namespace {

// The side files SQLite can keep beside a database; both the free-name search and the move walk
// them in this order.
const std::array<QLatin1String, 3> kSideSuffixes = {QLatin1String("-wal"), QLatin1String("-journal"),
                                                    QLatin1String("-shm")};

bool folderWritable(const QString& folder) {
    // Creating or renaming entries needs write permission on the folder, and reaching them needs
    // search (X) permission, so a folder lacking either one refuses.
    return ::access(QFile::encodeName(folder).constData(), W_OK | X_OK) == 0;
}

bool anyExists(const QString& path) {
    if (QFileInfo::exists(path))
        return true;
    // A name counts as taken even when only one of its side files exists, so a moved database is
    // never placed next to an unrelated journal.
    for (const QLatin1String suffix : kSideSuffixes)
        if (QFileInfo::exists(path + suffix))
            return true;
    return false;
}

void renameOne(const QString& from, const QString& to) {
    // A missing source is skipped rather than reported, because most side files usually do not
    // exist.
    if (!QFile::exists(from))
        return;
    QFile file(from);
    // QFile::rename does not overwrite an existing target, which movedAsidePath avoids by choosing
    // a free name first.
    if (!file.rename(to))
        throw DbError(
            SQLITE_CANTOPEN,
            QStringLiteral("Soubor %1 nelze přesunout na %2: %3").arg(from, to, file.errorString()));
}

} // namespace

OpenFailure classifyOpenFailure(const QString& path, const DbError& error) {
    OpenFailure out{
        .kind = OpenFailure::Kind::Unavailable, .path = path, .blocked = {}, .detail = error.message()};
    // Masking keeps the primary code of an extended result code; for example
    // SQLITE_CANTOPEN_ISDIR, 526 (14 | 2<<8), becomes 14, SQLITE_CANTOPEN.
    switch (error.code() & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
        out.kind = OpenFailure::Kind::Damaged;
        break;
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_CANTOPEN: {
        out.kind = OpenFailure::Kind::Unwritable;
        const QString folder = QFileInfo(path).absolutePath();
        // If the folder passes the access check, the file itself is what refuses; otherwise the
        // folder is reported.
        out.blocked = folderWritable(folder) ? path : folder;
        break;
    }
    default:
        break;
    }
    return out;
}

QString movedAsidePath(const QString& path, const QDateTime& when) {
    const QFileInfo info(path);
    const QString stem = info.completeBaseName() + QStringLiteral(".poskozena-") +
                         when.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    const QString extension = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    QString candidate = info.dir().filePath(stem + extension);
    // Numbering starts at 2, so the first clash turns "stem.ext" into "stem-2.ext", then
    // "stem-3.ext", and so on.
    for (int n = 2; anyExists(candidate); ++n)
        candidate = info.dir().filePath(stem + QStringLiteral("-%1").arg(n) + extension);
    return candidate;
}

QString moveAside(const QString& path, const QDateTime& when) {
    const QString target = movedAsidePath(path, when);
    // A throw here stops the loop, so the side files already renamed stay renamed while the later
    // ones and the main file stay at `path`.
    for (const QLatin1String suffix : kSideSuffixes)
        renameOne(path + suffix, target + suffix);
    renameOne(path, target);
    qCInfo(lcDb).noquote() << QStringLiteral("DB.moveAside: %1 -> %2").arg(path, target);
    return target;
}

} // namespace db
