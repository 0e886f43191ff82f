/*
 * Turns any error, or a captured one, into text, and builds the messages of HTTP status errors and
 * server faults.
 */
#include "core/remote/remote_errors.h"

namespace remote {

QString errorText(const std::exception& error) {
    return QString::fromUtf8(error.what());
}

QString errorText(const std::exception_ptr& error) {
    // A null pointer holds no exception to rethrow.
    if (!error)
        return QStringLiteral("no error");
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return errorText(e);
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

HttpStatusError::HttpStatusError(int status, const QString& reason, const QString& url)
    : ConnectionError((QStringLiteral("HTTP %1 ").arg(status) + reason).trimmed())
    , m_status(status)
    , m_url(url) {}

Fault::Fault(int code, QString text)
    : misc::Error(misc::ErrorKind::ServerFault, QStringLiteral("Fault %1: %2").arg(code).arg(text))
    , m_code(code)
    , m_text(std::move(text)) {}

} // namespace remote
