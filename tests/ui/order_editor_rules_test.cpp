// The order editor's rules and header tile texts, without a database or a screen.
#include "katalog_builder.h"
#include "ui/order_editor/editor_opening.h"
#include "ui/order_editor/editor_rules.h"
#include "ui/order_editor/head_tiles.h"

#include <gtest/gtest.h>

using namespace ui;

namespace {

// A fixed today keeps the date rules independent of the clock; 1 May 2024 is a Wednesday, which
// the tiles below spell out.
const QDate kToday(2024, 5, 1);

// Money as fmtCena writes it: a no-break space before "Kč".
QString kc(const char* amount) {
    return QString::fromUtf8(amount) + QStringLiteral(u"\u00A0Kč");
}

// Copies the order's fields, lets `change` edit the copy and builds a new order, so each case
// alters only what it names and the source order stays as it was.
Objednavka withFields(const Objednavka& order, const std::function<void(ObjednavkaFields&)>& change) {
    ObjednavkaFields f = order.fields();
    change(f);
    return Objednavka(std::move(f));
}

// A catalogue with one category, 10 "Drogerie", holding product 5; `ostatniSize` sets how many
// custom lines it offers, which the catalogue-change cases compare, two against one.
TObjed katalog(qint64 id, qint64 ostatniSize) {
    return test::KatalogBuilder(id, ostatniSize)
        .kategorie(10, 0, QStringLiteral("Drogerie"), {test::vyrobek(5, QStringLiteral(u"Mýdlo"))})
        .build();
}

} // namespace

TEST(OrderEditorTiles, PriceWithAndWithoutDiscount) {
    struct Case {
        qint64 cena;
        qint64 sleva;
        QString value;
        QString subtitle;
    };
    // Prices are in hundredths, and the price after discount rounds toward zero: 1001 less 10 % is
    // 900, shown as 9 because whole crowns drop their decimals, and the discount shown is the
    // difference, 101. A negative discount raises the price: 1000 plus 10 % is 1100, a discount of
    // -100. Without a discount the subtitle is empty.
    const Case cases[] = {
        {123456, 0, kc("1234.56") + "   (sleva 0%)", ""},
        {1001, 10, kc("9") + "   (sleva 10%)", "sleva: " + kc("1.01") + u", před slevou: "_qs + kc("10.01")},
        // A surcharge: the price after it is higher and the "discount" negative.
        {1000, -10, kc("11") + "   (sleva -10%)", "sleva: " + kc("-1") + u", před slevou: "_qs + kc("10")},
        // Toward zero: 999 × 67 / 100 = 669.33.
        {999, 33, kc("6.69") + "   (sleva 33%)", "sleva: " + kc("3.30") + u", před slevou: "_qs + kc("9.99")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cena);
        const Objednavka order = withFields(test::objednavka(katalog(1, 0)), [&](ObjednavkaFields& f) {
            f.cena = c.cena;
            f.sleva = c.sleva;
        });
        const HeadTile tile = cenaTile(order);
        EXPECT_EQ(tile.label, "Cena:");
        EXPECT_EQ(tile.value, c.value);
        EXPECT_EQ(tile.subtitle, c.subtitle);
    }
}

TEST(OrderEditorTiles, DeliveryDateHighlightedUnlessAfterToday) {
    struct Case {
        const char* date;
        const char* value;
        bool highlight;
    };
    // The tile is highlighted for today, for any earlier day and for a missing or unreadable date,
    // which shows as "Neurčeno"; only a later day is plain.
    const Case cases[] = {
        {"2024-04-30", "úterý, 30. dubna 2024", true},
        {"2024-05-01", "středa, 1. května 2024", true},
        {"2024-05-02", "čtvrtek, 2. května 2024", false},
        {"", "Neurčeno", true},
        {"zítra", "Neurčeno", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.date);
        const Objednavka order = withFields(test::objednavka(katalog(1, 0)), [&](ObjednavkaFields& f) {
            f.date_zavozu = QString::fromUtf8(c.date);
        });
        const HeadTile tile = zavozTile(order, kToday);
        EXPECT_EQ(tile.label, u"Závoz:"_qs);
        EXPECT_EQ(tile.value, QString::fromUtf8(c.value));
        EXPECT_EQ(tile.highlight, c.highlight);
    }
}

TEST(OrderEditorTiles, CatalogueWholesalerNoteAndVisit) {
    // The TO tile trims the name and adds the release date from `time`; verzeZ also adds the time
    // of day.
    const TObjed to(TObjedFields{.id_to = 3, .time = 1714557600.0, .jmeno = QStringLiteral("  TO RDNX ")});
    const Velkoobchod vo(VelkoobchodFields{.id = 2, .jmeno = QStringLiteral(" Makro ")});
    Objednavka order = withFields(test::objednavka(to), [&](ObjednavkaFields& f) { f.velkoobchod = vo; });

    EXPECT_EQ(toTile(order).label, "TO:");
    EXPECT_EQ(toTile(order).value, "TO RDNX (verze z 1. 5. 2024)");
    EXPECT_EQ(verzeZ(to), "verze z 1. 5. 2024, 12:00");
    // Untrimmed on its tile; the picker lists it trimmed.
    EXPECT_EQ(voTile(order).value, " Makro ");
    // A note tile has no label, and an empty note shows a placeholder.
    EXPECT_EQ(poznamkaTile(order).label, "");
    EXPECT_EQ(poznamkaTile(order).value, u"(bez poznámky)"_qs);
    order = withFields(order, [](ObjednavkaFields& f) { f.poznamka = QStringLiteral("Zavolat předem"); });
    EXPECT_EQ(poznamkaTile(order).value, u"Zavolat předem"_qs);

    // The visit shows only for a confirmed order with a visit time.
    EXPECT_EQ(navstevaTile(withFields(order, [](ObjednavkaFields& f) { f.time_navstevy = 1714557600.0; })),
              std::nullopt);
    EXPECT_EQ(navstevaTile(withFields(order, [](ObjednavkaFields& f) { f.stav = 1; })), std::nullopt);
    const std::optional<HeadTile> visit = navstevaTile(withFields(order, [](ObjednavkaFields& f) {
        f.stav = 1;
        f.time_navstevy = 1714557600.0;
    }));
    ASSERT_TRUE(visit);
    EXPECT_EQ(visit->label, u"Návštěva:"_qs);
    EXPECT_EQ(visit->value, u"středa, 1. května 2024"_qs);
}

TEST(OrderEditorRules, ChangeTestTakesZeroQuantitiesForNoLine) {
    // The opened order holds product 5 at quantity 2. A quantity-0 line counts as no line, so
    // adding {6, 0} is no change, while setting 5 to 0 removes a line that was there and is a
    // change.
    const Objednavka opened = test::objednavka(katalog(1, 0), Zbozi{{5, 2}});
    const auto withZbozi = [&](Zbozi zbozi) {
        return withFields(opened, [&](ObjednavkaFields& f) { f.zbozi = std::move(zbozi); });
    };
    EXPECT_FALSE(userChangedStuff(opened, opened));
    EXPECT_FALSE(userChangedStuff(opened, withZbozi({{5, 2}, {6, 0}})));
    EXPECT_TRUE(userChangedStuff(opened, withZbozi({{5, 3}})));
    EXPECT_TRUE(userChangedStuff(opened, withZbozi({{5, 0}})));
    EXPECT_TRUE(userChangedStuff(opened, withFields(opened, [](ObjednavkaFields& f) { f.poznamka = "x"; })));

    // A new order whose quantities all went back to 0 is unchanged; a typed custom line is a change.
    const Objednavka fresh = test::objednavka(katalog(1, 1), Zbozi{}).withOstatniFixedUp();
    EXPECT_FALSE(userChangedStuff(fresh, withFields(fresh, [](ObjednavkaFields& f) {
                                      f.zbozi = Zbozi{{5, 0}, {-1, 0}};
                                  })));
    EXPECT_TRUE(userChangedStuff(fresh, withFields(fresh, [](ObjednavkaFields& f) {
                                     f.ostatni =
                                         QList<Vyrobek>{Vyrobek(VyrobekFields{.id = -1, .jmeno = "Sirup"})};
                                 })));
}

TEST(OrderEditorRules, DeliveryDateQuestionsAndPicker) {
    // Only a day after today needs no question; today has its own question, and an earlier or
    // empty date counts as past.
    EXPECT_EQ(zavozQuestion("2024-05-02", kToday), ZavozQuestion::none);
    EXPECT_EQ(zavozQuestion("2024-05-01", kToday), ZavozQuestion::today);
    EXPECT_EQ(zavozQuestion("2024-04-30", kToday), ZavozQuestion::past);
    EXPECT_EQ(zavozQuestion("", kToday), ZavozQuestion::past);

    const QDateTime now(kToday, QTime(12, 0));
    struct Case {
        const char* date;
        QDate initial;
    };
    // In every case the picker runs from today to today + 730 days, 1 May 2026. The initial day is
    // the stored date when it lies inside that range, today when the date is past or empty, and
    // the last day when the date lies beyond.
    const Case cases[] = {
        {"2024-06-10", QDate(2024, 6, 10)},
        {"2024-04-01", kToday}, // in the past: today
        {"", kToday},
        {"2031-01-01", QDate(2026, 5, 1)}, // far ahead: the last day offered
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.date);
        const ZavozPicker picker = zavozPicker(now, QString::fromUtf8(c.date));
        EXPECT_EQ(picker.first, kToday);
        EXPECT_EQ(picker.last, QDate(2026, 5, 1)); // 730 days
        EXPECT_EQ(picker.initial, c.initial);
    }
}

TEST(OrderEditorRules, CatalogueChangeLosses) {
    // dvaRadky offers two custom lines and jedenRadek one; custom lines carry negative ids, -1 for
    // the first and -2 for the second.
    const TObjed dvaRadky = katalog(1, 2);
    const TObjed jedenRadek = katalog(2, 1);
    const Vyrobek sirup(VyrobekFields{.id = -2, .jmeno = QStringLiteral("Sirup")});
    const Objednavka empty = test::objednavka(dvaRadky, Zbozi{}).withOstatniFixedUp();
    const auto withOstatni = [&](QList<Vyrobek> ostatni, Zbozi zbozi = {}) {
        return withFields(empty, [&](ObjednavkaFields& f) {
            f.ostatni = ostatni;
            f.zbozi = zbozi;
        });
    };
    const Vyrobek blank1(VyrobekFields{.id = -1});
    const Vyrobek named1(VyrobekFields{.id = -1, .jmeno = QStringLiteral("Med")});
    struct Case {
        const char* what;
        Objednavka order;
        TObjed chosen;
        bool zbozi;
        bool ostatni;
    };
    // Goods at quantity 0 still count as a loss here, unlike in userChangedStuff. A custom line is
    // lost only when it carries a name and sits beyond the new catalogue's room: Sirup at -2 is
    // lost, while a named -1 with a blank -2 is not.
    const Case cases[] = {
        {"the same catalogue", withOstatni({blank1, sirup}, Zbozi{{5, 1}}), dvaRadky, false, false},
        {"an empty order", empty, jedenRadek, false, false},
        {"goods set back to 0 still count", withOstatni({blank1, blank1}, Zbozi{{5, 0}}), jedenRadek, true,
         false},
        {"a typed line beyond the new room", withOstatni({blank1, sirup}), jedenRadek, false, true},
        {"a typed line that keeps its place", withOstatni({named1, Vyrobek(VyrobekFields{.id = -2})}),
         jedenRadek, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ToChangeLoss loss = toChangeLoss(c.order, c.chosen);
        EXPECT_EQ(loss.zbozi, c.zbozi);
        EXPECT_EQ(loss.ostatni, c.ostatni);
    }
}

TEST(OrderEditorRules, LayoutsByWidthAndSetting) {
    using vzhled::ObjedLayout;
    struct Case {
        double width;
        ObjedLayout layout;
        ObjedBody body;
    };
    // Below 900 the body is tabs whatever the setting; from 900, auto_ and seznam give the list
    // and karty gives the cards.
    const Case cases[] = {
        {899, ObjedLayout::auto_, ObjedBody::tabs},  {899, ObjedLayout::karty, ObjedBody::tabs},
        {900, ObjedLayout::auto_, ObjedBody::list},  {900, ObjedLayout::seznam, ObjedBody::list},
        {900, ObjedLayout::karty, ObjedBody::karty},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        EXPECT_EQ(objedBodyFor(c.width, c.layout), c.body);
    }
    // The head panes sit side by side from a width of 550; the overview width is checked at two
    // widths only.
    EXPECT_FALSE(headPanesSideBySide(549));
    EXPECT_TRUE(headPanesSideBySide(550));
    EXPECT_DOUBLE_EQ(kartyOverviewWidth(1000), 400);
    EXPECT_DOUBLE_EQ(kartyOverviewWidth(1200), 450);

    // A category the current catalogue lacks shows the overview; the pseudo categories stay.
    const TObjed to = katalog(1, 1);
    // Category 10 is in the catalogue and is kept. 11 is not, so -3, the overview, is shown
    // instead. The pseudo categories -1 and -3 pass through unchanged.
    EXPECT_EQ(shownKategorieFor(10, to), 10);
    EXPECT_EQ(shownKategorieFor(11, to), -3);
    EXPECT_EQ(shownKategorieFor(-1, to), -1);
    EXPECT_EQ(shownKategorieFor(-3, to), -3);
}

TEST(OrderEditorOpening, NewOrderAndOptions) {
    const TObjed to = katalog(1, 2);
    const Karta karta(KartaFields{.id_karty = 7, .jmeno = QStringLiteral(u"Potraviny Novák")});
    const Velkoobchod vo(VelkoobchodFields{.id = 1, .jmeno = QStringLiteral("Morvane")});
    // newObjednavka marks the order unsaved with id -1. It takes the delivery date from `now`'s
    // local day and the visit time from `now` itself. Without a user name the agent is "Neurčeno",
    // and `ostatni` is sized from the catalogue: two lines, the second with id -2.
    const double now = 1714557600.5; // 2024-05-01 12:00:00.5 in Prague
    const Objednavka order = newObjednavka(karta, to, vo, std::nullopt, now);
    EXPECT_EQ(order.id_objed(), -1);
    EXPECT_EQ(order.karta(), karta);
    EXPECT_EQ(order.velkoobchod(), vo);
    EXPECT_EQ(order.date_zavozu(), "2024-05-01");
    EXPECT_DOUBLE_EQ(order.time_navstevy(), now);
    EXPECT_EQ(order.obch_zastupce(), u"Neurčeno"_qs);
    EXPECT_EQ(order.zbozi(), std::optional(Zbozi()));
    ASSERT_TRUE(order.ostatni());
    EXPECT_EQ(order.ostatni()->size(), 2);
    EXPECT_EQ(order.ostatni()->at(1).id(), -2);
    EXPECT_EQ(newObjednavka(karta, to, vo, QStringLiteral("novak"), now).obch_zastupce(), "novak");

    // Stored options arrive as optional strings in the order: min discount, max discount, history
    // size. A missing or unreadable value ("abc") falls back to 0, 40 or 10.
    const EditorOptions defaults = editorOptionsOf(std::nullopt, QStringLiteral("abc"), std::nullopt);
    EXPECT_EQ(defaults.minSleva, 0);
    EXPECT_EQ(defaults.maxSleva, 40);
    EXPECT_EQ(defaults.historySize, 10);
    const EditorOptions stored = editorOptionsOf("-15", "25", "4");
    EXPECT_EQ(stored.minSleva, -15);
    EXPECT_EQ(stored.maxSleva, 25);
    EXPECT_EQ(stored.historySize, 4);
}
