/*
 * Checks the data layer's card, reminder and wholesaler functions against the tables and the
 * in-memory caches. Each write is expected to record sync operations of a named kind, keep the
 * card's karta_search row in step and empty the statement cache (vypisy). Reads may be answered
 * from the card cache unless they ask to skip it. Card search is checked for token matching
 * without diacritics and for Czech ordering with starred cards first, and its likeContains matcher
 * is compared case by case with SQLite's own LIKE. KartyTest adds readers of the statement cache
 * size and card names, and PoznamkyTest adds a reminder builder.
 */
#include "data_fixture.h"

#include "core/db/db_caches.h"
#include "core/db/karta_search_index.h"
#include "raw_file.h"

using test::run;

namespace {

class KartyTest : public test::DataTest {
protected:
    // Reads the statement cache's size through db::caches on the connection, on the database
    // thread.
    std::size_t cachedVypisy() {
        return onDb([](db::Sql& sql) { return db::caches(sql).vypisy.size(); });
    }
    // Used only to make failure messages readable; each card is read past the cache.
    QStringList names(const QList<qint64>& ids) {
        QStringList out;
        for (const qint64 id : ids)
            out << karta(id).jmeno();
        return out;
    }
};

} // namespace

TEST_F(KartyTest, NewCardGetsAKeyASearchRowAndOneOperationAndIsThenServedFromTheCache) {
    run(DB::saveKarta(Karta(KartaFields{.jmeno = QStringLiteral("Dvořák Novotný")})));
    // Only one card exists, so the largest key is the new one.
    const qint64 key = onDb([](db::Sql& sql) {
        return *sql.selectOne(QStringLiteral("SELECT MAX(id_karty) id FROM karta"))->integer(u"id");
    });
    EXPECT_GT(key, 0);
    // The search row holds the name folded to ASCII, with ř stored as r and á and ý as a and y.
    EXPECT_EQ(onDb([key](db::Sql& sql) {
                  return sql
                      .selectOne(QStringLiteral("SELECT search_coll FROM karta_search WHERE id_karty = ?"),
                                 {key})
                      ->text(u"search_coll");
              }),
              QStringLiteral("Dvorak Novotny"));
    EXPECT_EQ(recordedKinds(), QStringList{QStringLiteral("karta.new")});

    // Changed behind the cache's back: the cached card is what comes back unless the cache is skipped.
    onDb([](db::Sql& sql) { sql.exec(QStringLiteral("UPDATE karta SET jmeno = 'Jinak'")); });
    // The cache still gives the name as saved, only passing true reads the updated row, and a key
    // with no card gives nullopt.
    const auto cached = run(DB::getKarta(key));
    ASSERT_TRUE(cached);
    EXPECT_EQ(cached->id_karty(), key);
    EXPECT_EQ(cached->jmeno(), QStringLiteral("Dvořák Novotný"));
    EXPECT_EQ(run(DB::getKarta(key, true))->jmeno(), QStringLiteral("Jinak"));
    EXPECT_EQ(run(DB::getKarta(key + 1)), std::nullopt);
}

TEST_F(KartyTest, SavingAnExistingCardReplacesItsRowsAndEmptiesTheStatementCache) {
    const qint64 key = addKarta(QStringLiteral("Stará"));
    // Fills the statement cache with one entry so the save can be seen emptying it.
    run(DB::getVypis(2024, 5));
    ASSERT_EQ(cachedVypisy(), 1u);

    // The copied fields keep the card's key, so the save replaces the existing rows instead of
    // adding a card.
    KartaFields fields = karta(key).fields();
    fields.jmeno = QStringLiteral("Nová Šárka");
    run(DB::saveKarta(Karta(fields)));

    EXPECT_EQ(count(QStringLiteral("karta")), 1);
    EXPECT_EQ(count(QStringLiteral("karta_search")), 1);
    // Search finds the new name by its folded form, so the search row was replaced too.
    EXPECT_EQ(run(DB::searchKarty({QStringLiteral("sarka")}, {})), QList<qint64>{key});
    EXPECT_EQ(cachedVypisy(), 0u);
    EXPECT_EQ((recordedKinds()), (QStringList{QStringLiteral("karta.new"), QStringLiteral("karta.edit")}));
}

TEST_F(KartyTest, GetKartyCarriesTheLatestDeliveryDate) {
    const qint64 withOrders = addKarta(QStringLiteral("A"));
    const qint64 without = addKarta(QStringLiteral("B"));
    const TObjed to = addKatalog();
    // Wholesaler 1 exists in a fresh database, as the wholesaler list in a later test shows.
    const Velkoobchod vo = *run(DB::getVelkoobchod(1));
    run(DB::saveObjednavka(order(withOrders, to, vo, QStringLiteral("2024-03-02"), 100)));
    run(DB::saveObjednavka(order(withOrders, to, vo, QStringLiteral("2024-04-20"), 100)));

    const db::KartaMap karty = run(DB::getKarty());
    ASSERT_EQ(karty.size(), 2);
    // Keys come in ascending order, which is the order the cards were added.
    EXPECT_EQ(karty.keys(), (QList<qint64>{withOrders, without}));
    // lastObjed is the later of the two delivery dates at midnight; a card without orders has
    // none.
    EXPECT_EQ(karty.at(withOrders).lastObjed(), QDateTime(QDate(2024, 4, 20), QTime(0, 0)));
    EXPECT_EQ(karty.at(without).lastObjed(), std::nullopt);
}

TEST_F(KartyTest, SearchMatchesEveryTokenWithoutDiacriticsStarredFirstThenCzechOrder) {
    const qint64 dvorak = addKarta(QStringLiteral("Dvořák Novotný"));
    const qint64 chalupa = addKarta(QStringLiteral("Chalupa"));
    const qint64 hora = addKarta(QStringLiteral("Hora nová"));
    const qint64 dvorni = addKarta(QStringLiteral("Dvorní potraviny"));
    const qint64 bezHledani = addKarta(QStringLiteral("Novinky"));
    // With its search row removed this card is never found, even by tokens its name contains, so
    // search reads karta_search rather than the names.
    onDb([bezHledani](db::Sql& sql) {
        sql.execute(QStringLiteral("DELETE FROM karta_search WHERE id_karty = ?"), {bezHledani});
    });

    struct Case {
        QStringList tokens;
        QSet<qint64> starred;
        QList<qint64> expected;
    };
    // Worked cases: the name with r sorts before the one with ř and the Ch name comes last; a
    // starred card moves to the front; every token must match, so nov plus dvor leaves one card;
    // case is ignored; ř folds to r and matches the three names with an r; an empty token or an
    // empty list matches every card that has a search row.
    const Case cases[] = {
        {{QString()}, {}, {dvorni, dvorak, hora, chalupa}}, // ch sorts after h
        {{QString()}, {chalupa}, {chalupa, dvorni, dvorak, hora}},
        {{QStringLiteral("nov"), QStringLiteral("dvor")}, {}, {dvorak}},
        {{QStringLiteral("NOV")}, {}, {dvorak, hora}},
        {{QStringLiteral("ř")}, {}, {dvorni, dvorak, hora}},
        {{QStringLiteral("nov"), QString()}, {}, {dvorak, hora}}, // two spaces: an empty token
        {{QStringLiteral("xyz")}, {}, {}},
        {{}, {}, {dvorni, dvorak, hora, chalupa}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(run(DB::searchKarty(c.tokens, c.starred)), c.expected)
            << c.tokens.join(QLatin1Char('|')).toStdString() << " -> "
            << names(c.expected).join(u',').toStdString();
    // The starred set is only an argument to the search; nothing here stars a card.
    EXPECT_TRUE(run(DB::getStarredKarty()).isEmpty());
}

// For each text and token pair the expectation is SQLite's answer to text LIKE '%token%', and
// likeContains on the folded strings must agree. The tokens cover % and _ as wildcards, case, a
// character outside the BMP that is one character but two UTF-16 units, and patterns that need
// backtracking: a%a%a%b matches aaab, while a%a%a%a%b needs a fourth a and does not.
TEST(KartaSearchIndex, MatchesAsSqliteLikeDoes) {
    // An in-memory SQLite database serves only to evaluate LIKE.
    test::RawFile sqlite(QStringLiteral(":memory:"));
    const QString emoji = QString::fromUtf8("\xF0\x9F\x8D\x9E"); // one character, two UTF-16 units
    const QStringList texts = {QStringLiteral("Dvorak Novotny"),
                               QStringLiteral("50% sleva_ihned"),
                               QStringLiteral("Šárka ŠÁRKA"),
                               QStringLiteral("Chléb ") + emoji + QStringLiteral("!"),
                               QString(),
                               QStringLiteral("aaab")};
    const QStringList tokens = {QString(),
                                QStringLiteral("nov"),
                                QStringLiteral("NOVOTNY"),
                                QStringLiteral("v%t"),
                                QStringLiteral("d_o"),
                                QStringLiteral("%"),
                                QStringLiteral("_"),
                                QStringLiteral("50%"),
                                QStringLiteral("a_i"),
                                QStringLiteral("š"),
                                QStringLiteral("ŠÁRKA"),
                                QStringLiteral("b _!"),
                                QStringLiteral("b __!"),
                                QStringLiteral("aab"),
                                QStringLiteral("a%a%a%b"),
                                QStringLiteral("a%a%a%a%b"),
                                QStringLiteral("%ihned%"),
                                QStringLiteral("x")};
    for (const QString& text : texts)
        for (const QString& token : tokens) {
            const bool expected = sqlite
                                      ->selectOne(QStringLiteral("SELECT ? LIKE ? m"),
                                                  {text, QStringLiteral("%") + token + QStringLiteral("%")})
                                      ->integer(u"m")
                                      .value_or(0) == 1;
            EXPECT_EQ(db::KartaSearchIndex::likeContains(db::KartaSearchIndex::foldAscii(text),
                                                         db::KartaSearchIndex::foldAscii(token)),
                      expected)
                << text.toStdString() << " LIKE %" << token.toStdString() << "%";
        }
}

TEST_F(KartyTest, SearchSeesChangesMadePastTheDataLayer) {
    const qint64 key = addKarta(QStringLiteral("Alfa"));
    const auto find = [](const QString& token) { return run(DB::searchKarty({token}, {})); };
    EXPECT_EQ(find(QStringLiteral("alfa")), QList<qint64>{key});

    // On the connection, outside the data layer.
    onDb([](db::Sql& sql) { sql.exec(QStringLiteral("UPDATE karta_search SET search_coll = 'Beta'")); });
    EXPECT_TRUE(find(QStringLiteral("alfa")).isEmpty());
    EXPECT_EQ(find(QStringLiteral("beta")), QList<qint64>{key});

    // Through another connection to the file.
    {
        test::RawFile other(path);
        // A second connection writes to the same file, and the search on the program's connection
        // sees the change.
        other->exec(QStringLiteral("UPDATE karta_search SET search_coll = 'Gama'"));
    }
    EXPECT_EQ(find(QStringLiteral("gama")), QList<qint64>{key});

    // Inside a transaction that then rolls back.
    auto insideRolledBack = DB::transaction([](db::Sql& tx) {
        tx.exec(QStringLiteral("UPDATE karta_search SET search_coll = 'Delta'"));
        const bool seen = db::searchKarty(tx, {QStringLiteral("delta")}, {}).size() == 1;
        throw std::runtime_error(seen ? "seen" : "not seen");
    });
    try {
        run(std::move(insideRolledBack));
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "seen");
    }
    // After the rollback the search is back to the last committed value.
    EXPECT_TRUE(find(QStringLiteral("delta")).isEmpty());
    EXPECT_EQ(find(QStringLiteral("gama")), QList<qint64>{key});
}

TEST_F(KartyTest, DeletingACardRemovesItsRowsInOneTransactionAndRecordsOneDeletion) {
    const qint64 key = addKarta(QStringLiteral("Smazat"));
    const qint64 other = addKarta(QStringLiteral("Zůstane"));
    const TObjed to = addKatalog();
    const Velkoobchod vo = *run(DB::getVelkoobchod(1));
    // A custom product with id -1 goes into the order beside catalogue product 5.
    const Vyrobek vlastni(VyrobekFields{.id = -1, .jmeno = QStringLiteral("Vlastní"), .cena = 100});
    run(DB::saveObjednavka(
        order(key, to, vo, QStringLiteral("2024-05-02"), 100)
            .copyWith({.zbozi = Zbozi{{5, 1}, {-1, 2}}, .ostatni = QList<Vyrobek>{vlastni}})));
    run(DB::saveObjednavka(
        order(other, to, vo, QStringLiteral("2024-05-02"), 100).copyWith({.zbozi = Zbozi{{5, 4}}})));
    run(DB::savePoznamka(
        Poznamka(PoznamkaFields{.karta = karta(key), .date_final = QStringLiteral("2024-05-03")})));
    // Fills the statement cache so that the deletion can be seen emptying it.
    run(DB::getVypis(2024, 5));
    const qint64 opsBefore = count(QStringLiteral("sync_oplog"));

    run(DB::rmKarta(key));

    // Only the other card's order and its single line remain; the deleted card's reminder, order
    // and two lines are gone, while vyrobek still holds products 5 and 6 and the custom one.
    EXPECT_EQ(count(QStringLiteral("karta")), 1);
    EXPECT_EQ(count(QStringLiteral("karta_search")), 1);
    EXPECT_EQ(count(QStringLiteral("poznamka")), 0);
    EXPECT_EQ(count(QStringLiteral("objednavka")), 1);
    EXPECT_EQ(count(QStringLiteral("objed_zbozi")), 1);
    EXPECT_EQ(count(QStringLiteral("vyrobek")), 3); // custom stays
    // The whole deletion, its orders and reminder included, adds exactly one operation.
    EXPECT_EQ(count(QStringLiteral("sync_oplog")), opsBefore + 1);
    EXPECT_EQ(recordedKinds().last(), QStringLiteral("karta.delete"));
    EXPECT_EQ(run(DB::getKarta(key)), std::nullopt);
    EXPECT_EQ(onDb([](db::Sql& sql) { return db::caches(sql).vypisy.size(); }), 0u);

    // A card that never took part in synchronisation records nothing.
    const qint64 untracked = onDb([](db::Sql& sql) {
        sql.exec(QStringLiteral("INSERT INTO karta (id_karty, jmeno) VALUES (77, 'Mimo')"));
        return qint64(77);
    });
    run(DB::rmKarta(untracked));
    EXPECT_EQ(count(QStringLiteral("sync_oplog")), opsBefore + 1);
}

TEST_F(KartyTest, FailedRecordingRollsTheCardBackAndLeavesTheCacheAlone) {
    const qint64 key = addKarta(QStringLiteral("Původní"));
    ASSERT_EQ(karta(key).jmeno(), QStringLiteral("Původní"));
    // Dropping the log table makes the save's recording step fail.
    onDb([](db::Sql& sql) { sql.exec(QStringLiteral("DROP TABLE sync_oplog")); });
    KartaFields fields = karta(key).fields();
    fields.jmeno = QStringLiteral("Změněná");
    EXPECT_ANY_THROW(run(DB::saveKarta(Karta(fields))));
    // Both the cached and the stored card keep the old name: the row update was rolled back with
    // the failed recording, and the cache never received the new name.
    EXPECT_EQ(run(DB::getKarta(key))->jmeno(), QStringLiteral("Původní"));
    EXPECT_EQ(run(DB::getKarta(key, true))->jmeno(), QStringLiteral("Původní"));
}

// --- reminders ---------------------------------------------------------------------------------------

namespace {

class PoznamkyTest : public test::DataTest {
protected:
    // With no text given the due date doubles as the text, so the reminders stay distinguishable.
    qint64 addPoznamka(std::optional<Karta> k, const QString& dateFinal, qint64 stav = 0,
                       const QString& text = QString()) {
        return run(DB::savePoznamka(Poznamka(PoznamkaFields{.karta = std::move(k),
                                                            .poznamka = text.isEmpty() ? dateFinal : text,
                                                            .date_final = dateFinal,
                                                            .stav = stav})));
    }
};

} // namespace

TEST_F(PoznamkyTest, ReadsByCardAndDatesLatestDueFirst) {
    const Karta a = karta(addKarta(QStringLiteral("A")));
    const Karta b = karta(addKarta(QStringLiteral("B")));
    addPoznamka(a, QStringLiteral("2024-05-02"));
    addPoznamka(a, QStringLiteral("2024-06-10"));
    addPoznamka(b, QStringLiteral("2024-05-20"));
    addPoznamka(std::nullopt, QStringLiteral("2024-05-25"));

    const auto texts = [](const QList<Poznamka>& list) {
        QStringList out;
        for (const Poznamka& p : list)
            out << p.date_final() + QLatin1Char('/') + (p.karta() ? p.karta()->jmeno() : QStringLiteral("-"));
        return out;
    };
    // Reminders of one card come latest due date first.
    EXPECT_EQ(texts(run(DB::getPoznamky({.karta = a}))),
              (QStringList{QStringLiteral("2024-06-10/A"), QStringLiteral("2024-05-02/A")}));
    // Within a date range, forceLoadKarty loads each reminder's own card; the reminder without a
    // card shows as -.
    EXPECT_EQ(texts(run(DB::getPoznamky({.date_from = QStringLiteral("2024-05-01"),
                                         .date_to = QStringLiteral("2024-05-31"),
                                         .forceLoadKarty = true}))),
              (QStringList{QStringLiteral("2024-05-25/-"), QStringLiteral("2024-05-20/B"),
                           QStringLiteral("2024-05-02/A")}));
    // Without forceLoadKarty every reminder gets the given card, here none.
    EXPECT_EQ(texts(run(DB::getPoznamky(
                  {.date_from = QStringLiteral("2024-05-20"), .date_to = QStringLiteral("2024-05-20")}))),
              QStringList{QStringLiteral("2024-05-20/-")});
}

TEST_F(PoznamkyTest, ForcedCardOfAReminderWhoseCardIsGoneIsAbsent) {
    onDb([](db::Sql& sql) {
        // Foreign keys are switched off only to insert a reminder pointing at card 999, which does
        // not exist, and then switched back on.
        sql.exec(QStringLiteral("PRAGMA foreign_keys = 0; INSERT INTO poznamka (id_pozn, id_karty, poznamka, "
                                "date_final, stav) VALUES (1, 999, 'sirotek', '2024-05-01', 0); "
                                "PRAGMA foreign_keys = 1;"));
    });
    const QList<Poznamka> list = run(DB::getPoznamky({.forceLoadKarty = true}));
    ASSERT_EQ(list.size(), 1);
    // The missing card loads as no card rather than an error, and the reminder itself is still
    // returned.
    EXPECT_EQ(list[0].karta(), std::nullopt);
    EXPECT_EQ(list[0].poznamka(), QStringLiteral("sirotek"));
}

TEST_F(PoznamkyTest, CountsOnlyOpenRemindersDueThatDay) {
    addPoznamka(std::nullopt, QStringLiteral("2024-05-01"), 0, QStringLiteral("a"));
    addPoznamka(std::nullopt, QStringLiteral("2024-05-01"), 0, QStringLiteral("b"));
    addPoznamka(std::nullopt, QStringLiteral("2024-05-01"), 1, QStringLiteral("hotovo"));
    addPoznamka(std::nullopt, QStringLiteral("2024-05-02"), 0, QStringLiteral("zítra"));
    // Only stav 0 with a due date of exactly that day counts: the closed one and the next day's
    // are left out, and a day with none gives 0.
    EXPECT_EQ(run(DB::countOpenPoznamky(QStringLiteral("2024-05-01"))), 2);
    EXPECT_EQ(run(DB::countOpenPoznamky(QStringLiteral("2024-04-30"))), 0);
}

TEST_F(PoznamkyTest, WritesRecordTheirOperations) {
    const Karta a = karta(addKarta(QStringLiteral("A")));
    const qint64 key = addPoznamka(a, QStringLiteral("2024-05-02"));
    const Poznamka stored = run(DB::getPoznamky({.karta = a})).first();
    EXPECT_EQ(stored.id_pozn(), key);
    // poznamkaStav changes the stored state, which the next read shows as 1.
    run(DB::poznamkaStav(stored, 1));
    EXPECT_EQ(run(DB::getPoznamky({.karta = a})).first().stav(), 1);
    run(DB::rmPoznamka(stored));
    EXPECT_EQ(count(QStringLiteral("poznamka")), 0);
    // Each reminder write records its own kind after the card's.
    EXPECT_EQ(recordedKinds(), (QStringList{QStringLiteral("karta.new"), QStringLiteral("pozn.new"),
                                            QStringLiteral("pozn.edit"), QStringLiteral("pozn.delete")}));
}

// --- wholesalers and caches ----------------------------------------------------------------------------

TEST_F(KartyTest, WholesalersByPriorityWithFilters) {
    addVelkoobchod(5, QStringLiteral("Vypnutý"), 10);
    // The direct update disables wholesaler 5 and gives it priority -1, values the builder never
    // sets.
    onDb([](db::Sql& sql) {
        sql.exec(
            QStringLiteral("UPDATE velkoobchod SET enabled = 0, priorita = -1 WHERE id_velkoobchod = 5"));
    });
    const auto ids = [](const QList<Velkoobchod>& list) {
        QList<qint64> out;
        for (const Velkoobchod& vo : list)
            out << vo.id();
        return out;
    };
    // Ordering is by priority, so 5 at -1 precedes the fresh database's 0 and 1; enabledOnly
    // leaves only 1, so 0 starts disabled; adding id 5 to that filter gives nothing.
    EXPECT_EQ(ids(run(DB::getVOs())), (QList<qint64>{5, 0, 1}));
    EXPECT_EQ(ids(run(DB::getVOs({.enabledOnly = true}))), QList<qint64>{1});
    EXPECT_TRUE(run(DB::getVOs({.enabledOnly = true, .id = 5})).isEmpty());
    // Lookup by key ignores enabled, and an unknown key gives nullopt.
    EXPECT_EQ(run(DB::getVelkoobchod(5))->jmeno(), QStringLiteral("Vypnutý"));
    EXPECT_EQ(run(DB::getVelkoobchod(42)), std::nullopt);
}

TEST_F(KartyTest, SavingWholesalersRecordsEachAndEmptiesTheStatementCache) {
    run(DB::getVypis(2024, 5));
    const Velkoobchod morvane = *run(DB::getVelkoobchod(1));
    // Changing the existing wholesaler 1 and adding 7 each record velkoobchod.new, and the list
    // grows from two to three.
    run(DB::saveVOS(
        {morvane.copyWith({.marze = 30}),
         Velkoobchod(VelkoobchodFields{.id = 7, .jmeno = QStringLiteral("Nový"), .priorita = 7})}));
    EXPECT_EQ(run(DB::getVelkoobchod(1))->marze(), 30);
    EXPECT_EQ(run(DB::getVOs()).size(), 3);
    EXPECT_EQ(recordedKinds(),
              (QStringList{QStringLiteral("velkoobchod.new"), QStringLiteral("velkoobchod.new")}));
    EXPECT_EQ(cachedVypisy(), 0u);
}

TEST_F(KartyTest, ClearCachesEmptiesAllThree) {
    addKarta(QStringLiteral("A"));
    addKatalog();
    run(DB::getKarty());
    run(DB::getSimpleTO(1));
    run(DB::getVypis(2024, 5));
    // Reads the sizes of the card, catalogue and statement caches together on the database thread.
    const auto sizes = [this] {
        return onDb([](db::Sql& sql) {
            const db::DbCaches& c = db::caches(sql);
            return std::vector<std::size_t>{c.karty.size(), c.simpleTObjed.size(), c.vypisy.size()};
        });
    };
    // After one card list, one catalogue read and one statement, each cache holds one entry.
    EXPECT_EQ(sizes(), (std::vector<std::size_t>{1, 1, 1}));
    run(DB::clearCaches());
    EXPECT_EQ(sizes(), (std::vector<std::size_t>{0, 0, 0}));
}
