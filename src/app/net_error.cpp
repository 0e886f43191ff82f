/*
 * Turns a failed server call's error into the message shown to the user and the line to journal,
 * and tests errors for a time-out. Both describers log the error's text for debugging and take the
 * message from remote::Remote::err2Msg. Both leave the journal empty when the server was not
 * reached.
 */
#include "app/net_error.h"

#include "app/app_log.h"

namespace app {

namespace {

bool isOffline(const std::exception_ptr& error) {
    return misc::errorKind(error) == misc::ErrorKind::Offline;
}

// Rethrows the error to read a remote::Fault's code; any other error gives nothing.
std::optional<int> faultCode(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const remote::Fault& fault) {
        return fault.code();
    } catch (...) {
        return std::nullopt;
    }
}

QString failureName(const std::exception_ptr& error) {
    // An error with no kind counts as Record and so is named an internal error.
    switch (misc::errorKind(error).value_or(misc::ErrorKind::Record)) {
    case misc::ErrorKind::Protocol:
        return QStringLiteral("protocol error");
    case misc::ErrorKind::Database:
    case misc::ErrorKind::Storage:
        return QStringLiteral("database error");
    default:
        return QStringLiteral("internal error");
    }
}

} // namespace

NetError describeNetError(const std::exception_ptr& error,
                          const remote::Remote::MessageOverrides& overrides) {
    const QString text = remote::errorText(error);
    qCDebug(lcApp).noquote() << QStringLiteral("GOT ERR ") + text;
    NetError out{.message = remote::Remote::err2Msg(error, overrides), .journal = std::nullopt};
    if (!isOffline(error))
        out.journal = QStringLiteral("NetError: ") + out.message + QLatin1Char('\n') + text;
    return out;
}

NetError describeSendError(const std::exception_ptr& error, const QString& method) {
    qCDebug(lcApp).noquote() << QStringLiteral("GOT ERR ") + remote::errorText(error);
    NetError out{.message = remote::Remote::err2Msg(error), .journal = std::nullopt};
    if (isOffline(error))
        return out;
    // A fault's message is the program's own text for its code; any other message quotes the error.
    if (const std::optional<int> code = faultCode(error))
        out.journal = QStringLiteral("NetError: ") + out.message + QLatin1Char('\n') + method +
                      QStringLiteral(": fault %1").arg(*code);
    else
        out.journal = QStringLiteral("NetError: ") + method + QStringLiteral(": ") + failureName(error) +
                      QStringLiteral(" (its text is not kept: it may quote the data sent)");
    return out;
}

bool isTimeout(const std::exception_ptr& error) {
    // Only a remote::TimeoutError counts, found by rethrowing the error.
    try {
        std::rethrow_exception(error);
    } catch (const remote::TimeoutError&) {
        return true;
    } catch (...) {
        return false;
    }
}

} // namespace app
