#include "core/sync/projection_fixture.h"

#include "core/sync/rebuild.h"
#include "support/log_capture.h"
#include "support/op_generator.h"

#include <gtest/gtest.h>

#include <random>

namespace test {
namespace {

// Fresh program databases in one folder; writes need not reach the disk.
class ParityTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    misc::ManualClock clock{1'714'557'600'000'000};
    misc::ScopedClock clockInUse{clock};

    std::shared_ptr<db::Database> open(const QString& name) {
        std::shared_ptr<db::Database> database = DB::openAt(dir.filePath(name));
        run(database->run([](db::Sql& sql) {
            sql.exec(QStringLiteral("PRAGMA synchronous = OFF"));
            db::setOption(sql, QStringLiteral("SyncDeviceId"), QStringLiteral("c_00000000000000aa"));
            seedCatalogue(sql);
        }));
        return database;
    }
    void TearDown() override { DB::useDatabase(nullptr); }
};

void ingest(db::Database& database, const std::vector<synchro::Op>& ops, std::size_t from, std::size_t to) {
    QStringList texts;
    for (std::size_t i = from; i < to; ++i)
        texts << QString::fromUtf8(synchro::dumpsOp(ops[i]));
    run(database.run([texts](db::Sql& sql) { synchro::SyncStore(sql).ingestPulled(texts); }));
}

QString differences(const std::map<QString, QString>& delta, const std::map<QString, QString>& rebuilt) {
    QString out;
    for (const auto& [key, row] : delta)
        if (auto it = rebuilt.find(key); it == rebuilt.end() || it->second != row)
            out += QStringLiteral("\n  delta   %1: %2").arg(key, row);
    for (const auto& [key, row] : rebuilt)
        if (auto it = delta.find(key); it == delta.end() || it->second != row)
            out += QStringLiteral("\n  rebuilt %1: %2").arg(key, row);
    return out;
}

// Random logs of several devices, applied in random slices with a projection after each (the delta
// where it is safe, the rebuild where not), leave the rows that one full rebuild of the same log
// writes, compared by global identifier.
TEST_F(ParityTest, SlicedProjectionsLeaveTheRowsOfOneFullRebuild) {
    std::size_t deltas = 0;
    std::size_t rebuilds = 0;
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        const std::vector<synchro::Op> ops = testgen::concurrentOps(300, seed);
        const auto sliced = open(QStringLiteral("sliced%1.db").arg(seed));
        const auto whole = open(QStringLiteral("whole%1.db").arg(seed));
        DB::useDatabase(sliced);
        std::mt19937_64 rng(seed);
        for (std::size_t from = 0; from < ops.size();) {
            const std::size_t to = std::min(ops.size(), from + 1 + std::size_t(rng() % 25));
            ingest(*sliced, ops, from, to);
            ingest(*whole, ops, from, to);
            LogCapture log;
            try {
                run(SyncEngine::reproject({}));
                run(synchro::rebuildUserData(whole, {}));
            } catch (const std::exception& e) {
                FAIL() << "seed " << seed << ", operations " << from << "-" << to << ": " << e.what();
            }
            const QString lines = log.joined();
            deltas += lines.count(QStringLiteral("sync.render.delta: applied"));
            rebuilds += lines.count(QStringLiteral("sync.render: wrote projection")) - 1;

            const auto byDelta = run(sliced->run([](db::Sql& sql) { return rowsByGid(sql); }));
            const auto rebuilt = run(whole->run([](db::Sql& sql) { return rowsByGid(sql); }));
            if (byDelta != rebuilt) {
                ADD_FAILURE() << "seed " << seed << ", after operations 0-" << to << ":"
                              << differences(byDelta, rebuilt).toStdString();
                break;
            }
            from = to;
        }
        DB::useDatabase(nullptr);
    }
    // Both paths were taken often.
    EXPECT_GT(deltas, 100u);
    EXPECT_GT(rebuilds, 100u);
}

} // namespace
} // namespace test
