#pragma once

#include <QString>

#include <stdexcept>

namespace db {

// A failure of the database layer: SQLite's result code (0 when the failure is our own) and a text
// that names the operation and SQLite's message.
class DbError : public std::runtime_error {
public:
    DbError(int code, const QString& message)
        : std::runtime_error(message.toStdString())
        , m_code(code) {}
    int code() const { return m_code; }
    QString message() const { return QString::fromStdString(what()); }

private:
    int m_code;
};

} // namespace db
