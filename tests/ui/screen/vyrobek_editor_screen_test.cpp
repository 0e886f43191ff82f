// The custom product editor on its route, driven by mouse and keys as the order editor opens it.
#include "app_fixture.h"
#include "ui/navigation/navigator.h"
#include "ui/navigation/vyrobek_page.h"
#include "ui/screen/screen.h"

#include <QQuickItem>
#include <gtest/gtest.h>

using test::Awaited;

namespace {

// Passed as the page title to every editVyrobek call in this file; no test reads it back.
const QString kTitle = QStringLiteral(u"Upravit Ostatní Výrobek");

// The product each test edits. Its cena of 1250 is expected in the price field as "12", and the
// first test expects the saved product to still hold 1250 after that field is retyped to "12".
Vyrobek sirup() {
    return Vyrobek(VyrobekFields{
        .id = -2, .cislo = 4711, .jmeno = "Sirup", .obsah_baleni = "0,7 l", .ks_ktn = "6", .cena = 1250});
}

// Each test gets a root Screen of 1200 by 800 on a fresh cubit. TearDown fails the test if QML
// logged warnings. It then drops the screen, which holds a raw cubit pointer, before the base
// fixture's teardown runs.
class VyrobekEditorScreen : public test::AppTest {
protected:
    std::unique_ptr<test::Screen> screen;

    void SetUp() override {
        AppTest::SetUp();
        makeCubit();
        screen = std::make_unique<test::Screen>(
            test::ScreenOptions{.width = 1200, .height = 800, .cubit = cubit.get(), .root = true});
        screen->settle();
    }
    void TearDown() override {
        if (screen) {
            // Checked only when SetUp got as far as making the screen.
            EXPECT_TRUE(screen->qmlWarnings().isEmpty()) << screen->qmlWarnings().join("\n").toStdString();
        }
        screen.reset();
        AppTest::TearDown();
    }
    // waitFor can give null, which text() and pageShown() test for; other callers dereference the
    // result and so assume the item appears.
    QQuickItem* item(const QString& name) { return screen->waitFor(name); }
    QString text(const QString& name) {
        QQuickItem* i = item(name);
        return i ? i->property("text").toString() : QStringLiteral("<none>");
    }
    bool shown(const QString& name) {
        return screen->waitUntil([&] {
            QQuickItem* i = screen->find(name);
            return i && i->isVisible();
        });
    }
    // Waits for the page item and then for page transitions and a settle, so checks of focus and
    // field text see the finished page.
    bool pageShown() {
        if (!item("editVyrobekPage"))
            return false;
        screen->waitForPages();
        screen->settle();
        return true;
    }
    // A depth of 1 means only the root page is left, so the editor has been popped.
    bool pageGone() {
        return screen->waitUntil([&] { return screen->pageDepth() == 1; });
    }
    // Clicks into a field and puts the text in place of what it holds, by keys.
    void retype(const QString& field, const QString& text) {
        screen->click(item(field));
        // Select-all then Backspace empties the field, so the typing that follows replaces its
        // text instead of appending to it.
        screen->key(Qt::Key_A, Qt::ControlModifier);
        screen->key(Qt::Key_Backspace);
        screen->type(text);
    }
    void shots(const QString& name) { screen->screenshotBothThemes(name, *cubit); }
};

TEST_F(VyrobekEditorScreen, ANameEditedByKeysKeepsThePriceAndEnterSavesIt) {
    // Awaited holds the editor's pending result; result() is read only after the page is gone.
    Awaited<std::optional<Vyrobek>> edited(ui::editVyrobek(screen->navigator(), kTitle, sirup()));
    ASSERT_TRUE(pageShown());
    EXPECT_TRUE(screen->unnamedControls().isEmpty()) << screen->unnamedControls().join(", ").toStdString();
    // The name field has focus on open, so the End and typing that follow extend "Sirup" without a
    // click.
    EXPECT_TRUE(item("vyrobekJmeno")->hasActiveFocus());
    EXPECT_EQ(text("vyrobekCena"), "12");
    EXPECT_EQ(text("vyrobekCislo"), "4711");

    screen->key(Qt::Key_End);
    screen->type(QStringLiteral(u" malinový"));
    screen->click(item("vyrobekCena"));
    screen->key(Qt::Key_End);
    screen->type("x,-"); // the price and the number take digits only
    EXPECT_EQ(text("vyrobekCena"), "12");
    retype("vyrobekCislo", "ab");
    // "ab" is refused entirely, which leaves the number empty; the saved product is expected with
    // nullCislo set.
    EXPECT_EQ(text("vyrobekCislo"), "");
    shots("edit_vyrobek_1200");

    // A price above the highest is refused with a message, and "Uložit" is off until it is mended.
    retype("vyrobekCena", "30000000");
    ASSERT_TRUE(shown("vyrobekCenaError"));
    EXPECT_FALSE(item("vyrobekSave")->isEnabled());
    screen->resize(420, 860);
    shots("edit_vyrobek_price_refused_420");
    // Enter in another field while the price is refused does not save: the editor stays pushed at
    // depth 2.
    screen->click(item("vyrobekKs"));
    screen->key(Qt::Key_Return);
    screen->settle();
    EXPECT_EQ(screen->pageDepth(), 2);

    retype("vyrobekCena", "12");
    EXPECT_FALSE(screen->find("vyrobekCenaError")->isVisible());
    screen->click(item("vyrobekKs"));
    screen->key(Qt::Key_Return);
    ASSERT_TRUE(pageGone());
    const std::optional<Vyrobek> saved = edited.result();
    ASSERT_TRUE(saved);
    // Expected: the longer name, the number cleared through nullCislo, and every other field as it
    // was, cena 1250 included.
    EXPECT_EQ(*saved, sirup().copyWith({.jmeno = QStringLiteral(u"Sirup malinový"), .nullCislo = true}));
}

TEST_F(VyrobekEditorScreen, EscapeAfterTypingAsksAndGivesNothingBack) {
    Awaited<std::optional<Vyrobek>> edited(ui::editVyrobek(screen->navigator(), kTitle, sirup()));
    ASSERT_TRUE(pageShown());
    // Typing into the content field marks the page as touched, so Escape asks before leaving.
    screen->click(item("vyrobekObsah"));
    screen->key(Qt::Key_End);
    screen->type("5");
    screen->key(Qt::Key_Escape);
    ASSERT_TRUE(shown("askYesNoDialog"));
    screen->settle();
    screen->screenshot("edit_vyrobek_leave_question_1200");
    // "No" keeps the page and the text typed so far.
    screen->click(item("askNo"));
    EXPECT_TRUE(screen->waitUntil([&] { return !screen->find("askYesNoDialog"); }));
    EXPECT_EQ(screen->pageDepth(), 2);
    EXPECT_EQ(text("vyrobekObsah"), "0,7 l5");

    screen->key(Qt::Key_Escape);
    ASSERT_TRUE(shown("askYesNoDialog"));
    // "Yes" leaves, and the discarded edit gives back nullopt.
    screen->click(item("askYes"));
    ASSERT_TRUE(pageGone());
    EXPECT_EQ(edited.result(), std::nullopt);

    // Left untouched, Escape leaves without a question.
    Awaited<std::optional<Vyrobek>> again(ui::editVyrobek(screen->navigator(), kTitle, sirup()));
    ASSERT_TRUE(pageShown());
    screen->key(Qt::Key_Escape);
    ASSERT_TRUE(pageGone());
    EXPECT_EQ(again.result(), std::nullopt);
}

} // namespace
