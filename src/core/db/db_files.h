#pragma once

#include <QByteArray>
#include <QString>

// The database files themselves, beside their connections: whole reads and writes, removal with the
// side files SQLite keeps next to a database, and replacing renames. Every failure throws DbError
// with a Czech text that names the file.
namespace db {

// `name` in the folder of the file at `path`.
QString siblingPath(const QString& path, const QString& name);

// Refuses a database file whose write-ahead log beside it is not empty: the file alone is not whole.
QByteArray readWholeFile(const QString& path);
// Writes a temporary file beside `path`, flushes it to disk and renames it into place: `path` holds
// its old content or all of the new, never a part.
void writeWholeFile(const QString& path, const QByteArray& bytes);
// Deletes the database at `path` with its rollback journal and WAL side files; nothing there is fine.
void removeDatabaseFile(const QString& path);
// Deletes only the side files of the database at `path`.
void removeSideFiles(const QString& path);
// Renames in one step, replacing an existing file at `to`.
void renameReplacing(const QString& from, const QString& to);

} // namespace db
