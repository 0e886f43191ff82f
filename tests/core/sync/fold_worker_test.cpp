#include "core/sync/projection_fixture.h"

#include "core/oplog/type_error.h"
#include "core/sync/fold_thread.h"
#include "core/sync/fold_worker.h"
#include "core/sync/text_page.h"
#include "support/log_capture.h"

#include <QTimer>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// A stack size the system refuses (below its minimum): the fold thread cannot start.
constexpr unsigned kRefusedStack = 1;

struct Path {
    const char* name;
    unsigned stackSize;
};
const Path kPaths[] = {{"on the fold thread", 0}, {"in place", kRefusedStack}};

class FoldWorkerTest : public ProjectionTest {
protected:
    struct Folded {
        synchro::FoldResult result;
        std::vector<qint64> progress;
        bool progressOnMainThread = true;
        int eventLoopTurns = 0; // ticks of a zero timer while the fold ran
    };
    Folded fold(unsigned stackSize = 0) {
        Folded out;
        synchro::FoldProgress progress = [&out](qint64 seq) {
            out.progressOnMainThread = out.progressOnMainThread &&
                                       QThread::currentThread() == QCoreApplication::instance()->thread();
            out.progress.push_back(seq);
        };
        QTimer ticks;
        QObject::connect(&ticks, &QTimer::timeout, [&out] { ++out.eventLoopTurns; });
        ticks.start(0);
        out.result = run(synchro::foldAndMaterialise(DB::currentDatabase(), progress, stackSize));
        return out;
    }

    void ingestCards(int count) {
        std::vector<synchro::Op> ops;
        for (int i = 0; i < count; ++i)
            ops.push_back(
                peer.karta(QStringLiteral("g_%1").arg(i % 2500, 16, 10, QLatin1Char('0')), "Karta"));
        ingest(ops);
    }
};

QStringList gids(const synchro::EntityMap& entities) {
    QStringList out;
    for (const auto& [gid, m] : entities)
        out << gid;
    return out;
}

TEST_F(FoldWorkerTest, AnEmptyLogFoldsToNothing) {
    for (const Path& path : kPaths) {
        SCOPED_TRACE(path.name);
        LogCapture log;
        const Folded folded = fold(path.stackSize);
        EXPECT_TRUE(folded.result.entities.empty());
        EXPECT_EQ(folded.result.lastSeq, 0);
        EXPECT_TRUE(folded.progress.empty());
        EXPECT_EQ(log.joined().contains(QStringLiteral("falling back")), path.stackSize == kRefusedStack);
    }
}

TEST_F(FoldWorkerTest, AFullLastPageIsFollowedByAnEmptyRead) {
    ingestCards(10000);
    for (const Path& path : kPaths) {
        SCOPED_TRACE(path.name);
        const Folded folded = fold(path.stackSize);
        EXPECT_EQ(folded.result.lastSeq, 10000);
        EXPECT_EQ(folded.result.entities.size(), 2500u);
        EXPECT_THAT(folded.progress, ElementsAre(10000));
        EXPECT_TRUE(folded.progressOnMainThread);
    }
    ingestCards(1);
    for (const Path& path : kPaths)
        EXPECT_THAT(fold(path.stackSize).progress, ElementsAre(10000, 10001)) << path.name;
}

TEST_F(FoldWorkerTest, AThreadThatCannotStartFallsBackToTheSameFoldInPlaceWhichYields) {
    ingestCards(12000); // two pages
    const Folded expected = fold();
    LogCapture log;
    const Folded folded = fold(kRefusedStack);
    EXPECT_THAT(log.joined().toStdString(),
                HasSubstr("sync.fold: off-thread fold failed (fold worker: cannot start the thread) — "
                          "falling back to the in-place fold"));
    EXPECT_EQ(folded.result.lastSeq, expected.result.lastSeq);
    EXPECT_EQ(gids(folded.result.entities), gids(expected.result.entities));
    for (const auto& [gid, m] : expected.result.entities)
        EXPECT_EQ(*folded.result.entities.find(gid), m) << gid.toStdString();
    EXPECT_TRUE(folded.progressOnMainThread);
    EXPECT_THAT(folded.progress, ElementsAre(10000, 12000));
    // The event loop ran after every 2,000 operations, not only between the page reads.
    EXPECT_GE(folded.eventLoopTurns, 6);
}

TEST_F(FoldWorkerTest, ATextThatDoesNotFoldFailsTheFoldOnceAndTheRebuild) {
    ingestCards(3);
    reproject();
    const QString before = dump();
    const struct {
        const char* name;
        const char* text;
        bool wire; // WireError, else TypeError
    } cases[] = {
        {"malformed text", R"({"kind":)", true},
        {"ts not a number", R"({"kind":"karta.edit","gid":"g_x","origin":"c_x","ts":"1"})", false},
    };
    int opid = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString text = QString::fromUtf8(c.text);
        const QString id = QStringLiteral("x:%1").arg(++opid);
        onDb([text, id](db::Sql& sql) {
            sql.execute(
                QStringLiteral("INSERT INTO sync_oplog (opid, op_json, pushed, gid) VALUES (?, ?, 1, 'g_x')"),
                {id, text});
        });
        for (const Path& path : kPaths) {
            SCOPED_TRACE(path.name);
            LogCapture log;
            if (c.wire)
                EXPECT_THROW(fold(path.stackSize), synchro::WireError);
            else
                EXPECT_THROW(fold(path.stackSize), synchro::TypeError);
            // The fold thread's failure is the fold's: it is not folded a second time in place.
            EXPECT_EQ(log.joined().count(QStringLiteral("falling back")),
                      path.stackSize == kRefusedStack ? 1 : 0);
        }
        EXPECT_THROW(reproject(), std::exception);
        EXPECT_EQ(dump(), before);
        onDb([id](db::Sql& sql) {
            sql.execute(QStringLiteral("DELETE FROM sync_oplog WHERE opid = ?"), {id});
        });
    }
}

// A thread dropped in the middle of a page is left to end on its own. Nothing runs the event loop
// after it here, so it is deleted when the application ends at the latest: the sanitized build
// reports it as leaked otherwise.
TEST_F(FoldWorkerTest, AThreadDroppedInTheMiddleOfAPageEndsOnItsOwnAndAnswersThatPage) {
    ingestCards(10000);
    const QByteArrayList texts = onDb([](db::Sql& sql) { return synchro::readTextPage(sql, 0).texts; });
    ASSERT_EQ(texts.size(), 10000);
    QFuture<void> taken;
    QFuture<void> waiting;
    {
        synchro::FoldThread thread;
        taken = thread.fold(texts);
        waiting = thread.fold(texts); // handed over once the thread has taken the first page
    }
    EXPECT_TRUE(waiting.isCanceled());
    taken.waitForFinished();
    EXPECT_FALSE(taken.isCanceled());
}

} // namespace
} // namespace test
