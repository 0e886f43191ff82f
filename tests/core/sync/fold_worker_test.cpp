#include "core/sync/projection_fixture.h"

#include "core/sync/fold_worker.h"
#include "support/log_capture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace test {
namespace {

using synchro::FoldWorkerFault;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

class FoldWorkerTest : public ProjectionTest {
protected:
    void TearDown() override {
        synchro::setFoldWorkerTestHook({});
        ProjectionTest::TearDown();
    }

    struct Folded {
        synchro::FoldResult result;
        std::vector<qint64> progress;
        bool progressOnMainThread = true;
    };
    Folded fold() {
        Folded out;
        synchro::FoldProgress progress = [&out](qint64 seq) {
            out.progressOnMainThread = out.progressOnMainThread &&
                                       QThread::currentThread() == QCoreApplication::instance()->thread();
            out.progress.push_back(seq);
        };
        out.result = run(synchro::foldAndMaterialise(DB::currentDatabase(), progress));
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
    LogCapture log;
    const Folded folded = fold();
    EXPECT_TRUE(folded.result.entities.empty());
    EXPECT_EQ(folded.result.lastSeq, 0);
    EXPECT_TRUE(folded.progress.empty());
    EXPECT_THAT(log.joined().toStdString(), Not(HasSubstr("falling back")));
}

TEST_F(FoldWorkerTest, AFullLastPageIsFollowedByAnEmptyRead) {
    ingestCards(10000);
    const Folded folded = fold();
    EXPECT_EQ(folded.result.lastSeq, 10000);
    EXPECT_EQ(folded.result.entities.size(), 2500u);
    EXPECT_THAT(folded.progress, ElementsAre(10000));
    EXPECT_TRUE(folded.progressOnMainThread);

    ingestCards(1);
    EXPECT_THAT(fold().progress, ElementsAre(10000, 10001));
}

TEST_F(FoldWorkerTest, EveryFailureOfTheWorkerFallsBackToTheSameFoldInPlace) {
    ingestCards(12000); // two pages
    const Folded expected = fold();
    const std::pair<FoldWorkerFault, const char*> cases[] = {
        {FoldWorkerFault::CannotStart, "(fold worker: cannot start the thread)"},
        {FoldWorkerFault::DiesOnFirstPage, "(fold worker: died)"},
        {FoldWorkerFault::ClosesPort, "(fold worker: port closed)"},
        {FoldWorkerFault::WrongFirstMessage, "(fold worker: the first message is not the worker's address)"},
        {FoldWorkerFault::WrongLastMessage,
         "(fold worker: the last message is not the materialised entities)"},
    };
    for (const auto& [fault, error] : cases) {
        SCOPED_TRACE(error);
        synchro::setFoldWorkerTestHook({fault, {}});
        LogCapture log;
        const Folded folded = fold();
        EXPECT_THAT(log.joined().toStdString(), HasSubstr(error));
        EXPECT_THAT(log.joined().toStdString(), HasSubstr(") — falling back to the in-place fold"));
        EXPECT_EQ(folded.result.lastSeq, expected.result.lastSeq);
        EXPECT_EQ(gids(folded.result.entities), gids(expected.result.entities));
        EXPECT_TRUE(folded.progressOnMainThread);
        EXPECT_EQ(folded.progress.back(), 12000);
    }
}

TEST_F(FoldWorkerTest, AMalformedTextFailsTheWorkerThenTheFoldInPlaceAndTheRebuild) {
    ingestCards(3);
    reproject();
    onDb([](db::Sql& sql) {
        sql.exec(QStringLiteral(
            "INSERT INTO sync_oplog (opid, op_json, pushed, gid) VALUES ('x:1', '{\"kind\":', 1, 'g_x')"));
    });
    const QString before = dump();
    LogCapture log;
    EXPECT_THROW(fold(), synchro::WireError);
    EXPECT_THAT(log.joined().toStdString(),
                HasSubstr("sync.fold: off-thread fold failed (fold worker: err: "));
    EXPECT_THROW(reproject(), std::exception);
    EXPECT_EQ(dump(), before);
}

} // namespace
} // namespace test
