// The start-up upload of the error journal.
#include "core/engine/bugreport.h"

#include "core/db/diagnostics.h"
#include "core/db/katalog.h"
#include "core/engine/engine_log.h"
#include "core/misc/app_version.h"
#include "core/remote/remote.h"
#include "core/sqlite/database.h"
#include "core/sqlite/journal.h"
#include "core/sqlite/options.h"

#include <QStringList>

#include <optional>
#include <vector>

namespace engine {

using remote::Credentials;
using remote::Remote;
using remote::XmlRpcStruct;
using remote::XmlRpcValue;

namespace {

// What the report is made of, read in one request once the lease is won.
struct Gathered {
    // Journal rows as read; when this is empty, every other field keeps its default and nothing
    // further was read.
    std::vector<db::JournalRow> rows;
    // True only when this run won the upload lease at the given time. When it is false, the fields
    // below were never read.
    bool claimed = false;
    std::optional<QString> user;
    std::optional<QString> digest;
    int dbVersion = 0;
    qint64 lastTo = 0;
    qint64 lastOdmena = 0;
    std::optional<QString> tosCheckTime;
};

// Reads the rows first, then tries to take the lease at nowMillis, and reads credentials and
// version facts only after winning it. A run with no rows therefore never touches the lease. All
// of this happens in one run on the database thread.
Gathered gather(db::Sql& sql, qint64 nowMillis) {
    Gathered out;
    out.rows = db::bugJournalRows(sql);
    if (out.rows.empty())
        return out;
    out.claimed = db::claimBugreportUpload(sql, nowMillis);
    if (!out.claimed)
        return out;
    out.user = db::getOption(sql, QStringLiteral("Username"));
    out.digest = db::getOption(sql, QStringLiteral("PassSha512"));
    out.dbVersion = db::schemaVersion(sql);
    out.lastTo = db::getLastTobjedID(sql);
    out.lastOdmena = db::lastOdmenaId(sql);
    out.tosCheckTime = db::getOption(sql, QStringLiteral("TOSCheckTime"));
    return out;
}

// At most the first 8 characters of the digest go into the report. For example, a digest starting
// "abcdef0123" becomes "nonempty=abcdef01...".
QString passwordHint(const QString& digest) {
    return digest.isEmpty() ? QStringLiteral("empty")
                            : QStringLiteral("nonempty=") + digest.left(8) + QStringLiteral("...");
}

// The messages are joined in row order with a blank line, so "a" and "b" become "a\n\nb". A TOS
// check time that was never stored is sent as "never".
XmlRpcStruct report(const Gathered& g, const QString& user, const QString& digest) {
    XmlRpcStruct clientVersions;
    clientVersions.insert(QStringLiteral("NewAppVersion"), misc::appVersion());
    clientVersions.insert(QStringLiteral("Platform"), Remote::platformInfo());
    clientVersions.insert(QStringLiteral("DBversion"), QString::number(g.dbVersion));
    clientVersions.insert(QStringLiteral("LastTOId"), QString::number(g.lastTo));
    clientVersions.insert(QStringLiteral("LastOdmenaId"), QString::number(g.lastOdmena));
    clientVersions.insert(QStringLiteral("TOSCheckTime"), g.tosCheckTime.value_or(QStringLiteral("never")));
    clientVersions.insert(QStringLiteral("Username"), user);
    clientVersions.insert(QStringLiteral("Password"), passwordHint(digest));
    QStringList messages;
    for (const db::JournalRow& row : g.rows)
        messages << row.msg;
    XmlRpcStruct out;
    out.insert(QStringLiteral("ClientVersions"), clientVersions);
    out.insert(QStringLiteral("BugReport"), messages.join(QStringLiteral("\n\n")));
    return out;
}

} // namespace

BugreportUpload::BugreportUpload(std::shared_ptr<db::Database> database, remote::Channel channel,
                                 const misc::Clock& clock)
    : m_database(std::move(database))
    , m_channel(std::move(channel))
    , m_clock(clock) {}

QCoro::Task<bool> BugreportUpload::handleBugreport() {
    // The lease time is read from the engine's clock here, before the lambda is queued to the
    // database thread.
    auto read = [nowMillis = m_clock.millisNow()](db::Sql& sql) { return gather(sql, nowMillis); };
    const Gathered g = co_await m_database->run(std::move(read));
    qCDebug(lcEngine).noquote() << QStringLiteral("handleBugreport: got %1 rows").arg(g.rows.size());
    if (g.rows.empty())
        co_return false;
    if (!g.claimed) {
        qCDebug(lcEngine).noquote() << "handleBugreport: upload already started recently, skipping";
        co_return false;
    }

    // The id of the last row read. After a successful call the journal is flushed up to it.
    const qint64 lastId = g.rows.back().idErr;
    // A missing username is sent as "No-Username". A missing digest becomes empty, which
    // passwordHint reports as "empty".
    const QString user = g.user.value_or(QStringLiteral("No-Username"));
    const QString digest = g.digest.value_or(QString());
    XmlRpcStruct sent = report(g, user, digest);
    qCDebug(lcEngine).noquote() << QStringLiteral("handleBugreport: ") +
                                       XmlRpcValue(sent).toString().replace(QLatin1Char('\n'),
                                                                            QStringLiteral("\n   > "));

    // The failure is captured as an exception_ptr because co_await cannot appear inside a catch
    // handler, and classifying or journaling the failure needs a database await.
    std::exception_ptr failure;
    try {
        QCoro::Task<XmlRpcValue> call =
            m_channel.call(Credentials(user, digest), QStringLiteral("send_bugreport"), std::move(sent),
                           std::chrono::seconds(60));
        co_await std::move(call);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure) {
        qCDebug(lcEngine).noquote() << "handleBugreport: sent bugreport successfully! removing from DB";
        auto flush = [lastId](db::Sql& sql) { db::flushJournal(sql, lastId); };
        co_await m_database->run(std::move(flush));
        co_return true;
    }

    // When offline, nothing is written, so the same rows are offered again at the next start. Any
    // other failure is journaled as a new row with a microsecond stamp, so the next report carries
    // it too.
    if (misc::errorKind(failure) == misc::ErrorKind::Offline) {
        qCDebug(lcEngine).noquote() << "handleBugreport: offline, keeping journal for later: " +
                                           remote::errorText(failure);
    } else {
        const QString text = QStringLiteral("Error while submitting journal.\n") + Remote::err2Msg(failure) +
                             QLatin1Char('\n') + remote::errorText(failure);
        auto write = [text, nowMicros = m_clock.nowMicros()](db::Sql& sql) {
            db::pushIntoJournal(sql, text, nowMicros);
        };
        co_await m_database->run(std::move(write));
    }
    co_return false;
}

} // namespace engine
