#pragma once

#include "core/misc/error.h"

#include <QString>

namespace db {

// Whether SQLite's result code (primary or extended) says that the file could not be written or
// reached: read-only, no permission, a full disk, a lock that did not clear, an I/O failure.
bool isStorageCode(int code);

// A failure of the database layer: SQLite's result code (0 when the failure is our own) and a text
// that names the operation and SQLite's message. Its kind is Storage for a storage code, else Database.
class DbError : public misc::Error {
public:
    DbError(int code, const QString& message)
        : misc::Error(isStorageCode(code) ? misc::ErrorKind::Storage : misc::ErrorKind::Database, message)
        , m_code(code) {}
    int code() const { return m_code; }

private:
    int m_code;
};

} // namespace db
