#pragma once

#include "core/misc/error.h"

#include <QString>

namespace db {

// A failure of the database layer: SQLite's result code (0 when the failure is our own) and a text
// that names the operation and SQLite's message.
class DbError : public misc::Error {
public:
    DbError(int code, const QString& message)
        : misc::Error(misc::ErrorKind::Database, message)
        , m_code(code) {}
    int code() const { return m_code; }

private:
    int m_code;
};

} // namespace db
