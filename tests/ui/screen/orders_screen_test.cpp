// The catalogue panes of the order editor in a window, on a holder built on a seeded catalogue:
// browsed as list and grid, category pages opened and closed, counts changed by mouse and keys, a
// custom product named in its editor, each layout shot light and dark, narrow and wide.
#include "katalog_builder.h"
#include "ui/screen/screen.h"

#include "app/objednavka_cubit.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <gtest/gtest.h>

#include <memory>

using test::vyrobek;

namespace {

// Builds one catalogue product from UTF-8 literals. `cena` is in hundredths of a crown: the tests
// expect two pieces of product 11 (2390) to total "47.80 Kč", and a price typed as 250 to be
// stored as 25000.
Vyrobek seededVyrobek(qint64 id, const char* jmeno, qint64 cislo, qint64 cena, const char* baleni,
                      const char* ks) {
    // C++20 designated initializers must keep the members' declaration order. Any field not named
    // here keeps its default.
    return Vyrobek(VyrobekFields{.id = id,
                                 .cislo = cislo,
                                 .jmeno = QString::fromUtf8(jmeno),
                                 .obsah_baleni = QString::fromUtf8(baleni),
                                 .ks_ktn = QString::fromUtf8(ks),
                                 .cena = cena});
}

// Eight categories of a wholesaler's spring catalogue, two custom lines offered.
TObjed seededKatalog() {
    // The tests depend on these exact contents. Pivo holds products 11, 12 and 13, and Drogerie
    // holds 31 and 32. Searching "pivo" is expected to leave only Pivo, and searching "kava" only
    // "Káva a čaj", besides the two custom lines.
    return test::KatalogBuilder(4, 2, QStringLiteral(u"Jaro 2024"))
        .kategorie(1, 0, QStringLiteral("Pivo"),
                   {seededVyrobek(11, "Ležák světlý 12°", 10125, 2390, "0,5 l", "20"),
                    seededVyrobek(12, "Výčepní tmavé 10°", 10131, 1990, "0,5 l", "20"),
                    seededVyrobek(13, "Nealko pšeničné", 10140, 2790, "0,33 l", "24")})
        .kategorie(2, 1, QStringLiteral(u"Nápoje nealko"),
                   {seededVyrobek(21, "Minerální voda jemně perlivá", 20210, 1450, "1,5 l", "6"),
                    seededVyrobek(22, "Pomerančový džus 100 %", 20222, 3990, "1 l", "12")})
        .kategorie(3, 2, QStringLiteral("Drogerie"),
                   {seededVyrobek(31, "Prací prášek na barevné prádlo, velké balení pro 80 praní", 30301,
                                  34900, "5,2 kg", "3"),
                    seededVyrobek(32, "Mýdlo tekuté heřmánek", 30305, 4590, "500 ml", "12")})
        .kategorie(4, 3, QStringLiteral("Cukrovinky"),
                   {seededVyrobek(41, "Hořká čokoláda 70 %", 40410, 3290, "100 g", "20")})
        .kategorie(5, 4, QStringLiteral(u"Mléčné výrobky"),
                   {seededVyrobek(51, "Jogurt bílý", 50501, 1290, "150 g", "10")})
        .kategorie(6, 5, QStringLiteral(u"Pečivo trvanlivé"),
                   {seededVyrobek(61, "Suchary", 60601, 2490, "200 g", "16")})
        .kategorie(7, 6, QStringLiteral("Konzervy"),
                   {seededVyrobek(71, "Fazole v tomatě", 70701, 3190, "400 g", "12")})
        .kategorie(8, 7, QStringLiteral(u"Káva a čaj"),
                   {seededVyrobek(81, "Zrnková káva", 80801, 18990, "1 kg", "6")})
        .build();
}

// The two custom lines carry nothing but ids -1 and -2. While a line has no name, its plus button
// stays disabled. The category list counts both lines as entries even when a search hides every
// category.
QList<Vyrobek> emptyCustomLines() {
    return {Vyrobek(VyrobekFields{.id = -1}), Vyrobek(VyrobekFields{.id = -2})};
}

// The history: Pivo's lager and dark beer, Drogerie's soap, with their usual quantities.
app::HistoriePtr seededHistorie(const TObjed& to) {
    // `at()` requires each id to exist in the catalogue passed in, so `open` builds the history
    // from the cubit's own order. `vyrids` keeps insertion order: 11, 12, 32.
    auto data = std::make_shared<app::HistorieData>();
    for (const auto& [id, usual] : {std::pair<qint64, qint64>{11, 4}, {12, 2}, {32, 1}}) {
        data->vyrid2vyrobek.insert(id, to.vyrid2vyrobek()->at(id));
        data->vyrid2obvykle.insert(id, usual);
        data->vyrids << id;
    }
    // Only 11 and 32 get headings, so the history pane shows a "Drogerie" heading and 12 shares
    // the Pivo one.
    data->vyrid2nadpis = {{11, QStringLiteral("Pivo")}, {32, QStringLiteral("Drogerie")}};
    return data;
}

// The first item of that objectName under `root`, depth first.
QQuickItem* itemWithin(QQuickItem* root, const QString& name) {
    // A null root returns null instead of being dereferenced.
    if (!root)
        return nullptr;
    for (QQuickItem* child : root->childItems()) {
        // An invisible match is skipped, but its children are still searched below, so a visible
        // item with the same name inside it can still be found.
        if (child->objectName() == name && child->isVisible())
            return child;
        if (QQuickItem* found = itemWithin(child, name))
            return found;
    }
    return nullptr;
}

// Each test calls `open` once. It creates a fresh cubit and window, so tests share no state.
class OrdersScreen : public ::testing::Test {
protected:
    // The page receives only a raw `QObject*` to this cubit. TearDown therefore drops the screen
    // first, and the member order gives the same order on destruction.
    std::unique_ptr<ObjednavkaCubit> cubit;
    std::unique_ptr<test::Screen> screen;

    // `zbozi` maps product id to ordered count, and `stav` is the order's state. The first test
    // passes 0, and `stav` 1 disables the counters. The page's arguments get a "cubit" entry
    // added, so the caller's own map never holds it.
    void open(QVariantMap args, int width, ListStyle style = ListStyle::tabulka, qint64 stav = 0,
              Zbozi zbozi = {}) {
        cubit = std::make_unique<ObjednavkaCubit>(
            test::objednavka(seededKatalog(), std::move(zbozi), emptyCustomLines(), stav), 10, false, style,
            VyrSort::jmeno);
        // The history is built from this cubit's catalogue, so every history id resolves to a
        // product.
        cubit->setHistorieData(seededHistorie(cubit->state().objednavka.to()));
        screen = std::make_unique<test::Screen>(test::ScreenOptions{.width = width, .height = 720});
        args.insert(QStringLiteral("cubit"), QVariant::fromValue<QObject*>(cubit.get()));
        ASSERT_TRUE(screen->showPage(test::testQml("OrdersPanesPage.qml"), args));
    }
    // Every test that opened a screen must end with no QML warnings and no unnamed controls.
    // `screen` is null only if `open` never created it.
    void TearDown() override {
        if (screen) {
            EXPECT_TRUE(screen->qmlWarnings().isEmpty()) << screen->qmlWarnings().join("\n").toStdString();
            EXPECT_TRUE(screen->unnamedControls().isEmpty())
                << screen->unnamedControls().join(", ").toStdString();
        }
        screen.reset();
        cubit.reset();
    }
    // `item` waits for the name to appear. `shown` looks once without waiting, so callers poll it
    // inside `waitUntil` when the view may still be changing.
    QQuickItem* item(const QString& name) { return screen->waitFor(name); }
    bool shown(const QString& name) const {
        QQuickItem* found = screen->find(name);
        return found && found->isVisible();
    }
    // Returns -1 for a product missing from the order. This separates "never ordered" from a count
    // brought back to 0, which keeps its entry.
    qint64 goods(qint64 id) const { return cubit->state().objednavka.zbozi()->value(id, -1); }
    // Each shot is taken after settling. The theme goes back to 0 (light) at the end, so later
    // steps and shots start light.
    void shots(const QString& name) {
        screen->settle();
        screen->screenshot(name + "_light");
        screen->setAppTheme(1);
        screen->settle();
        screen->screenshot(name + "_dark");
        screen->setAppTheme(0);
        screen->settle();
    }
    // After `open` the stack is 2 deep. A category page makes it 3, and closing the panes page
    // leaves 1.
    bool depthIs(int depth) {
        return screen->waitUntil([&] { return screen->pageDepth() == depth; });
    }
    // A horizontal drag over the item in steps of that many pixels.
    void drag(QQuickItem* over, int steps, int step) {
        // The press starts 40 px in from the item's left edge at mid-height, mapped to scene
        // coordinates because QTest mouse events take window coordinates.
        const QPoint start = over->mapToScene(QPointF(40, over->height() / 2)).toPoint();
        QTest::mousePress(&screen->window(), Qt::LeftButton, Qt::NoModifier, start);
        // The total travel is steps × step. `drag(page, 10, 4)` moves 40 px and `drag(page, 3,
        // 12)` only 36 px, so what closes the page is the size of one movement, not the distance.
        for (int i = 1; i <= steps; ++i)
            QTest::mouseMove(&screen->window(), start + QPoint(i * step, 0));
        QTest::mouseRelease(&screen->window(), Qt::LeftButton, Qt::NoModifier,
                            start + QPoint(steps * step, 0));
        screen->settle();
    }
};

TEST_F(OrdersScreen, TheCatalogueAsAListOpensCategoryPagesThatASwipeOrEscapeCloses) {
    // Products 11 and 12 are ordered and custom line -1 is listed at 0. Pivo therefore shows a
    // badge, and Drogerie, with nothing ordered, shows none.
    open({{"pane", "kategorie"}, {"asList", true}}, 420, ListStyle::tabulka, 0, {{11, 2}, {12, 1}, {-1, 0}});
    // History and custom products first, then the categories by name; Pivo counts two products.
    EXPECT_TRUE(itemWithin(item("kategorie_Pivo"), "kategorieBadge"));
    EXPECT_FALSE(itemWithin(item("kategorie_Drogerie"), "kategorieBadge"));
    EXPECT_FALSE(screen->find(QStringLiteral(u"kategorie_Přehled zboží"))); // only when selecting in place
    shots("katalog_list_420");

    screen->click(item("kategorie_Pivo"));
    QQuickItem* page = item("seznamVyrobkuPage");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->property("title").toString(), "Pivo");
    EXPECT_FALSE(shown("vyrobekTableHeader")); // 420 px: tiles
    shots("katalog_pivo_tiles_420");

    // Many small movements keep the page; one of 12 px closes it.
    drag(page, 10, 4);
    // After the slow drag the category page is still on top.
    EXPECT_EQ(screen->pageDepth(), 3);
    drag(page, 3, 12);
    ASSERT_TRUE(depthIs(2));

    // "Ostatní" is the category of the custom lines.
    screen->click(item(QStringLiteral(u"kategorie_Ostatní")));
    ASSERT_TRUE(item("seznamVyrobkuPage"));
    screen->key(Qt::Key_Escape);
    ASSERT_TRUE(depthIs(2));

    // Enter on a focused category opens it too.
    itemWithin(item("kategorie_Drogerie"), "kategorieTap")->forceActiveFocus(Qt::TabFocusReason);
    screen->key(Qt::Key_Return);
    ASSERT_TRUE(depthIs(3));
    EXPECT_EQ(screen->topPage()->property("title").toString(), "Drogerie");
}

TEST_F(OrdersScreen, APaneMadeAnewShowsTheHoldersSearchAndItsCategories) {
    // `args` is kept here so that the same arguments can show the page a second time below.
    QVariantMap args{{"pane", "kategorie"}, {"asList", true}};
    open(args, 420);
    screen->click(item("kategorieSearch"));
    screen->type(QStringLiteral("pivo"));
    EXPECT_EQ(cubit->state().lastQuery, "pivo");
    screen->key(Qt::Key_Escape); // the page goes; the holder keeps its search
    ASSERT_TRUE(depthIs(1));
    // `open` took its own copy of `args`, so the cubit has to be added again before the page is
    // shown anew.
    args.insert(QStringLiteral("cubit"), QVariant::fromValue<QObject*>(cubit.get()));
    ASSERT_TRUE(screen->showPage(test::testQml("OrdersPanesPage.qml"), args));
    EXPECT_EQ(item("kategorieSearch")->property("text").toString(), "pivo");
    // A category filter keeps both custom lines whatever the query.
    EXPECT_EQ(item("kategorieList")->property("count").toInt(), 3); // -2, -1 and Pivo
    EXPECT_TRUE(item("kategorie_Pivo"));
}

TEST_F(OrdersScreen, TheGridOfTilesAndATableOfAWideCategoryPage) {
    open({{"pane", "kategorie"}, {"asList", false}}, 1200);
    QQuickItem* grid = item("kategorieGrid");
    ASSERT_TRUE(grid);
    // Five columns is consistent with the smallest count that keeps tiles at most 280 px: 1200 /
    // 280 ≈ 4.3 → 5, and at 420 px, 1.5 → 2.
    EXPECT_EQ(grid->property("columns").toInt(), 5); // 1200 px: tiles of at most 280 px
    QQuickItem* tile = item("kategorieTile_Pivo");
    ASSERT_TRUE(tile);
    // Counting the 8 px spacing, a tile takes twice its height in width, to within 1 px.
    EXPECT_NEAR(tile->width() + 8, 2 * (tile->height() + 8), 1);
    shots("katalog_grid_1200");

    screen->click(item("kategorieSearch"));
    screen->type(QStringLiteral("kava"));
    // The grid's count is polled because it need not change on the same event as the typed text.
    EXPECT_TRUE(screen->waitUntil([&] { return grid->property("count").toInt() == 3; })); // -2, -1, Káva
    screen->click(item("kategorieSearchClear"));
    EXPECT_EQ(cubit->state().lastQuery, QString());

    screen->click(item("kategorieTile_Drogerie"));
    ASSERT_TRUE(item("seznamVyrobkuPage"));
    EXPECT_TRUE(screen->waitUntil([&] { return shown("vyrobekTableHeader"); }));
    shots("katalog_drogerie_table_1200");
    // The same open page switches from table to tiles when the window narrows, without being
    // reopened.
    screen->resize(420, 720);
    EXPECT_TRUE(screen->waitUntil([&] { return !shown("vyrobekTableHeader"); }));
    shots("katalog_drogerie_tiles_420");
    // The window is widened again before the page closes, so the grid's later change to 2 columns
    // comes from the resize below.
    screen->resize(1200, 720);
    screen->key(Qt::Key_Escape);
    ASSERT_TRUE(depthIs(2));

    screen->resize(420, 720);
    EXPECT_TRUE(screen->waitUntil([&] { return grid->property("columns").toInt() == 2; }));
    shots("katalog_grid_420");
}

TEST_F(OrdersScreen, CountsChangeByTheCounterButtonsAndByKeysAndReachTheBadges) {
    // The "wide" pane adds the "Přehled zboží" overview entry, which the list-only pane of the
    // first test lacks.
    open({{"pane", "wide"}, {"asList", true}}, 1200);
    QQuickItem* prehled = item(QStringLiteral(u"kategorie_Přehled zboží"));
    ASSERT_TRUE(prehled);
    EXPECT_TRUE(item("vyrobkyEmpty")); // nothing ordered yet
    screen->click(item("kategorie_Pivo"));
    QQuickItem* lezak = item("vyrobek_11");
    ASSERT_TRUE(lezak);
    EXPECT_TRUE(screen->waitUntil([&] { return shown("vyrobekTableHeader"); }));

    screen->click(itemWithin(lezak, "countPlus"));
    screen->click(itemWithin(lezak, "countPlus"));
    EXPECT_EQ(goods(11), 2);
    // 2 × 2390 = 4780 hundredths, formatted with a no-break space before the currency.
    EXPECT_EQ(itemWithin(lezak, "vyrobekCelkem")->property("text").toString(),
              QStringLiteral(u"47.80\u00A0Kč"));

    // The keyboard: the dark beer's plus by Tab and Space, then its count typed into the number dialog.
    QQuickItem* tmave = item("vyrobek_12");
    itemWithin(tmave, "countPlus")->forceActiveFocus(Qt::TabFocusReason);
    screen->key(Qt::Key_Space);
    EXPECT_EQ(goods(12), 1);
    // Tab moves from the plus button to the count value of the same row.
    screen->key(Qt::Key_Tab);
    EXPECT_TRUE(itemWithin(tmave, "countValue")->hasActiveFocus());
    screen->key(Qt::Key_Space);
    QQuickItem* field = item("editNumberField");
    ASSERT_TRUE(field);
    EXPECT_TRUE(screen->waitUntil([&] { return field->hasActiveFocus(); }));
    // Ctrl+A selects the current "1", so typing replaces it instead of producing "112".
    screen->key(Qt::Key_A, Qt::ControlModifier);
    screen->type("12");
    screen->key(Qt::Key_Return);
    // The count is polled because the dialog commits it after Return.
    EXPECT_TRUE(screen->waitUntil([&] { return goods(12) == 12; }));

    // Two products of Pivo: its badge and the overview's say 2; the overview lists them numbered.
    EXPECT_EQ(itemWithin(item("kategorie_Pivo"), "kategorieBadge")->property("text").toString(), "2");
    // The overview's badge counts ordered products across all categories; here that is 11 and 12.
    EXPECT_EQ(itemWithin(prehled, "kategorieBadge")->property("text").toString(), "2");
    shots("katalog_wide_pivo_table_1200");
    screen->click(prehled);
    ASSERT_TRUE(item("overviewGoods"));
    EXPECT_TRUE(screen->waitUntil([&] { return screen->find("vyrobek_12") && screen->find("vyrobek_11"); }));
    shots("katalog_wide_prehled_1200");

    // Back to 0: the entry stays in the overview, the badges count one product.
    screen->click(itemWithin(item("vyrobek_11"), "countMinus"));
    screen->click(itemWithin(item("vyrobek_11"), "countMinus"));
    // Product 11 is at 0 rather than -1, so it stays an entry of the order. The overview badge
    // then counts only 12.
    EXPECT_EQ(goods(11), 0);
    EXPECT_TRUE(item("vyrobek_11"));
    EXPECT_EQ(itemWithin(prehled, "kategorieBadge")->property("text").toString(), "1");

    // The history shows its headings and usual quantities.
    screen->click(item("kategorie_Z historie"));
    EXPECT_TRUE(item("vyrobek_nadpis_Drogerie"));
    shots("katalog_wide_historie_1200");
}

TEST_F(OrdersScreen, ACustomLineIsNamedInItsEditorAndThenTakesPieces) {
    // This pane opens the product list of custom line -1 directly, in the tile style, with no
    // category page.
    open({{"pane", "vyrobky"}, {"kategorieId", -1}}, 1200, ListStyle::dlazdice);
    QQuickItem* line = item("vyrobek_-1");
    ASSERT_TRUE(line);
    EXPECT_FALSE(itemWithin(line, "countPlus")->isEnabled()); // an empty line takes no pieces
    shots("katalog_ostatni_tiles_1200");

    screen->click(itemWithin(line, "vyrobekTitle"));
    QQuickItem* editor = item("editVyrobekPage");
    ASSERT_TRUE(editor);
    // Waiting for the page transition lets the typed name reach the editor's focused name field.
    screen->waitForPages();
    screen->type(QStringLiteral(u"Dárkový koš"));
    screen->click(item("vyrobekCena"));
    screen->type("250");
    // Return is pressed while the pieces field has focus, and it saves the editor.
    screen->click(item("vyrobekKs"));
    screen->key(Qt::Key_Return);
    ASSERT_TRUE(depthIs(2));
    // Index 0 is line -1, the first of `emptyCustomLines`.
    const Vyrobek named = cubit->state().objednavka.ostatni()->at(0);
    EXPECT_EQ(named.jmeno(), QStringLiteral(u"Dárkový koš"));
    // "250" is stored as 25000 hundredths.
    EXPECT_EQ(named.cena(), 25000);

    // The row is looked up again after the editor closes, instead of reusing the pointer taken
    // before it opened.
    line = item("vyrobek_-1");
    EXPECT_TRUE(screen->waitUntil([&] { return itemWithin(line, "countPlus")->isEnabled(); }));
    screen->click(itemWithin(line, "countPlus"));
    EXPECT_EQ(goods(-1), 1);
    // One piece at 25000 is the whole order's price, since nothing else is ordered.
    EXPECT_EQ(cubit->state().objednavka.cena(), 25000);
}

TEST_F(OrdersScreen, AConfirmedOrderShowsItsCountersOnly) {
    // The order starts with 3 pieces of product 11 and `stav` 1.
    open({{"pane", "vyrobky"}, {"kategorieId", 1}}, 1200, ListStyle::tabulka, 1, {{11, 3}});
    QQuickItem* lezak = item("vyrobek_11");
    ASSERT_TRUE(lezak);
    for (const char* part : {"countPlus", "countValue", "countMinus"}) {
        EXPECT_FALSE(itemWithin(lezak, part)->isEnabled()) << part;
    }
    // The click on the disabled plus button must leave the count at 3.
    screen->click(itemWithin(lezak, "countPlus"));
    EXPECT_EQ(goods(11), 3);
    shots("katalog_potvrzena_table_1200");
}

} // namespace
