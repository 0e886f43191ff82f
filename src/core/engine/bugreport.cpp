// The start-up upload of the error journal.
#include "core/engine/bugreport.h"

#include "core/remote/remote.h"

#include "core/db/db.h"
#include "core/misc/app_version.h"
#include "core/misc/clock.h"

#include <QDebug>
#include <QStringList>

namespace engine {

using remote::Credentials;
using remote::Remote;
using remote::XmlRpcStruct;
using remote::XmlRpcValue;

namespace {

// GCC 12 destroys a class-type argument twice when it is materialised from a prvalue inside a
// co_await expression and passed by value to an ordinary function (such as DB::run). The closures
// below are therefore named first, and DB::pushIntoJournal, which passes a capturing closure that
// way, is spelled out here.

// The newest local catalogue key.
QCoro::Task<qint64> lastTobjedId() {
    const auto read = [](db::Sql& sql) {
        return sql.selectOne(QStringLiteral("SELECT COALESCE(MAX(id_to), 0) maxid FROM tobjed"))
            ->integer(u"maxid")
            .value_or(0);
    };
    co_return co_await DB::run(read);
}

QCoro::Task<void> pushIntoJournal(QString message) {
    const qint64 now = misc::clock().nowMicros();
    const auto write = [message, now](db::Sql& sql) { db::pushIntoJournal(sql, message, now); };
    co_await DB::run(write);
}

QString passwordHint(const QString& digest) {
    return digest.isEmpty() ? QStringLiteral("empty")
                            : QStringLiteral("nonempty=") + digest.left(8) + QStringLiteral("...");
}

} // namespace

QCoro::Task<bool> handleBugreport() {
    const std::vector<db::JournalRow> rows = co_await DB::getBugJournalRows();
    qDebug().noquote() << QStringLiteral("handleBugreport: got %1 rows").arg(rows.size());
    if (rows.empty())
        co_return false;
    if (!co_await DB::claimBugreportUpload()) {
        qDebug().noquote() << "handleBugreport: upload already started recently, skipping";
        co_return false;
    }

    const qint64 lastId = rows.back().idErr;
    const std::optional<QString> storedUser = co_await DB::getOption(QStringLiteral("Username"));
    const std::optional<QString> storedDigest = co_await DB::getOption(QStringLiteral("PassSha512"));
    const QString user = storedUser.value_or(QStringLiteral("No-Username"));
    const QString digest = storedDigest.value_or(QString());

    const int dbVersion = co_await DB::getVersion();
    const qint64 lastTo = co_await lastTobjedId();
    const qint64 lastOdmena = co_await DB::getLastOdmenaID();
    const std::optional<QString> tosCheckTime = co_await DB::getOption(QStringLiteral("TOSCheckTime"));

    XmlRpcStruct clientVersions;
    clientVersions.insert(QStringLiteral("NewAppVersion"), misc::appVersion());
    clientVersions.insert(QStringLiteral("Platform"), Remote::platformInfo());
    clientVersions.insert(QStringLiteral("DBversion"), QString::number(dbVersion));
    clientVersions.insert(QStringLiteral("LastTOId"), QString::number(lastTo));
    clientVersions.insert(QStringLiteral("LastOdmenaId"), QString::number(lastOdmena));
    clientVersions.insert(QStringLiteral("TOSCheckTime"), tosCheckTime.value_or(QStringLiteral("never")));
    clientVersions.insert(QStringLiteral("Username"), user);
    clientVersions.insert(QStringLiteral("Password"), passwordHint(digest));
    QStringList messages;
    for (const db::JournalRow& row : rows)
        messages << row.msg;
    XmlRpcStruct report;
    report.insert(QStringLiteral("ClientVersions"), clientVersions);
    report.insert(QStringLiteral("BugReport"), messages.join(QStringLiteral("\n\n")));
    qDebug().noquote() << QStringLiteral("handleBugreport: ") +
                              XmlRpcValue(report).toString().replace(QLatin1Char('\n'),
                                                                     QStringLiteral("\n   > "));

    std::exception_ptr failure;
    try {
        const Credentials credentials{user, digest};
        co_await Remote::call(credentials, QStringLiteral("send_bugreport"), report,
                              std::chrono::seconds(60));
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure) {
        qDebug().noquote() << "handleBugreport: sent bugreport successfully! removing from DB";
        co_await DB::flushJournal(lastId);
        co_return true;
    }

    bool offline = false;
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        offline = Remote::isConnectionFailure(e);
    } catch (...) {
    }
    if (offline) {
        qDebug().noquote() << "handleBugreport: offline, keeping journal for later: " +
                                  remote::errorText(failure);
    } else {
        const QString text = QStringLiteral("Error while submitting journal.\n") + Remote::err2Msg(failure) +
                             QLatin1Char('\n') + remote::errorText(failure);
        co_await pushIntoJournal(text);
    }
    co_return false;
}

} // namespace engine
