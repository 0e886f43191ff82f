/*
 * Records an error that reached the top level, falling back step by step. handleRootError ignores
 * a known harmless keyboard assertion; otherwise it logs the formatted text and writes it into the
 * database journal. If the write throws, it sends an emergency bug report through the server set
 * by useEmergencyServer, at most once per distinct text in a run. If that also fails, it only
 * logs. reportRootError starts the handling as a guarded background task.
 */
#include "app/root_error.h"

#include "app/app_log.h"
#include "app/app_server.h"
#include "app/benign_errors.h"
#include "app/spawn.h"
#include "core/db/db.h"
#include "core/misc/app_version.h"
#include "core/misc/error.h"
#include "core/remote/remote.h"

#include <QSet>

namespace app {

namespace {

const QString kPrefix = QStringLiteral("rootError: ");
const QString kNoUser = QStringLiteral("No-Username");

// Texts of the emergency reports sent in this run: each distinct error goes to the server once,
// so that an error repeating while the journal cannot be written does not flood it.
QSet<QString>& emergencySent() {
    // The set is never cleared, so it lasts for the rest of the process.
    static QSet<QString> sent;
    return sent;
}

std::shared_ptr<AppServer>& emergencyServer() {
    // This stays empty until useEmergencyServer is called; while it is empty, emergency reports
    // are skipped.
    static std::shared_ptr<AppServer> server;
    return server;
}

// An internal check of the toolkit's keyboard state that is known to be harmless.
bool isBenignAssert(const std::exception_ptr& error) {
    // Only an error for which misc::errorKind gives nothing is tested against the keyboard
    // assertion text.
    return !misc::errorKind(error) && isBenignKeyboardAssertText(remote::errorText(error));
}

QCoro::Task<void> sendEmergencyReport(std::shared_ptr<AppServer> server, QString journalError, QString text) {
    remote::XmlRpcStruct versions;
    versions.insert(QStringLiteral("NewAppVersion"), misc::appVersion());
    versions.insert(QStringLiteral("Platform"), remote::Remote::platformInfo());
    // The report carries kNoUser as the user name, here and as the sender below.
    versions.insert(QStringLiteral("Username"), kNoUser);
    remote::XmlRpcStruct report;
    report.insert(QStringLiteral("ClientVersions"), std::move(versions));
    report.insert(QStringLiteral("BugReport"),
                  QStringLiteral("EMERGENCY - Failed to write to DB journal:\nJournal Error: ") +
                      journalError + QStringLiteral("\n\nOriginal Error:\n") + text);
    auto send = server->sendBugreport(kNoUser, std::move(report));
    co_await std::move(send);
}

} // namespace

void useEmergencyServer(std::shared_ptr<AppServer> server) {
    emergencyServer() = std::move(server);
}

QString rootErrorText(const std::exception_ptr& error, const QString& where) {
    return QStringLiteral("Uncaught error in root zone:\nError: ") + remote::errorText(error) +
           QStringLiteral("\nStackTrace:\n") + where;
}

QCoro::Task<void> handleRootError(std::exception_ptr error, QString where) {
    QString text;
    std::exception_ptr journalFailure;
    // co_await is not allowed inside a catch handler. Each failure is therefore stored as an
    // exception_ptr, and the next fallback runs after its try block.
    try {
        if (isBenignAssert(error)) {
            qCDebug(lcApp).noquote() << kPrefix + QStringLiteral("ignored a harmless keyboard assertion: ") +
                                            remote::errorText(error);
            co_return;
        }
        text = rootErrorText(error, where);
        qCDebug(lcApp).noquote() << kPrefix + text;
        auto write = DB::pushIntoJournal(text);
        co_await std::move(write);
        qCDebug(lcApp).noquote() << kPrefix + QStringLiteral("written into the journal");
        co_return;
    } catch (...) {
        journalFailure = std::current_exception();
    }
    std::exception_ptr sendFailure;
    try {
        const QString journalError = remote::errorText(journalFailure);
        qCDebug(lcApp).noquote() << kPrefix + QStringLiteral("Failed to write to journal: ") + journalError +
                                        QStringLiteral(". Attempting direct send...");
        const std::shared_ptr<AppServer> server = emergencyServer();
        if (!server) {
            qCDebug(lcApp).noquote() << kPrefix + QStringLiteral("no server to send it to");
            co_return;
        }
        // Deduplication goes by the full report text, so the same error at another place counts as
        // distinct.
        if (emergencySent().contains(text)) {
            qCDebug(lcApp).noquote() << kPrefix + QStringLiteral("this error was already sent in this run");
            co_return;
        }
        // The text is marked before sending, so a send that fails is not tried again for the same
        // text in this run.
        emergencySent().insert(text);
        auto send = sendEmergencyReport(server, journalError, text);
        co_await std::move(send);
        qCDebug(lcApp).noquote() << kPrefix + QStringLiteral("sent to the server");
        co_return;
    } catch (...) {
        sendFailure = std::current_exception();
    }
    // Logging is wrapped too, so nothing can escape the handler.
    try {
        qCDebug(lcApp).noquote() << kPrefix + QStringLiteral("Failed to send error to server: ") +
                                        remote::errorText(sendFailure);
        qCDebug(lcApp).noquote() << kPrefix + QStringLiteral("UNABLE TO RECORD ERROR ANYWHERE");
    } catch (...) {
    }
}

void reportRootError(std::exception_ptr error, QString where) {
    // A copy of where is made because the original is moved into handleRootError within the same
    // call. The order in which arguments are evaluated would otherwise leave it unspecified which
    // use sees the moved-from string.
    QString what = where;
    detail::startGuarded(
        detail::guarded(handleRootError(std::move(error), std::move(where)), std::move(what)));
}

} // namespace app
