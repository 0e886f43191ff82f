/*
 * Wraps Qt file classes and std::filesystem so that each failed operation on a database file
 * becomes a DbError with code 0 and a message naming the path. Whole reads and atomic writes move
 * complete database images; the removal helpers delete a database together with its -journal, -wal
 * and -shm files; renameReplacing moves one file over another.
 */
#include "core/db/db_files.h"

#include "core/sqlite/db_error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <filesystem>
#include <system_error>

namespace db {

QString siblingPath(const QString& path, const QString& name) {
    return QFileInfo(path).dir().filePath(name);
}

QByteArray readWholeFile(const QString& path) {
    // An open connection, or one that ended without closing, may have committed pages only there.
    if (QFileInfo(path + QStringLiteral("-wal")).size() > 0)
        throw DbError(0, QStringLiteral("Soubor databáze %1 nelze přečíst celý: jeho poslední změny jsou "
                                        "zatím jen v souboru %1-wal.")
                             .arg(path));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw DbError(0,
                      QStringLiteral("Soubor databáze %1 nelze přečíst: %2").arg(path, file.errorString()));
    // readAll returns whatever it managed to read, so the device error is checked afterwards;
    // without this a read failure part-way would yield a truncated database.
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw DbError(0,
                      QStringLiteral("Soubor databáze %1 nelze přečíst: %2").arg(path, file.errorString()));
    return bytes;
}

void writeWholeFile(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    // The steps short-circuit; on any failure commit is never reached, and QSaveFile discards its
    // temporary file, leaving path unchanged.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw DbError(0, QStringLiteral("Soubor databáze %1 nelze zapsat: %2").arg(path, file.errorString()));
}

void removeSideFiles(const QString& path) {
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
        const QString side = path + QLatin1String(suffix);
        // A failed remove is an error only when the file is still there, so an absent side file is
        // fine; the first real failure throws and skips the remaining suffixes.
        if (!QFile::remove(side) && QFileInfo::exists(side))
            throw DbError(0, QStringLiteral("Soubor databáze %1 nelze smazat.").arg(side));
    }
}

void removeDatabaseFile(const QString& path) {
    if (!QFile::remove(path) && QFileInfo::exists(path))
        throw DbError(0, QStringLiteral("Soubor databáze %1 nelze smazat.").arg(path));
    // The side files are removed only after the main file is gone.
    removeSideFiles(path);
}

void renameReplacing(const QString& from, const QString& to) {
    std::error_code error;
    // Paths pass as UTF-16, so names outside Latin-1 are kept; the error_code overload lets the
    // failure become a DbError instead of a filesystem_error.
    std::filesystem::rename(std::filesystem::path(from.toStdU16String()),
                            std::filesystem::path(to.toStdU16String()), error);
    if (error)
        throw DbError(0, QStringLiteral("Soubor databáze %1 nelze přejmenovat na %2: %3")
                             .arg(from, to, QString::fromStdString(error.message())));
}

} // namespace db
