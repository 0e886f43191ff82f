#pragma once

#include "core/sqlite/sql.h"

#include <QString>

struct sqlite3;

// What opening a database file checks beyond SQLite itself, so that a file the program cannot use is
// refused at once instead of failing at the first write. Each throws DbError with the Czech reason alone (the
// opening names the file):
// SQLITE_NOTADB or SQLITE_CORRUPT for a file that is damaged or not the program's, SQLITE_READONLY
// for a file or folder that cannot be written.
namespace db {

// Before the file is opened: its folder must be writable (SQLite keeps its journal and log there), and
// an existing file must start with an SQLite header and be as long as that header says. A file with
// a rollback journal or write-ahead log beside it skips the length check: SQLite restores it from
// them.
void checkFileBeforeOpen(const QString& path);

// SQLite opens a file it may not write read-only without a word; the program needs to write.
void checkConnectionWritable(sqlite3* handle);

// A file at version 0 that has tables but not the options table is another program's database.
void checkOwnFile(Sql& sql);

} // namespace db
