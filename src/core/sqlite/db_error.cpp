/*
 * Decides whether an SQLite result code is a storage failure.
 */
#include "core/sqlite/db_error.h"

#include <sqlite3.h>

namespace db {

bool isStorageCode(int code) {
    // The low byte of an extended code is its primary code.
    switch (code & 0xff) {
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_CANTOPEN:
    case SQLITE_FULL:
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_IOERR:
        return true;
    default:
        return false;
    }
}

} // namespace db
