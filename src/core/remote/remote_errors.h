#pragma once

#include "core/misc/error.h"

#include <QString>

#include <exception>

namespace remote {

// The text of any error as the program shows and logs it.
QString errorText(const std::exception& error);
QString errorText(const std::exception_ptr& error);

// A failed connection: the server was not reached, TLS failed or the reply broke off.
// Callers count this class and its subclasses as "offline".
class ConnectionError : public misc::Error {
public:
    explicit ConnectionError(const QString& message)
        : misc::Error(misc::ErrorKind::Offline, message) {}
};

// The call's total time limit expired; the request was abandoned.
class TimeoutError : public ConnectionError {
public:
    using ConnectionError::ConnectionError;
};

// The server answered with an HTTP status other than 200. The message is
// "HTTP <status> <reason phrase>", trimmed.
class HttpStatusError : public ConnectionError {
public:
    HttpStatusError(int status, const QString& reason, const QString& url);
    int status() const { return m_status; }
    const QString& url() const { return m_url; }

private:
    int m_status;
    QString m_url;
};

// A value that cannot be encoded, a reply that cannot be decoded, or a value of an unexpected type.
class XmlRpcError : public misc::Error {
public:
    explicit XmlRpcError(const QString& message)
        : misc::Error(misc::ErrorKind::Protocol, message) {}
};

// A failure answered by the server (the "fault" of a methodResponse). The message is
// "Fault <code>: <text>".
class Fault : public misc::Error {
public:
    Fault(int code, QString text);
    int code() const { return m_code; }
    const QString& text() const { return m_text; }

    friend bool operator==(const Fault& a, const Fault& b) {
        return a.m_code == b.m_code && a.m_text == b.m_text;
    }

private:
    int m_code;
    QString m_text;
};

// The fault codes the program tells apart.
inline constexpr int kBadLoginFault = 1001;  // a wrong user name or password
inline constexpr int kNoBackupFault = 1007;  // the server holds no backup of the user
inline constexpr int kForbiddenFault = 1008; // the user may not do this

} // namespace remote
