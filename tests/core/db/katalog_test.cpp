/*
 * Tests the catalogue batch update and the catalogue reads against the fixture's database. Each
 * test builds a batch with the four table names tobjed, vyrobek, kategorie and to_kategorie as
 * keys, passes it to DB::updateTOS, and then checks the result. The checks go either through a
 * text snapshot of all four tables or through getSimpleTO, getFullTO, getEnabledTOs,
 * getLastTobjedID and getNewTobjedNames. The snapshot is what lets a failing batch be compared
 * with the state before it.
 */
#include "data_fixture.h"

#include "core/data_models/row_read.h"
#include "support/log_capture.h"

using test::run;

namespace {

class KatalogTest : public test::DataTest {
protected:
    // Every row of the four catalogue tables, as text.
    QStringList catalogueRows() {
        // Sorting by the first three columns makes the listing follow column values rather than
        // storage order, so two snapshots can be compared as plain lists.
        return onDb([](db::Sql& sql) {
            QStringList rows;
            for (const char* table : {"tobjed", "vyrobek", "kategorie", "to_kategorie"})
                for (const auto& row : sql.select(
                         QStringLiteral("SELECT * FROM %1 ORDER BY 1, 2, 3").arg(QLatin1String(table))))
                    rows << QLatin1String(table) + QLatin1Char(':') + data::rowText(row);
            return rows;
        });
    }

    // Puts all four keys into the batch even when their rows are empty. A test that wants a key
    // absent has to remove it afterwards.
    static db::TosBatch batch(db::TosRows tobjed, db::TosRows vyrobek, db::TosRows kategorie,
                              db::TosRows toKategorie) {
        db::TosBatch b;
        b.insert(QStringLiteral("tobjed"), std::move(tobjed));
        b.insert(QStringLiteral("vyrobek"), std::move(vyrobek));
        b.insert(QStringLiteral("kategorie"), std::move(kategorie));
        b.insert(QStringLiteral("to_kategorie"), std::move(toKategorie));
        return b;
    }
};

} // namespace

TEST_F(KatalogTest, AnEmptyBatchCommitsNothing) {
    // An empty batch leaves all four tables empty, and the last tobjed id then reads as 0.
    run(DB::updateTOS(batch({}, {}, {}, {})));
    EXPECT_TRUE(catalogueRows().isEmpty());
    EXPECT_EQ(run(DB::getLastTobjedID()), 0);
}

TEST_F(KatalogTest, AFailingBatchLeavesEveryTableAsItWas) {
    addKatalog();
    const QStringList before = catalogueRows();
    // addKatalog stores six rows across the four tables, which is the baseline every bad batch is
    // checked against.
    ASSERT_EQ(before.size(), 6);

    // Holds a valid tobjed row but has no kategorie key at all, not just an empty one.
    db::TosBatch missingMember =
        batch({{qint64(2), 1.0, QStringLiteral("Nový"), qint64(1), qint64(0)}}, {}, {}, {});
    missingMember.remove(QStringLiteral("kategorie"));
    const db::TosBatch cases[] = {
        // A placement of a product that neither the batch nor the table holds.
        batch({{qint64(2), 2.0, QStringLiteral("Nový"), qint64(1), qint64(0)}},
              {{qint64(7), qint64(7), QStringLiteral("Sůl"), QString(), QString(), qint64(900)}},
              {{qint64(3), qint64(0), QStringLiteral("Koření")}},
              {{qint64(2), qint64(3), qint64(7), qint64(0)}, {qint64(2), qint64(3), qint64(99), qint64(1)}}),
        // A row with a value too few.
        batch({{qint64(2), 2.0, QStringLiteral("Nový"), qint64(1), qint64(0)}},
              {{qint64(7), qint64(7), QStringLiteral("Sůl"), QString(), qint64(900)}}, {}, {}),
        // A check: negative price.
        batch({{qint64(1), 3.0, QStringLiteral("Přepsaný"), qint64(0), qint64(0)}},
              {{qint64(5), qint64(105), QStringLiteral("Mýdlo"), QString(), QString(), qint64(-1)}}, {}, {}),
        missingMember,
    };
    // Each bad batch must throw, and nothing of it may stay, not even its valid tobjed row.
    for (const db::TosBatch& bad : cases) {
        EXPECT_ANY_THROW(run(DB::updateTOS(bad)));
        EXPECT_EQ(catalogueRows(), before);
    }
}

TEST_F(KatalogTest, AStoredCatalogueIsReplacedAndItsItemsStay) {
    const TObjed before = addKatalog();
    EXPECT_EQ(before.enabled(), 1);
    // The placement of product 5 comes again with a new order: it replaces the stored one.
    run(DB::updateTOS(batch({{qint64(1), 1700000000.0, QStringLiteral("Katalog"), qint64(0), qint64(3)}}, {},
                            {}, {{qint64(1), qint64(1), qint64(5), qint64(7)}})));
    // The replacing row's fourth value is 0, so a fresh read reports the catalogue as disabled.
    EXPECT_EQ(run(DB::getSimpleTO(1))->enabled(), 0); // not the cached row
    // Still two placements: the repeated placement of product 5 overwrote the stored one instead
    // of adding a third row.
    EXPECT_EQ(count(QStringLiteral("to_kategorie")), 2);
    EXPECT_EQ(onDb([](db::Sql& sql) {
                  return sql
                      .selectOne(
                          QStringLiteral("SELECT vyrobek_order FROM to_kategorie WHERE id_vyrobku = 5"))
                      ->integer(u"vyrobek_order");
              }),
              7);
    // The only catalogue is now disabled, so the enabled list is empty.
    EXPECT_TRUE(run(DB::getEnabledTOs()).isEmpty());
}

TEST_F(KatalogTest, FullCatalogueListsCategoriesByFirstPlacementAndProductsByFallingOrder) {
    // Catalogue 1 places products 5 and 6 in category 10 with orders 1 and 2, and product 7 in
    // category 11 with order 9. Catalogue 2 places only product 5, and its last tobjed value is 3
    // rather than 0.
    run(DB::updateTOS(batch(
        {{qint64(1), 1.0, QStringLiteral("Bez ostatních"), qint64(1), qint64(0)},
         {qint64(2), 2.0, QStringLiteral("S ostatními"), qint64(1), qint64(3)}},
        {{qint64(5), qint64(1), QStringLiteral("A"), QString(), QString(), qint64(1)},
         {qint64(6), qint64(2), QStringLiteral("B"), QString(), QString(), qint64(1)},
         {qint64(7), std::monostate{}, QStringLiteral("C"), QString(), QString(), qint64(1)}},
        {{qint64(10), qint64(0), QStringLiteral("Prvá")}, {qint64(11), qint64(1), QStringLiteral("Druhá")}},
        {{qint64(1), qint64(10), qint64(5), qint64(1)},
         {qint64(1), qint64(10), qint64(6), qint64(2)},
         {qint64(1), qint64(11), qint64(7), qint64(9)},
         {qint64(2), qint64(10), qint64(5), qint64(0)}})));

    const TObjed bez = run(DB::getFullTO(*run(DB::getSimpleTO(1))));
    ASSERT_NE(bez.polozky(), nullptr);
    const auto shape = [](const TObjed& to) {
        QStringList out;
        for (const auto& [kat, list] : *to.polozky()) {
            QStringList ids;
            for (const OrderedVyrobek& v : list)
                ids << QString::number(v.vyrobek().id());
            out << kat.jmeno() + QLatin1Char(':') + ids.join(QLatin1Char(','));
        }
        return out;
    };
    // Category 11 holds the highest vyrobek_order, so it comes first.
    EXPECT_EQ(shape(bez), (QStringList{QStringLiteral("Druhá:7"), QStringLiteral("Prvá:6,5")}));
    // The product-to-category lookup finds the named category 11 for product 7.
    EXPECT_FALSE(bez.vyrid2kat(7)->jmeno().isEmpty());

    const TObjed s = run(DB::getFullTO(*run(DB::getSimpleTO(2))));
    // Catalogue 2 lists an extra, empty Ostatní category after its own.
    EXPECT_EQ(shape(s), (QStringList{QStringLiteral("Prvá:5"), QStringLiteral("Ostatní:")}));

    const QList<TObjed> enabled = run(DB::getEnabledTOs());
    // Both catalogues are enabled. The first comes by id, and each comes with its items loaded.
    ASSERT_EQ(enabled.size(), 2);
    EXPECT_EQ(enabled[0].id_to(), 1);
    EXPECT_NE(enabled[1].polozky(), nullptr);
}

TEST_F(KatalogTest, CatalogueReadsOnSmallTables) {
    {
        // Reading from empty tables must not write a log line that names DB.getEnabledTOs.
        test::LogCapture log;
        EXPECT_TRUE(run(DB::getEnabledTOs()).isEmpty());
        EXPECT_FALSE(log.joined().contains(QStringLiteral("DB.getEnabledTOs")));
    }
    EXPECT_EQ(run(DB::getSimpleTO(1)), std::nullopt);
    // Ids arrive out of order as 3, 4, 5, 2. Catalogue 5 is disabled, and " Jaro " carries
    // surrounding spaces.
    run(DB::updateTOS(batch({{qint64(3), 1.0, QStringLiteral(" Jaro "), qint64(1), qint64(0)},
                             {qint64(4), 2.0, QStringLiteral("Jaro"), qint64(1), qint64(0)},
                             {qint64(5), 3.0, QStringLiteral("Vypnutý"), qint64(0), qint64(0)},
                             {qint64(2), 4.0, QStringLiteral("Starý"), qint64(1), qint64(0)}},
                            {}, {}, {})));
    // The last id is the largest stored id, 5, not the id of the last row inserted.
    EXPECT_EQ(run(DB::getLastTobjedID()), 5);
    // Only the enabled catalogues above id 2 count, which are 3 and 4. Their names come back
    // trimmed, so both read "Jaro".
    EXPECT_EQ(run(DB::getNewTobjedNames(2)), (QStringList{QStringLiteral("Jaro"), QStringLiteral("Jaro")}));
    // No catalogue lies above id 5.
    EXPECT_TRUE(run(DB::getNewTobjedNames(5)).isEmpty());
}
