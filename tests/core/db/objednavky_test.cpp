/*
 * Tests order storage: saving, reading, full loading, state changes, deletions, stale writes,
 * export and yearly sums. SetUp stores a customer card, a catalogue and wholesaler 1, and
 * novaObjednavka builds each test's orders from them. goodsRows reads an order's stored
 * objed_zbozi rows back in insertion order, so expected goods lists also pin down the order the
 * save wrote. vlastni builds the custom products, which the tests give negative ids.
 * recordedKinds, from the fixture, shows which change kinds each call recorded.
 */
#include "data_fixture.h"

#include <sqlite3.h>

#include <tuple>

using test::run;

namespace {

class ObjednavkyTest : public test::DataTest {
protected:
    void SetUp() override {
        // The base SetUp must run first, so that the card, catalogue and wholesaler are stored in
        // its database.
        DataTest::SetUp();
        idKarty = addKarta(QStringLiteral("Odběratel"));
        to = addKatalog();
        vo = *run(DB::getVelkoobchod(1));
    }

    // These defaults are the date and price that the export test expects in the header.
    Objednavka novaObjednavka(const QString& date = QStringLiteral("2024-05-02"), qint64 cena = 1000) {
        return order(idKarty, to, vo, date, cena);
    }

    // The stored goods rows of an order, in row order.
    std::vector<std::pair<qint64, qint64>> goodsRows(qint64 idObjed) {
        // Ordering by rowid returns the rows in the order the save inserted them.
        return onDb([idObjed](db::Sql& sql) {
            std::vector<std::pair<qint64, qint64>> rows;
            for (const auto& row :
                 sql.select(QStringLiteral("SELECT id_vyrobku, mnozstvi FROM objed_zbozi WHERE "
                                           "id_objed = ? ORDER BY rowid"),
                            {idObjed}))
                rows.emplace_back(*row.integer(u"id_vyrobku"), *row.integer(u"mnozstvi"));
            return rows;
        });
    }

    // Only the name and the optional number vary between the products a test builds. The tests
    // show that two products which differ only in having a number are stored as separate rows.
    static Vyrobek vlastni(qint64 id, const QString& jmeno, std::optional<qint64> cislo = std::nullopt,
                           qint64 cena = 500) {
        return Vyrobek(VyrobekFields{.id = id,
                                     .cislo = cislo,
                                     .jmeno = jmeno,
                                     .obsah_baleni = QStringLiteral("1 ks"),
                                     .ks_ktn = QStringLiteral("1"),
                                     .cena = cena});
    }

    qint64 idKarty = 0;
    TObjed to;
    Velkoobchod vo;
};

using Goods = std::vector<std::pair<qint64, qint64>>;

} // namespace

TEST_F(ObjednavkyTest, SavingSkipsUnorderedCustomProductsAndMapsTheOthersToStoredKeys) {
    const Objednavka o =
        novaObjednavka().copyWith({.zbozi = Zbozi{{5, 2}, {-1, 3}, {-2, 0}},
                                   .ostatni = QList<Vyrobek>{vlastni(-1, QStringLiteral("Dárkový koš")),
                                                             vlastni(-2, QStringLiteral("Nic"))}});
    const qint64 key = run(DB::saveObjednavka(o));
    // The first custom product in a store with no negative keys keeps key -1.
    EXPECT_EQ(goodsRows(key), (Goods{{5, 2}, {-1, 3}}));
    const QList<Vyrobek> ostatni = run(DB::getOstatni(key));
    ASSERT_EQ(ostatni.size(), 1);
    EXPECT_EQ(ostatni[0].jmeno(), QStringLiteral("Dárkový koš"));
    // The first two recorded kinds are skipped. After them come one new order and one line.set for
    // each stored line.
    EXPECT_EQ(recordedKinds().mid(2), (QStringList{QStringLiteral("order.new"), QStringLiteral("line.set"),
                                                   QStringLiteral("line.set")}));

    // A second order with an equal custom product reuses its row; a new one goes below it.
    const qint64 second = run(DB::saveObjednavka(
        novaObjednavka(QStringLiteral("2024-05-03"))
            .copyWith({.zbozi = Zbozi{{-1, 1}, {-2, 4}},
                       .ostatni = QList<Vyrobek>{vlastni(-1, QStringLiteral("Jiný")),
                                                 vlastni(-2, QStringLiteral("Dárkový koš"))}})));
    // "Dárkový koš" equals the stored -1 and reuses it. "Jiný" is new and gets -2, below the
    // smallest stored key. The rows keep the order of the goods, so they read {-2,1},{-1,4}.
    EXPECT_EQ(goodsRows(second), (Goods{{-2, 1}, {-1, 4}}));
}

TEST_F(ObjednavkyTest, EqualCustomProductsOfOneOrderAreStoredOnceWithTheirQuantitiesAdded) {
    const qint64 key = run(DB::saveObjednavka(
        novaObjednavka().copyWith({.zbozi = Zbozi{{-1, 2}, {-2, 5}, {-3, 1}},
                                   .ostatni = QList<Vyrobek>{vlastni(-1, QStringLiteral("Koš"), 12),
                                                             vlastni(-2, QStringLiteral("Koš"), 12),
                                                             vlastni(-3, QStringLiteral("Koš"))}})));
    // -3 differs by its missing number.
    EXPECT_EQ(goodsRows(key), (Goods{{-1, 7}, {-2, 1}}));
    // The two custom rows come on top of the two vyrobek rows already present.
    EXPECT_EQ(count(QStringLiteral("vyrobek")), 4);
}

TEST_F(ObjednavkyTest, NewCustomProductKeysGoBelowTheSmallestStoredKey) {
    struct Case {
        const char* setup;
        const char* date;
        qint64 expected;
    };
    const Case cases[] = {
        {"DELETE FROM to_kategorie; DELETE FROM vyrobek; INSERT INTO vyrobek (id_vyrobku, cena) VALUES (12, "
         "0)",
         "2024-05-01", -1},
        {"INSERT INTO vyrobek (id_vyrobku, jmeno, cena) VALUES (-40, 'stary', 0)", "2024-05-02", -41},
    };
    // Both cases share one database in sequence. Each product is named by its date, so the second
    // case's product cannot match the first one's and reuse its key.
    for (const Case& c : cases) {
        onDb([&c](db::Sql& sql) { sql.exec(QString::fromLatin1(c.setup)); });
        const QString date = QString::fromLatin1(c.date);
        const qint64 key = run(DB::saveObjednavka(novaObjednavka(date).copyWith(
            {.zbozi = Zbozi{{-1, 1}}, .ostatni = QList<Vyrobek>{vlastni(-1, date)}})));
        EXPECT_EQ(goodsRows(key), (Goods{{c.expected, 1}})) << c.setup;
    }
}

TEST_F(ObjednavkyTest, ResavingReplacesTheRowAndAllGoodsAndWithoutGoodsKeepsNone) {
    const qint64 key = run(DB::saveObjednavka(novaObjednavka().copyWith({.zbozi = Zbozi{{5, 2}, {6, 1}}})));
    Objednavka stored = run(DB::getObjednavky({.ids = QList<qint64>{key}})).first();
    // Saving a stored order again replaces its row and every goods row, instead of adding a second
    // order.
    run(DB::saveObjednavka(stored.copyWith({.zbozi = Zbozi{{6, 3}}, .poznamka = QStringLiteral("změna")})));
    EXPECT_EQ(count(QStringLiteral("objednavka")), 1);
    EXPECT_EQ(goodsRows(key), (Goods{{6, 3}}));
    EXPECT_EQ(run(DB::getObjednavky()).first().poznamka(), QStringLiteral("změna"));

    // stored came from a plain read, which carries no goods (see the read test). Saving it
    // therefore leaves the order with no goods rows.
    run(DB::saveObjednavka(stored));
    EXPECT_TRUE(goodsRows(key).empty());
}

TEST_F(ObjednavkyTest, ANewOrderEqualToAnotherInEveryUniqueColumnKeepsTheOther) {
    const Objednavka o = novaObjednavka().copyWith({.zbozi = Zbozi{{5, 2}}, .time_navstevy = 1700000000.0});
    // Saving the same unsaved order twice gives two distinct keys and two full sets of goods.
    const qint64 first = run(DB::saveObjednavka(o));
    const qint64 second = run(DB::saveObjednavka(o));
    EXPECT_NE(first, second);
    EXPECT_EQ(count(QStringLiteral("objednavka")), 2);
    EXPECT_EQ(goodsRows(first), (Goods{{5, 2}}));
    EXPECT_EQ(goodsRows(second), (Goods{{5, 2}}));
    const QList<Objednavka> stored = run(DB::getObjednavky({.ids = QList<qint64>{second}}));
    ASSERT_EQ(stored.size(), 1);
    // The second copy's visit time reads back 0.001 higher, which keeps the two rows apart in
    // their unique columns.
    EXPECT_NEAR(stored.first().time_navstevy(), 1700000000.001, 1e-6);
    // Resaving either one keeps both.
    run(DB::saveObjednavka(run(DB::getObjednavky({.ids = QList<qint64>{first}})).first()));
    EXPECT_EQ(count(QStringLiteral("objednavka")), 2);
}

TEST_F(ObjednavkyTest, AStoredCustomProductWithEmptyColumnsIsReusedOnEverySave) {
    // As a projected row may stand: no number, NULL texts.
    onDb([](db::Sql& sql) {
        // The stored custom row has no number and NULL texts, and is otherwise equal to kos. This
        // is how the test expects a custom product to match it.
        sql.exec(
            QStringLiteral("INSERT INTO vyrobek (id_vyrobku, cislo_vyrobku, jmeno, obsah_baleni, ks_ktn, "
                           "cena) VALUES (-7, NULL, 'Koš', NULL, NULL, 500)"));
    });
    const Vyrobek kos(VyrobekFields{.id = -1, .jmeno = QStringLiteral("Koš"), .cena = 500});
    Objednavka o = novaObjednavka().copyWith({.zbozi = Zbozi{{-1, 2}}, .ostatni = QList<Vyrobek>{kos}});
    const qint64 key = run(DB::saveObjednavka(o));
    // The -1 line maps onto the stored -7 instead of creating a new row.
    EXPECT_EQ(goodsRows(key), (Goods{{-7, 2}}));
    // Two rounds of read, full load and resave must keep mapping to -7 and never add another
    // negative row.
    for (int i = 0; i < 2; ++i)
        run(DB::saveObjednavka(
            run(DB::loadFullObjed(run(DB::getObjednavky({.ids = QList<qint64>{key}})).first()))));
    EXPECT_EQ(goodsRows(key), (Goods{{-7, 2}}));
    EXPECT_EQ(onDb([](db::Sql& sql) {
                  return *sql.selectOne(QStringLiteral("SELECT COUNT(*) n FROM vyrobek WHERE id_vyrobku < 0"))
                              ->integer(u"n");
              }),
              1);
}

TEST_F(ObjednavkyTest, GoodsOfAnUnknownCustomProductFailTheWholeSave) {
    // Product -9 is not among the order's custom products. The whole save must throw and store
    // neither the order nor its catalogue line for product 5.
    const Objednavka o = novaObjednavka().copyWith({.zbozi = Zbozi{{5, 1}, {-9, 1}}});
    EXPECT_ANY_THROW(run(DB::saveObjednavka(o)));
    EXPECT_EQ(count(QStringLiteral("objednavka")), 0);
    EXPECT_EQ(count(QStringLiteral("objed_zbozi")), 0);
    EXPECT_EQ(recordedKinds().size(), 1); // the card's only
}

TEST_F(ObjednavkyTest, ReadsSelectByKeysCardAndStateInDeliveryOrder) {
    const qint64 other = addKarta(QStringLiteral("Jiný"));
    const qint64 a = run(DB::saveObjednavka(novaObjednavka(QStringLiteral("2024-05-03"))));
    const qint64 b = run(DB::saveObjednavka(novaObjednavka(QStringLiteral("2024-05-01"))));
    // Order c belongs to the other card and is saved with a final argument of 1, which leaves it
    // out of the stav 0 read below.
    const qint64 c = run(DB::saveObjednavka(order(other, to, vo, QStringLiteral("2024-05-02"), 10, 0, 1)));
    const auto ids = [](const QList<Objednavka>& list) {
        QList<qint64> out;
        for (const Objednavka& o : list)
            out << o.id_objed();
        return out;
    };
    // By default orders come newest delivery date first: a (05-03), c (05-02), b (05-01). With
    // newFirst false the order reverses.
    EXPECT_EQ(ids(run(DB::getObjednavky())), (QList<qint64>{a, c, b}));
    EXPECT_EQ(ids(run(DB::getObjednavky({.newFirst = false}))), (QList<qint64>{b, c, a}));
    // An empty key list selects nothing, not every order.
    EXPECT_TRUE(run(DB::getObjednavky({.ids = QList<qint64>{}})).isEmpty());
    EXPECT_EQ(ids(run(DB::getObjednavky({.ids = QList<qint64>{a, c}}))), (QList<qint64>{a, c}));
    EXPECT_EQ(ids(run(DB::getObjednavky({.karta = karta(other)}))), QList<qint64>{c});
    EXPECT_EQ(ids(run(DB::getObjednavky({.stav = 0}))), (QList<qint64>{a, b}));

    const Objednavka read = run(DB::getObjednavky({.ids = QList<qint64>{c}})).first();
    EXPECT_EQ(read.karta().jmeno(), QStringLiteral("Jiný"));
    EXPECT_EQ(read.to(), to);
    EXPECT_EQ(read.velkoobchod(), vo);
    // A plain read carries no goods.
    EXPECT_EQ(read.zbozi(), std::nullopt);
}

TEST_F(ObjednavkyTest, ANullWholesalerReadsAsWholesalerZero) {
    const qint64 key = run(DB::saveObjednavka(novaObjednavka()));
    onDb([](db::Sql& sql) { sql.exec(QStringLiteral("UPDATE objednavka SET id_velkoobchod = NULL")); });
    // After the wholesaler column is nulled, the order reads back with a wholesaler whose id is 0.
    EXPECT_EQ(run(DB::getObjednavky({.ids = QList<qint64>{key}})).first().velkoobchod().id(), 0);
}

TEST_F(ObjednavkyTest, FullLoadCarriesCatalogueGoodsAndRenumberedCustomProducts) {
    const qint64 key = run(DB::saveObjednavka(novaObjednavka().copyWith(
        {.zbozi = Zbozi{{5, 2}, {-1, 3}}, .ostatni = QList<Vyrobek>{vlastni(-1, QStringLiteral("Koš"))}})));
    onDb([](db::Sql& sql) {
        // Foreign keys are off while custom product -1 is renumbered to -7 in both tables, because
        // each update alone would break the reference. They are turned back on afterwards.
        sql.exec(QStringLiteral(
            "PRAGMA foreign_keys = 0; UPDATE vyrobek SET id_vyrobku = -7 WHERE id_vyrobku = -1; "
            "UPDATE objed_zbozi SET id_vyrobku = -7 WHERE id_vyrobku = -1; PRAGMA foreign_keys = 1;"));
    });
    const Objednavka o = run(DB::getObjednavky()).first();

    // With false, the stored keys come back as they are, and the catalogue's items are loaded.
    const Objednavka raw = run(DB::loadFullObjed(o, false));
    EXPECT_EQ(raw.zbozi(), (Zbozi{{5, 2}, {-7, 3}}));
    ASSERT_NE(raw.to().polozky(), nullptr);

    // The default load renumbers custom products from -1 and pads the custom list to three
    // entries.
    const Objednavka fixed = run(DB::loadFullObjed(o));
    EXPECT_EQ(fixed.zbozi(), (Zbozi{{5, 2}, {-1, 3}}));
    ASSERT_EQ(fixed.ostatni()->size(), 3); // padded to ostatni_size
    EXPECT_EQ(fixed.ostatni()->at(0).jmeno(), QStringLiteral("Koš"));

    const QList<Objednavka> all = run(DB::loadAllFullObjed({o, o}));
    ASSERT_EQ(all.size(), 2);
    // The batch load returns the unrenumbered form, the same as the single load with false.
    EXPECT_EQ(all[1], raw);
    EXPECT_EQ(key, o.id_objed());
}

TEST_F(ObjednavkyTest, LoadingManyOrdersReadsEachCatalogueOnce) {
    db::TosBatch jaro;
    // Adds catalogue 2, which places product 6.
    jaro.insert(QStringLiteral("tobjed"),
                {{qint64(2), 1700000001.0, QStringLiteral("Jaro"), qint64(1), qint64(0)}});
    jaro.insert(QStringLiteral("vyrobek"), {});
    jaro.insert(QStringLiteral("kategorie"), {});
    jaro.insert(QStringLiteral("to_kategorie"), {{qint64(2), qint64(1), qint64(6), qint64(1)}});
    run(DB::updateTOS(jaro));
    const TObjed to2 = *run(DB::getSimpleTO(2));
    const QList<std::pair<TObjed, Zbozi>> stored{
        {to, Zbozi{{5, 1}}}, {to2, Zbozi{{6, 2}}}, {to, Zbozi{{5, 3}, {6, 1}}}, {to, Zbozi{}}};
    int day = 1;
    for (const auto& [katalog, zbozi] : stored)
        run(DB::saveObjednavka(
            order(idKarty, katalog, vo, QStringLiteral("2024-05-%1").arg(day++, 2, 10, QChar(u'0')), 0)
                .copyWith({.zbozi = zbozi})));
    const QList<Objednavka> orders = run(DB::getObjednavky());

    const auto [all, placementReads, oneByOne] = onDb([&orders](db::Sql& sql) {
        int reads = 0;
        // Counts only the statements that read to_kategorie during the batch load. Tracing is
        // switched off again before the one-by-one loads, so those are not counted.
        sqlite3_trace_v2(
            sql.handle(), SQLITE_TRACE_STMT,
            [](unsigned, void* counter, void* stmt, void*) {
                if (QByteArray(sqlite3_sql(static_cast<sqlite3_stmt*>(stmt)))
                        .startsWith("SELECT * FROM to_kategorie"))
                    ++*static_cast<int*>(counter);
                return 0;
            },
            &reads);
        QList<Objednavka> loaded = db::loadAllFullObjed(sql, orders);
        sqlite3_trace_v2(sql.handle(), 0, nullptr, nullptr);
        QList<Objednavka> single;
        for (const Objednavka& o : orders)
            single.append(db::loadFullObjed(sql, o, false));
        return std::make_tuple(loaded, reads, single);
    });
    // Two reads, one for each distinct catalogue, even though catalogue 1 appears in three orders.
    EXPECT_EQ(placementReads, 2);
    EXPECT_EQ(all, oneByOne);
    ASSERT_EQ(all.size(), 4);
    EXPECT_EQ(all[2].to().id_to(), 2);
    EXPECT_EQ(all[1].zbozi(), (Zbozi{{5, 3}, {6, 1}}));
    // Orders of one catalogue share its items rather than holding copies.
    EXPECT_EQ(all[0].to().polozky(), all[3].to().polozky());
}

TEST_F(ObjednavkyTest, StateChangesRecordAndEmptyTheStatementCache) {
    const auto cachedVypisy = [this] {
        // The size of the cached statement list in the connection's caches.
        return onDb([](db::Sql& sql) { return db::caches(sql).vypisy.size(); });
    };
    const qint64 a = run(DB::saveObjednavka(novaObjednavka().copyWith({.zbozi = Zbozi{{5, 1}}})));
    const qint64 b = run(DB::saveObjednavka(novaObjednavka(QStringLiteral("2024-05-09"))));

    run(DB::getVypis(2024, 5));
    // Even an empty state batch empties the statement cache that the getVypis call above had
    // filled.
    run(DB::objednavkaStavBatch({}));
    EXPECT_EQ(cachedVypisy(), 0u);

    run(DB::objednavkaStavBatch({a, b}));
    // Confirming both orders puts both into the May statement.
    EXPECT_EQ(run(DB::getObjednavky({.stav = 1})).size(), 2);
    EXPECT_EQ(run(DB::getVypis(2024, 5)).orders().size(), 2);

    // objednavkaStav on the confirmed order b records order.open, and b leaves the statement.
    run(DB::objednavkaStav(run(DB::getObjednavky({.ids = QList<qint64>{b}})).first()));
    EXPECT_EQ(run(DB::getVypis(2024, 5)).orders().size(), 1);

    // Deleting a confirmed order takes it out of the cached statement as well.
    run(DB::rmObjednavka(run(DB::getObjednavky({.ids = QList<qint64>{a}})).first()));
    EXPECT_EQ(run(DB::getVypis(2024, 5)).orders().size(), 0);
    // Order a's one goods row goes with it, and b never had goods.
    EXPECT_EQ(count(QStringLiteral("objed_zbozi")), 0);

    QStringList kinds = recordedKinds();
    // line.set entries are dropped because their number follows the goods saved.
    kinds.removeAll(QStringLiteral("line.set"));
    EXPECT_EQ(kinds, (QStringList{QStringLiteral("karta.new"), QStringLiteral("velkoobchod.new"),
                                  QStringLiteral("order.new"), QStringLiteral("order.new"),
                                  QStringLiteral("order.confirm"), QStringLiteral("order.confirm"),
                                  QStringLiteral("order.open"), QStringLiteral("order.delete")}));
}

TEST_F(ObjednavkyTest, TheUnsentDeleteTakesOnlyAnOrderStillStoredUnsent) {
    const qint64 unsent = run(DB::saveObjednavka(novaObjednavka().copyWith({.zbozi = Zbozi{{5, 1}}})));
    const qint64 confirmed = run(
        DB::saveObjednavka(novaObjednavka(QStringLiteral("2024-05-09")).copyWith({.zbozi = Zbozi{{5, 2}}})));
    // Both read while unsent, as a shown list holds them.
    const QList<Objednavka> shown = run(DB::getObjednavky({.newFirst = false}));
    ASSERT_EQ(shown.size(), 2);
    run(DB::objednavkaStavBatch({confirmed}));
    const qsizetype kindsBefore = recordedKinds().size();

    struct Case {
        const char* what;
        Objednavka stale;
        bool removed;
        QList<qint64> left;
    };
    // The cases run in sequence on one database, so the third case retries the order that the
    // second one already deleted.
    const std::vector<Case> cases = {
        {"confirmed meanwhile", shown[1], false, {unsent, confirmed}},
        {"unsent", shown[0], true, {confirmed}},
        {"deleted meanwhile", shown[0], false, {confirmed}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        EXPECT_EQ(run(DB::rmUnsentObjednavka(k.stale)), k.removed);
        QList<qint64> left;
        for (const Objednavka& o : run(DB::getObjednavky({.newFirst = false})))
            left << o.id_objed();
        EXPECT_EQ(left, k.left);
    }
    EXPECT_EQ(goodsRows(confirmed), (Goods{{5, 2}}));
    EXPECT_EQ(goodsRows(unsent), Goods{});
    // Only the one real deletion is recorded.
    EXPECT_EQ(recordedKinds().mid(kindsBefore), QStringList{QStringLiteral("order.delete")});
}

TEST_F(ObjednavkyTest, AStaleSaveOrStornoWritesNothingOverAnOrderChangedMeanwhile) {
    // What a stored order is now: its stav and goods, or nothing once deleted.
    const auto stored = [this](qint64 id) -> std::optional<std::pair<qint64, Goods>> {
        const QList<Objednavka> found = run(DB::getObjednavky({.ids = QList<qint64>{id}}));
        if (found.isEmpty())
            return std::nullopt;
        return std::pair{found.first().stav(), goodsRows(id)};
    };
    using Stored = std::optional<std::pair<qint64, Goods>>;
    struct Case {
        const char* what;
        qint64 shownStav;                   // the order as a shown list read it
        std::function<void(qint64)> change; // what happened to it since, elsewhere
        bool storno;                        // the stale list's storno, else its editor's save
        bool written;
        Stored after;
    };
    const auto byId = [](qint64 id) { return run(DB::getObjednavky({.ids = QList<qint64>{id}})).first(); };
    const auto confirm = [](qint64 id) { run(DB::objednavkaStavBatch({id})); };
    const auto reopen = [&](qint64 id) { run(DB::objednavkaStav(byId(id))); };
    const auto remove = [&](qint64 id) { run(DB::rmObjednavka(byId(id))); };
    const auto nothing = [](qint64) {};
    // A stale save may write only while the order is still unsent. A stale storno may write only
    // while it is still confirmed. A successful storno keeps the goods and returns stav to 0.
    const std::vector<Case> cases = {
        {"save: still unsent", 0, nothing, false, true, Stored{{0, Goods{{5, 9}}}}},
        {"save: confirmed meanwhile", 0, confirm, false, false, Stored{{1, Goods{{5, 1}}}}},
        {"save: deleted meanwhile", 0, remove, false, false, std::nullopt},
        {"storno: still confirmed", 1, nothing, true, true, Stored{{0, Goods{{5, 1}}}}},
        {"storno: reopened meanwhile", 1, reopen, true, false, Stored{{0, Goods{{5, 1}}}}},
        {"storno: deleted meanwhile", 1, remove, true, false, std::nullopt},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // Each case works on a fresh order and removes it at the end, so the cases do not see one
        // another.
        const qint64 id = run(DB::saveObjednavka(novaObjednavka().copyWith({.zbozi = Zbozi{{5, 1}}})));
        if (k.shownStav == 1)
            confirm(id);
        const Objednavka shown = byId(id);
        k.change(id);
        const qsizetype kindsBefore = recordedKinds().size();

        const bool written =
            k.storno ? run(DB::reopenConfirmedObjednavka(shown))
                     : run(DB::saveUnsentObjednavka(shown.copyWith({.zbozi = Zbozi{{5, 9}}}))).has_value();
        EXPECT_EQ(written, k.written);
        EXPECT_EQ(stored(id), k.after);
        if (!k.written) {
            // A refused write must also record nothing.
            EXPECT_EQ(recordedKinds().size(), kindsBefore) << "nothing recorded";
        }
        if (stored(id))
            remove(id);
    }
    // A new order has nothing stored to be stale against.
    const std::optional<qint64> fresh = run(DB::saveUnsentObjednavka(novaObjednavka()));
    ASSERT_TRUE(fresh);
    EXPECT_EQ(stored(*fresh), (Stored{{0, Goods{}}}));
}

TEST_F(ObjednavkyTest, ExportCarriesTheHeaderStoredGoodsAndCustomProducts) {
    const Objednavka empty = novaObjednavka();
    const qint64 emptyKey = run(DB::saveObjednavka(empty));
    const db::ObjednavkaExport bare =
        run(DB::exportObjednavka(run(DB::getObjednavky({.ids = QList<qint64>{emptyKey}})).first()));
    // An order without goods exports empty goods and custom-product lists.
    EXPECT_TRUE(bare.zbozi_mnozstvi.empty());
    EXPECT_TRUE(bare.ostatni_vyrobky.empty());

    const qint64 key = run(DB::saveObjednavka(
        novaObjednavka().copyWith({.zbozi = Zbozi{{5, 2}, {-1, 1}, {-2, 4}},
                                   .ostatni = QList<Vyrobek>{vlastni(-1, QStringLiteral("Bez čísla")),
                                                             vlastni(-2, QStringLiteral("S číslem"), 77)},
                                   .poznamka = QStringLiteral("zadem"),
                                   .sleva = 5})));
    const Objednavka o = run(DB::getObjednavky({.ids = QList<qint64>{key}})).first();
    const db::ObjednavkaExport e = run(DB::exportObjednavka(o));
    EXPECT_EQ(e.zbozi_mnozstvi, (Goods{{5, 2}, {-1, 1}, {-2, 4}}));
    // The header carries the catalogue id, the note, the price, the discount, the date, the card's
    // name and the wholesaler's name and output flags. The price and date come from
    // novaObjednavka's defaults.
    EXPECT_EQ(e.objed_header, (db::ObjedHeader{.id_to = 1,
                                               .poznamka = QStringLiteral("zadem"),
                                               .cena = 1000,
                                               .sleva = 5,
                                               .date_zavozu = QStringLiteral("2024-05-02"),
                                               .time_navstevy = 0,
                                               .jmeno = QStringLiteral("Odběratel"),
                                               .velkoobchod = QStringLiteral("Morvane"),
                                               .velkoobchod_output_flags = 1}));
    ASSERT_EQ(e.ostatni_vyrobky.size(), 2u);
    const auto byName = [&e](const QString& jmeno) {
        for (const auto& v : e.ostatni_vyrobky)
            if (v.jmeno == jmeno)
                return v;
        return db::OstatniVyrobekExport{};
    };
    // A custom product without a number exports an empty string in the number slot. One with a
    // number exports the number as an integer.
    EXPECT_EQ(byName(QStringLiteral("Bez čísla")).cislo_vyrobku, (std::variant<qint64, QString>(QString())));
    EXPECT_EQ(byName(QStringLiteral("S číslem")).cislo_vyrobku, (std::variant<qint64, QString>(qint64(77))));
    // A custom product exports its stored key, here -2.
    EXPECT_EQ(byName(QStringLiteral("S číslem")).id_vyrobku, -2);
}

TEST_F(ObjednavkyTest, YearSumTruncatesEachOrderAndComparesThePaddedYear) {
    const Velkoobchod v0 = *run(DB::getVelkoobchod(0));
    // This reads the price as reduced by the discount percent and truncated per order, consistent
    // with every expected sum below. For example, 10001 × 90 / 100 = 9000.9, which truncates to
    // 9000.
    run(DB::saveObjednavka(order(idKarty, to, v0, QStringLiteral("2024-03-01"), 10001, 10)));
    // The same order saved with a final argument of 1 still counts toward the year.
    run(DB::saveObjednavka(order(idKarty, to, v0, QStringLiteral("2024-07-01"), 10001, 10, 1)));
    const qint64 skipped = run(DB::saveObjednavka(order(idKarty, to, v0, QStringLiteral("2024-08-01"), 500)));
    // A negative discount raises the price: 300 × 110 / 100 = 330. It only counts for year 999
    // because "0999" is compared as the padded year.
    run(DB::saveObjednavka(order(idKarty, to, v0, QStringLiteral("0999-01-05"), 300, -10)));
    run(DB::saveObjednavka(order(idKarty, to, v0, QStringLiteral("2023-12-31"), 700)));
    // Price and discount large enough that their product needs 64 bits.
    run(DB::saveObjednavka(order(idKarty, to, v0, QStringLiteral("2030-01-01"), 50'000'000'000, 3)));

    // The catalogue name is trimmed before matching. The order passed by id is left out, so 9000 +
    // 9000 = 18000, and adding back its 500 gives 18500 on the next line.
    EXPECT_EQ(run(DB::sumCenaTOYear(QStringLiteral("  Katalog "), 2024, skipped)), 18000);
    EXPECT_EQ(run(DB::sumCenaTOYear(QStringLiteral("Katalog"), 2024, -1)), 18500);
    EXPECT_EQ(run(DB::sumCenaTOYear(QStringLiteral("Katalog"), 999, -1)), 330);
    EXPECT_EQ(run(DB::sumCenaTOYear(QStringLiteral("Katalog"), 2030, -1)), 48'500'000'000);
    // No catalogue with that name exists, so the sum is 0.
    EXPECT_EQ(run(DB::sumCenaTOYear(QStringLiteral("Jiný"), 2024, -1)), 0);
}

TEST_F(ObjednavkyTest, RangeOfDeliveryDatesFallsBackToTheDefault) {
    // With no orders stored, both ends of the range fall back to the given default.
    EXPECT_EQ(run(DB::objednavkaRange(QStringLiteral("2024-05-01"))),
              std::make_pair(QStringLiteral("2024-05-01"), QStringLiteral("2024-05-01")));
    run(DB::saveObjednavka(novaObjednavka(QStringLiteral("2023-01-09"))));
    run(DB::saveObjednavka(novaObjednavka(QStringLiteral("2024-02-10"))));
    // Once orders exist, the range runs from the earliest stored delivery date to the latest, and
    // the default no longer appears.
    EXPECT_EQ(run(DB::objednavkaRange(QStringLiteral("2024-05-01"))),
              std::make_pair(QStringLiteral("2023-01-09"), QStringLiteral("2024-02-10")));
}
