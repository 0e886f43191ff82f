/*
 * Tests the helpers that open the card and reminder editors through a Pages object, and the
 * helpers that read back what those pages return. ScriptedPages answers each push with the next
 * queued result and records every push. Because of that, the results queued here line up one to
 * one with the editKarta and editPoznamka runs, and the recorded argument maps are checked with
 * the matching Of readers. The second test checks the defaults an empty argument map gives and
 * which result values read as none.
 */
#include "core/misc/qt_printers.h"
#include "support/coro.h"
#include "ui/fakes/scripted_dialogs.h"
#include "ui/navigation/editor_pages.h"

#include <gtest/gtest.h>

using namespace ui;

// What the card page, the customer list, the planner and the drawer push and read back.
TEST(EditorPages, ArgumentsAndResultsRoundTrip) {
    const Karta karta(KartaFields{.id_karty = 7, .jmeno = QStringLiteral(u"Drogerie Šťastná")});
    const Poznamka poznamka(
        PoznamkaFields{.id_pozn = 3, .karta = karta, .poznamka = QStringLiteral("zavolat")});

    test::ScriptedPages pages;
    // The five results are used in queue order by the five runs below: deleted and Escape for the
    // two card edits, then true, false and Escape for the three reminder edits.
    pages.result(QVariant(int(EditKartaResult::deleted)));
    pages.result(std::nullopt); // left by Escape
    pages.result(QVariant(true));
    pages.result(QVariant(false));
    pages.result(std::nullopt);
    EXPECT_EQ(test::run(editKarta(pages, karta)), std::optional(EditKartaResult::deleted));
    EXPECT_EQ(test::run(editKarta(pages, karta)), std::nullopt);
    EXPECT_EQ(test::run(editPoznamka(pages, poznamka, karta)), std::optional(true));
    // Passing no card still pushes the page, and its argument reads back as nullopt in push 3.
    EXPECT_EQ(test::run(editPoznamka(pages, poznamka, std::nullopt)), std::optional(false));
    EXPECT_EQ(test::run(editPoznamka(pages, poznamka, karta)), std::nullopt);

    // Each run pushes exactly once, even those left by Escape, so pushes 0 and 1 are card edits
    // and pushes 2 to 4 are reminder edits.
    ASSERT_EQ(pages.pushes.size(), 5);
    EXPECT_EQ(pages.pushes[0].route, route::editKarta);
    EXPECT_EQ(editKartaOf(pages.pushes[0].args), karta);
    EXPECT_EQ(pages.pushes[2].route, route::editPoznamka);
    EXPECT_EQ(editPoznamkaOf(pages.pushes[2].args), poznamka);
    EXPECT_EQ(editPoznamkaKartaOf(pages.pushes[2].args), std::optional(karta));
    EXPECT_EQ(editPoznamkaKartaOf(pages.pushes[3].args), std::nullopt);

    EXPECT_EQ(toString(EditKartaResult::savedChanges), QStringLiteral("EditKartaResult.savedChanges"));
    EXPECT_EQ(toString(std::nullopt), QStringLiteral("null"));
}

TEST(EditorPages, MissingArgumentsMakeNewRecordsAndStrangeResultsReadAsNone) {
    EXPECT_EQ(editKartaOf({}).id_karty(), -1); // the drawer's new card
    const Karta karta(KartaFields{.id_karty = 7});
    // A map that holds only the card gives a new reminder with id -1, stav 0 and that card
    // attached.
    const Poznamka fresh = editPoznamkaOf({{"karta", QVariant::fromValue(karta)}});
    EXPECT_EQ(fresh.id_pozn(), -1);
    EXPECT_EQ(fresh.karta(), std::optional(karta));
    EXPECT_EQ(fresh.stav(), 0);

    // An int outside the enum (3) and a string both read as none. The double 1.0, which is how QML
    // numbers arrive, reads as savedChanges, while an int 1 is not taken as a reminder result.
    EXPECT_EQ(editKartaResultOf(QVariant(3)), std::nullopt);
    EXPECT_EQ(editKartaResultOf(QVariant(QStringLiteral("x"))), std::nullopt);
    EXPECT_EQ(editKartaResultOf(QVariant(1.0)), std::optional(EditKartaResult::savedChanges)); // from QML
    EXPECT_EQ(editPoznamkaResultOf(QVariant(1)), std::nullopt);
}
