#include "core/oplog/wire.h"
#include "core/sqlite/options.h"
#include "core/sqlite/schema.h"
#include "core/sync/sync_store.h"

#include "support/op_generator.h"

#include <QStringList>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

// One page of operation texts as the server forwards it: another device's cards, reminders and
// orders with their lines, edits, confirmations and deletes.
QStringList pulledPage(std::size_t count) {
    QStringList texts;
    for (const synchro::Op& op : testgen::realisticLog(count, 7))
        texts << QString::fromUtf8(synchro::dumpsOp(op));
    return texts;
}

// SyncStore::ingestPulled of one page into an empty log (emptied again between iterations, untimed).
void BM_PullIngest(benchmark::State& state) {
    QTemporaryDir dir;
    const std::unique_ptr<db::Sql> sql = db::openAt(dir.filePath(QStringLiteral("bench.db")));
    const QStringList page = pulledPage(std::size_t(state.range(0)));
    for (auto _ : state) {
        synchro::SyncStore store(*sql);
        benchmark::DoNotOptimize(store.ingestPulled(page));
        state.PauseTiming();
        sql->exec(
            QStringLiteral("DELETE FROM sync_oplog; DELETE FROM options WHERE nazev = 'SyncLastLocalTs';"));
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PullIngest)->Arg(10000)->UseRealTime()->Unit(benchmark::kMillisecond);

// SyncStore::ingestPulled of one page while as many local operations wait to be pushed: this device
// has its own cards, reminders and orders in the log, unpushed; the page is another device's, and
// one in 50 of its card edits edits one of this device's cards, so that the conflict check reports.
void BM_PullIngestWithUnpushed(benchmark::State& state) {
    const std::size_t count = std::size_t(state.range(0));
    const QString device = QStringLiteral("c_00000000000000aa");
    QTemporaryDir dir;
    const std::unique_ptr<db::Sql> sql = db::openAt(dir.filePath(QStringLiteral("bench.db")));
    db::setOption(*sql, QStringLiteral("SyncDeviceId"), device);

    QStringList localCards;
    sql->transaction([&](db::Sql& tx) {
        db::Statement insert = tx.prepare(
            QStringLiteral("INSERT INTO sync_oplog (opid, op_json, pushed, gid) VALUES (?, ?, 0, ?)"));
        qint64 n = 0;
        for (synchro::Op op : testgen::realisticLog(count, 11)) {
            const QString opid = device + QLatin1Char(':') + QString::number(++n);
            op.set(QStringLiteral("origin"), device);
            op.set(QStringLiteral("opid"), opid);
            const QString gid = *op.get(u"gid").text();
            if (op.get(u"kind").isText(u"karta.new"))
                localCards << gid;
            insert.run({opid, QString::fromUtf8(synchro::dumpsOp(op)), gid});
        }
    });
    QStringList page;
    int cardEdits = 0;
    for (synchro::Op op : testgen::realisticLog(count, 7)) {
        if (op.get(u"kind").isText(u"karta.edit") && ++cardEdits % 50 == 0)
            op.set(QStringLiteral("gid"), localCards[cardEdits % localCards.size()]);
        page << QString::fromUtf8(synchro::dumpsOp(op));
    }

    for (auto _ : state) {
        synchro::SyncStore store(*sql);
        benchmark::DoNotOptimize(store.ingestPulled(page));
        state.PauseTiming();
        sql->exec(QStringLiteral(
            "DELETE FROM sync_oplog WHERE pushed = 1; DELETE FROM options WHERE nazev = 'SyncLastLocalTs';"));
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PullIngestWithUnpushed)->Arg(10000)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace
