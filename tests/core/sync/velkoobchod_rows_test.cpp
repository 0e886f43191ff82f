// Local writes that touch wholesaler rows, recorded so that the rows stay the ones the merged log
// makes: rows of several wholesalers of one name, confirmations and references of orders on them,
// and renamed built-in rows.
#include "core/sync/projection_fixture.h"

#include "core/oplog/materialise.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace test {
namespace {

using ::testing::ElementsAre;

const QString kKarta1 = QStringLiteral("g_000000000000c001");
const QString kVo1 = QStringLiteral("g_00000000000000v1");
const QString kVo2 = QStringLiteral("g_00000000000000v2");
const QString kObjed1 = QStringLiteral("g_000000000000o001");
const QString kObjed2 = QStringLiteral("g_000000000000o002");
const QString kMorvane = QStringLiteral("g_0000000000000001");

// Two wholesalers named "Makro" from two devices, one row under key 2 showing the newer (kVo2), and
// an order on each.
class VelkoobchodRowsTest : public ProjectionTest {
protected:
    void SetUp() override {
        ProjectionTest::SetUp();
        synchro::Op newer = other.velkoobchod(kVo2, "Makro");
        newer.find(u"fields")->map()->set(QStringLiteral("priorita"), 7);
        ingest({peer.velkoobchod(kVo1, "Makro"), newer, peer.karta(kKarta1, "Potraviny"),
                peer.order(kObjed1, kKarta1, kVo1), peer.line(kObjed1, catKey(5), 2),
                peer.order(kObjed2, kKarta1, kVo2, 2), peer.line(kObjed2, catKey(6), 1)});
        reproject();
        ASSERT_EQ(localFor("velkoobchod", kVo1), 2);
        ASSERT_EQ(localFor("velkoobchod", kVo2), 2);
    }

    // kind and gid of the operations recorded since `after`.
    QStringList recordedSince(qint64 after) {
        return onDb([after](db::Sql& sql) {
            QStringList out;
            for (const data::Row& row :
                 sql.select(QStringLiteral(
                                "SELECT json_extract(op_json, '$.kind') k, gid FROM sync_oplog WHERE seq > ? "
                                "ORDER BY seq"),
                            {after}))
                out << row.text(u"k").value_or(QString()) + QLatin1Char(' ') +
                           row.text(u"gid").value_or(QString());
            return out;
        });
    }
    synchro::MaterialisedEntity merged(const QString& gid) {
        return onDb([gid](db::Sql& sql) {
            return synchro::materialiseEntity(*synchro::SyncStore(sql).foldEntity(gid));
        });
    }
    Velkoobchod velkoobchod(qint64 key) { return *run(DB::getVelkoobchod(key)); }
    Objednavka order(const QString& gid) {
        const qint64 key = *localFor(QStringLiteral("order"), gid);
        return run(DB::loadFullObjed(
            run(DB::getObjednavky(db::ObjednavkyQuery{.ids = QList<qint64>{key}})).front()));
    }
    // The tables equal what a rebuild of this log makes here and on a device that never projected.
    void expectRebuiltAlike() {
        const auto shown = byGid();
        EXPECT_EQ(freshByGid(), shown);
        onDb([](db::Sql& sql) { synchro::SyncStore(sql).setMaterializedSeq(0); });
        reproject();
        EXPECT_EQ(byGid(), shown);
    }
};

// A save of the row records the change on both wholesalers, the shown one last: the row goes on
// showing it, and a rename moves both.
TEST_F(VelkoobchodRowsTest, ASaveOfARowOfSeveralWholesalersRecordsItOnEachTheShownOneLast) {
    qint64 before = maxSeq();
    run(DB::saveVOS({velkoobchod(2).copyWith({.marze = 33})}));
    EXPECT_THAT(recordedSince(before), ElementsAre("velkoobchod.edit " + kVo1, "velkoobchod.edit " + kVo2));
    EXPECT_FALSE(needsReproject());
    EXPECT_EQ(rows(QStringLiteral("SELECT jmeno, priorita, marze FROM velkoobchod WHERE id_velkoobchod = 2")),
              QStringList{R"("Makro"|7|33)"});
    expectRebuiltAlike();

    before = maxSeq();
    run(DB::saveVOS({velkoobchod(2).copyWith({.jmeno = QStringLiteral("Makro Brno")})}));
    EXPECT_THAT(recordedSince(before), ElementsAre("velkoobchod.edit " + kVo1, "velkoobchod.edit " + kVo2));
    reproject();
    EXPECT_THAT(
        rows(QStringLiteral("SELECT id_velkoobchod, jmeno, priorita, marze FROM velkoobchod ORDER BY 1")),
        ElementsAre(R"(0|"Vlastní závoz"|0|19)", R"(1|"Morvane"|1|25)", R"(2|"Makro Brno"|7|33)"));
    expectRebuiltAlike();
}

// Each order names its own wholesaler of the shared row; confirming records that one in the snapshot,
// so neither order shows unsent after a rebuild.
TEST_F(VelkoobchodRowsTest, AConfirmationNamesTheWholesalerTheOrderNames) {
    run(DB::objednavkaStavBatch(
        {*localFor(QStringLiteral("order"), kObjed1), *localFor(QStringLiteral("order"), kObjed2)}));
    for (const QString& gid : {kObjed1, kObjed2})
        EXPECT_TRUE(merged(gid).isConfirmed()) << gid.toStdString();
    EXPECT_EQ(rows(QStringLiteral("SELECT stav FROM objednavka")), QStringList({"1", "1"}));
    expectRebuiltAlike();
    EXPECT_EQ(rows(QStringLiteral("SELECT stav FROM objednavka")), QStringList({"1", "1"}));
}

// Saved with its wholesaler's row unchanged, an order keeps naming the wholesaler it named.
TEST_F(VelkoobchodRowsTest, AnOrderSavedOnTheSameRowKeepsItsWholesaler) {
    for (const QString& gid : {kObjed1, kObjed2}) {
        const Objednavka o = order(gid);
        run(DB::saveObjednavka(o.copyWith({.poznamka = QStringLiteral("upraveno")})));
    }
    EXPECT_TRUE(merged(kObjed1).velkoobchod.isText(kVo1));
    EXPECT_TRUE(merged(kObjed2).velkoobchod.isText(kVo2));
    expectRebuiltAlike();
}

// Renamed here, the built-in row moves to a key of its own once the projection has run, and the
// built-in row comes back; an edit that keeps the name keeps the projection current.
TEST_F(VelkoobchodRowsTest, ALocalRenameOfABuiltInRowMovesItAtTheNextProjection) {
    run(DB::saveVOS({velkoobchod(1).copyWith({.marze = 30})}));
    EXPECT_FALSE(needsReproject());

    run(DB::saveVOS({velkoobchod(1).copyWith({.jmeno = QStringLiteral("Morvane Brno")})}));
    EXPECT_TRUE(needsReproject());
    reproject();
    EXPECT_THAT(rows(QStringLiteral("SELECT id_velkoobchod, jmeno, marze FROM velkoobchod ORDER BY 1")),
                ElementsAre(R"(0|"Vlastní závoz"|19)", R"(1|"Morvane"|25)", R"(2|"Makro"|20)",
                            R"(3|"Morvane Brno"|30)"));
    EXPECT_EQ(localFor(QStringLiteral("velkoobchod"), kMorvane), 3);
    expectRebuiltAlike();

    // The built-in row has no wholesaler of its own now: an order on it records a new one, and the
    // renamed one stays as it is.
    const qint64 before = maxSeq();
    run(DB::saveObjednavka(order(kObjed1).copyWith({.velkoobchod = velkoobchod(1)})));
    const QStringList recorded = recordedSince(before);
    ASSERT_FALSE(recorded.isEmpty());
    EXPECT_TRUE(recorded.front().startsWith(QLatin1String("velkoobchod.new g_")))
        << recorded.front().toStdString();
    EXPECT_FALSE(recorded.front().endsWith(kMorvane));
    reproject();
    EXPECT_EQ(
        rows(QStringLiteral("SELECT v.jmeno FROM objednavka o JOIN velkoobchod v USING (id_velkoobchod) "
                            "WHERE o.id_objed = %1")
                 .arg(*localFor(QStringLiteral("order"), kObjed1))),
        QStringList{R"("Morvane")"});
    EXPECT_EQ(rows(QStringLiteral("SELECT jmeno FROM velkoobchod WHERE id_velkoobchod = 3")),
              QStringList{R"("Morvane Brno")"});
    expectRebuiltAlike();
}

} // namespace
} // namespace test
