// Projection of a generated log of 100,000 operations: the full rebuild against plain inserts of the
// same rows, and the delta after one remote edit.
#include "core/db/db.h"
#include "core/engine/sync_engine.h"
#include "core/oplog/wire.h"
#include "core/sqlite/options.h"
#include "core/sync/rebuild.h"
#include "core/sync/sync_store.h"

#include "support/coro.h"
#include "support/op_generator.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <map>
#include <memory>

namespace {

using db::Params;

// Kilobytes of a field of /proc/self/status ("VmRSS", "VmHWM").
double statusKb(const char* field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(line.indexOf(':') + 1).trimmed().split(' ').first().toDouble();
    return 0;
}

// Starts the peak resident size over again from the current size.
void resetPeakRss() {
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

const QStringList kUserTables = {"objed_zbozi", "objednavka", "poznamka", "karta", "velkoobchod"};

// One database holding a generated log, shared by the benchmarks of one size.
struct LogDatabase {
    QTemporaryDir dir;
    std::shared_ptr<db::Database> database;

    explicit LogDatabase(std::size_t operations) {
        database = DB::openAt(dir.filePath(QStringLiteral("bench.db")));
        QStringList texts;
        for (const synchro::Op& op : testgen::realisticLog(operations, 7))
            texts << QString::fromUtf8(synchro::dumpsOp(op));
        test::run(database->run([texts](db::Sql& sql) {
            db::setOption(sql, QStringLiteral("SyncDeviceId"), QStringLiteral("c_00000000000000aa"));
            sql.transaction([](db::Sql& tx) {
                db::Statement tobjed = tx.prepare(QStringLiteral(
                    "INSERT INTO tobjed (id_to, time, jmeno, enabled, ostatni_size) VALUES (?, ?, ?, 1, 0)"));
                for (qint64 id = 1; id <= 12; ++id)
                    tobjed.run({id, double(1700000000 + id), QStringLiteral("Katalog %1").arg(id)});
                db::Statement vyrobek = tx.prepare(QStringLiteral(
                    "INSERT INTO vyrobek (id_vyrobku, cislo_vyrobku, jmeno, cena) VALUES (?, ?, ?, ?)"));
                for (qint64 id = 1; id <= 400; ++id)
                    vyrobek.run({id, id + 1000, QStringLiteral("Výrobek %1").arg(id), id * 10});
            });
            // In pages, as pulled: a page's operations are held in memory at once.
            for (qsizetype first = 0; first < texts.size(); first += synchro::SyncStore::kPageSize)
                synchro::SyncStore(sql).ingestPulled(texts.mid(first, synchro::SyncStore::kPageSize));
        }));
    }

    // As on a device that never projected: no user rows, no bindings.
    void forgetProjection() {
        test::run(database->transaction([](db::Sql& tx) {
            for (const QString& table : kUserTables)
                tx.exec(QStringLiteral("DELETE FROM %1").arg(table));
            tx.exec(QStringLiteral("DELETE FROM vyrobek WHERE id_vyrobku < 0; DELETE FROM sync_gid"));
            synchro::SyncStore(tx).setMaterializedSeq(0);
        }));
    }

    void rebuild() { test::run(synchro::rebuildUserData(database, {})); }

    static LogDatabase& of(std::size_t operations) {
        static std::map<std::size_t, std::unique_ptr<LogDatabase>> databases;
        auto& slot = databases[operations];
        if (!slot)
            slot = std::make_unique<LogDatabase>(operations);
        return *slot;
    }
};

// rebuildUserData on a device that never projected, from the fold to the commit.
void BM_FullRebuild(benchmark::State& state) {
    LogDatabase& log = LogDatabase::of(std::size_t(state.range(0)));
    const double rssBefore = statusKb("VmRSS");
    resetPeakRss();
    for (auto _ : state) {
        state.PauseTiming();
        log.forgetProjection();
        state.ResumeTiming();
        log.rebuild();
    }
    state.counters["peak_rss_MB"] = statusKb("VmHWM") / 1024;
    state.counters["peak_growth_MB"] = (statusKb("VmHWM") - rssBefore) / 1024;
}
BENCHMARK(BM_FullRebuild)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// The rows a rebuild writes (bindings included), inserted with prepared statements in one transaction.
void BM_RawInsertBaseline(benchmark::State& state) {
    LogDatabase& log = LogDatabase::of(std::size_t(state.range(0)));
    log.forgetProjection();
    log.rebuild();
    struct Table {
        QString insert;
        std::vector<Params> rows;
    };
    // In the order the foreign keys allow.
    const QStringList selects = {
        "SELECT * FROM velkoobchod",
        "SELECT * FROM karta",
        "SELECT * FROM vyrobek WHERE id_vyrobku < 0",
        "SELECT * FROM objednavka",
        "SELECT * FROM objed_zbozi",
        "SELECT * FROM poznamka",
        "SELECT * FROM sync_gid",
    };
    auto readRows = [selects](db::Sql& sql) {
        std::vector<Table> tables;
        for (const QString& select : selects) {
            Table table;
            QStringList columns;
            for (const data::Row& row : sql.select(select)) {
                Params values;
                columns.clear();
                for (const auto& [name, value] : row.columns()) {
                    columns << name;
                    values.push_back(value);
                }
                table.rows.push_back(std::move(values));
            }
            const QString name = select.section(' ', 3, 3);
            table.insert =
                QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                    .arg(name, columns.join(','), QStringList(columns.size(), QStringLiteral("?")).join(','));
            tables.push_back(std::move(table));
        }
        return tables;
    };
    const auto tables = std::make_shared<const std::vector<Table>>(test::run(log.database->run(readRows)));
    std::size_t rows = 0;
    for (const Table& table : *tables)
        rows += table.rows.size();

    for (auto _ : state) {
        state.PauseTiming();
        log.forgetProjection();
        state.ResumeTiming();
        test::run(log.database->transaction([tables](db::Sql& tx) {
            for (const Table& table : *tables) {
                db::Statement insert = tx.prepare(table.insert);
                for (const Params& row : table.rows)
                    insert.run(row);
            }
        }));
    }
    state.counters["rows"] = double(rows);
}
BENCHMARK(BM_RawInsertBaseline)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// The engine's reprojection after one remote edit of an order, on a projected log.
void BM_DeltaOneEntity(benchmark::State& state) {
    LogDatabase& log = LogDatabase::of(std::size_t(state.range(0)));
    log.forgetProjection();
    log.rebuild();
    engine::SyncEngine engine(log.database, remote::Channel::program(), misc::clock());
    // Each edit goes to another order, so that a delta folds an order's usual history rather than
    // one order's list of edits growing with every iteration.
    auto findOrders = [](db::Sql& sql) {
        QStringList gids;
        for (const auto& row : sql.select(QStringLiteral("SELECT gid FROM sync_gid WHERE etype = 'order' "
                                                         "ORDER BY local_id LIMIT 1000")))
            gids << row.text(u"gid").value_or(QString());
        return gids;
    };
    const QStringList orders = test::run(log.database->run(findOrders));
    // Counted over every run of the benchmark: an edit whose opid the log already holds is skipped
    // by the ingest and would leave the delta nothing to do.
    static qint64 edit = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ++edit;
        synchro::Map fields{{"date_zavozu", "2025-03-01"},
                            {"poznamka", QStringLiteral("úprava %1").arg(edit)},
                            {"sleva", 0},
                            {"cena", 12000},
                            {"obch_zastupce", "Novák"},
                            {"time_navstevy", 1735620000.5}};
        const synchro::Op op{{"kind", "order.header.set"},
                             {"gid", orders[qsizetype(edit % orders.size())]},
                             {"etype", "order"},
                             {"fields", fields},
                             {"origin", "c_00000000000000ee"},
                             {"ts", 1900000000.0 + double(edit)},
                             {"opid", QStringLiteral("c_00000000000000ee:%1").arg(edit)}};
        const QStringList texts{QString::fromUtf8(synchro::dumpsOp(op))};
        test::run(log.database->run([texts](db::Sql& sql) { synchro::SyncStore(sql).ingestPulled(texts); }));
        state.ResumeTiming();
        if (test::run(engine.reproject({})) != engine::Reprojection::Delta) {
            state.SkipWithError("the edit was not projected by the delta");
            break;
        }
    }
}
BENCHMARK(BM_DeltaOneEntity)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
