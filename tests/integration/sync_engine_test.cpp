// The synchronisation engine against a scripted server over HTTPS on loopback.
#include "scripted_xml_rpc_server.h"

#include "core/db/db.h"
#include "core/db/db_fixture.h"
#include "core/engine/sync_engine.h"
#include "core/misc/app_version.h"
#include "core/oplog/type_error.h"
#include "core/oplog/wire.h"
#include "core/remote/remote.h"
#include "core/sqlite/db_error.h"
#include "core/sync/sync_store.h"

#include "support/coro.h"
#include "support/log_capture.h"
#include "support/op_generator.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <optional>
#include <utility>
#include <vector>

using engine::Reprojection;
using engine::SyncEngine;
using engine::SyncProbe;
using remote::XmlRpcList;
using remote::XmlRpcStruct;
using remote::XmlRpcValue;
using test::run;
using test::ScriptedXmlRpcServer;

namespace {

// The credentials of every call; the first parameter of each request must equal jan.toXmlRpc().
const remote::Credentials jan{QStringLiteral("jan"), QStringLiteral("ab12cd34ef56")};

// A card operation of another device, as the server forwards it.
QString cardOp(int n, const QString& origin = QStringLiteral("c_00000000000000b1")) {
    // The gid is "g_" plus n padded to 16 digits (3 gives g_0000000000000003). A later trigger
    // relies on the op id being the origin, a colon and n.
    const synchro::Op op =
        testgen::foreignNewCard(n, QStringLiteral("g_%1").arg(n, 16, 10, QLatin1Char('0')), origin);
    return QString::fromUtf8(synchro::dumpsOp(op));
}

// The seq goes in as an XmlRpcValue, so tests can send it as an integer, a double or a text.
XmlRpcValue page(const QStringList& ops, XmlRpcValue seq, bool more) {
    XmlRpcList list;
    for (const QString& op : ops)
        list.emplace_back(op);
    return XmlRpcStruct{{"ops", std::move(list)}, {"seq", std::move(seq)}, {"more", more}};
}

// Records every progress report; the callback captures this, so the log has to outlive the pull
// that uses it.
struct ProgressLog {
    std::vector<std::pair<QString, std::optional<double>>> reports;
    synchro::Progress callback() {
        return [this](const QString& label, std::optional<double> fraction) {
            reports.emplace_back(label, fraction);
        };
    }
    // The reports with this label, in order (the projection reports through the same callback).
    std::vector<std::pair<QString, std::optional<double>>> labelled(const QString& label) const {
        std::vector<std::pair<QString, std::optional<double>>> out;
        for (const auto& report : reports)
            if (report.first == label)
                out.push_back(report);
        return out;
    }
};

class SyncEngineTest : public test::DbTest {
protected:
    // The server's certificate is only trusted in builds with TARVIK_DEV_CA, so other builds skip
    // every test here.
    void SetUp() override {
#ifndef TARVIK_DEV_CA
        GTEST_SKIP() << "needs a build that trusts the development authority (TARVIK_DEV_CA)";
#endif
        DbTest::SetUp();
        // The engine is made after DbTest::SetUp has opened the database, and it is bound to that
        // database, to the server's URL and to the fixture's clock.
        sync.emplace(DB::currentDatabase(), remote::Channel(server.url()), clock);
    }

    template <typename F> auto onDb(F body) {
        return run(DB::run(std::move(body)));
    }

    // Answers sync_pull by the since_seq it asks for.
    void servePages(std::map<qint64, ScriptedXmlRpcServer::Answer> bySince) {
        // Chooses the answer by the since_seq inside the second parameter; a since_seq that is not
        // listed gets fault 1, which fails the pull.
        server.setHandler([bySince = std::move(bySince)](const ScriptedXmlRpcServer::Call& call) {
            const qint64 since = call.params.at(1).asStruct().at(u"since_seq").asInt();
            const auto it = bySince.find(since);
            return it != bySince.end() ? it->second
                                       : ScriptedXmlRpcServer::Answer(remote::Fault(1, "unexpected"));
        });
    }

    qint64 sinceSeq() {
        return onDb([](db::Sql& sql) { return synchro::SyncStore(sql).sinceSeq(); });
    }
    // True while the stored ops hold something the tables do not show yet.
    bool lags() {
        return run(sync->needsReproject());
    }
    qint64 count(const QString& table) {
        return run(DB::countRows(table));
    }
    // Operation texts stored as pulled, without reprojecting.
    void ingest(const QStringList& texts) {
        onDb([texts](db::Sql& sql) { synchro::SyncStore(sql).ingestPulled(texts); });
    }
    // Returns how many cards exist after the save, not the new card's key.
    qint64 saveKarta(const QString& jmeno) {
        run(DB::saveKarta(Karta(KartaFields{.jmeno = jmeno})));
        return count(QStringLiteral("karta"));
    }

    // Declared before sync, so the engine is destroyed first and the server outlives it.
    ScriptedXmlRpcServer server;
    std::optional<SyncEngine> sync;
};

// Only an exception of type E counts; no exception, or any other exception, yields false.
template <typename E> bool throwsA(const std::function<void()>& fn) {
    try {
        fn();
    } catch (const E&) {
        return true;
    } catch (...) {
        return false;
    }
    return false;
}

} // namespace

// With head 7 and watermark 7 nothing is fetched and nothing is projected. Later, a head of 5
// below the watermark still skips the fetch, yet the lagging projection is caught up.
TEST_F(SyncEngineTest, HeadAtTheWatermarkFetchesNothingButCatchesUpALaggingProjection) {
    onDb([](db::Sql& sql) { synchro::SyncStore(sql).setSinceSeq(7); });
    ProgressLog progress;
    {
        test::LogCapture log;
        EXPECT_EQ(run(sync->pull(jan, progress.callback(), 7)), 0);
        EXPECT_TRUE(
            log.lines().contains(QStringLiteral("sync.pull: caught up (head=7 <= since=7), no fetch")));
        EXPECT_FALSE(log.joined().contains(QStringLiteral("sync.reproject")));
        EXPECT_EQ(log.lines().back(), QStringLiteral("sync.pull: done (0 ops)"));
    }

    ingest({cardOp(1)});
    ASSERT_TRUE(lags());
    test::LogCapture log;
    EXPECT_EQ(run(sync->pull(jan, progress.callback(), 5)), 0);
    EXPECT_TRUE(server.calls().isEmpty());
    EXPECT_FALSE(lags());
    EXPECT_EQ(count(QStringLiteral("karta")), 1);
    EXPECT_TRUE(log.lines().contains(QStringLiteral("sync.pull: caught up (head=5 <= since=7), no fetch")));
    EXPECT_TRUE(log.joined().contains(QStringLiteral("sync.reproject: done")));
    EXPECT_EQ(sinceSeq(), 7);
}

TEST_F(SyncEngineTest, PagesAreFetchedUntilNoMoreEachWatermarkStoredBeforeTheNextCall) {
    std::vector<qint64> watermarkAtCall;
    // Records the stored watermark at each request, which shows that each page's seq is saved
    // before the next page is asked for.
    server.setHandler([&](const ScriptedXmlRpcServer::Call& call) -> ScriptedXmlRpcServer::Answer {
        watermarkAtCall.push_back(sinceSeq());
        switch (call.params.at(1).asStruct().at(u"since_seq").asInt()) {
        case 100:
            return page({cardOp(1), cardOp(2)}, qint64(110), true);
        case 110:
            return page({cardOp(3)}, 120.0, true); // a number sent as a double counts as well
        case 120:
            return page({}, qint64(130), false);
        }
        return remote::Fault(1, "unexpected");
    });
    onDb([](db::Sql& sql) { synchro::SyncStore(sql).setSinceSeq(100); });
    const QString device = run(sync->probe()).deviceId;

    ProgressLog progress;
    test::LogCapture log;
    // Three cards arrive, two on the first page and one on the second; the third page is empty.
    EXPECT_EQ(run(sync->pull(jan, progress.callback(), 130)), 3);

    const QList<ScriptedXmlRpcServer::Call> calls = server.callsOf(QStringLiteral("sync_pull"));
    ASSERT_EQ(calls.size(), 3);
    EXPECT_EQ(calls[0].params.at(0), jan.toXmlRpc());
    EXPECT_EQ(calls[0].params.at(1),
              XmlRpcValue(
                  XmlRpcStruct{{"device_id", device}, {"since_seq", qint64(100)}, {"limit", qint64(10000)}}));
    EXPECT_EQ(calls[1].params.at(1).asStruct().at(u"since_seq"), XmlRpcValue(qint64(110)));
    EXPECT_EQ(calls[2].params.at(1).asStruct().at(u"since_seq"), XmlRpcValue(qint64(120)));
    EXPECT_EQ(watermarkAtCall, (std::vector<qint64>{100, 110, 120}));
    EXPECT_EQ(sinceSeq(), 130);

    const auto pulling = progress.labelled(QStringLiteral("Stahuji změny"));
    ASSERT_EQ(pulling.size(), 3u);
    // Fractions are measured from since 100 to head 130: watermark 110 gives 10/30 = 1/3, then 120
    // gives 2/3, then 130 gives 1.
    EXPECT_EQ(pulling[0].second, std::optional<double>(1.0 / 3));
    EXPECT_EQ(pulling[1].second, std::optional<double>(2.0 / 3));
    EXPECT_EQ(pulling[2].second, std::optional<double>(1.0));
    // The pages come first, then the projection.
    EXPECT_EQ(progress.reports[2].first, QStringLiteral("Stahuji změny"));
    EXPECT_EQ(progress.reports.back().first, QStringLiteral("Sestavuji data"));

    EXPECT_EQ(count(QStringLiteral("karta")), 3);
    const QStringList lines = log.lines();
    EXPECT_EQ(lines.front(),
              QStringLiteral("sync.pull: start (device=%1, since=100, headSeq=130)").arg(device));
    EXPECT_TRUE(lines.contains(QStringLiteral("sync.pull: page 0 since=100 -> 2 ops, wm=110, more=true")));
    EXPECT_TRUE(lines.contains(QStringLiteral("sync.pull: page 2 since=120 -> 0 ops, wm=130, more=false")));
    EXPECT_TRUE(
        lines.contains(QStringLiteral("sync.pull: received 3 ops; reproject=true (needsReproject=true)")));
    EXPECT_EQ(lines.back(), QStringLiteral("sync.pull: done (3 ops)"));
}

TEST_F(SyncEngineTest, AnEmptyPageStoresItsWatermarkAndACurrentProjectionIsLeftAlone) {
    // Since starts at 0 and no head is given; the empty page's seq 42 still becomes the watermark.
    servePages({{0, page({}, qint64(42), false)}});
    ProgressLog progress;
    test::LogCapture log;
    EXPECT_EQ(run(sync->pull(jan, progress.callback())), 0);
    EXPECT_EQ(sinceSeq(), 42);
    EXPECT_TRUE(log.lines().contains(QStringLiteral("sync.pull: start (device=%1, since=0, headSeq=null)")
                                         .arg(run(sync->probe()).deviceId)));
    EXPECT_TRUE(log.lines().contains(
        QStringLiteral("sync.pull: received 0 ops; reproject=false (needsReproject=false)")));
    EXPECT_FALSE(log.joined().contains(QStringLiteral("sync.reproject")));
    // Without a head the page's own watermark is the target.
    ASSERT_EQ(progress.reports.size(), 1u);
    // With no head, the first page's watermark is the target, so that single page reports 1.0.
    EXPECT_EQ(progress.reports[0].second, std::optional<double>(1.0));
}

TEST_F(SyncEngineTest, OurOwnOperationsPulledBackAreCountedButNotStoredAgain) {
    saveKarta(QStringLiteral("Drogerie U Lípy"));
    saveKarta(QStringLiteral("Pekárna"));
    QStringList sent;
    // The push handler keeps what is sent, and the pull handler sends those same texts back as one
    // page.
    server.setHandler([&](const ScriptedXmlRpcServer::Call& call) -> ScriptedXmlRpcServer::Answer {
        if (call.method == QStringLiteral("sync_push")) {
            for (const XmlRpcValue& op : call.params.at(1).asStruct().at(u"ops").asList())
                sent << op.asString();
            return XmlRpcStruct{{"stored", qint64(sent.size())}};
        }
        return page(sent, qint64(sent.size()), false);
    });
    EXPECT_EQ(run(sync->push(jan)), 2);
    const qint64 logRows = count(QStringLiteral("sync_oplog"));

    // Both echoed ops count as received, yet neither the op log nor the cards grow.
    EXPECT_EQ(run(sync->pull(jan, {})), 2);
    EXPECT_EQ(count(QStringLiteral("sync_oplog")), logRows);
    EXPECT_EQ(count(QStringLiteral("karta")), 2);
    EXPECT_FALSE(run(sync->hasUnpushed()));
}

// Page 0 is stored with watermark 2, and then the request from since 2 fails with 503.
TEST_F(SyncEngineTest, AFailedPageKeepsThePagesBeforeItForTheNextPullToProject) {
    servePages(
        {{0, page({cardOp(1), cardOp(2)}, qint64(2), true)}, {2, ScriptedXmlRpcServer::HttpStatus{503}}});
    test::LogCapture log;
    EXPECT_TRUE(throwsA<remote::HttpStatusError>([this] { run(sync->pull(jan, {})); }));
    EXPECT_EQ(sinceSeq(), 2);
    EXPECT_EQ(count(QStringLiteral("sync_oplog")), 2);
    EXPECT_FALSE(log.joined().contains(QStringLiteral("sync.reproject")));
    EXPECT_TRUE(lags());

    // The retry gets an empty page; the pull still projects the two cards kept from the failed
    // pull.
    servePages({{2, page({}, qint64(2), false)}});
    EXPECT_EQ(run(sync->pull(jan, {})), 0);
    EXPECT_FALSE(lags());
    EXPECT_EQ(count(QStringLiteral("karta")), 2);
}

// The next page is asked for while a page is stored; when storing fails, its answer is dropped and
// the next pull asks for it again from the watermark stored last.
TEST_F(SyncEngineTest, APageThatFailsToStoreDropsTheNextAnswerAndFailsThePull) {
    // Aborts the insert of the op whose id ends in :3, so storing the page from since 2 fails.
    onDb([](db::Sql& sql) {
        sql.exec(
            QStringLiteral("CREATE TRIGGER no_third BEFORE INSERT ON sync_oplog "
                           "WHEN NEW.opid = 'c_00000000000000b1:3' BEGIN SELECT RAISE(ABORT, 'full'); END"));
    });
    const std::map<qint64, ScriptedXmlRpcServer::Answer> pages{
        {0, page({cardOp(1), cardOp(2)}, qint64(2), true)},
        {2, page({cardOp(3)}, qint64(3), true)},
        {3, page({cardOp(4)}, qint64(4), false)},
    };
    servePages(pages);
    EXPECT_TRUE(throwsA<db::DbError>([this] { run(sync->pull(jan, {})); }));
    // The watermark stays at 2, the last page stored whole; the pull fails before projecting, so
    // there are no cards.
    EXPECT_EQ(sinceSeq(), 2);
    EXPECT_EQ(count(QStringLiteral("sync_oplog")), 2);
    EXPECT_EQ(count(QStringLiteral("karta")), 0);
    QElapsedTimer waited; // the request of the third page went out while the second was stored
    waited.start();
    // Pumps events for up to 30 seconds until the request for page 3, sent while page 2 was being
    // stored, reaches the server.
    while (server.callsOf(QStringLiteral("sync_pull")).size() < 3 && waited.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    const QList<ScriptedXmlRpcServer::Call> asked = server.callsOf(QStringLiteral("sync_pull"));
    ASSERT_EQ(asked.size(), 3);
    EXPECT_EQ(asked[2].params.at(1).asStruct().at(u"since_seq"), XmlRpcValue(qint64(3)));

    onDb([](db::Sql& sql) { sql.exec(QStringLiteral("DROP TRIGGER no_third")); });
    // With the trigger gone, the pull from watermark 2 brings cards 3 and 4 and then projects all
    // four.
    EXPECT_EQ(run(sync->pull(jan, {})), 2);
    EXPECT_EQ(sinceSeq(), 4);
    EXPECT_EQ(count(QStringLiteral("karta")), 4);
}

TEST_F(SyncEngineTest, AnUnreadableTextIsJournaledOnceAndLaterPagesStillArrive) {
    // Holds a NaN where a number should be, so this text cannot be read as an op.
    const QString unreadable = QStringLiteral(R"({"kind":"karta.edit","gid":"g_9","ts":NaN,"opid":"c_9:1"})");
    servePages({{0, page({cardOp(1), unreadable, cardOp(2)}, qint64(3), false)},
                {3, page({cardOp(3)}, qint64(4), false)}});
    // All three texts count as received, but only the two readable ones become cards.
    EXPECT_EQ(run(sync->pull(jan, {})), 3);
    EXPECT_EQ(sinceSeq(), 3);
    EXPECT_EQ(count(QStringLiteral("karta")), 2);
    // The second pull fetches the next page and does not journal the unreadable text again.
    EXPECT_EQ(run(sync->pull(jan, {})), 1);
    EXPECT_EQ(sinceSeq(), 4);
    EXPECT_EQ(count(QStringLiteral("karta")), 3);
    const std::vector<db::JournalRow> journal = run(DB::getBugJournalRows());
    ASSERT_EQ(journal.size(), 1u);
    EXPECT_TRUE(journal[0].msg.contains(unreadable));
}

TEST_F(SyncEngineTest, AnswersOfTheWrongShapeFailAndStoreNothing) {
    // Each answer breaks the page shape in one way; every one must throw TypeError, store no op
    // and leave the watermark at 0.
    const std::vector<std::pair<const char*, XmlRpcValue>> cases{
        {"not a struct", XmlRpcList{cardOp(1)}},
        {"ops missing", XmlRpcStruct{{"seq", qint64(1)}, {"more", false}}},
        {"ops not a list", XmlRpcStruct{{"ops", cardOp(1)}, {"seq", qint64(1)}, {"more", false}}},
        {"an op not a text",
         XmlRpcStruct{{"ops", XmlRpcList{qint64(5)}}, {"seq", qint64(1)}, {"more", false}}},
        {"seq a text", XmlRpcStruct{{"ops", XmlRpcList{cardOp(1)}}, {"seq", "1"}, {"more", false}}},
        {"seq missing", XmlRpcStruct{{"ops", XmlRpcList{cardOp(1)}}, {"more", false}}},
    };
    for (const auto& [name, answer] : cases) {
        servePages({{0, answer}});
        EXPECT_TRUE(throwsA<synchro::TypeError>([this] { run(sync->pull(jan, {})); })) << name;
        EXPECT_EQ(count(QStringLiteral("sync_oplog")), 0) << name;
        EXPECT_EQ(sinceSeq(), 0) << name;
    }
}

TEST_F(SyncEngineTest, MorePagesWithoutAMovingWatermarkEndTheLoopWithAnError) {
    // A seq equal to the since_seq that was asked for, together with more=true, would repeat the
    // same request forever, so the pull stops after one call.
    servePages({{0, page({cardOp(1)}, qint64(0), true)}});
    EXPECT_TRUE(throwsA<synchro::TypeError>([this] { run(sync->pull(jan, {})); }));
    EXPECT_EQ(server.calls().size(), 1);
    EXPECT_EQ(count(QStringLiteral("sync_oplog")), 1); // the page itself is kept
}

TEST_F(SyncEngineTest, PushWithoutUnsentOperationsMakesNoCall) {
    ProgressLog progress;
    EXPECT_EQ(run(sync->push(jan, progress.callback())), 0);
    EXPECT_TRUE(server.calls().isEmpty());
    EXPECT_TRUE(progress.reports.empty());
    EXPECT_FALSE(run(sync->hasUnpushed()));
}

TEST_F(SyncEngineTest, PushSendsEveryUnsentOperationAndMarksOnlyThoseAfterSuccess) {
    saveKarta(QStringLiteral("První"));
    saveKarta(QStringLiteral("Druhá"));
    // A pulled op is not counted as unsent, so only the two local cards wait to be pushed.
    ingest({cardOp(9)}); // pulled, never sent back
    ASSERT_TRUE(run(sync->hasUnpushed()));
    const synchro::UnpushedOps before = onDb([](db::Sql& sql) { return synchro::SyncStore(sql).unpushed(); });
    ASSERT_EQ(before.jsons.size(), 2);

    // A failed call marks nothing.
    server.setHandler(
        [](const ScriptedXmlRpcServer::Call&) { return ScriptedXmlRpcServer::HttpStatus{500}; });
    EXPECT_TRUE(throwsA<remote::HttpStatusError>([this] { run(sync->push(jan)); }));
    server.setHandler([](const ScriptedXmlRpcServer::Call&) { return ScriptedXmlRpcServer::CutReply{}; });
    EXPECT_TRUE(throwsA<remote::ConnectionError>([this] { run(sync->push(jan)); }));
    server.setHandler([](const ScriptedXmlRpcServer::Call&) { return remote::Fault(1008, "Bez oprávnění"); });
    EXPECT_TRUE(throwsA<remote::Fault>([this] { run(sync->push(jan)); }));
    EXPECT_TRUE(run(sync->hasUnpushed()));

    // A card saved while the call runs waits for the next push.
    std::optional<QCoro::Task<void>> duringCall;
    // Saves a card while the push call is still waiting on the server; the task is kept and
    // finished after the push, so its write completes.
    server.setHandler([&](const ScriptedXmlRpcServer::Call&) {
        duringCall.emplace(DB::saveKarta(Karta(KartaFields{.jmeno = QStringLiteral("Během odesílání")})));
        return XmlRpcValue(XmlRpcStruct{{"stored", qint64(2)}});
    });
    ProgressLog progress;
    EXPECT_EQ(run(sync->push(jan, progress.callback())), 2);
    ASSERT_TRUE(duringCall);
    run(std::move(*duringCall));

    const QList<ScriptedXmlRpcServer::Call> pushes = server.callsOf(QStringLiteral("sync_push"));
    // Three failed attempts and one that succeeds; each of the four carried the same two ops.
    ASSERT_EQ(pushes.size(), 4);
    XmlRpcList expected;
    for (const QString& text : before.jsons)
        expected.emplace_back(text);
    for (const ScriptedXmlRpcServer::Call& call : pushes) {
        EXPECT_EQ(call.params.at(0), jan.toXmlRpc());
        EXPECT_EQ(call.params.at(1), XmlRpcValue(XmlRpcStruct{{"ops", expected}}));
    }
    // One report with no fraction when sending starts, then 1.0 when it is done.
    EXPECT_EQ(progress.reports, (std::vector<std::pair<QString, std::optional<double>>>{
                                    {QStringLiteral("Odesílám změny"), std::nullopt},
                                    {QStringLiteral("Odesílám změny"), 1.0}}));

    const synchro::UnpushedOps after = onDb([](db::Sql& sql) { return synchro::SyncStore(sql).unpushed(); });
    // Only the card saved during the call is still unsent, so the marking covered just the ops
    // that were sent.
    ASSERT_EQ(after.jsons.size(), 1);
    EXPECT_TRUE(after.jsons[0].contains(QStringLiteral("Během odesílání")));
}

TEST_F(SyncEngineTest, ProbeMintsTheDeviceIdOnceAndReadsTheWatermark) {
    const SyncProbe first = run(sync->probe());
    EXPECT_TRUE(first.deviceId.startsWith(QStringLiteral("c_")));
    EXPECT_EQ(first.sinceSeq, 0);
    onDb([](db::Sql& sql) { synchro::SyncStore(sql).setSinceSeq(314); });
    // A second probe returns the same device id together with the watermark set in between.
    EXPECT_EQ(run(sync->probe()), (SyncProbe{first.deviceId, 314}));
}

TEST_F(SyncEngineTest, OnboardingIsNeededBelowVersion110) {
    // Numeric parts are compared, so 1.0.10 stays below 1.1.0 and 1.10 is above it; the 1.2.0 in
    // parentheses does not lift 1.0.10.
    const std::vector<std::pair<std::optional<QString>, bool>> cases{
        {std::nullopt, true},
        {QStringLiteral("1.0.9"), true},
        {QStringLiteral("1.0.10 (1.2.0)"), true},
        {QStringLiteral("1.1.0"), false},
        {QStringLiteral("1.1.0 beta 0.9"), false},
        {QStringLiteral("1.10"), false},
        {QStringLiteral("2.0.0"), false},
    };
    for (const auto& [stored, needed] : cases) {
        onDb([stored](db::Sql& sql) {
            db::deleteOption(sql, QStringLiteral("LastVersionRunning"));
            if (stored)
                db::setOption(sql, QStringLiteral("LastVersionRunning"), *stored);
        });
        EXPECT_EQ(run(sync->needsOnboarding()), needed)
            << stored.value_or(QStringLiteral("absent")).toStdString();
    }

    onDb([](db::Sql& sql) { db::deleteOption(sql, QStringLiteral("LastVersionRunning")); });
    // Writes the running app version as LastVersionRunning, after which no onboarding is needed.
    run(sync->markOnboarded());
    EXPECT_EQ(run(DB::getOption(QStringLiteral("LastVersionRunning"))),
              std::optional<QString>(misc::appVersion()));
    EXPECT_FALSE(run(sync->needsOnboarding()));
}

TEST_F(SyncEngineTest, CardsOrdersAndRemindersAreLocalUserDataButWholesalersAreNot) {
    // A saved wholesaler alone does not count as local user data.
    run(DB::saveVOS(
        {Velkoobchod(VelkoobchodFields{.id = 2, .jmeno = QStringLiteral("Velkosklad"), .priorita = 2})}));
    EXPECT_FALSE(run(sync->hasLocalUserData()));

    const std::vector<std::pair<const char*, const char*>> rows{
        {"karta", "INSERT INTO karta (id_karty, jmeno) VALUES (1, 'A')"},
        {"poznamka", "INSERT INTO poznamka (id_pozn, poznamka) VALUES (1, 'Zavolat')"},
        {"objednavka", "INSERT INTO objednavka (id_objed, stav) VALUES (1, 0)"},
    };
    for (const auto& [table, insert] : rows) {
        // Empties all three tables, then inserts a single row, so each case tests one table on its
        // own.
        onDb([insert](db::Sql& sql) {
            sql.exec(QStringLiteral("DELETE FROM objednavka; DELETE FROM poznamka; DELETE FROM karta;"));
            sql.exec(QString::fromLatin1(insert));
        });
        EXPECT_TRUE(run(sync->hasLocalUserData())) << table;
    }
}

TEST_F(SyncEngineTest, AFailingProjectionFailsThePullAfterThePageAndItsWatermarkAreStored) {
    // Writing any card row fails.
    onDb([](db::Sql& sql) {
        sql.exec(QStringLiteral(
            "CREATE TRIGGER no_karta BEFORE INSERT ON karta BEGIN SELECT RAISE(ABORT, 'no cards'); END"));
    });
    servePages({{0, page({cardOp(1)}, qint64(1), false)}});
    EXPECT_ANY_THROW(run(sync->pull(jan, {})));
    // The page and its watermark are stored before the projection runs, so the lag stays for a
    // later pull.
    EXPECT_EQ(sinceSeq(), 1);
    EXPECT_EQ(count(QStringLiteral("sync_oplog")), 1);
    EXPECT_TRUE(lags());
}

// The engine stores into and projects the database it was made for, whichever database the program
// uses meanwhile.
TEST_F(SyncEngineTest, PullsIntoItsOwnDatabaseWhicheverTheProgramUses) {
    servePages({{0, page({cardOp(1), cardOp(2)}, qint64(2), false)}});
    const std::shared_ptr<db::Database> own = DB::currentDatabase();
    // Switches the program to another database in the fixture's directory while the engine keeps
    // its own.
    DB::useDatabase(DB::openAt(dir.filePath(QStringLiteral("other.db"))));
    EXPECT_EQ(run(sync->pull(jan, {})), 2);
    // The other database gets neither ops nor cards.
    EXPECT_EQ(count(QStringLiteral("sync_oplog")), 0);
    EXPECT_EQ(count(QStringLiteral("karta")), 0);

    DB::useDatabase(own);
    EXPECT_EQ(count(QStringLiteral("karta")), 2);
    EXPECT_EQ(sinceSeq(), 2);
    EXPECT_FALSE(lags());
}

// A pulled edit of a field that an unsent local edit also changed leaves its line in the error
// journal, stamped by the engine's clock.
TEST_F(SyncEngineTest, APullJournalsConcurrentEditsOfUnsentLocalWrites) {
    saveKarta(QStringLiteral("Drogerie"));
    const QString gid = onDb([](db::Sql& sql) {
        return *sql.selectOne(QStringLiteral("SELECT gid FROM sync_gid WHERE etype = 'karta'"))->text(u"gid");
    });
    const synchro::Op edit{{"kind", "karta.edit"},
                           {"gid", gid},
                           {"etype", "karta"},
                           {"fields", synchro::Map{{"jmeno", "Drogerie Nová"}}},
                           {"origin", "c_00000000000000b1"},
                           {"ts", 1714557700.5},
                           {"opid", "c_00000000000000b1:1"}};
    servePages({{0, page({QString::fromUtf8(synchro::dumpsOp(edit))}, qint64(1), false)}});
    // Moves the fixture clock on five minutes; that move shows in the time stamp that opens the
    // journal line.
    clock.advance(std::chrono::minutes(5));

    // The edit is applied and the unsent local value loses, as the journal line ending in "LOCAL
    // value lost" records.
    EXPECT_EQ(run(sync->pull(jan, {})), 1);
    const std::vector<db::JournalRow> journal = run(DB::getBugJournalRows());
    ASSERT_EQ(journal.size(), 1u);
    EXPECT_TRUE(journal[0].msg.startsWith(
        QStringLiteral("2024-05-01T12:05:00.000\nLWW-CONFLICT karta gid=%1 field:jmeno: concurrent edit — "
                       "local \"Drogerie\" @1714557600.0/")
            .arg(gid)))
        << journal[0].msg.toStdString();
    EXPECT_TRUE(journal[0].msg.endsWith(QStringLiteral("→ LOCAL value lost (LWW)")));
}
