// Identities of local rows in the operation log: a new row never inherits the identity of a deleted
// one, and the built-in wholesalers have one identity on every device.
#include "core/db/db.h"
#include "core/db/db_fixture.h"
#include "core/sync/sync_store.h"

#include "support/coro.h"

#include <gtest/gtest.h>

#include <set>

using test::run;

namespace {

// Fixture for the identity tests: each helper runs its query through DB::run and blocks on the
// result with run, so checks read the database between the steps of a test.
class IdentityTest : public test::DbTest {
protected:
    // Wraps a body that takes db::Sql into a DB task and waits for it, returning whatever the body
    // returns.
    template <typename F> auto onDb(F body) { return run(DB::run(std::move(body))); }

    // kind and gid of the operations recorded since the log's seq `after`.
    std::vector<std::pair<QString, QString>> recordedSince(qint64 after) {
        // Reads the kind out of each logged op's JSON with json_extract; a missing kind or gid
        // becomes an empty string, so the caller's checks fail on a value rather than on a crash.
        return onDb([after](db::Sql& sql) {
            std::vector<std::pair<QString, QString>> out;
            for (const auto& row :
                 sql.select(QStringLiteral("SELECT json_extract(op_json, '$.kind') k, gid FROM "
                                           "sync_oplog WHERE seq > ? ORDER BY seq"),
                            {after}))
                out.emplace_back(row.text(u"k").value_or(QString()), row.text(u"gid").value_or(QString()));
            return out;
        });
    }
    // Every gid the sync_gid table holds now, used as the snapshot that new identities must not
    // repeat.
    std::set<QString> gids() {
        return onDb([](db::Sql& sql) {
            std::set<QString> out;
            for (const auto& row : sql.select(QStringLiteral("SELECT gid FROM sync_gid")))
                out.insert(row.text(u"gid").value_or(QString()));
            return out;
        });
    }
    qint64 lastSeq() {
        return onDb([](db::Sql& sql) { return synchro::SyncStore(sql).maxOplogSeq(); });
    }
    // Returns the key db::saveKarta hands back, which the test compares with the key of the
    // deleted card.
    qint64 saveKarta(const QString& jmeno) {
        const Karta karta(KartaFields{.jmeno = jmeno});
        return onDb([karta](db::Sql& sql) { return db::saveKarta(sql, karta); });
    }
    // Fills the catalogue tables with one catalogue (id 1), one product (id 5) and one category
    // linking them, so an order of product 5 can be saved against catalogue 1.
    TObjed katalog() {
        db::TosBatch batch;
        batch.insert(QStringLiteral("tobjed"),
                     {{qint64(1), 1700000000.0, QStringLiteral("Katalog"), qint64(1), qint64(2)}});
        batch.insert(QStringLiteral("vyrobek"),
                     {{qint64(5), qint64(105), QStringLiteral("Mýdlo"), QStringLiteral("100 g"),
                       QStringLiteral("12"), qint64(2500)}});
        batch.insert(QStringLiteral("kategorie"), {{qint64(1), qint64(0), QStringLiteral("Drogerie")}});
        batch.insert(QStringLiteral("to_kategorie"), {{qint64(1), qint64(1), qint64(5), qint64(1)}});
        run(DB::updateTOS(batch));
        return *run(DB::getSimpleTO(1));
    }
};

} // namespace

// Deletes the newest card, the only reminder and the only order, then saves one of each again.
// Each must get a larger key than the row it replaces and a gid absent from the snapshot taken
// after the deletions.
TEST_F(IdentityTest, ANewRowAfterTheNewestWasDeletedIsANewEntity) {
    const TObjed to = katalog();
    const Velkoobchod vo = *run(DB::getVelkoobchod(1));
    const qint64 first = saveKarta(QStringLiteral("Stará"));
    const qint64 kept = saveKarta(QStringLiteral("Zůstává"));
    const qint64 newest = saveKarta(QStringLiteral("Smazaná"));
    const Karta owner = *run(DB::getKarta(kept, true));
    const qint64 pozn =
        run(DB::savePoznamka(Poznamka(PoznamkaFields{.karta = owner, .poznamka = QStringLiteral("A")})));
    const Objednavka order(
        ObjednavkaFields{.karta = owner, .to = to, .velkoobchod = vo, .zbozi = Zbozi{{5, 1}}});
    const qint64 objed = run(DB::saveObjednavka(order));

    run(DB::rmKarta(newest));
    run(DB::rmPoznamka(*run(DB::getPoznamky({})).begin()));
    run(DB::rmObjednavka(run(DB::getObjednavky({})).front()));

    // Each new record takes a key above the deleted one and is recorded under a new identifier.
    const std::set<QString> known = gids();
    // Looks only at the first op logged after `before`: it must be the creating op of the expected
    // kind and carry a gid outside `known`.
    auto expectNew = [&](const char* what, qint64 key, qint64 deletedKey, const QString& kind,
                         qint64 before) {
        EXPECT_GT(key, deletedKey) << what;
        const auto recorded = recordedSince(before);
        ASSERT_FALSE(recorded.empty()) << what;
        EXPECT_EQ(recorded.front().first, kind) << what;
        EXPECT_FALSE(known.count(recorded.front().second)) << what;
    };
    qint64 before = lastSeq();
    expectNew("card", saveKarta(QStringLiteral("Nová")), newest, QStringLiteral("karta.new"), before);
    before = lastSeq();
    const qint64 newPozn =
        run(DB::savePoznamka(Poznamka(PoznamkaFields{.karta = owner, .poznamka = QStringLiteral("B")})));
    expectNew("reminder", newPozn, pozn, QStringLiteral("pozn.new"), before);
    before = lastSeq();
    // A copy with another note, saved as a new order rather than as an edit of the deleted one.
    const qint64 newObjed = run(DB::saveObjednavka(order.copyWith({.poznamka = QStringLiteral("nová")})));
    expectNew("order", newObjed, objed, QStringLiteral("order.new"), before);
    // Keys start at 1 in a fresh database, so the first card took 1.
    EXPECT_EQ(first, 1);
}

// Edits the built-in wholesalers 1 and 0 in two separate databases with different margins; both
// must map each row to the same fixed gid, whatever was edited.
TEST_F(IdentityTest, BuiltInWholesalersHaveTheSameIdentityOnEveryDevice) {
    QTemporaryDir otherDir;
    const auto other = DB::openAt(otherDir.filePath(QStringLiteral("tarvik.release.db")));
    const auto mine = DB::currentDatabase();

    std::vector<QString> gids;
    // Switches the program to each database in turn; both reads of a pass run against the database
    // chosen for that pass.
    for (const auto& [database, marze] : {std::pair{mine, qint64(30)}, std::pair{other, qint64(35)}}) {
        DB::useDatabase(database);
        const Velkoobchod morvane = *run(DB::getVelkoobchod(1));
        run(DB::saveVOS({morvane.copyWith({.marze = marze})}));
        const Velkoobchod vlastni = *run(DB::getVelkoobchod(0));
        run(DB::saveVOS({vlastni.copyWith({.enabled = 1})}));
        gids.push_back(*onDb([](db::Sql& sql) {
            return synchro::SyncStore(sql).gidForLocal(QStringLiteral("velkoobchod"), 1);
        }));
        gids.push_back(*onDb([](db::Sql& sql) {
            return synchro::SyncStore(sql).gidForLocal(QStringLiteral("velkoobchod"), 0);
        }));
    }
    // Two entries per database, wholesaler 1 first, then wholesaler 0.
    EXPECT_EQ(gids, (std::vector<QString>{
                        QStringLiteral("g_0000000000000001"), QStringLiteral("g_0000000000000000"),
                        QStringLiteral("g_0000000000000001"), QStringLiteral("g_0000000000000000")}));

    // A renamed built-in row is an ordinary wholesaler.
    DB::useDatabase(mine);
    // Clears the identity and op tables so the rename below has to mint the gid afresh.
    onDb([](db::Sql& sql) { sql.exec(QStringLiteral("DELETE FROM sync_gid; DELETE FROM sync_oplog;")); });
    // A changed name makes the row an ordinary wholesaler, so it gets a minted gid rather than the
    // fixed one.
    run(DB::saveVOS({run(DB::getVelkoobchod(1))->copyWith({.jmeno = QStringLiteral("Jiný")})}));
    const auto renamed = onDb(
        [](db::Sql& sql) { return synchro::SyncStore(sql).gidForLocal(QStringLiteral("velkoobchod"), 1); });
    ASSERT_TRUE(renamed);
    EXPECT_NE(*renamed, QStringLiteral("g_0000000000000001"));
}
