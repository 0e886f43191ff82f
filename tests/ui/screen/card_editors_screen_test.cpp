/*
 * Screen tests that push the card editor and the reminder editor onto a root test::Screen through
 * its navigator, drive them with clicks and keys, and check both what the editor hands back
 * through Awaited and what the database holds afterwards. SetUp seeds one card, writes extra
 * fields to it by SQL and builds the cubit; open() then creates the screen at the given size, so
 * each test calls it before anything else. The helpers wrap Screen's waits: item waits for a named
 * item, pageShown for a page and its transition, pageGone for the return to the root page alone,
 * popupShown for a visible popup. Screenshots are taken along the way, in one theme or in both.
 */
#include "app_fixture.h"
#include "ui/navigation/editor_pages.h"
#include "ui/navigation/navigator.h"
#include "ui/screen/screen.h"

#include <QQuickItem>
#include <gtest/gtest.h>

using namespace ui;
using test::Awaited;

namespace {

// The card and reminder editors over a holder of a seeded database, pushed as the card page and
// the drawer push them, driven by mouse and keys.
class CardEditorScreen : public test::AppTest {
protected:
    // Created by open() and reset in TearDown before the fixture's own teardown runs, so the
    // screen goes before the cubit it was given.
    std::unique_ptr<test::Screen> screen;
    // Key of the seeded card, used to tell it apart from cards a test creates and to reload it.
    qint64 novakId = -1;

    void SetUp() override {
        AppTest::SetUp();
        novakId = addKarta(QStringLiteral(u"Potraviny Novák"));
        // The identification number, first phone and delivery address are written by SQL after
        // addKarta, with the card's id bound as the only parameter.
        onDb([id = novakId](db::Sql& sql) {
            sql.execute(QStringLiteral("UPDATE karta SET ico = '25596641', tel1 = '+420 603 111 222', "
                                       "dod_adr = 'Masarykova 12, Brno' WHERE id_karty = ?"),
                        {id});
        });
        makeCubit();
    }
    void TearDown() override {
        screen.reset();
        AppTest::TearDown();
    }
    void open(int width, int height) {
        screen = std::make_unique<test::Screen>(
            test::ScreenOptions{.width = width, .height = height, .cubit = cubit.get(), .root = true});
        screen->settle();
    }
    // Null when the named item does not appear within Screen's wait.
    QQuickItem* item(const QString& name) { return screen->waitFor(name); }
    void click(const QString& name) { screen->click(item(name)); }
    // Clicks into a field and types after what it holds.
    void typeInto(const QString& field, const QString& text) {
        QQuickItem* f = item(field);
        ASSERT_TRUE(f);
        screen->click(f);
        screen->key(Qt::Key_End);
        screen->type(text);
    }
    // Scrolls the editor to its end, as the mouse wheel does.
    void scrollToEnd(const QString& scroller) {
        QQuickItem* f = item(scroller);
        ASSERT_TRUE(f);
        // contentY is set to contentHeight minus the view's height, clamped at 0: content 1400
        // high in an 800 high view scrolls to 600, and content shorter than the view stays at 0.
        f->setProperty("contentY", std::max(0.0, f->property("contentHeight").toReal() - f->height()));
        screen->settle();
    }
    // Waits until the page is on top and its transition has ended.
    bool pageShown(const QString& name) {
        if (!item(name))
            return false;
        screen->waitForPages();
        screen->settle();
        return true;
    }
    // Depth 1 is the root page alone, so this holds once the editor has popped, whatever result it
    // returned.
    bool pageGone() {
        return screen->waitUntil([&] { return screen->pageDepth() == 1; });
    }
    // Polls find rather than waitFor, so a popup that exists but is still hidden keeps the wait
    // going.
    bool popupShown(const QString& name) {
        return screen->waitUntil([&] {
            QQuickItem* i = screen->find(name);
            return i && i->isVisible();
        });
    }
    void shots(const QString& name) { screen->screenshotBothThemes(name, *cubit); }
};

// A new card pushed without arguments, as from the drawer: no visible delete button, Enter with an
// empty name warns and hands the focus to the name field, and Enter in the last field saves.
TEST_F(CardEditorScreen, NewCardTypedAndSavedWithEnter) {
    open(1200, 800);
    Awaited<std::optional<QVariant>> pushed(screen->navigator().push(route::editKarta)); // the drawer
    ASSERT_TRUE(pageShown("editKartaPage"));
    screen->settle();
    // Passes when the delete button is either absent or present but hidden.
    EXPECT_FALSE(screen->find("editKartaDelete") && screen->find("editKartaDelete")->isVisible());
    EXPECT_TRUE(screen->unnamedControls().isEmpty()) << screen->unnamedControls().join(", ").toStdString();

    // Enter in the last field with an empty name: the warning, then the name field has the focus.
    screen->click(item("field_tel3"));
    screen->key(Qt::Key_Return);
    ASSERT_TRUE(popupShown("simpleDialog"));
    screen->settle();
    screen->screenshot("edit_karta_empty_name_light");
    click("simpleDialogOk");
    EXPECT_TRUE(screen->waitUntil([&] { return item("field_jmeno")->hasActiveFocus(); }));

    screen->type(QStringLiteral(u"Papírnictví Šťastný"));
    typeInto("field_fak_adr", QStringLiteral(u"Náměstí 1, Třebíč"));
    // One click on the switch leaves the flag cleared in the saved card, as the last check
    // expects.
    click("vykazSwitch");
    typeInto("field_tel3", QStringLiteral("777 000 111"));
    shots("edit_karta_new_1200");
    screen->key(Qt::Key_Return);

    ASSERT_TRUE(pageGone());
    // Result savedChanges; the database then holds the seeded card and exactly one other, picked
    // out below by its id differing from the seeded one.
    EXPECT_EQ(editKartaResultOf(pushed.result()), std::optional(EditKartaResult::savedChanges));
    const db::KartaMap all = test::run(DB::getKarty());
    ASSERT_EQ(all.size(), 2);
    std::optional<Karta> saved;
    for (const auto& [id, k] : all)
        if (id != novakId)
            saved = k;
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->jmeno(), QStringLiteral(u"Papírnictví Šťastný"));
    EXPECT_EQ(saved->fak_adr(), QStringLiteral(u"Náměstí 1, Třebíč"));
    EXPECT_EQ(saved->tel3(), QStringLiteral("777 000 111"));
    EXPECT_FALSE(saved->flags().has(KartaFlags::Vykaz));
}

// An existing card edited at 420 px: Escape with unsaved text asks, No keeps the editor and the
// text, Save writes only the changed name; a second round discards by Escape and Yes.
TEST_F(CardEditorScreen, CardEditedByMouseAndTheLeaveQuestionByEscape) {
    open(420, 860);
    const Karta opened = karta(novakId);
    {
        Awaited<std::optional<QVariant>> pushed(
            screen->navigator().push(route::editKarta, editKartaArgs(opened)));
        ASSERT_TRUE(pageShown("editKartaPage"));
        EXPECT_EQ(item("field_ico")->property("text").toString(), QStringLiteral("25596641"));
        typeInto("field_jmeno", QStringLiteral(" a syn"));
        screen->key(Qt::Key_Escape);
        ASSERT_TRUE(popupShown("askYesNoDialog"));
        screen->settle();
        screen->screenshot("edit_karta_leave_question_420");
        click("askNo");
        EXPECT_TRUE(screen->waitUntil([&] { return !screen->find("askYesNoDialog"); }));
        // Depth 2: after No the editor is still on top.
        EXPECT_EQ(screen->pageDepth(), 2);
        EXPECT_EQ(item("field_jmeno")->property("text").toString(), QStringLiteral(u"Potraviny Novák a syn"));
        shots("edit_karta_edit_420");

        click("editKartaSave");
        ASSERT_TRUE(pageGone());
        EXPECT_EQ(editKartaResultOf(pushed.result()), std::optional(EditKartaResult::savedChanges));
    }
    const Karta saved = karta(novakId);
    EXPECT_EQ(saved.jmeno(), QStringLiteral(u"Potraviny Novák a syn"));
    EXPECT_EQ(saved.dod_adr(), QStringLiteral("Masarykova 12, Brno")); // the others kept
    // Greater than the old value minus one, so an unchanged or later modification time passes and
    // an earlier one fails.
    EXPECT_GT(saved.time_upraveno(), opened.time_upraveno() - 1);

    // Discarding by Escape hands back no result and writes nothing.
    Awaited<std::optional<QVariant>> again(screen->navigator().push(route::editKarta, editKartaArgs(saved)));
    ASSERT_TRUE(pageShown("editKartaPage"));
    typeInto("field_poznamka", QStringLiteral("jen zkouška"));
    screen->key(Qt::Key_Escape);
    ASSERT_TRUE(popupShown("askYesNoDialog"));
    click("askYes");
    ASSERT_TRUE(pageGone());
    EXPECT_EQ(again.result(), std::nullopt);
    // Comparing whole cards shows that the discarded note changed nothing.
    EXPECT_EQ(karta(novakId), saved);
}

// Delete sits at the end of the form, so the editor is scrolled down first; after Yes the result
// is deleted and the karta table is empty.
TEST_F(CardEditorScreen, CardDeletedAfterItsQuestion) {
    open(1200, 800);
    Awaited<std::optional<QVariant>> pushed(
        screen->navigator().push(route::editKarta, editKartaArgs(karta(novakId))));
    ASSERT_TRUE(pageShown("editKartaPage"));
    scrollToEnd("editKartaScroller");
    click("editKartaDelete");
    ASSERT_TRUE(popupShown("askYesNoDialog"));
    screen->settle();
    screen->screenshot("edit_karta_delete_question_1200");
    click("askYes");
    ASSERT_TRUE(pageGone());
    EXPECT_EQ(editKartaResultOf(pushed.result()), std::optional(EditKartaResult::deleted));
    // Only the seeded card existed, so zero rows means that card was removed.
    EXPECT_EQ(count("karta"), 0);
}

// A reminder for the seeded card: the heading shows the card's name, the picker allows no month
// before the one first shown, a click and then Right pick a day, and Ctrl+Return saves.
TEST_F(CardEditorScreen, ReminderWithADatePickedInThePicker) {
    open(1200, 800);
    const Karta k = karta(novakId);
    Awaited<std::optional<QVariant>> pushed(
        screen->navigator().push(route::editPoznamka, editPoznamkaArgs(Poznamka::empty({.karta = k}), k)));
    ASSERT_TRUE(pageShown("editPoznamkaPage"));
    EXPECT_EQ(item("poznamkaHeading")->property("text").toString(), QStringLiteral(u"Potraviny Novák"));
    EXPECT_EQ(item("poznamkaDate")->property("text").toString(), QStringLiteral(u"středa, 1. května 2024"));
    EXPECT_TRUE(screen->waitUntil([&] { return item("poznamkaText")->hasActiveFocus(); }));
    screen->type(QStringLiteral(u"Zavolat kvůli letní akci"));

    click("poznamkaDate");
    ASSERT_TRUE(popupShown("datePickerDialog"));
    EXPECT_EQ(item("datePickerMonth")->property("text").toString(), QStringLiteral("květen 2024"));
    EXPECT_FALSE(item("datePickerPrev")->isEnabled());  // nothing before today
    QQuickItem* april = screen->find("day_2024-04-30"); // April's days keep their cells empty
    EXPECT_TRUE(!april || !april->isVisible());
    ASSERT_TRUE(item("day_2024-05-01"));
    EXPECT_TRUE(screen->unnamedControls().isEmpty()) << screen->unnamedControls().join(", ").toStdString();
    shots("date_picker_1200");

    click("datePickerNext");
    EXPECT_TRUE(screen->waitUntil([&] {
        return item("datePickerMonth")->property("text").toString() == QStringLiteral("červen 2024");
    }));
    click("day_2024-06-14");
    // The clicked day shows in the picker's header before any key is pressed.
    EXPECT_EQ(item("datePickerSelected")->property("text").toString(), QStringLiteral(u"pá 14. června"));
    screen->key(Qt::Key_Right); // the keys move the chosen day
    click("datePickerOk");
    EXPECT_TRUE(screen->waitUntil([&] { return !screen->find("datePickerDialog"); }));
    // One day after the clicked one, because of the Right key.
    EXPECT_EQ(item("poznamkaDate")->property("text").toString(), QStringLiteral(u"sobota, 15. června 2024"));
    // The text field has its focus back: typing goes on where it was.
    EXPECT_TRUE(screen->waitUntil([&] { return item("poznamkaText")->hasActiveFocus(); }));
    screen->type(QStringLiteral("!"));
    shots("edit_poznamka_1200");

    // Ctrl+Return saves with the focus still in the reminder's text.
    screen->key(Qt::Key_Return, Qt::ControlModifier);
    ASSERT_TRUE(pageGone());
    EXPECT_EQ(editPoznamkaResultOf(pushed.result()), std::optional(true));
    const QList<Poznamka> stored = test::run(DB::getPoznamky());
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored[0].poznamka(), QStringLiteral(u"Zavolat kvůli letní akci!"));
    EXPECT_EQ(stored[0].date_final(), QStringLiteral("2024-06-15"));
    // Filtering by the card finds the same single reminder, so the card link was stored.
    EXPECT_EQ(test::run(DB::getPoznamky({.karta = karta(novakId)})).size(), 1);
}

// A reminder without a card on a narrow screen; a trigger that aborts every insert into poznamka
// makes the first save fail, and the second succeeds once the trigger is dropped.
TEST_F(CardEditorScreen, ReminderWithoutCardNarrowAndAFailedSave) {
    open(420, 860);
    Awaited<std::optional<QVariant>> pushed(
        screen->navigator().push(route::editPoznamka, editPoznamkaArgs(Poznamka::empty(), std::nullopt)));
    ASSERT_TRUE(pageShown("editPoznamkaPage"));
    EXPECT_EQ(item("poznamkaHeading")->property("text").toString(), QStringLiteral("Bez karty"));
    screen->type(QStringLiteral(u"Osobní úkol"));
    shots("edit_poznamka_bez_karty_420");
    click("poznamkaDate");
    ASSERT_TRUE(popupShown("datePickerDialog"));
    shots("date_picker_420");
    // Escape closes the picker; the reminder stays open for the save below.
    screen->key(Qt::Key_Escape);
    EXPECT_TRUE(screen->waitUntil([&] { return !screen->find("datePickerDialog"); }));

    onDb([](db::Sql& sql) {
        // RAISE(ABORT) in a BEFORE INSERT trigger fails the insert with the given message, so the
        // save goes down the editor's failure path with no real full disk.
        sql.exec(QStringLiteral("CREATE TRIGGER no_room BEFORE INSERT ON poznamka BEGIN SELECT RAISE(ABORT, "
                                "'database or disk is full'); END"));
    });
    click("editPoznamkaSave");
    // The failure appears as the state's snack, while the editor stays open with its text kept.
    ASSERT_TRUE(screen->waitUntil([&] { return state().snack.has_value(); }));
    EXPECT_TRUE(state().snack->text().startsWith(QStringLiteral(u"Upomínku se nepodařilo uložit.")));
    screen->settle();
    EXPECT_EQ(screen->pageDepth(), 2);
    EXPECT_EQ(item("poznamkaText")->property("text").toString(), QStringLiteral(u"Osobní úkol"));
    // The button comes back once the failure is journaled, a moment after the bar.
    EXPECT_TRUE(screen->waitUntil([&] { return item("editPoznamkaSave")->isEnabled(); }));
    screen->screenshot("edit_poznamka_failed_save_420");
    test::settle();
    // The journal's last entry names the failed save.
    EXPECT_TRUE(journal().last().contains("EditPoznamka.save"));

    // With the trigger gone, the same open editor saves on a second click; one row in poznamka
    // shows the failed attempt left nothing behind.
    onDb([](db::Sql& sql) { sql.exec(QStringLiteral("DROP TRIGGER no_room")); });
    click("editPoznamkaSave");
    ASSERT_TRUE(pageGone());
    EXPECT_EQ(editPoznamkaResultOf(pushed.result()), std::optional(true));
    EXPECT_EQ(count("poznamka"), 1);
}

} // namespace
