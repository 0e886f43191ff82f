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
public:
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

// Projects a log slice by slice, by the engine's reprojection in one database and by a full rebuild in
// another, and compares the rows after each slice. Counts the deltas and the rebuilds of the first.
struct ParityRun {
    std::size_t deltas = 0;
    std::size_t rebuilds = 0;
};

void projectInSlices(ParityTest& t, const std::vector<synchro::Op>& ops, std::uint64_t seed,
                     std::size_t maxSlice, ParityRun& counts) {
    const auto sliced = t.open(QStringLiteral("sliced%1.db").arg(seed));
    const auto whole = t.open(QStringLiteral("whole%1.db").arg(seed));
    engine::SyncEngine engine(sliced, remote::Channel::program(), t.clock);
    std::mt19937_64 rng(seed);
    for (std::size_t from = 0; from < ops.size();) {
        const std::size_t to = std::min(ops.size(), from + 1 + std::size_t(rng() % maxSlice));
        ingest(*sliced, ops, from, to);
        ingest(*whole, ops, from, to);
        const LogCapture quiet; // thousands of projection lines
        engine::Reprojection path = engine::Reprojection::Nothing;
        try {
            path = run(engine.reproject({}));
            run(synchro::rebuildUserData(whole, {}));
        } catch (const std::exception& e) {
            ADD_FAILURE() << "seed " << seed << ", operations " << from << "-" << to << ": " << e.what();
            break;
        }
        counts.deltas += path == engine::Reprojection::Delta;
        counts.rebuilds += path == engine::Reprojection::FullRebuild;

        const auto byDelta = run(sliced->run([](db::Sql& sql) { return rowsByGid(sql); }));
        const auto rebuilt = run(whole->run([](db::Sql& sql) { return rowsByGid(sql); }));
        if (byDelta != rebuilt) {
            ADD_FAILURE() << "seed " << seed << ", after operations 0-" << to << ":"
                          << differences(byDelta, rebuilt).toStdString();
            break;
        }
        from = to;
    }
}

// Random logs of several devices editing a few entities at once, applied in random slices with a
// projection after each (the delta where it is safe, the rebuild where not), leave the rows that one
// full rebuild of the same log writes, compared by global identifier.
TEST_F(ParityTest, SlicedProjectionsOfConcurrentEditsLeaveTheRowsOfOneFullRebuild) {
    ParityRun counts;
    for (std::uint64_t seed = 1; seed <= 40; ++seed)
        projectInSlices(*this, testgen::concurrentOps(300, seed), seed, 25, counts);
    // Both paths were taken often.
    EXPECT_GT(counts.deltas, 100u);
    EXPECT_GT(counts.rebuilds, 100u);
}

// Devices that received the same operations in other orders, one of them projecting after every
// slice and the others rebuilding once, show the same rows as one fresh rebuild of the log.
TEST_F(ParityTest, TheSameOperationsInAnyOrderGiveTheRowsOfOneFreshRebuild) {
    const LogCapture quiet; // thousands of projection lines
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        const std::vector<synchro::Op> ops = testgen::concurrentOps(300, seed);
        const auto fresh = open(QStringLiteral("fresh%1.db").arg(seed));
        ingest(*fresh, ops, 0, ops.size());
        run(synchro::rebuildUserData(fresh, {}));
        const auto want = run(fresh->run([](db::Sql& sql) { return rowsByGid(sql); }));

        std::vector<synchro::Op> shuffled = ops;
        std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937_64(seed));
        const auto stepwise = open(QStringLiteral("stepwise%1.db").arg(seed));
        engine::SyncEngine engine(stepwise, remote::Channel::program(), clock);
        std::mt19937_64 rng(seed + 1000);
        for (std::size_t from = 0; from < shuffled.size();) {
            const std::size_t to = std::min(shuffled.size(), from + 1 + std::size_t(rng() % 25));
            ingest(*stepwise, shuffled, from, to);
            run(engine.reproject({}));
            from = to;
        }
        const auto got = run(stepwise->run([](db::Sql& sql) { return rowsByGid(sql); }));
        EXPECT_TRUE(got == want) << "seed " << seed << ":" << differences(got, want).toStdString();
    }
}

// The same for logs of many cards, reminders and orders with catalogue and custom lines.
TEST_F(ParityTest, SlicedProjectionsOfALongerHistoryLeaveTheRowsOfOneFullRebuild) {
    ParityRun counts;
    for (std::uint64_t seed = 1; seed <= 6; ++seed)
        projectInSlices(*this, testgen::realisticLog(2000, seed), seed, 300, counts);
    EXPECT_GT(counts.deltas, 10u);
}

} // namespace
} // namespace test
