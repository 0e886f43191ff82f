/*
 * Tests the full rebuild of the user tables from the sync log. Each test ingests a peer's
 * operations, calls reproject() and compares table rows, gid bindings and the materialised
 * sequence with what the log implies. The cases cover removing local rows that no operation
 * describes and merging wholesalers by name, with built-in names keeping keys 0 and 1. They also
 * cover choosing keys that no binding ever held, spreading equal timestamps to avoid unique
 * collisions, progress reports across threads, and a failing rebuild that leaves the database as
 * it was.
 */
#include "core/sync/projection_fixture.h"

#include "core/sync/fold_worker.h"
#include "support/log_capture.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Adds nothing to the projection fixture and only names the suite.
class RebuildTest : public ProjectionTest {};

// The names of this process's threads, as the system keeps them.
QStringList threadNames() {
    QStringList names;
    // Reads Linux's /proc/self/task, which has one directory per thread. A thread that exits
    // between the listing and the open is skipped because its comm file no longer opens.
    for (const QString& task :
         QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(QStringLiteral("/proc/self/task/%1/comm").arg(task));
        if (comm.open(QIODevice::ReadOnly))
            names << QString::fromUtf8(comm.readAll()).trimmed();
    }
    return names;
}

// The two built-in wholesaler rows in the format of rows(): columns joined by '|' with text
// quoted. When no operation names them, the rebuild writes these preset values.
const QString kBuiltIns[] = {QStringLiteral(R"(0|"Vlastní závoz"|0|0|""|19|0|0)"),
                             QStringLiteral(R"(1|"Morvane"|1|1|""|25|1|0)")};

TEST_F(RebuildTest, LogWithoutLiveEntitiesLeavesOnlyTheBuiltInWholesalers) {
    // A local row that no operation describes does not survive.
    onDb([](db::Sql& sql) {
        sql.execute(QStringLiteral("INSERT INTO karta (id_karty, jmeno) VALUES (40, 'místní')"));
        // The negative key puts this row among the custom products, the only part of vyrobek
        // checked below.
        sql.execute(QStringLiteral("INSERT INTO vyrobek (id_vyrobku, jmeno) VALUES (-3, 'vlastní')"));
    });
    reproject();
    EXPECT_THAT(rows(QStringLiteral("SELECT * FROM velkoobchod ORDER BY 1")),
                ElementsAre(kBuiltIns[0], kBuiltIns[1]));
    EXPECT_TRUE(rows(QStringLiteral("SELECT * FROM karta")).isEmpty());
    EXPECT_TRUE(rows(QStringLiteral("SELECT * FROM vyrobek WHERE id_vyrobku < 0")).isEmpty());
    // An empty log materialises nothing, so the sequence stays at 0.
    EXPECT_EQ(materializedSeq(), 0);

    // A card is created and then deleted. The fold writes no card, yet the materialised sequence
    // still advances to 2, past both ingested operations.
    ingest({peer.karta("g_000000000000c001", "Potraviny"), peer.del("g_000000000000c001", "karta")});
    reproject();
    EXPECT_TRUE(rows(QStringLiteral("SELECT * FROM karta")).isEmpty());
    EXPECT_EQ(rows(QStringLiteral("SELECT count(*) FROM velkoobchod")), QStringList{"2"});
    EXPECT_EQ(materializedSeq(), 2);
}

TEST_F(RebuildTest, WholesalersWithOneNameShareOneRowAndBuiltInNamesTakeTheBuiltInKeys) {
    // Of one name, the row shows the wholesaler with the greatest latest stamp (the second in the log),
    // and of equal stamps the one with the greater gid.
    const synchro::Op first = peer.velkoobchod("g_00000000000000v1", "Makro");
    synchro::Op second = peer.velkoobchod("g_00000000000000v2", "Makro");
    // Setting priorita to 9 on the second Makro shows which of the two same-named wholesalers the
    // merged row holds.
    second.find(u"fields")->map()->set(QStringLiteral("priorita"), 9);
    synchro::Op tieHigh = peer.velkoobchod("g_00000000000000v7", "Jednota");
    tieHigh.find(u"fields")->map()->set(QStringLiteral("priorita"), 7);
    // The copy keeps the same stamp but gets the smaller gid v6 and its own opid. The tie is
    // therefore decided by gid: v7 wins and the Jednota row shows priorita 7.
    synchro::Op tieLow = tieHigh;
    tieLow.set(QStringLiteral("gid"), QStringLiteral("g_00000000000000v6"));
    tieLow.set(QStringLiteral("opid"), peer.origin() + QStringLiteral(":tie"));
    tieLow.find(u"fields")->map()->set(QStringLiteral("priorita"), 6);
    synchro::Op nameless1 = peer.velkoobchod("g_00000000000000v4", "");
    synchro::Op nameless2 = peer.velkoobchod("g_00000000000000v5", "");
    // v3 takes the built-in name Vlastní závoz and is written under key 0 with its own values. The
    // order names the nameless v4, so the merge of v4 and v5 can be checked through objednavka.
    ingest({first, second, peer.velkoobchod("g_00000000000000v3", "Vlastní závoz"), tieHigh, tieLow,
            nameless1, nameless2, peer.karta("g_000000000000c001", "Potraviny"),
            peer.order("g_000000000000o001", "g_000000000000c001", "g_00000000000000v4")});
    reproject();

    // Keys 0 and 1 are built-in, Makro gets 2, Jednota 3 and the merged nameless pair 4. Morvane,
    // which no operation names, keeps its preset row.
    EXPECT_THAT(rows(QStringLiteral("SELECT * FROM velkoobchod ORDER BY 1")),
                ElementsAre(R"(0|"Vlastní závoz"|3|1|"vo@example.cz"|20|0|0)", kBuiltIns[1],
                            R"(2|"Makro"|9|1|"vo@example.cz"|20|0|0)",
                            R"(3|"Jednota"|7|1|"vo@example.cz"|20|0|0)",
                            R"(4|""|3|1|"vo@example.cz"|20|0|0)"));
    // Both Makro gids bind to the one merged key 2.
    EXPECT_EQ(localFor("velkoobchod", "g_00000000000000v1"), 2);
    EXPECT_EQ(localFor("velkoobchod", "g_00000000000000v2"), 2);
    EXPECT_EQ(localFor("velkoobchod", "g_00000000000000v3"), 0);
    // Wholesalers without a name are merged too: the column is unique, and replacing one row by the
    // other would leave the order pointing nowhere.
    EXPECT_EQ(localFor("velkoobchod", "g_00000000000000v4"), 4);
    EXPECT_EQ(localFor("velkoobchod", "g_00000000000000v5"), 4);
    EXPECT_EQ(rows(QStringLiteral("SELECT id_velkoobchod FROM objednavka")), QStringList{"4"});
    EXPECT_EQ(byGid(), freshByGid());
}

// A wholesaler renamed away from a built-in name is an ordinary one under a key of its own, with the
// orders that name it; the built-in row comes back with its preset values.
TEST_F(RebuildTest, ARenamedBuiltInWholesalerMovesAndTheBuiltInRowComesBack) {
    // This gid lands on key 1 only because its operation uses the built-in name Morvane, and its
    // own values replace the preset ones (priorita 3 instead of 1).
    const QString morvane = QStringLiteral("g_0000000000000001");
    ingest({peer.velkoobchod(morvane, "Morvane"), peer.karta("g_000000000000c001", "Potraviny"),
            peer.order("g_000000000000o001", "g_000000000000c001", morvane)});
    reproject();
    EXPECT_THAT(rows(QStringLiteral("SELECT * FROM velkoobchod ORDER BY 1")),
                ElementsAre(kBuiltIns[0], R"(1|"Morvane"|3|1|"vo@example.cz"|20|0|0)"));

    // After the rename the name matches no built-in, so the wholesaler moves to the first free key
    // 2, key 1 gets its preset row back, and the order follows to 2.
    ingest({peer.velkoobchod(morvane, "Morvane Brno", "velkoobchod.edit")});
    reproject();
    EXPECT_THAT(rows(QStringLiteral("SELECT * FROM velkoobchod ORDER BY 1")),
                ElementsAre(kBuiltIns[0], kBuiltIns[1], R"(2|"Morvane Brno"|3|1|"vo@example.cz"|20|0|0)"));
    EXPECT_EQ(rows(QStringLiteral("SELECT id_velkoobchod FROM objednavka")), QStringList{"2"});
    EXPECT_EQ(byGid(), freshByGid());
}

// o001 has only a header with a card and no catalogue, o002 has catalogue 3 but no card, and o003
// has card and catalogue 4. All three are bound, but only o003 becomes an objednavka row.
TEST_F(RebuildTest, OrdersWithoutCatalogueOrCardGetOnlyABinding) {
    const QString card = QStringLiteral("g_000000000000c001");
    // The first order's catalogue was never set: only its header arrived.
    ingest({peer.karta(card, "Potraviny"), peer.header("g_000000000000o001", card, nullptr, "bez katalogu"),
            peer.order("g_000000000000o002", nullptr, nullptr, 3),
            peer.line("g_000000000000o002", catKey(6), 1), peer.order("g_000000000000o003", card, nullptr, 4),
            peer.line("g_000000000000o003", ostKey("Limonáda"), 3)});
    reproject();

    EXPECT_TRUE(localFor("order", "g_000000000000o001").has_value());
    EXPECT_TRUE(localFor("order", "g_000000000000o002").has_value());
    // The key of the only order that is written; its custom-product line maps to -1.
    const qint64 written = *localFor("order", "g_000000000000o003");
    EXPECT_EQ(rows(QStringLiteral("SELECT id_objed, id_to FROM objednavka")),
              QStringList{QStringLiteral("%1|4").arg(written)});
    EXPECT_EQ(rows(QStringLiteral("SELECT id_objed, id_vyrobku, mnozstvi FROM objed_zbozi")),
              QStringList{QStringLiteral("%1|-1|3").arg(written)});
}

TEST_F(RebuildTest, RowsEqualButForTheirKeyAreStoredAThousandthOfASecondApart) {
    const QString card = QStringLiteral("g_000000000000c001");
    // Captures the log from here on so the collision messages can be checked below.
    LogCapture log;
    ingest({peer.karta(card, "Potraviny"), peer.pozn("g_000000000000p001", card, "zavolat", 1714000100.0),
            peer.pozn("g_000000000000p002", card, "zavolat", 1714000100.0),
            peer.pozn("g_000000000000p003", card, "zavolat", 1714000100.0),
            peer.velkoobchod("g_00000000000000v1", "Makro"),
            peer.order("g_000000000000o001", card, "g_00000000000000v1", 1, "stejná"),
            peer.order("g_000000000000o002", card, "g_00000000000000v1", 1, "stejná")});
    reproject();

    // Formats a time the way rows() renders a real: 17 significant digits followed by 'r'.
    auto time = [](double t) { return QString::number(t, 'g', 17) + QLatin1Char('r'); };
    const double zadano = 1714000100.0;
    // Equal reminders keep the first one's stamp and move each later one another 0.001 s. The
    // expected values add 0.001 twice instead of adding 0.002, because the two sums need not be
    // equal in doubles.
    EXPECT_THAT(
        rows(QStringLiteral("SELECT id_pozn, time_zadano FROM poznamka ORDER BY 1")),
        ElementsAre("1|" + time(zadano), "2|" + time(zadano + 0.001), "3|" + time(zadano + 0.001 + 0.001)));
    // The two orders differ only by key, so the second also moves 0.001 s past the time the order
    // helper gives both.
    EXPECT_THAT(rows(QStringLiteral("SELECT id_objed, time_navstevy FROM objednavka ORDER BY 1")),
                ElementsAre("1|" + time(1714000200.0), "2|" + time(1714000200.0 + 0.001)));
    // A unique collision makes the rebuild redo that table row by row, and it logs one message for
    // reminders and one for orders.
    EXPECT_THAT(log.joined().toStdString(),
                HasSubstr("sync.render: poznamka UNIQUE collision — redo per-row (guarded)"));
    EXPECT_THAT(log.joined().toStdString(),
                HasSubstr("sync.render: objednavka UNIQUE collision — redo orders per-row (guarded)"));
}

TEST_F(RebuildTest, ACustomProductUsedByTwoOrdersIsOneRowAndCatalogueProductsStay) {
    const QString card = QStringLiteral("g_000000000000c001");
    ingest({peer.karta(card, "Potraviny"), peer.order("g_000000000000o001", card, nullptr),
            peer.line("g_000000000000o001", ostKey("Limonáda"), 2),
            peer.line("g_000000000000o001", catKey(7), 1), peer.order("g_000000000000o002", card, nullptr, 2),
            peer.line("g_000000000000o002", ostKey("Pivo"), 1),
            peer.line("g_000000000000o002", ostKey("Limonáda"), 5)});
    // With nothing materialised yet, the first call rebuilds everything.
    EXPECT_EQ(reproject(), engine::Reprojection::FullRebuild);
    EXPECT_EQ(reproject(), engine::Reprojection::Nothing); // already current: changes nothing

    // One row per distinct custom product, numbered downward in order of first use: Limonáda -1
    // (used by both orders) and Pivo -2.
    EXPECT_THAT(rows(QStringLiteral("SELECT * FROM vyrobek WHERE id_vyrobku < 0 ORDER BY 1 DESC")),
                ElementsAre(R"(-1|NULL|"Limonáda"|"0,5 l"|""|1500)", R"(-2|NULL|"Pivo"|"0,5 l"|""|1500)"));
    EXPECT_THAT(rows(QStringLiteral("SELECT id_objed, id_vyrobku, mnozstvi FROM objed_zbozi ORDER BY 1, 2")),
                ElementsAre("1|-1|2", "1|7|1", "2|-2|1", "2|-1|5"));
    // The 400 catalogue products already in the database stay untouched by the rebuild.
    EXPECT_EQ(rows(QStringLiteral("SELECT count(*) FROM vyrobek WHERE id_vyrobku > 0")), QStringList{"400"});
}

TEST_F(RebuildTest, NewEntitiesTakeTheSmallestKeyNoBindingEverHeldAndBoundOnesKeepTheirs) {
    onDb([](db::Sql& sql) {
        synchro::SyncStore store(sql);
        // Keys 1 and 5 are bound to gids no operation names, and key 2 to a card that will arrive.
        // Key 2 is also held for wholesalers.
        for (const auto& [key, gid] : {std::pair{1, "g_gone1"}, {2, "g_000000000000c002"}, {5, "g_gone5"}})
            store.bind(QStringLiteral("karta"), key, QString::fromLatin1(gid));
        store.bind(QStringLiteral("velkoobchod"), 2, QStringLiteral("g_gonev2"));
    });
    ingest({peer.karta("g_000000000000c001", "A"), peer.karta("g_000000000000c002", "B"),
            peer.karta("g_000000000000c003", "C"), peer.karta("g_000000000000c004", "D"),
            peer.velkoobchod("g_00000000000000v1", "Makro")});
    reproject();

    // Keys 1, 2 and 5 have been held, so the unbound new cards take 3, 4 and then 6, while c002
    // keeps the 2 it was bound to.
    EXPECT_EQ(localFor("karta", "g_000000000000c001"), 3);
    EXPECT_EQ(localFor("karta", "g_000000000000c002"), 2);
    EXPECT_EQ(localFor("karta", "g_000000000000c003"), 4);
    EXPECT_EQ(localFor("karta", "g_000000000000c004"), 6);
    // Wholesaler keys 0 and 1 are built-in and 2 has been held, so the first free key is 3.
    EXPECT_EQ(localFor("velkoobchod", "g_00000000000000v1"), 3);

    // Resetting the materialised sequence to 0 forces another full rebuild, which must reproduce
    // the same dump, keys included.
    const QString first = dump();
    onDb([](db::Sql& sql) { synchro::SyncStore(sql).setMaterializedSeq(0); });
    reproject();
    EXPECT_EQ(dump(), first);
}

TEST_F(RebuildTest, AnOrderOfADeletedWholesalerHasNoWholesalerRow) {
    const QString card = QStringLiteral("g_000000000000c001");
    ingest({peer.velkoobchod("g_00000000000000v1", "Makro"), peer.karta(card, "Potraviny"),
            peer.order("g_000000000000o001", card, "g_00000000000000v1")});
    reproject();
    // Deleting the wholesaler leaves the order with a NULL id_velkoobchod instead of a key that
    // names no row.
    ingest({peer.del("g_00000000000000v1", "velkoobchod")});
    reproject();
    EXPECT_EQ(rows(QStringLiteral("SELECT id_velkoobchod FROM objednavka")), QStringList{"NULL"});
}

TEST_F(RebuildTest, ReportsProgressOnTheMainThreadAndFoldsOnTheWorker) {
    std::vector<synchro::Op> ops;
    // 700 cards with gids zero-padded to 16 digits, enough rows for several progress reports.
    for (int i = 0; i < 700; ++i)
        ops.push_back(peer.karta(QStringLiteral("g_%1").arg(i, 16, 10, QLatin1Char('0')),
                                 QStringLiteral("Karta %1").arg(i)));
    ingest(ops);
    ProgressLog progress;
    QStringList threadsWhileFolding;
    const synchro::Progress report = progress.callback();
    // Thread names are sampled while the fraction is at most 0.5, the folding phase, when the
    // worker thread should exist.
    reproject([&](const QString& label, std::optional<double> fraction) {
        if (fraction && *fraction <= 0.5)
            threadsWhileFolding = threadNames();
        report(label, fraction);
    });

    // The system keeps the first 15 bytes of a thread's name.
    const QString worker = QStringLiteral("tarvik_fold_worker").left(15);
    EXPECT_TRUE(threadsWhileFolding.contains(worker)) << threadsWhileFolding.join(' ').toStdString();
    // The thread ends after the fold, freeing what it held on its own.
    QElapsedTimer waited;
    waited.start();
    // Polls for up to 30 seconds while processing events, since the worker may still be finishing
    // when the rebuild returns.
    while (threadNames().contains(worker) && waited.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_FALSE(threadNames().contains(worker));
    // The fold ran on the worker, yet every report must have arrived on the main thread.
    EXPECT_TRUE(progress.allOnMainThread);
    for (const auto& [label, fraction] : progress.reports)
        EXPECT_EQ(label, "Sestavuji data");
    // One page folded (0.5), then 702 rows written: a report every 200 rows and one at the end.
    EXPECT_THAT(progress.fractions(),
                ElementsAre(0.5, 0.5 + 0.5 * 200 / 702, 0.5 + 0.5 * 400 / 702, 0.5 + 0.5 * 600 / 702, 1.0));
}

// A binding with an etype the rebuild does not know makes it throw std::invalid_argument. The dump
// taken before must equal the one after, so the failure wrote nothing.
TEST_F(RebuildTest, AnUnknownEtypeInTheBindingsFailsTheRebuildAndChangesNothing) {
    ingest({peer.karta("g_000000000000c001", "Potraviny")});
    onDb([](db::Sql& sql) {
        synchro::SyncStore(sql).bind(QStringLiteral("bogus"), 1, QStringLiteral("g_x"));
    });
    const QString before = dump();
    EXPECT_THROW(reproject(), std::invalid_argument);
    EXPECT_EQ(dump(), before);
}

} // namespace
} // namespace test
