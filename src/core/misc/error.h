#pragma once

#include <QString>

#include <exception>
#include <optional>
#include <stdexcept>
#include <string>

namespace misc {

// What kind of failure an exception reports: what a caller decides by, and what picks the text the
// user sees (remote::Remote::err2Msg).
enum class ErrorKind {
    Database,    // the database file or SQLite failed
    Storage,     // the database could not be written: a read-only file or folder, a full disk, a lock, I/O
    Protocol,    // a reply, an operation text or a value does not have the form it must have
    ServerFault, // the server answered the call with a fault
    Offline,     // the server was not reached, the reply broke off or came too late, or an HTTP status
    Record,      // a record could not be built from its row, or a reference of it does not resolve
};

// The base of the program's own exceptions: a kind and an English diagnostic (what(), UTF-8).
class Error : public std::runtime_error {
public:
    Error(ErrorKind kind, const QString& message)
        : std::runtime_error(message.toStdString())
        , m_kind(kind) {}
    Error(ErrorKind kind, const std::string& message)
        : std::runtime_error(message)
        , m_kind(kind) {}
    Error(ErrorKind kind, const char* message)
        : std::runtime_error(message)
        , m_kind(kind) {}

    ErrorKind kind() const { return m_kind; }
    QString message() const { return QString::fromUtf8(what()); }

private:
    ErrorKind m_kind;
};

// The kind of an Error; none for any other exception.
std::optional<ErrorKind> errorKind(const std::exception& error);
std::optional<ErrorKind> errorKind(const std::exception_ptr& error);

} // namespace misc
