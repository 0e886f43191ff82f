// The goods summary and the order history as loaded from the database, and the summary's export as the
// stand-in server receives it.
#include "app/historie_load.h"
#include "app/souhrn_export.h"

#include "cycle_fixture.h"

#include <QFile>

#include <nlohmann/json.hpp>

using test::run;
using test::settle;

namespace {

class SouhrnTest : public test::DevserverCycleTest {
protected:
    // Filled in SetUp and used by addOrder for every order.
    TObjed to;
    Velkoobchod vo;

    void SetUp() override {
        test::DevserverCycleTest::SetUp();
        to = addKatalog();
        vo = *run(DB::getVelkoobchod(1));
        // A product the catalogue does not place: an order's line of it cannot be shown.
        onDb([](db::Sql& sql) {
            // Product id 7 is the one the orders below use to reach the unknown-product path.
            sql.exec(QStringLiteral("INSERT INTO vyrobek VALUES (7, 107, 'Pasta', '75 ml', '12', 3950)"));
        });
    }

    qint64 addOrder(qint64 idKarty, const QString& dateZavozu, Zbozi zbozi, qint64 stav) {
        // An order of value 1000 with discount 0 and the given stav, whose goods are then replaced
        // by zbozi.
        Objednavka o = order(idKarty, to, vo, dateZavozu, 1000, 0, stav);
        o = o.copyWith({.zbozi = std::move(zbozi)});
        return run(DB::saveObjednavka(o));
    }

    // The last call of `method`, as the server logged it, its struct members in the order sent.
    nlohmann::ordered_json lastCall(const QString& method) const {
        // The server logs one JSON object per line in calls.jsonl.
        QFile f(serverDir.filePath(QStringLiteral("calls.jsonl")));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        // Stays null when no line matches, and a later at() on it throws a json error.
        nlohmann::ordered_json last;
        for (const QByteArray& line : f.readAll().split('\n')) {
            if (line.trimmed().isEmpty())
                continue;
            nlohmann::ordered_json call = nlohmann::ordered_json::parse(line.toStdString());
            // Later matching lines replace earlier ones, so the last call wins.
            if (call.at("method") == method.toStdString())
                last = std::move(call);
        }
        return last;
    }
};

// One exported table cell with spans of 1, black text and, by default, a white background.
nlohmann::ordered_json cell(const char* text, const char* background = "#ffffff") {
    return {{"text", text},
            {"column_span", 1},
            {"row_span", 1},
            {"background", background},
            {"foreground", "#000000"}};
}

TEST_F(SouhrnTest, TheSummaryExportReachesTheServerAsTheTableShowsIt) {
    startServer();
    login(QStringLiteral("jan"), QStringLiteral("heslo"));
    const qint64 karta = addKarta(QStringLiteral("Drogerie Na Rohu"));
    const qint64 first = addOrder(karta, "2024-05-20", Zbozi{{6, 1}, {5, 3}}, 1);
    const qint64 second = addOrder(karta, "2024-05-03", Zbozi{{5, 2}, {7, 4}}, 0);
    AppCubit& c = makeCubit();

    // Named in this order, the orders give their products in the order first met.
    const Souhrn s = run(app::loadSouhrn({first, second}, 2024, 5, vo.jmeno(), QStringLiteral(" Katalog")));
    // The first order gives 6 and then 5, and the second adds 7. The table rows below follow this
    // order: product 6, then 5, then 7 as unknown.
    EXPECT_EQ(s.vyrids(), (QList<qint64>{6, 5, 7}));
    settle();
    // The load journals product 7 once, naming the order it came from.
    EXPECT_EQ(journal(),
              QStringList{QStringLiteral("SouhrnPage: products not found, shown as unknown: product 7 "
                                         "of order %1")
                              .arg(second)});

    run(c.sendSouhrn(app::souhrnExport(s)));
    EXPECT_EQ(snackText(),
              QStringLiteral("Souhrn zboží úspěšně odeslán. Do několika minut Vám přijde na mail."));
    // The second parameter of the logged call holds the struct compared below.
    const nlohmann::ordered_json sent = lastCall(QStringLiteral("generate_souhrn_unpickled")).at("params")[1];
    // The cumulative column sums each product over both orders: product 6 is 1, product 5 is 3 + 2
    // = 5, and product 7 is 4.
    const nlohmann::ordered_json expected = nlohmann::ordered_json::array({{
        {"month", 5},
        {"year", 2024},
        {"vo", vo.jmeno().toStdString()},
        {"to", " Katalog"},
        {"table_export",
         {{"row_count", 3},
          {"column_count", 5},
          {"data",
           {
               {cell("Č. výrobku"), cell("Kategorie"), cell("Název"), cell("Cena"), cell("Kumulativně")},
               {cell(""), cell("Drogerie"), cell("Šampon"), cell("89\u00a0Kč", "#ff9933"), cell("1 ks")},
               {cell("105"), cell("Drogerie"), cell("Mýdlo"), cell("25\u00a0Kč", "#ff9933"), cell("5 ks")},
               {cell(""), cell("Ostatní"), cell("Neznámý výrobek"), cell("0\u00a0Kč", "#ff9933"),
                cell("4 ks")},
           }}}},
    }});
    // Comparing ordered_json dumps makes the order of keys part of the check.
    EXPECT_EQ(sent.at("SouhrnDataUnpickled").dump(), expected.dump());
}

TEST_F(SouhrnTest, TheHistoryUsesTheLatestConfirmedOrdersOfTheCard) {
    const qint64 idKarty = addKarta(QStringLiteral("Drogerie Na Rohu"));
    const qint64 other = addKarta(QStringLiteral("Jiná"));
    addOrder(idKarty, "2024-03-01", Zbozi{{5, 100}}, 1); // the oldest: beyond the count
    addOrder(idKarty, "2024-04-01", Zbozi{{5, 1}, {7, 2}}, 1);
    addOrder(idKarty, "2024-05-01", Zbozi{{6, 3}, {5, 2}}, 1);
    addOrder(idKarty, "2024-05-10", Zbozi{{6, 50}}, 0); // unsent
    addOrder(other, "2024-05-10", Zbozi{{6, 70}}, 1);   // another card's
    struct Case {
        qsizetype count;
        qsizetype used;
        qint64 mydlo;
    };
    // With count 2, the two latest confirmed orders (05-01 and 04-01) give Mýdlo 2 + 1 = 3. With
    // count 10, all three confirmed orders give 100 + 1 + 2 = 103. With count 0, none are used.
    for (const Case& k : {Case{2, 2, 3}, Case{10, 3, 103}, Case{0, 0, 0}}) {
        const Historie h = run(app::loadHistorie(karta(idKarty), k.count));
        EXPECT_EQ(h.count(), k.used) << k.count;
        EXPECT_EQ(h.vyrid2mnozstvi().value(5, 0), k.mydlo) << k.count;
        if (k.used > 0) {
            // Drogerie: Mýdlo before Šampon; then the unknown product under "Ostatní".
            EXPECT_EQ(h.vyrids(), (QList<qint64>{5, 6, 7})) << k.count;
            // Product 6 comes only from the 05-01 order, because the unsent 50 and the other
            // card's 70 are left out.
            EXPECT_EQ(h.vyrid2mnozstvi().value(6), 3);
        }
    }
    settle();
    // The count-0 load meets no order and so no unknown product, which leaves two journal lines
    // from the first two loads.
    EXPECT_EQ(journal().size(), 2) << "each load that met the unknown product journals it";
}

} // namespace
