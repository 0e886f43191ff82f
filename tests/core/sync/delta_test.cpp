/*
 * Checks that the incremental projection of the sync log writes the program's tables as a full
 * rebuild from materialized seq 0 would. Each DeltaTest starts from projected tables built by
 * SetUp from `peer` operations. A test ingests more operations, mostly from `other`, reprojects,
 * and checks that the delta path ran, which rows it wrote, and that byGid or dump match a rebuild.
 * UnsafeDeltaTest runs a table of changes the delta must hand to the full rebuild. Each case's
 * arrange may ingest and project earlier operations itself before returning the ones that arrive,
 * and the test checks the logged reason and the rebuilt tables.
 */
#include "core/sync/projection_fixture.h"

#include "support/log_capture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

namespace test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

// Gids of what SetUp makes: two cards, wholesaler V1, orders O1 and O2, and reminder P1. V2 is
// made only by the tests that use it.
const QString K1 = QStringLiteral("g_000000000000c001");
const QString K2 = QStringLiteral("g_000000000000c002");
const QString V1 = QStringLiteral("g_00000000000000v1");
const QString V2 = QStringLiteral("g_00000000000000v2");
const QString O1 = QStringLiteral("g_000000000000o001");
const QString O2 = QStringLiteral("g_000000000000o002");
const QString P1 = QStringLiteral("g_000000000000p001");

// Two cards, a wholesaler, two orders with catalogue and custom lines and a reminder, projected.
class DeltaTest : public ProjectionTest {
protected:
    void SetUp() override {
        ProjectionTest::SetUp();
        // O1 holds catalogue product 5 ×2 and custom Limonáda ×1. O2 has no wholesaler and holds
        // custom Pivo ×4. The tests below read K1 at key 1, Limonáda at -1 and Pivo at -2, and
        // give the next new order key 3.
        ingest({peer.karta(K1, "Potraviny Novák"), peer.karta(K2, "Jednota"), peer.velkoobchod(V1, "Makro"),
                peer.order(O1, K1, V1), peer.line(O1, catKey(5), 2), peer.line(O1, ostKey("Limonáda"), 1),
                peer.order(O2, K2, nullptr, 2), peer.line(O2, ostKey("Pivo"), 4),
                peer.pozn(P1, K1, "zavolat")});
        // Tables start caught up with the log of nine operations, which puts the materialized seq
        // at 9.
        reproject();
    }

    // Projects what was ingested and tells whether the delta did it (else the full rebuild).
    bool reprojectedByDelta(synchro::Progress progress = {}) {
        const engine::Reprojection path = reproject(std::move(progress));
        // Every caller has ingested something first, so Nothing would mean the operations were
        // ignored.
        EXPECT_NE(path, engine::Reprojection::Nothing);
        return path == engine::Reprojection::Delta;
    }

    // The tables as a full rebuild of the same log writes them.
    QString rebuiltDump() {
        // With the materialized seq at 0, the whole log is projected again.
        onDb([](db::Sql& sql) { synchro::SyncStore(sql).setMaterializedSeq(0); });
        reproject();
        return dump();
    }
};

TEST_F(DeltaTest, ARemoteOrderEditRewritesItsLinesUnderItsKeyAndDropsUnusedCustomProducts) {
    const qint64 key = *localFor("order", O1);
    // The header gets a new note, Limonáda leaves O1 and catalogue product 7 ×3 joins it. A new
    // order o003 for K2 then uses Pivo.
    ingest({other.header(O1, K1, V1, "nová poznámka"), other.removeLine(O1, ostKey("Limonáda")),
            other.line(O1, catKey(7), 3)});
    ingest(
        {other.order("g_000000000000o003", K2, V1, 3), other.line("g_000000000000o003", ostKey("Pivo"), 1)});
    ASSERT_TRUE(reprojectedByDelta());

    // The edit keeps the order's key.
    EXPECT_EQ(localFor("order", O1), key);
    // rows quotes text and joins the columns of a row with |.
    EXPECT_EQ(rows(QStringLiteral("SELECT poznamka FROM objednavka WHERE id_objed = %1").arg(key)),
              QStringList{R"("nová poznámka")"});
    EXPECT_THAT(
        rows(QStringLiteral("SELECT id_vyrobku, mnozstvi FROM objed_zbozi WHERE id_objed = %1 ORDER BY 1")
                 .arg(key)),
        ElementsAre("5|2", "7|3"));
    // Limonáda is used by no line any more; the new order reuses the stored Pivo.
    EXPECT_THAT(rows(QStringLiteral("SELECT id_vyrobku, jmeno FROM vyrobek WHERE id_vyrobku < 0")),
                ElementsAre(R"(-2|"Pivo")"));
    EXPECT_EQ(rows(QStringLiteral("SELECT id_vyrobku FROM objed_zbozi WHERE id_objed = %1")
                       .arg(*localFor("order", "g_000000000000o003"))),
              QStringList{"-2"});
    // Compared by gid, so the new keys the rebuild gives custom products do not count. The order
    // still keeps its key.
    const auto delta = byGid();
    rebuiltDump(); // custom products get new keys; everything else keeps its key
    EXPECT_EQ(byGid(), delta);
    EXPECT_EQ(localFor("order", O1), key);
}

TEST_F(DeltaTest, AnEditLeavingTheLinesAsTheyWereLeavesTheirRowsAndAChangedQuantityRewritesThem) {
    const qint64 key = *localFor("order", O1);
    const QString lines =
        QStringLiteral(
            "SELECT rowid, id_vyrobku, mnozstvi FROM objed_zbozi WHERE id_objed = %1 ORDER BY rowid")
            .arg(key);
    // rowids show whether the lines were rewritten or left in place.
    const QStringList before = rows(lines);
    ASSERT_EQ(before.size(), 2);
    // Only the header changes, so both rows keep their rowids.
    ingest({other.header(O1, K1, V1, "jen hlavička")});
    ASSERT_TRUE(reprojectedByDelta());
    EXPECT_EQ(rows(lines), before);

    // A changed quantity rewrites the lines, yet they come back in the same order: 5|6, then -1|1.
    ingest({other.line(O1, catKey(5), 6)});
    ASSERT_TRUE(reprojectedByDelta());
    EXPECT_THAT(rows(QStringLiteral("SELECT id_vyrobku, mnozstvi FROM objed_zbozi WHERE id_objed = %1 "
                                    "ORDER BY rowid")
                         .arg(key)),
                ElementsAre("5|6", "-1|1"));
    const auto delta = byGid();
    rebuiltDump();
    EXPECT_EQ(byGid(), delta);
}

TEST_F(DeltaTest, ANewCardGetsTheKeyAboveEveryKeyEverBound) {
    // Binds key 7 to a gid with no row, as a deleted card leaves behind.
    onDb([](db::Sql& sql) {
        synchro::SyncStore(sql).bind(QStringLiteral("karta"), 7, QStringLiteral("g_gone"));
    });
    ingest({other.karta("g_000000000000c003", "Nová karta"),
            other.pozn("g_000000000000p003", "g_000000000000c003", "x")});
    ASSERT_TRUE(reprojectedByDelta());
    // 8 is above the highest bound key, 7, though card 7 has no row. The reminder arriving in the
    // same delta resolves to 8 too.
    EXPECT_EQ(localFor("karta", "g_000000000000c003"), 8);
    EXPECT_EQ(rows(QStringLiteral("SELECT id_karty FROM poznamka WHERE poznamka = 'x'")), QStringList{"8"});
    // The search text folds diacritics.
    EXPECT_EQ(rows(QStringLiteral("SELECT search_coll FROM karta_search WHERE id_karty = 8")),
              QStringList{R"("Nova karta")"});
}

TEST_F(DeltaTest, ACardNamedByANumberIsSearchedByTheTextItsRowHolds) {
    const QString card = QStringLiteral("g_000000000000c003");
    // jmeno arrives as a number, not as text.
    const synchro::Map fields{{"jmeno", 4711}, {"ico", "1"}, {"flags", 1}, {"time_upraveno", 1714000000.5}};
    ingest({other.stamp({{"kind", "karta.new"}, {"gid", card}, {"etype", "karta"}, {"fields", fields}})});
    ASSERT_TRUE(reprojectedByDelta());
    const QString search = QStringLiteral("SELECT search_coll FROM karta_search WHERE id_karty = %1")
                               .arg(*localFor("karta", card));
    // Both paths store the search text as "4711".
    EXPECT_EQ(rows(search), QStringList{R"("4711")"});
    rebuiltDump();
    EXPECT_EQ(rows(search), QStringList{R"("4711")"});
}

TEST_F(DeltaTest, LogRowsWithoutGidOnlyAdvanceTheMaterializedSeq) {
    const QString before = dump();
    // Two pushed log rows with empty JSON and no gid.
    onDb([](db::Sql& sql) {
        sql.exec(QStringLiteral(
            "INSERT INTO sync_oplog (opid, op_json, pushed) VALUES ('x:1', '{}', 1), ('x:2', '{}', 1)"));
    });
    LogCapture log;
    reproject();
    // The seq moves to the end of the log while the tables stay as they were.
    EXPECT_EQ(materializedSeq(), maxSeq());
    // section(…, 0, 0) keeps the dump up to the first SELECT hodnota. That leaves out the options
    // part, where the materialized seq changes.
    EXPECT_EQ(dump().section(QStringLiteral("SELECT hodnota"), 0, 0),
              before.section(QStringLiteral("SELECT hodnota"), 0, 0));
    // No full rebuild ran.
    EXPECT_THAT(log.joined().toStdString(), Not(HasSubstr("folded+materialised")));
}

TEST_F(DeltaTest, ARemoteDeletionOfAReminderNeverSeenLeavesOnlyABinding) {
    const QString before = dump();
    // A deletion of a reminder this device never had.
    ingest({other.del("g_000000000000p999", "pozn")});
    ASSERT_TRUE(reprojectedByDelta());
    // It binds the gid to the next reminder key, 2, and writes no row.
    EXPECT_EQ(localFor("pozn", "g_000000000000p999"), 2);
    QString expected = before;
    // The expected dump is the old one plus that binding, with the seq moved from 9 to 10 by the
    // one new log row.
    expected.replace(QStringLiteral(R"("pozn"|1|"g_000000000000p001")"),
                     QStringLiteral(R"("pozn"|1|"g_000000000000p001")"
                                    "\n"
                                    R"("pozn"|2|"g_000000000000p999")"));
    expected.replace(QStringLiteral("SyncMaterializedSeq'\n\"9\""),
                     QStringLiteral("SyncMaterializedSeq'\n\"10\""));
    EXPECT_EQ(dump(), expected);
}

TEST_F(DeltaTest, AnEditedOrderOfADeletedWholesalerGetsNoWholesaler) {
    ingest({other.del(V1, "velkoobchod")});
    reproject();
    // O1's header still names V1 after V1 was deleted.
    ingest({other.header(O1, K1, V1, "dál")});
    ASSERT_TRUE(reprojectedByDelta());
    // The order takes its new note but points at no wholesaler.
    EXPECT_EQ(rows(QStringLiteral("SELECT id_velkoobchod, poznamka FROM objednavka WHERE id_objed = %1")
                       .arg(*localFor("order", O1))),
              QStringList{R"(NULL|"dál")"});
}

// A wholesaler whose key, after its deletion, went on as the row of another of its name names no row.
TEST_F(DeltaTest, AnEditedOrderOfADeletedWholesalerGetsNoWholesalerThoughItsKeyLivesOn) {
    // V2 has V1's name, so both share one row.
    ingest({other.velkoobchod(V2, "Makro")});
    reproject();
    ingest({other.del(V1, "velkoobchod")});
    reproject();
    // After V1's deletion its key goes on as V2's row, yet O1 naming V1 must not take it.
    ASSERT_EQ(localFor("velkoobchod", V1), localFor("velkoobchod", V2));
    ingest({other.header(O1, K1, V1, "dál")});
    ASSERT_TRUE(reprojectedByDelta());
    EXPECT_EQ(rows(QStringLiteral("SELECT id_velkoobchod, poznamka FROM objednavka WHERE id_objed = %1")
                       .arg(*localFor("order", O1))),
              QStringList{R"(NULL|"dál")"});
    // The delta agrees with a fresh rebuild of the same log.
    EXPECT_EQ(byGid(), freshByGid());
}

// The row of several wholesalers of one name shows the one with the greatest latest stamp, whichever
// of them changes.
TEST_F(DeltaTest, ARowOfSeveralWholesalersShowsTheNewestOfThem) {
    // other stamps later than peer's V1, so the shared row shows V2's priorita 7.
    synchro::Op second = other.velkoobchod(V2, "Makro");
    second.find(u"fields")->map()->set(QStringLiteral("priorita"), 7);
    ingest({second});
    reproject();
    ASSERT_EQ(localFor("velkoobchod", V2), localFor("velkoobchod", V1));

    struct Step {
        const char* what;
        synchro::Op op;
        const char* priorita;
    };
    // `peer` stamps earlier than `other`.
    Step steps[] = {
        {"an edit older than the shown one", peer.velkoobchod(V1, "Makro", "velkoobchod.edit"), "7"},
        {"an edit of the shown one", other.velkoobchod(V2, "Makro", "velkoobchod.edit"), "8"},
        {"an edit newer than the shown one", other.velkoobchod(V1, "Makro", "velkoobchod.edit"), "9"}};
    // Expected: the older peer edit leaves 7, editing the shown V2 gives 8, and a newer edit of V1
    // takes over with 9.
    steps[0].op.find(u"fields")->map()->set(QStringLiteral("priorita"), 1);
    steps[1].op.find(u"fields")->map()->set(QStringLiteral("priorita"), 8);
    steps[2].op.find(u"fields")->map()->set(QStringLiteral("priorita"), 9);
    for (const Step& step : steps) {
        ingest({step.op});
        ASSERT_TRUE(reprojectedByDelta()) << step.what;
        EXPECT_EQ(rows(QStringLiteral("SELECT priorita FROM velkoobchod WHERE jmeno = 'Makro'")),
                  QStringList{step.priorita})
            << step.what;
        EXPECT_EQ(byGid(), freshByGid()) << step.what;
    }
}

TEST_F(DeltaTest, ProgressIsShownFrom200ChangedEntities) {
    // 199 and then 200 changed cards. Their gids start with "g_199" or "g_200", followed by i in
    // 13 digits, so the rounds never collide.
    for (const int count : {199, 200}) {
        std::vector<synchro::Op> ops;
        for (int i = 0; i < count; ++i)
            ops.push_back(
                other.karta(QStringLiteral("g_%1%2").arg(count).arg(i, 13, 10, QLatin1Char('0')), "K"));
        ingest(ops);
        ProgressLog progress;
        ASSERT_TRUE(reprojectedByDelta(progress.callback()));
        // Below 200 nothing is reported. At 200 the reports are half and whole.
        if (count == 199)
            EXPECT_TRUE(progress.reports.empty());
        else
            EXPECT_THAT(progress.fractions(), ElementsAre(0.5, 1.0));
        // Every report arrives on the main thread.
        EXPECT_TRUE(progress.allOnMainThread);
    }
}

TEST_F(DeltaTest, NeedsReprojectWhileTheTablesLagTheLog) {
    // Right after SetUp the tables are caught up.
    EXPECT_FALSE(needsReproject());
    ingest({other.karta(K1, "Potraviny Nováková", "karta.edit")});
    EXPECT_TRUE(needsReproject());
    reproject();
    EXPECT_FALSE(needsReproject());
    // K1 has key 1, and its search text follows the edit.
    EXPECT_EQ(rows(QStringLiteral("SELECT search_coll FROM karta_search WHERE id_karty = 1")),
              QStringList{R"("Potraviny Novakova")"});
}

// A change only the full rebuild decides: what it does first, the operations that then arrive,
// the reason the delta gives, and a check of the rebuilt tables.
struct UnsafeCase {
    const char* name;
    std::function<std::vector<synchro::Op>(DeltaTest&, Peer&)> arrange;
    const char* reason;
    std::function<void(DeltaTest&)> check;
};

// The using-declarations make DeltaTest's protected helpers public, so the free functions and case
// lambdas can call them through self().
class UnsafeDeltaTest : public DeltaTest, public ::testing::WithParamInterface<UnsafeCase> {
public:
    using DeltaTest::ingest;
    using DeltaTest::localFor;
    using DeltaTest::onDb;
    using DeltaTest::reproject;
    using DeltaTest::rows;
};

TEST_P(UnsafeDeltaTest, FallsBackToTheFullRebuild) {
    const UnsafeCase& c = GetParam();
    // arrange may ingest and project its own earlier operations before answering the ones that
    // arrive now.
    const std::vector<synchro::Op> ops = c.arrange(*this, other);
    ingest(ops);
    LogCapture log;
    reproject();
    const std::string lines = log.joined().toStdString();
    // The case's reason, plus the generic fallback and rebuild lines in the log, show that the
    // delta handed over.
    EXPECT_THAT(lines, HasSubstr(c.reason));
    EXPECT_THAT(lines, HasSubstr("sync.render.delta: cascade/VO-relevant delta ("));
    EXPECT_THAT(lines, HasSubstr("sync.render: folded+materialised"));
    if (c.check)
        c.check(*this);
    // The result matches a fresh rebuild by gid, and a rebuild of this database row for row.
    EXPECT_EQ(byGid(), freshByGid());
    const QString projected = dump();
    EXPECT_EQ(rebuiltDump(), projected);
}

// Ingests and projects first, then hands back then. The cast holds because arrange is called only
// with *this of an UnsafeDeltaTest.
std::vector<synchro::Op> arrangeAndProject(DeltaTest& t, std::vector<synchro::Op> first,
                                           std::vector<synchro::Op> then) {
    static_cast<UnsafeDeltaTest&>(t).ingest(first);
    static_cast<UnsafeDeltaTest&>(t).reproject();
    return then;
}

// The same cast, for the case lambdas.
UnsafeDeltaTest& self(DeltaTest& t) {
    return static_cast<UnsafeDeltaTest&>(t);
}

// Each case gives its name, its arrangement, a substring of the logged reason and an optional
// check of the rebuilt tables.
const UnsafeCase kUnsafeCases[] = {
    {"CardDeleted", [](DeltaTest&, Peer& p) { return std::vector{p.del(K2, "karta")}; },
     "card g_000000000000c002 deleted", nullptr},
    {"WholesalerDeleted", [](DeltaTest&, Peer& p) { return std::vector{p.del(V1, "velkoobchod")}; },
     "wholesaler g_00000000000000v1 deleted", nullptr},
    {"WholesalerRenamed",
     [](DeltaTest&, Peer& p) { return std::vector{p.velkoobchod(V1, "Makro Brno", "velkoobchod.edit")}; },
     "renamed", nullptr},
    {"NewWholesalerNamedLikeABuiltInOne",
     [](DeltaTest&, Peer& p) { return std::vector{p.velkoobchod("g_00000000000000v9", "Vlastní závoz")}; },
     "takes a built-in name",
     [](DeltaTest& t) { EXPECT_EQ(self(t).localFor("velkoobchod", "g_00000000000000v9"), 0); }},
    {"NewWholesalerNamedLikeAnother",
     [](DeltaTest&, Peer& p) { return std::vector{p.velkoobchod("g_00000000000000v9", "Makro")}; },
     "named like an existing one", nullptr},
    // The built-in row now carries another name: the rebuild still gives the name its built-in key.
    {"NewWholesalerTakesTheNameOfARenamedBuiltInOne",
     [](DeltaTest& t, Peer& p) {
         // A wholesaler named like the built-in row takes its name, then is renamed away from it.
         std::vector<synchro::Op> first{p.velkoobchod("g_00000000000000v8", "Vlastní závoz")};
         // With no operations to follow, this only ingests and projects.
         arrangeAndProject(t, first, {});
         std::vector<synchro::Op> renamed{
             p.velkoobchod("g_00000000000000v8", "Vlastní závoz Brno", "velkoobchod.edit")};
         // A second wholesaler with the built-in name. The check expects it at key 0.
         std::vector<synchro::Op> then{p.velkoobchod("g_00000000000000v9", "Vlastní závoz")};
         return arrangeAndProject(t, renamed, then);
     },
     "takes a built-in name",
     [](DeltaTest& t) { EXPECT_EQ(self(t).localFor("velkoobchod", "g_00000000000000v9"), 0); }},
    // Written one after the other, the second row would replace the first.
    {"TwoNewWholesalersWithOneName",
     [](DeltaTest&, Peer& p) {
         // Two new wholesalers named Nový arrive in one delta with an order of the first.
         std::vector<synchro::Op> ops{p.velkoobchod("g_00000000000000v8", "Nový"),
                                      p.velkoobchod("g_00000000000000v9", "Nový"),
                                      p.order("g_000000000000o009", K1, "g_00000000000000v8")};
         return ops;
     },
     "two changed wholesalers named \"Nový\"",
     [](DeltaTest& t) {
         // The new order, key 3 after O1 and O2, shows the single row Nový.
         EXPECT_EQ(self(t).rows("SELECT v.jmeno FROM objednavka o JOIN velkoobchod v USING (id_velkoobchod) "
                                "WHERE o.id_objed = 3"),
                   QStringList{R"("Nový")"});
     }},
    {"ReminderOfADeletedCard",
     [](DeltaTest& t, Peer& p) {
         // K2 is deleted and projected first. The reminder then names it.
         std::vector<synchro::Op> first{p.del(K2, "karta")};
         std::vector<synchro::Op> then{p.pozn("g_000000000000p009", K2, "nový")};
         return arrangeAndProject(t, first, then);
     },
     "belongs to a card without a row", nullptr},
    {"OrderOfANeverBoundCard",
     [](DeltaTest&, Peer& p) {
         // This card gid was never bound.
         return std::vector{p.order("g_000000000000o009", "g_00000000000unknw", nullptr)};
     },
     "belongs to a card without a row", nullptr},
    {"OrderOfAWholesalerNeitherChangedNorBound",
     [](DeltaTest&, Peer& p) { return std::vector{p.order("g_000000000000o009", K1, "g_0000000000unknvo")}; },
     "names an unknown wholesaler", nullptr},
    // The only order that keeps a deleted card in the tables goes: the card goes with it.
    {"LastChildOfARevivedCardDeleted",
     [](DeltaTest& t, Peer& p) {
         // The edited O2 header keeps the deleted K2 in the tables.
         std::vector<synchro::Op> first{p.del(K2, "karta"), p.header(O2, K2, nullptr, "po smazání")};
         std::vector<synchro::Op> then{p.del(O2, "order")};
         return arrangeAndProject(t, first, then);
     },
     "leaves a revived card",
     [](DeltaTest& t) {
         // Deleting O2 takes K2's Jednota row with it.
         EXPECT_TRUE(self(t).rows("SELECT * FROM karta WHERE jmeno = 'Jednota'").isEmpty());
     }},
    // A deleted card edited again comes back with the order and reminder it had.
    {"CardReturnsToItsEarlierChildren",
     [](DeltaTest& t, Peer& p) {
         // K1 is deleted and projected, and the edit then brings it back.
         std::vector<synchro::Op> first{p.del(K1, "karta")};
         std::vector<synchro::Op> then{p.karta(K1, "Potraviny Novák", "karta.edit")};
         return arrangeAndProject(t, first, then);
     },
     "card g_000000000000c001 returns to earlier reminders or orders",
     [](DeltaTest& t) {
         // Its order and reminder return under key 1.
         EXPECT_EQ(self(t).rows("SELECT count(*) FROM objednavka WHERE id_karty = 1"), QStringList{"1"});
         EXPECT_EQ(self(t).rows("SELECT count(*) FROM poznamka WHERE id_karty = 1"), QStringList{"1"});
     }},
    {"NewCardWhoseReminderCameFirst",
     [](DeltaTest& t, Peer& p) {
         // The reminder arrives and is projected before its card exists.
         std::vector<synchro::Op> first{p.pozn("g_000000000000p009", "g_000000000000c009", "dřív")};
         std::vector<synchro::Op> then{p.karta("g_000000000000c009", "Pozdě")};
         return arrangeAndProject(t, first, then);
     },
     "card g_000000000000c009 returns to earlier reminders or orders",
     [](DeltaTest& t) {
         EXPECT_EQ(self(t).rows("SELECT count(*) FROM poznamka WHERE poznamka = 'dřív'"), QStringList{"1"});
     }},
    {"NewWholesalerNamedByAnEarlierOrder",
     [](DeltaTest& t, Peer& p) {
         // An order names v9 before v9 exists.
         std::vector<synchro::Op> first{p.order("g_000000000000o009", K1, "g_00000000000000v9")};
         std::vector<synchro::Op> then{p.velkoobchod("g_00000000000000v9", "Nový VO")};
         return arrangeAndProject(t, first, then);
     },
     "is named by earlier orders",
     [](DeltaTest& t) {
         // Once v9 arrives, the order shows its name.
         EXPECT_EQ(self(t).rows("SELECT v.jmeno FROM objednavka o JOIN velkoobchod v USING (id_velkoobchod) "
                                "WHERE o.id_objed = 3"),
                   QStringList{R"("Nový VO")"});
     }},
    // Deleted, its built-in row stayed with the preset values; edited again, it is back in its orders.
    {"DeletedWholesalerOfABuiltInNameEditedAgain",
     [](DeltaTest& t, Peer& p) {
         // arrangeAndProject runs twice: first v8 with its order, then the deletion, so only the
         // new edit arrives in the delta.
         std::vector<synchro::Op> first{p.velkoobchod("g_00000000000000v8", "Vlastní závoz"),
                                        p.order("g_000000000000o009", K1, "g_00000000000000v8")};
         arrangeAndProject(t, first, {});
         std::vector<synchro::Op> deleted{p.del("g_00000000000000v8", "velkoobchod")};
         std::vector<synchro::Op> then{
             p.velkoobchod("g_00000000000000v8", "Vlastní závoz", "velkoobchod.edit")};
         return arrangeAndProject(t, deleted, then);
     },
     "wholesaler g_00000000000000v8 is named by earlier orders",
     [](DeltaTest& t) {
         EXPECT_EQ(self(t).rows("SELECT v.jmeno FROM objednavka o JOIN velkoobchod v USING (id_velkoobchod) "
                                "WHERE o.id_objed = 3"),
                   QStringList{R"("Vlastní závoz")"});
     }},
    // The key of a built-in row holds only its built-in name.
    {"BuiltInWholesalerRenamed",
     [](DeltaTest& t, Peer& p) {
         // Named Morvane, this gid takes the built-in row.
         std::vector<synchro::Op> first{p.velkoobchod("g_0000000000000001", "Morvane")};
         std::vector<synchro::Op> then{
             p.velkoobchod("g_0000000000000001", "Morvane Brno", "velkoobchod.edit")};
         return arrangeAndProject(t, first, then);
     },
     "wholesaler g_0000000000000001 holds a built-in key under another name",
     [](DeltaTest& t) {
         // After the rename, row 1 still holds Morvane with margin 25, and the gid has moved to
         // the new key 3.
         EXPECT_EQ(self(t).rows("SELECT jmeno, marze FROM velkoobchod WHERE id_velkoobchod = 1"),
                   QStringList{R"("Morvane"|25)"});
         EXPECT_EQ(self(t).localFor("velkoobchod", "g_0000000000000001"), 3);
     }},
    // A row stands for the wholesalers bound to its key; one of them under another name needs a row
    // of its own.
    {"WholesalerSharesItsKeyWithOneOfAnotherName",
     [](DeltaTest& t, Peer& p) {
         // v9 "Jiný" is ingested but not projected. Binding it to V1's key 2 and marking the log
         // done makes key 2 stand for two names.
         self(t).ingest({p.velkoobchod("g_00000000000000v9", "Jiný")});
         self(t).onDb([](db::Sql& sql) {
             synchro::SyncStore store(sql);
             store.bind(QStringLiteral("velkoobchod"), 2, QStringLiteral("g_00000000000000v9"));
             store.setMaterializedSeq(store.maxOplogSeq());
         });
         // An edit of V1 then meets that shared key.
         return std::vector{p.velkoobchod(V1, "Makro", "velkoobchod.edit")};
     },
     "wholesaler g_00000000000000v1 shares its key with g_00000000000000v9 of another name",
     [](DeltaTest& t) {
         // The rebuild gives each name its own row.
         EXPECT_EQ(self(t).rows("SELECT count(*) FROM velkoobchod WHERE jmeno IN ('Makro', 'Jiný')"),
                   QStringList{"2"});
     }},
};

// Instances are named by case, for example
// Cases/UnsafeDeltaTest.FallsBackToTheFullRebuild/CardDeleted.
INSTANTIATE_TEST_SUITE_P(Cases, UnsafeDeltaTest, ::testing::ValuesIn(kUnsafeCases),
                         [](const ::testing::TestParamInfo<UnsafeCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
} // namespace test
