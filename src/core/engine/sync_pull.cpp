#include "core/db/db.h"
#include "core/engine/sync_engine.h"
#include "core/engine/sync_pull_page.h"
#include "core/oplog/type_error.h"
#include "core/remote/my_xml_rpc.h"
#include "core/remote/remote.h"
#include "core/sync/sync_store.h"

#include <QDebug>

#include <chrono>

namespace {

constexpr qint64 kPageLimit = synchro::SyncStore::kPageSize;
constexpr std::chrono::seconds kPullTimeLimit{60};

QString pullLabel() {
    return QStringLiteral("Stahuji změny");
}

QString text(bool b) {
    return b ? QStringLiteral("true") : QStringLiteral("false");
}

QString text(std::optional<qint64> n) {
    return n ? QString::number(*n) : QStringLiteral("null");
}

void log(const QString& line) {
    qDebug().noquote() << QStringLiteral("sync.pull: ") + line;
}

remote::XmlRpcStruct pullRequest(const QString& deviceId, qint64 since) {
    remote::XmlRpcStruct request;
    request.insert(QStringLiteral("device_id"), deviceId);
    request.insert(QStringLiteral("since_seq"), since);
    request.insert(QStringLiteral("limit"), kPageLimit);
    return request;
}

QCoro::Task<bool> lags(std::shared_ptr<db::Database> database) {
    auto read = [](db::Sql& sql) { return synchro::SyncStore(sql).needsReproject(); };
    co_return co_await database->run(std::move(read));
}

} // namespace

QCoro::Task<int> SyncEngine::pull(remote::Credentials credentials, synchro::Progress progress,
                                  std::optional<qint64> headSeq) {
    // Every page goes into the database the pull started on, even if the program switches meanwhile.
    DB::_database();
    const std::shared_ptr<db::Database> database = DB::currentDatabase();

    auto readStart = [](db::Sql& sql) {
        synchro::SyncStore store(sql);
        return SyncProbe{store.deviceId(), store.sinceSeq()};
    };
    const SyncProbe start = co_await database->run(std::move(readStart));
    const qint64 since0 = start.sinceSeq;
    log(QStringLiteral("start (device=%1, since=%2, headSeq=%3)")
            .arg(start.deviceId)
            .arg(since0)
            .arg(text(headSeq)));

    if (headSeq && *headSeq <= since0) {
        log(QStringLiteral("caught up (head=%1 <= since=%2), no fetch").arg(*headSeq).arg(since0));
        if (co_await lags(database))
            co_await SyncEngine::reproject(progress);
        log(QStringLiteral("done (0 ops)"));
        co_return 0;
    }

    int received = 0;
    bool more = true;
    for (int pageNo = 0; more; ++pageNo) {
        auto readSince = [](db::Sql& sql) { return synchro::SyncStore(sql).sinceSeq(); };
        const qint64 since = co_await database->run(std::move(readSince));

        remote::XmlRpcList params{credentials.toXmlRpc(), pullRequest(start.deviceId, since)};
        QCoro::Task<remote::XmlRpcValue> call = remote::MyXmlRpc::call(
            remote::Remote::url(), QStringLiteral("sync_pull"), std::move(params), kPullTimeLimit);
        const remote::XmlRpcValue answer = co_await std::move(call);
        const synchro::PullPage page = synchro::readPullPage(answer);

        // The page and its watermark commit together: a stored page is never fetched again.
        auto store = [ops = page.ops, seq = page.seq](db::Sql& tx) {
            synchro::SyncStore store(tx);
            if (!ops.isEmpty())
                store.ingestPulled(ops);
            store.setSinceSeq(seq);
        };
        co_await database->transaction(std::move(store));
        received += int(page.ops.size());

        log(QStringLiteral("page %1 since=%2 -> %3 ops, wm=%4, more=%5")
                .arg(pageNo)
                .arg(since)
                .arg(page.ops.size())
                .arg(page.seq)
                .arg(text(page.more)));
        if (progress)
            progress(pullLabel(), synchro::pullFraction(since0, page.seq, headSeq));

        // A server that announces more pages without moving the watermark would be asked forever.
        if (page.more && page.seq <= since)
            throw synchro::TypeError(
                QStringLiteral("sync_pull answer: more pages announced, but the watermark stays at %1")
                    .arg(page.seq)
                    .toStdString());
        more = page.more;
    }

    const bool needs = co_await lags(database);
    const bool reproject = received >= 1 || needs;
    log(QStringLiteral("received %1 ops; reproject=%2 (needsReproject=%3)")
            .arg(received)
            .arg(text(reproject))
            .arg(text(needs)));
    if (reproject)
        co_await SyncEngine::reproject(progress);
    log(QStringLiteral("done (%1 ops)").arg(received));
    co_return received;
}
