#pragma once

#include "core/sqlite/db_error.h"

#include <QDateTime>
#include <QString>

// Why the program's database cannot be used at start, and the way on for a damaged file: moving it
// aside, never deleting it.
namespace db {

struct OpenFailure {
    enum class Kind {
        Damaged,     // not an SQLite file, cut short, malformed, or another program's database
        Unwritable,  // the file or its folder cannot be written (or the file read)
        Unavailable, // anything else: a lock, a full disk, an I/O failure
    };
    Kind kind = Kind::Unavailable;
    QString path;    // the database file
    QString blocked; // Unwritable: the file or the folder that refuses
    QString detail;  // the error's text
    friend bool operator==(const OpenFailure&, const OpenFailure&) = default;
};

OpenFailure classifyOpenFailure(const QString& path, const DbError& error);

// The name a damaged file is moved to: "tarvik.release.db" at 2026-12-17 14:30:05 becomes
// "tarvik.release.poskozena-20261217-143005.db" in the same folder; "-2", "-3", … is added before
// the extension while a file of that name (or one of its side files) exists.
QString movedAsidePath(const QString& path, const QDateTime& when);

// Renames the closed database at `path` with its -wal, -journal and -shm files to movedAsidePath, the
// side files first (a new database must never meet a journal of the old one); renames keep every
// byte. Returns the new path of the file. Throws DbError, having moved nothing more, when a rename
// fails.
QString moveAside(const QString& path, const QDateTime& when);

} // namespace db
