#include "core/engine/sync_engine.h"
#include "core/engine/sync_pull_page.h"
#include "core/oplog/type_error.h"
#include "core/sqlite/database.h"
#include "core/sync/sync_store.h"

#include "core/engine/engine_log.h"

#include <chrono>

namespace engine {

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
    qCDebug(lcEngine).noquote() << QStringLiteral("sync.pull: ") + line;
}

remote::XmlRpcStruct pullRequest(const QString& deviceId, qint64 since) {
    remote::XmlRpcStruct request;
    request.insert(QStringLiteral("device_id"), deviceId);
    request.insert(QStringLiteral("since_seq"), since);
    request.insert(QStringLiteral("limit"), kPageLimit);
    return request;
}

} // namespace

QCoro::Task<int> SyncEngine::pull(remote::Credentials credentials, synchro::Progress progress,
                                  std::optional<qint64> headSeq) {
    QCoro::Task<SyncProbe> readStart = probe();
    const SyncProbe start = co_await std::move(readStart);
    const qint64 since0 = start.sinceSeq;
    log(QStringLiteral("start (device=%1, since=%2, headSeq=%3)")
            .arg(start.deviceId)
            .arg(since0)
            .arg(text(headSeq)));

    if (headSeq && *headSeq <= since0) {
        log(QStringLiteral("caught up (head=%1 <= since=%2), no fetch").arg(*headSeq).arg(since0));
        QCoro::Task<bool> lags = needsReproject();
        if (co_await std::move(lags)) {
            QCoro::Task<Reprojection> projection = reproject(progress);
            co_await std::move(projection);
        }
        log(QStringLiteral("done (0 ops)"));
        co_return 0;
    }

    int received = 0;
    auto readSince = [](db::Sql& sql) { return synchro::SyncStore(sql).sinceSeq(); };
    qint64 since = co_await m_database->run(std::move(readSince));
    // The request of the next page goes out while the current one is stored: it asks from the seq the
    // current answer names, which is the watermark stored with it. A page that fails to store drops
    // the answer of the next one unread (its call ends on its own) and its failure passes on.
    QCoro::Task<remote::XmlRpcValue> call = m_channel.call(
        credentials, QStringLiteral("sync_pull"), pullRequest(start.deviceId, since), kPullTimeLimit);
    for (int pageNo = 0;; ++pageNo) {
        const remote::XmlRpcValue answer = co_await std::move(call);
        const synchro::PullPage page = synchro::readPullPage(answer);
        // A server that announces more pages without moving the watermark would be asked forever.
        const bool advances = page.seq > since;
        if (page.more && advances)
            call = m_channel.call(credentials, QStringLiteral("sync_pull"),
                                  pullRequest(start.deviceId, page.seq), kPullTimeLimit);

        // The page, its conflict lines and its watermark commit together: a stored page is never
        // fetched again.
        auto store = [ops = page.ops, seq = page.seq, &clock = m_clock](db::Sql& tx) {
            synchro::SyncStore store(tx, clock);
            if (!ops.isEmpty())
                store.ingestPulled(ops);
            store.setSinceSeq(seq);
        };
        co_await m_database->transaction(std::move(store));
        received += int(page.ops.size());

        log(QStringLiteral("page %1 since=%2 -> %3 ops, wm=%4, more=%5")
                .arg(pageNo)
                .arg(since)
                .arg(page.ops.size())
                .arg(page.seq)
                .arg(text(page.more)));
        if (progress)
            progress(pullLabel(), synchro::pullFraction(since0, page.seq, headSeq));

        if (page.more && !advances)
            throw synchro::TypeError(
                QStringLiteral("sync_pull answer: more pages announced, but the watermark stays at %1")
                    .arg(page.seq)
                    .toStdString());
        if (!page.more)
            break;
        since = page.seq;
    }

    QCoro::Task<bool> lags = needsReproject();
    const bool needs = co_await std::move(lags);
    const bool reprojects = received >= 1 || needs;
    log(QStringLiteral("received %1 ops; reproject=%2 (needsReproject=%3)")
            .arg(received)
            .arg(text(reprojects))
            .arg(text(needs)));
    if (reprojects) {
        QCoro::Task<Reprojection> projection = reproject(progress);
        co_await std::move(projection);
    }
    log(QStringLiteral("done (%1 ops)").arg(received));
    co_return received;
}

} // namespace engine
