/*
 * Checks that a projection stopped partway leaves the database exactly as it was before or exactly
 * as it is after, and that a later projection still reaches the full result. Interrupt hooks
 * SQLite's progress callback to abort one statement at a chosen callback count. failEverywhere
 * first counts the callbacks of a clean run on a copy, then replays the pristine file with an
 * interrupt at 48 points spread over that run. The last test runs the projection in the helper
 * process on a copy and kills it once a reported fraction passes a threshold.
 */
#include "core/sync/projection_fixture.h"

#include <QCryptographicHash>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace test {
namespace {

// Interrupts the statement running when SQLite's progress callback has been called failAt times;
// once, so that the rollback after it runs.
struct Interrupt {
    // Callbacks seen so far; after an uninterrupted run it holds the length of that run in
    // callbacks.
    qint64 calls = 0;
    // Callback count at which to interrupt; -1 never matches because calls starts counting at 1,
    // so a default Interrupt only counts.
    qint64 failAt = -1;
    bool fired = false;

    // A nonzero return makes SQLite abort the running statement with SQLITE_INTERRUPT; zero lets
    // it continue.
    static int onProgress(void* self) {
        auto* i = static_cast<Interrupt*>(self);
        // The increment comes before the comparison, so the first callback is number 1; once
        // fired, every later call returns 0, including those made during the rollback.
        if (++i->calls != i->failAt || i->fired)
            return 0;
        i->fired = true;
        return 1;
    }
};

// The projection without the search table, which is refreshed after the projection commits.
QString projectionState(db::Sql& sql) {
    // section(..., 0, 0) keeps the dump text before the search table's SELECT;
    // SyncMaterializedSeq, which the dump lists after the search table, is appended again so it
    // still takes part in the comparison.
    return dumpProjection(sql).section(QStringLiteral("SELECT * FROM karta_search"), 0, 0) +
           dumpRows(sql, QStringLiteral("SELECT hodnota FROM options WHERE nazev = 'SyncMaterializedSeq'"))
               .join(' ');
}

class ProjectionCrashTest : public ProjectionTest {
protected:
    // Both files live in the fixture's temporary folder: the untouched source and the copy each
    // attempt projects.
    QString pristine = dir.filePath(QStringLiteral("pristine.db"));
    QString work = dir.filePath(QStringLiteral("work.db"));

    // Closes the program database and keeps a copy of its file.
    void keepPristineCopy() {
        DB::useDatabase(nullptr);
        ASSERT_TRUE(QFile::copy(path, pristine));
    }
    // Starts every attempt from the pristine file; a leftover -journal is removed too, because
    // SQLite would treat a hot journal from an earlier interrupted run as belonging to the new
    // copy and roll it back into it.
    void openCopy() {
        DB::useDatabase(nullptr);
        QFile::remove(work);
        QFile::remove(work + QStringLiteral("-journal"));
        ASSERT_TRUE(QFile::copy(pristine, work));
        DB::useDatabase(DB::openAt(work));
    }
    void watch(Interrupt& interrupt) {
        onDb([&interrupt](db::Sql& sql) {
            // With an interval of 1 the callback runs at nearly every virtual-machine step, so
            // failAt names a fine-grained position in the run.
            sqlite3_progress_handler(sql.handle(), 1, &Interrupt::onProgress, &interrupt);
        });
    }
    void unwatch() {
        // Removes the handler so the state reads and the repair projection that follow run without
        // interruption.
        onDb([](db::Sql& sql) { sqlite3_progress_handler(sql.handle(), 0, nullptr, nullptr); });
    }
    QString state() {
        return onDb([](db::Sql& sql) { return projectionState(sql); });
    }

    // Fails the projection of the pristine file at statements spread over its whole run: each failure
    // leaves the state before or the state after, and the next projection reaches the state after.
    void failEverywhere() {
        keepPristineCopy();
        openCopy();
        const QString before = state();
        Interrupt counting;
        watch(counting);
        // The uninterrupted run: counting.calls afterwards is the number of callbacks the whole
        // projection took.
        reproject();
        unwatch();
        const QString after = state();
        // The full dump, search table included, is only compared after a repair projection, since
        // the search table is refreshed after the commit.
        const QString afterWithSearch = dump();
        ASSERT_NE(before, after);

        int failed = 0;
        const qint64 points = 48;
        for (qint64 p = 0; p < points; ++p) {
            Interrupt interrupt;
            // Spreads the points evenly over the counted run and shifts each by p % 7; with 4800
            // callbacks, p = 10 gives 1 + 1000 + 3 = 1004. A point past the end of this run fires
            // nothing and leaves the after state.
            interrupt.failAt = 1 + p * counting.calls / points + (p % 7);
            SCOPED_TRACE(QStringLiteral("interrupted at callback %1 of %2")
                             .arg(interrupt.failAt)
                             .arg(counting.calls)
                             .toStdString());
            openCopy();
            watch(interrupt);
            bool threw = false;
            try {
                reproject();
            } catch (const std::exception&) {
                threw = true;
            }
            unwatch();
            const QString now = state();
            // Every point must leave one of the two whole states, never a mix.
            EXPECT_TRUE(now == before || now == after);
            // Counts only the runs that the interrupt actually aborted and that rolled back.
            if (threw && now == before)
                ++failed;
            // Repairs from whatever state was left; the result must equal the uninterrupted
            // result, search table included.
            reproject();
            EXPECT_EQ(dump(), afterWithSearch);
        }
        // More than 24 of the 48 points must have produced a real rollback, so the test cannot
        // pass with interrupts that never hit.
        EXPECT_GT(failed, points / 2);
        DB::useDatabase(nullptr);
    }
};

// After a first projection, the later peer deletes a card and adds a card, an order with a custom
// line and a second reminder on the same card; failEverywhere then interrupts the projection of
// that batch.
TEST_F(ProjectionCrashTest, ARebuildFailingAtAnyStatementChangesNothing) {
    const QString card = QStringLiteral("g_000000000000c001");
    ingest({peer.karta(card, "Potraviny"), peer.karta("g_000000000000c002", "Jednota"),
            peer.velkoobchod("g_00000000000000v1", "Makro"),
            peer.order("g_000000000000o001", card, "g_00000000000000v1"),
            peer.line("g_000000000000o001", catKey(5), 2),
            peer.line("g_000000000000o001", ostKey("Limonáda"), 1),
            peer.pozn("g_000000000000p001", card, "zavolat"),
            peer.pozn("g_000000000000p002", card, "zavolat")});
    reproject();
    ingest({other.del("g_000000000000c002", "karta"), other.karta("g_000000000000c003", "Nová"),
            other.order("g_000000000000o002", "g_000000000000c003", nullptr, 2),
            other.line("g_000000000000o002", ostKey("Pivo"), 3),
            other.pozn("g_000000000000p003", card, "zavolat")});
    failEverywhere();
}

// The second batch changes an order header, removes one line and adds another, adds a card with a
// reminder and deletes the old reminder, all on top of a projected state.
TEST_F(ProjectionCrashTest, ADeltaFailingAtAnyStatementChangesNothing) {
    const QString card = QStringLiteral("g_000000000000c001");
    ingest({peer.karta(card, "Potraviny"), peer.velkoobchod("g_00000000000000v1", "Makro"),
            peer.order("g_000000000000o001", card, "g_00000000000000v1"),
            peer.line("g_000000000000o001", catKey(5), 2),
            peer.line("g_000000000000o001", ostKey("Limonáda"), 1),
            peer.pozn("g_000000000000p001", card, "zavolat")});
    reproject();
    ingest({other.header("g_000000000000o001", card, "g_00000000000000v1", "jinak"),
            other.removeLine("g_000000000000o001", ostKey("Limonáda")),
            other.line("g_000000000000o001", ostKey("Pivo"), 4), other.karta("g_000000000000c003", "Nová"),
            other.pozn("g_000000000000p003", "g_000000000000c003", "nová"),
            other.del("g_000000000000p001", "pozn")});
    failEverywhere();
}

// Keeps the first 16 hex digits of a SHA-256 digest, so that large states print as short values
// when a comparison fails.
QByteArray digest(const QString& text) {
    return QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256).toHex().left(16);
}

// A long rebuild in another process, killed with SIGKILL while it writes, leaves the old or the new
// state of the file, never a mix.
TEST_F(ProjectionCrashTest, AKilledRebuildLeavesTheOldOrTheNewState) {
    // 12000 cards, each with an order of three catalogue lines, make 60000 operations, enough for
    // a projection long enough to be killed partway.
    std::vector<synchro::Op> ops;
    for (int i = 0; i < 12000; ++i) {
        // Pads i to 14 digits: i = 7 gives "g_c00000000000007".
        const QString card = QStringLiteral("g_c%1").arg(i, 14, 10, QLatin1Char('0'));
        const QString order = QStringLiteral("g_o%1").arg(i, 14, 10, QLatin1Char('0'));
        ops.push_back(peer.karta(card, QStringLiteral("Karta %1").arg(i)));
        ops.push_back(peer.order(order, card, nullptr, 1 + i % 12));
        for (int l = 0; l < 3; ++l)
            ops.push_back(peer.line(order, catKey(1 + (i + l) % 400), 1 + l));
    }
    // Only the first half is projected here; the second half and the deletion stay pending for the
    // helper's projection.
    const auto half = ops.begin() + std::ptrdiff_t(ops.size() / 2);
    ingest({ops.begin(), half});
    reproject();
    ingest({half, ops.end()});
    ingest({other.del("g_c00000000000000", "karta")}); // only the rebuild can apply this
    const QByteArray before = digest(state());
    keepPristineCopy();

    // Runs the helper on the work file and kills it at the first progress line whose fraction
    // exceeds killAbove; a killAbove of 1 or more never kills. Returns whether it killed the
    // helper.
    auto runHelper = [this](double killAbove) {
        QProcess helper;
        helper.start(QStringLiteral(PROJECTION_CRASH_HELPER), {work});
        EXPECT_TRUE(helper.waitForStarted());
        bool killed = false;
        QByteArray pending;
        // Waits up to 30 s for each chunk of output; the loop ends once the helper exits or stays
        // silent that long.
        while (!killed && helper.waitForReadyRead(30000)) {
            pending += helper.readAllStandardOutput();
            // Consumes complete lines only; a partial line stays in pending until the rest of it
            // arrives.
            for (qsizetype end; !killed && (end = pending.indexOf('\n')) >= 0; pending.remove(0, end + 1)) {
                const QByteArray line = pending.left(end);
                // mid(9) skips "progress "; a report without a fraction is printed as -1 and never
                // triggers a kill.
                if (killAbove < 1 && line.startsWith("progress ") && line.mid(9).toDouble() > killAbove) {
                    helper.kill();
                    killed = true;
                }
            }
        }
        helper.waitForFinished(30000);
        return killed;
    };

    // The new state, from a run to the end.
    DB::useDatabase(nullptr);
    QFile::copy(pristine, work);
    // The run to the end yields the after state and must finish without a kill.
    EXPECT_FALSE(runHelper(2));
    DB::useDatabase(DB::openAt(work));
    const QByteArray after = digest(state());
    const QByteArray afterWithSearch = digest(dump());
    ASSERT_NE(before, after);

    for (const double killAbove : {0.5, 0.8}) {
        SCOPED_TRACE(killAbove);
        DB::useDatabase(nullptr);
        // Removed first because QFile::copy does not overwrite an existing file.
        QFile::remove(work);
        QFile::copy(pristine, work);
        EXPECT_TRUE(runHelper(killAbove));
        // A -wal file left behind shows that the helper died with the database open in WAL mode,
        // so reopening has to recover from it.
        ASSERT_TRUE(QFile::exists(work + QStringLiteral("-wal"))); // killed with the file open
        DB::useDatabase(DB::openAt(work));
        const QByteArray now = digest(state());
        EXPECT_TRUE(now == before || now == after) << now.toStdString();
        EXPECT_EQ(now, before); // killed while writing: the transaction never committed
        // Repairs the killed state; the result must match the full run's dump, search table
        // included.
        reproject();
        EXPECT_EQ(digest(dump()), afterWithSearch);
    }
    DB::useDatabase(nullptr);
}

} // namespace
} // namespace test
