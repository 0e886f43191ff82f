/*
 * Tests how SyncOps turns saved rows into logged operations. Each test writes rows directly with
 * SQL on the database thread and calls a recorder such as karta, pozn, saveOrder, orderStav or
 * deleteEntity. It then reads the log back and checks kinds, field maps, gid references and line
 * epochs. For orders it also checks that folding the log through SyncStore and materialiseEntity
 * gives back what the rows hold. A snapshot from rowBefore makes a recorder log only the
 * difference, and untracked cards or wholesalers an order names are recorded before the order.
 */
#include "store_fixture.h"

#include "core/oplog/canon.h"
#include "core/oplog/materialise.h"
#include "core/sync/sync_ops.h"

#include <functional>
#include <stdexcept>

using namespace synchro;
using test::kindsOf;
using test::loggedOps;
using test::optionText;

namespace {

class SyncOpsTest : public test::StoreTest {};

// time_upraveno is fixed so it appears verbatim in the recorded fields; the NULL ico is recorded
// as an empty string.
void insertKarta(db::Sql& sql, qint64 id, const QString& jmeno) {
    sql.execute(
        QStringLiteral("INSERT INTO karta (id_karty, jmeno, ico, time_upraveno) VALUES (?, ?, NULL, ?)"),
        {id, jmeno, 1'714'557'600.5});
}

// The reminder's text is NULL and its date_final empty. The card reference is passed through so a
// case can give NULL, a real key or a missing one.
void insertPozn(db::Sql& sql, qint64 id, data::SqlValue idKarty) {
    sql.execute(
        QStringLiteral("INSERT INTO poznamka (id_pozn, id_karty, poznamka, time_zadano, date_final, stav) "
                       "VALUES (?, ?, NULL, 1714557600.0, '', 0)"),
        {id, std::move(idKarty)});
}

// Card 1 and wholesaler 2, never synchronised; order 1 of catalogue 10 with a catalogue line
// (product 101, 2 pieces) and a custom line (product -1, 3 pieces).
void insertOrder(db::Sql& sql) {
    insertKarta(sql, 1, QStringLiteral("Jana"));
    // Catalogue 11 and product 102 are not used by order 1; they let the parameterised changes
    // switch the catalogue and add a line.
    sql.exec(QStringLiteral(
        "INSERT INTO velkoobchod (id_velkoobchod, jmeno, priorita, enabled, mail, marze, output_flags, "
        "tyden) "
        "VALUES (2, 'Velko', 2, 1, NULL, 20, 0, 1);"
        "INSERT INTO tobjed (id_to, time, jmeno, enabled) VALUES (10, 1.0, 'Jaro', 1), (11, 2.0, 'Léto', 1);"
        "INSERT INTO vyrobek (id_vyrobku, cislo_vyrobku, jmeno, obsah_baleni, ks_ktn, cena) "
        "VALUES (-1, NULL, 'Vlastní', '1 kg', NULL, 1500), (101, 5, 'Mouka', '1 kg', '10', 2500), "
        "(102, 6, 'Cukr', '1 kg', '10', 3000);"
        "INSERT INTO objednavka (id_objed, id_karty, id_to, id_velkoobchod, time_navstevy, date_zavozu, "
        "obch_zastupce, poznamka, stav, sleva, cena) VALUES (1, 1, 10, 2, 1714557600.0, NULL, 'Novák', "
        "'první', 0, 5, 12000);"
        "INSERT INTO objed_zbozi (id_vyrobku, id_objed, mnozstvi) VALUES (101, 1, 2), (-1, 1, 3);"));
}

// The line key of the custom product -1: its columns by name, where the NULL cislo_vyrobku stays
// null but the NULL ks_ktn becomes an empty string.
const Value kCustomKey = tup("ost", tup(tup("cislo", nullptr), tup("jmeno", "Vlastní"),
                                        tup("obsah_baleni", "1 kg"), tup("ks_ktn", ""), tup("cena", 1500)));

// The order as the log folds it now.
MaterialisedEntity foldedOrder(db::Sql& sql) {
    // Both lookups are dereferenced, so order 1 must already be recorded.
    SyncStore store(sql);
    return materialiseEntity(*store.foldEntity(*store.gidForLocal(QStringLiteral("order"), 1)));
}

std::vector<Op> opsAfter(db::Sql& sql, std::size_t skip) {
    std::vector<Op> ops = loggedOps(sql);
    // Clamps skip to the log size, so skipping past the end gives an empty list.
    ops.erase(ops.begin(), ops.begin() + qsizetype(std::min(skip, ops.size())));
    return ops;
}

} // namespace

TEST_F(SyncOpsTest, ACardIsRecordedNewOnceThenAsEdits) {
    const auto [ops, gid] = onDb([](db::Sql& sql) {
        SyncOps::karta(sql, 5, std::nullopt); // no row yet: nothing
        insertKarta(sql, 5, QStringLiteral("Jana"));
        // The first recording with a row and no snapshot logs karta.new with every field and binds
        // a new gid to key 5.
        SyncOps::karta(sql, 5, std::nullopt);
        // The snapshot is taken before the update, so the next call records only the columns that
        // differ from it.
        const auto before = SyncOps::rowBefore(sql, kartaTable(), 5);
        sql.execute(QStringLiteral("UPDATE karta SET jmeno = 'Jana N.', flags = 3 WHERE id_karty = 5"));
        SyncOps::karta(sql, 5, before);
        return std::make_pair(loggedOps(sql), *SyncStore(sql).gidForLocal(QStringLiteral("karta"), 5));
    });
    ASSERT_EQ(ops.size(), 2u);
    // The new card's fields follow a fixed order with empty text for unset columns, and opid is
    // the fixture's device id followed by 1, the first local operation.
    EXPECT_EQ(QString::fromUtf8(dumpsOp(ops[0])),
              QStringLiteral(
                  R"({"kind":"karta.new","gid":"%1","etype":"karta","fields":{"jmeno":"Jana","ico":"",)"
                  R"("tel1":"","tel2":"","tel3":"","fak_adr":"","dod_adr":"","vedouci":"","poznamka":"",)"
                  R"("time_upraveno":1714557600.5},"origin":"c_00000000000000aa","ts":1714557600.0,)"
                  R"("opid":"c_00000000000000aa:1"})")
                  .arg(gid));
    EXPECT_EQ(ops[1].get(u"kind"), Value("karta.edit"));
    EXPECT_EQ(ops[1].get(u"gid"), Value(gid));
    // The edit carries only jmeno and flags, the two columns the update changed.
    EXPECT_EQ(ops[1].get(u"fields"), Value(Map{{"jmeno", "Jana N."}, {"flags", 3}}));
}

TEST_F(SyncOpsTest, AReminderCarriesItsCard) {
    struct Case {
        const char* name;
        std::function<data::SqlValue(db::Sql&)> card; // makes the card, returns the reference
        QStringList kinds;
        std::optional<QString> karta; // "null", "gid" or none (no key)
    };
    const Case cases[] = {
        {"no card", [](db::Sql&) { return data::SqlValue(); }, {"pozn.new"}, QStringLiteral("null")},
        {"untracked card",
         [](db::Sql& sql) {
             // An untracked card is recorded first as karta.new, and the reminder then names its
             // gid.
             insertKarta(sql, 3, QStringLiteral("Petr"));
             return data::SqlValue(qint64(3));
         },
         {"karta.new", "pozn.new"},
         QStringLiteral("gid")},
        {"tracked card",
         [](db::Sql& sql) {
             insertKarta(sql, 3, QStringLiteral("Petr"));
             // Tracks the card and then clears the log, so only the reminder's own operation
             // remains while the gid binding survives.
             SyncOps::karta(sql, 3, std::nullopt);
             sql.execute(QStringLiteral("DELETE FROM sync_oplog"));
             return data::SqlValue(qint64(3));
         },
         {"pozn.new"},
         QStringLiteral("gid")},
        {"missing card row",
         [](db::Sql& sql) {
             // With foreign keys off the reminder can name card 99, which has no row, so it
             // records no karta key at all.
             sql.exec(QStringLiteral("PRAGMA foreign_keys = OFF"));
             return data::SqlValue(qint64(99));
         },
         {"pozn.new"},
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto [ops, cardGid] = onDb([&c](db::Sql& sql) {
            // Each case starts from empty tables, bindings and log, so it cannot see another
            // case's cards.
            sql.exec(QStringLiteral("DELETE FROM poznamka; DELETE FROM karta; DELETE FROM sync_gid; "
                                    "DELETE FROM sync_oplog;"));
            insertPozn(sql, 7, c.card(sql));
            // Foreign keys are turned back on after the missing-card case turned them off.
            sql.exec(QStringLiteral("PRAGMA foreign_keys = ON"));
            SyncOps::pozn(sql, 7, std::nullopt);
            // Card key 3 is looked up in every case; the result is empty when the case made no
            // card, and only the cases with a card dereference it.
            return std::make_pair(loggedOps(sql), SyncStore(sql).gidForLocal(QStringLiteral("karta"), 3));
        });
        EXPECT_EQ(kindsOf(ops), c.kinds);
        const Op& pozn = ops.back();
        QStringList fieldNames;
        for (const auto& [name, value] : *pozn.get(u"fields").map())
            fieldNames << name;
        EXPECT_EQ(fieldNames, QStringList({"poznamka", "time_zadano", "stav"})); // empty date_final left out
        EXPECT_EQ(pozn.get(u"fields").map()->get(u"poznamka"), Value(""));
        if (!c.karta) {
            EXPECT_FALSE(pozn.contains(u"karta"));
        } else if (*c.karta == u"null") {
            EXPECT_TRUE(pozn.contains(u"karta") && pozn.get(u"karta").isNull());
        } else {
            EXPECT_EQ(pozn.get(u"karta"), Value(*cardGid));
        }
        // When the card was recorded in the same call, its karta.new comes first and carries the
        // gid the reminder names.
        if (c.kinds.size() == 2) {
            EXPECT_EQ(ops[0].get(u"gid"), Value(*cardGid));
        }
    }
}

TEST_F(SyncOpsTest, AWholesalerIsRecordedThroughTheGenericUpsert) {
    const Op op = onDb([](db::Sql& sql) {
        // Wholesaler 1 already exists in the fresh database, so recording it without a snapshot
        // logs velkoobchod.new with its stored values and no karta reference.
        SyncOps::velkoobchod(sql, 1, std::nullopt);
        return loggedOps(sql).at(0);
    });
    EXPECT_EQ(op.get(u"kind"), Value("velkoobchod.new"));
    EXPECT_FALSE(op.contains(u"karta"));
    EXPECT_EQ(op.get(u"fields"), Value(Map{{"jmeno", "Morvane"},
                                           {"priorita", 1},
                                           {"enabled", 1},
                                           {"mail", ""},
                                           {"marze", 25},
                                           {"output_flags", 1},
                                           {"tyden", 0}}));
}

TEST_F(SyncOpsTest, OnlyARowThatWasSynchronisedRecordsItsDeletion) {
    const auto [before, after, gid, bound] = onDb([](db::Sql& sql) {
        insertKarta(sql, 5, QStringLiteral("Jana"));
        // The row was never recorded, so deleting it logs nothing.
        SyncOps::deleteEntity(sql, QStringLiteral("karta"), 5);
        const std::size_t untracked = loggedOps(sql).size();
        SyncOps::karta(sql, 5, std::nullopt);
        sql.execute(QStringLiteral("DELETE FROM karta WHERE id_karty = 5"));
        // Once the row has been recorded, deleting it logs karta.delete, even though the row is
        // already gone.
        SyncOps::deleteEntity(sql, QStringLiteral("karta"), 5);
        SyncStore store(sql);
        return std::make_tuple(
            untracked, loggedOps(sql), *store.gidForLocal(QStringLiteral("karta"), 5),
            store.localForGid(QStringLiteral("karta"), *store.gidForLocal(u"karta"_qs, 5)));
    });
    EXPECT_EQ(before, 0u);
    ASSERT_EQ(after.size(), 2u);
    QStringList keys;
    for (const auto& [key, value] : after[1])
        keys << key;
    // A delete carries no fields: only kind, identity, origin, stamp and opid.
    EXPECT_EQ(keys, QStringList({"kind", "gid", "etype", "origin", "ts", "opid"}));
    EXPECT_EQ(after[1].get(u"kind"), Value("karta.delete"));
    EXPECT_EQ(after[1].get(u"gid"), Value(gid));
    EXPECT_EQ(bound, 5); // the binding stays
}

TEST_F(SyncOpsTest, ANewOrderRecordsItsReferencesHeaderAndLinesUnderOneEpoch) {
    const auto [ops, folded, cardGid, voGid] = onDb([](db::Sql& sql) {
        insertOrder(sql);
        // Without a snapshot the save records, in order, the untracked card and wholesaler it
        // references, then the header, then one line.set per line.
        SyncOps::saveOrder(sql, 1, std::nullopt);
        SyncStore store(sql);
        return std::make_tuple(loggedOps(sql), foldedOrder(sql),
                               *store.gidForLocal(QStringLiteral("karta"), 1),
                               *store.gidForLocal(QStringLiteral("velkoobchod"), 2));
    });
    EXPECT_EQ(kindsOf(ops),
              QStringList({"karta.new", "velkoobchod.new", "order.new", "line.set", "line.set"}));
    const Op& header = ops[2];
    QStringList keys;
    for (const auto& [key, value] : header)
        keys << key;
    // The header names the catalogue by its local id_to and the card and wholesaler by gid.
    EXPECT_EQ(keys, QStringList({"kind", "gid", "etype", "fields", "id_to", "karta", "velkoobchod", "origin",
                                 "ts", "opid"}));
    EXPECT_EQ(header.get(u"karta"), Value(cardGid));
    EXPECT_EQ(header.get(u"velkoobchod"), Value(voGid));
    EXPECT_EQ(header.get(u"id_to"), Value(10));
    // The NULL date_zavozu is recorded as an empty string, and stav is not among the header
    // fields.
    EXPECT_EQ(header.get(u"fields"), Value(Map{{"date_zavozu", ""},
                                               {"poznamka", "první"},
                                               {"sleva", 5},
                                               {"cena", 12000},
                                               {"obch_zastupce", "Novák"},
                                               {"time_navstevy", 1'714'557'600.0}}));
    // A line's epoch is the header's (ts, origin) pair, shared by every line of the new order.
    const Value epoch = tup(header.get(u"ts"), header.get(u"origin"));
    EXPECT_EQ(ops[3].get(u"linekey"), Value(tup("cat", 101)));
    EXPECT_EQ(ops[3].get(u"qty"), Value(2));
    EXPECT_EQ(ops[4].get(u"linekey"), kCustomKey);
    EXPECT_EQ(ops[4].get(u"qty"), Value(3));
    for (const Op& line : {ops[3], ops[4]})
        EXPECT_EQ(line.get(u"epoch"), epoch);
    // The fold yields both lines, and the custom line is found by its full key with quantity 3.
    EXPECT_EQ(folded.lines.size(), 2u);
    EXPECT_EQ(*folded.lines.find(kCustomKey), Value(3));
}

namespace {

struct OrderChange {
    const char* name;
    const char* sql; // applied after the first save
    QStringList kinds;
    // Whether the lines carry a new epoch, taken from the order.set_to stamp, instead of the first
    // save's header stamp.
    bool newEpoch;
    Map header = {};       // the fields of "order.header.set"
    QStringList refs = {}; // the references it names
};

class SyncOpsOrderChangeTest : public test::StoreTest, public ::testing::WithParamInterface<OrderChange> {};

} // namespace

TEST_P(SyncOpsOrderChangeTest, RecordsTheDifferenceAgainstTheMergedState) {
    const OrderChange& change = GetParam();
    const auto [ops, firstEpoch, folded, rowLines, rowTo] = onDb([&change](db::Sql& sql) {
        insertOrder(sql);
        // The second card lets one change point the order at an untracked card.
        insertKarta(sql, 2, QStringLiteral("Petr"));
        SyncOps::saveOrder(sql, 1, std::nullopt);
        const std::vector<Op> first = loggedOps(sql);
        // The snapshot comes before the change's SQL, so the second save records only the
        // difference.
        const auto before = SyncOps::rowBefore(sql, orderTable(), 1);
        sql.exec(QString::fromUtf8(change.sql));
        SyncOps::saveOrder(sql, 1, before);
        // first[2] is the first save's header, and its stamp is the epoch the lines keep while the
        // catalogue stays the same.
        return std::make_tuple(
            opsAfter(sql, first.size()), SyncOps::_stampOf(first[2]), foldedOrder(sql),
            SyncOps::_orderLines(sql, 1),
            sql.selectOne(QStringLiteral("SELECT id_to FROM objednavka"))->integer(u"id_to"));
    });
    EXPECT_EQ(kindsOf(ops), change.kinds);
    // Every second save records an order.header.set, even when nothing changed; its fields hold
    // only the changed header columns.
    const auto header = std::find_if(
        ops.begin(), ops.end(), [](const Op& op) { return op.get(u"kind").isText(u"order.header.set"); });
    ASSERT_NE(header, ops.end());
    EXPECT_EQ(header->get(u"fields"), Value(change.header));
    QStringList refs;
    // Only the references that changed are named in the header set.
    for (const QString& key : {QStringLiteral("karta"), QStringLiteral("velkoobchod")})
        if (header->contains(key))
            refs << key;
    EXPECT_EQ(refs, change.refs);
    const auto setTo = std::find_if(ops.begin(), ops.end(),
                                    [](const Op& op) { return op.get(u"kind").isText(u"order.set_to"); });
    // setTo is dereferenced only when newEpoch is true, which holds only in the catalogue case,
    // where order.set_to is recorded.
    const Value epoch = change.newEpoch ? Value(SyncOps::_stampOf(*setTo)) : Value(firstEpoch);
    for (const Op& op : ops) {
        if (op.contains(u"epoch")) {
            EXPECT_EQ(op.get(u"epoch"), epoch) << toText(op.get(u"kind")).toStdString();
        }
    }
    // Whatever was recorded, the log folds to what the rows hold.
    EXPECT_TRUE(deepEq(folded.lines, rowLines)) << toText(folded).toStdString();
    // The folded catalogue matches the row's local id_to.
    EXPECT_EQ(folded.fields.get(u"id_to"), Value(*rowTo));
}

// A custom product with a new price gets a new line key, so its old line is removed and a new one
// set. A catalogue switch opens a new epoch and sets both lines again under it. A NULL sleva is
// recorded as null, and pointing at wholesaler 1 records it as new first.
INSTANTIATE_TEST_SUITE_P(
    , SyncOpsOrderChangeTest,
    ::testing::Values(OrderChange{"unchanged", "", {"order.header.set"}, false},
                      OrderChange{"quantity",
                                  "UPDATE objed_zbozi SET mnozstvi = 5 WHERE id_vyrobku = 101",
                                  {"order.header.set", "line.set"},
                                  false},
                      OrderChange{"line_removed",
                                  "DELETE FROM objed_zbozi WHERE id_vyrobku = -1",
                                  {"order.header.set", "line.remove"},
                                  false},
                      OrderChange{
                          "line_added",
                          "INSERT INTO objed_zbozi (id_vyrobku, id_objed, mnozstvi) VALUES (102, 1, 1)",
                          {"order.header.set", "line.set"},
                          false},
                      OrderChange{"custom_product_changed",
                                  "UPDATE vyrobek SET cena = 1600 WHERE id_vyrobku = -1",
                                  {"order.header.set", "line.remove", "line.set"},
                                  false},
                      OrderChange{"catalogue",
                                  "UPDATE objednavka SET id_to = 11",
                                  {"order.header.set", "order.set_to", "line.set", "line.set"},
                                  true},
                      OrderChange{"untracked_card",
                                  "UPDATE objednavka SET id_karty = 2",
                                  {"karta.new", "order.header.set"},
                                  false,
                                  {},
                                  {"karta"}},
                      OrderChange{"header_fields",
                                  "UPDATE objednavka SET poznamka = 'druhá', sleva = NULL, "
                                  "id_velkoobchod = 1",
                                  {"velkoobchod.new", "order.header.set"},
                                  false,
                                  {{"poznamka", "druhá"}, {"sleva", nullptr}},
                                  {"velkoobchod"}}),
    [](const ::testing::TestParamInfo<OrderChange>& info) { return std::string(info.param.name); });

// The steps run in order on one order. Each step takes a snapshot, applies its SQL, records, and
// checks the folded stav and via. Confirming records what the fold compares later saves against:
// changing the representative leaves the order confirmed and clean, while changing the note makes
// it unconfirmed and diverged until it is confirmed again.
TEST_F(SyncOpsTest, ConfirmationSnapshotsTheContentTheFoldComparesWith) {
    using Before = std::optional<data::Row>;
    struct Step {
        const char* name;
        const char* sql;
        std::function<void(db::Sql&, const Before&)> record;
        QString stav;
        std::optional<QString> via;
    };
    // A save records the difference from the snapshot; confirm records stav 1 and ignores the
    // snapshot.
    const auto save = [](db::Sql& sql, const Before& before) { SyncOps::saveOrder(sql, 1, before); };
    const auto confirm = [](db::Sql& sql, const Before&) { SyncOps::orderStav(sql, 1, 1); };
    const Step steps[] = {
        {"saved", "", save, QStringLiteral("unconfirmed"), std::nullopt},
        {"confirmed", "UPDATE objednavka SET stav = 1", confirm, QStringLiteral("confirmed"),
         QStringLiteral("clean")},
        {"representative changed", "UPDATE objednavka SET obch_zastupce = 'Dvořák'", save,
         QStringLiteral("confirmed"), QStringLiteral("clean")},
        {"note changed", "UPDATE objednavka SET poznamka = 'jiná'", save, QStringLiteral("unconfirmed"),
         QStringLiteral("diverged")},
        {"confirmed again", "", confirm, QStringLiteral("confirmed"), QStringLiteral("clean")},
        {"reopened", "UPDATE objednavka SET stav = 0",
         [](db::Sql& sql, const Before&) { SyncOps::orderStav(sql, 1, 0); }, QStringLiteral("unconfirmed"),
         QStringLiteral("open")},
    };
    onDb([](db::Sql& sql) { insertOrder(sql); });
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        const MaterialisedEntity folded = onDb([&step](db::Sql& sql) {
            const Before before = SyncOps::rowBefore(sql, orderTable(), 1);
            sql.exec(QString::fromUtf8(step.sql));
            step.record(sql, before);
            return foldedOrder(sql);
        });
        EXPECT_EQ(folded.stav, step.stav);
        EXPECT_EQ(folded.via, step.via);
    }
    // Reopening records order.open as the last operation.
    const Op last = onDb([](db::Sql& sql) { return loggedOps(sql).back(); });
    EXPECT_EQ(last.get(u"kind"), Value("order.open"));
}

TEST_F(SyncOpsTest, ConfirmingNeedsAGidAndARow) {
    const auto [untracked, missingRowError] = onDb([](db::Sql& sql) {
        insertOrder(sql);
        // The order was never recorded, so confirming it logs nothing.
        SyncOps::orderStav(sql, 1, 1);
        const std::size_t recorded = loggedOps(sql).size();
        SyncOps::saveOrder(sql, 1, std::nullopt);
        sql.exec(QStringLiteral("DELETE FROM objed_zbozi; DELETE FROM objednavka;"));
        bool failed = false;
        try {
            // The order is now recorded but its row is gone, so confirming it throws
            // std::runtime_error.
            SyncOps::orderStav(sql, 1, 1);
        } catch (const std::runtime_error&) {
            failed = true;
        }
        return std::make_pair(recorded, failed);
    });
    EXPECT_EQ(untracked, 0u);
    EXPECT_TRUE(missingRowError);
}

TEST_F(SyncOpsTest, AFailingRecordingRollsBackTheRowsAndTheLogOptionsTogether) {
    onDb([](db::Sql& sql) {
        // With SyncDeviceId deleted, every option the recording writes starts out absent, so after
        // the rollback all three must be absent again.
        db::deleteOption(sql, QStringLiteral("SyncDeviceId"));
        sql.exec(QStringLiteral("PRAGMA foreign_keys = OFF")); // lets a line name a missing product
    });
    EXPECT_THROW(inTransaction([](db::Sql& sql) {
                     insertOrder(sql);
                     // A line whose custom product row is missing fails after the card was recorded.
                     sql.execute(QStringLiteral("INSERT INTO objed_zbozi (id_vyrobku, id_objed, mnozstvi) "
                                                "VALUES (-7, 1, 1)"));
                     SyncOps::saveOrder(sql, 1, std::nullopt);
                 }),
                 std::runtime_error);
    // Counts the touched tables and reads the three options in one database call; the rows, the
    // log and the bindings must all be back to zero.
    const auto after = onDb([](db::Sql& sql) {
        return QStringList({QString::number(db::countRows(sql, QStringLiteral("objednavka"))),
                            QString::number(db::countRows(sql, QStringLiteral("karta"))),
                            QString::number(db::countRows(sql, QStringLiteral("sync_oplog"))),
                            QString::number(db::countRows(sql, QStringLiteral("sync_gid"))),
                            optionText(sql, "SyncDeviceId"), optionText(sql, "SyncOpSeq"),
                            optionText(sql, "SyncLastLocalTs")});
    });
    EXPECT_EQ(after, QStringList({"0", "0", "0", "0", "<absent>", "<absent>", "<absent>"}));
}
