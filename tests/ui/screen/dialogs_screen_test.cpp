/*
 * Drives the dialogs and pages of a `test::Screen` as a user would and checks the answers they
 * hand back. Each dialog call returns a coroutine task that `Awaited` holds, so the test can find
 * the dialog's items by object name, press keys or click, and then read the result. Texts, order
 * of buttons, focus, keyboard handling and screenshots are checked along the way. The helpers
 * above the fixture turn tasks of every answer type into `Task<bool>`, which lets the last test
 * run all kinds of dialog from one table.
 */
#include "ui/dialogs/date_dialog.h"
#include "ui/dialogs/dialog_service.h"
#include "ui/dialogs/month_year_picker.h"
#include "ui/dialogs/shared_dialogs.h"
#include "ui/dialogs/value_dialog_requests.h"
#include "ui/navigation/navigator.h"
#include "ui/screen/screen.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <functional>
#include <gtest/gtest.h>

using namespace ui;
using test::Awaited;

namespace {

// Awaits the simple dialog and then yields true, so `Awaited<bool>` can tell that it ended.
QCoro::Task<bool> showMessage(Dialogs& dialogs) {
    co_await simpleDialog(dialogs, QStringLiteral(u"Objednávky byly odeslány."), QStringLiteral("Hotovo"));
    co_return true;
}

// Whether a dialog ended without an answer.
template <typename T> QCoro::Task<bool> endsEmpty(QCoro::Task<std::optional<T>> dialog) {
    // `std::move` is needed because the task is awaited once as an rvalue; the dialog's own answer
    // is dropped and only its absence is reported.
    const std::optional<T> answer = co_await std::move(dialog);
    co_return !answer.has_value();
}

// The `Task<void>` counterpart of `endsEmpty`: true once the dialog has ended, whatever ended it.
QCoro::Task<bool> ends(QCoro::Task<void> dialog) {
    co_await std::move(dialog);
    co_return true;
}

// Whether a shown item of the window's tree (dialogs included) reads `text`.
bool showsText(QQuickItem* item, const QString& text) {
    // A hidden item hides its whole subtree, so a text inside a closed popup does not count.
    if (!item->isVisible())
        return false;
    if (item->property("text").toString() == text)
        return true;
    const QList<QQuickItem*> children = item->childItems();
    // Depth-first over `childItems()`; it stops at the first match.
    return std::any_of(children.begin(), children.end(),
                       [&](QQuickItem* child) { return showsText(child, text); });
}

// An order with only a price and a discount, as the discount dialogs need; `cena` is in
// hundredths, so 12345 is shown as 123.45 Kč.
Objednavka order(qint64 cena, qint64 sleva) {
    return Objednavka(ObjednavkaFields{.sleva = sleva, .cena = cena});
}

// Each test gets its own window, so no dialog or page outlives a test.
class DialogScreen : public ::testing::Test {
protected:
    test::Screen screen;

    // Waits for the item to appear, so the steps that use it can follow straight after a dialog
    // call that has not shown yet.
    QQuickItem* item(const QString& name) { return screen.waitFor(name); }
    QString text(const QString& name) {
        QQuickItem* i = item(name);
        return i ? i->property("text").toString() : QStringLiteral("<none>");
    }
    // The title of a dialog, found by its name.
    QString title(const QString& dialog) {
        QQuickItem* popupItem = item(dialog);
        // The named item is the popup's content, and the title is read from its parent; without a
        // parent the result is an empty string.
        return popupItem && popupItem->parent() ? popupItem->parent()->property("title").toString()
                                                : QString();
    }
    // Presses Tab until the named item has the focus.
    bool tabTo(const QString& name) {
        // Stops after 12 presses and returns false, so a focus chain that never reaches the item
        // fails the test instead of looping forever.
        for (int i = 0; i < 12; ++i) {
            QQuickItem* target = screen.find(name);
            // Checked before each press, so an item that already has focus takes no key at all.
            if (target && target->hasActiveFocus())
                return true;
            screen.key(Qt::Key_Tab);
        }
        return false;
    }
    bool closed(const QString& dialog) {
        return screen.waitUntil([&] {
            QQuickItem* i = screen.find(dialog);
            // A dialog that was destroyed counts as closed just like one that was only hidden.
            return !i || !i->isVisible();
        });
    }
};

TEST_F(DialogScreen, SlevaByKeyboardAndMouse) {
    {
        // The two numbers after the order are passed as the upper and lower limit, as the tests
        // below show: 40 and 0 here, and 8 in the second block.
        Awaited<std::optional<qint64>> sleva(dialogSleva(screen.dialogs(), order(12345, 10), 40, 0));
        ASSERT_TRUE(item("dialogSleva"));
        screen.settle();
        // The title carries the current percentage, so it moves with the slider (10% here, 11%
        // after one step right).
        EXPECT_EQ(title("dialogSleva"), QStringLiteral("Sleva 10%"));
        EXPECT_EQ(text("slevaCena"), QStringLiteral(u"Cena: 123.45\u00A0Kč"));
        // 123.45 − 12.35 gives the 111.10 after the discount; after one step right, 123.45 − 13.58
        // gives the 109.87 checked below.
        EXPECT_EQ(text("slevaSleva"), QStringLiteral(u"Sleva: 12.35\u00A0Kč"));
        EXPECT_EQ(text("slevaPoSleve"), QStringLiteral(u"Cena po slevě: 111.10\u00A0Kč"));
        for (const char* quick : {"quick_0", "quick_5", "quick_10", "quick_20"})
            EXPECT_TRUE(item(quick)) << quick;
        // The confirming button stands first.
        EXPECT_LT(item("dialogOk")->mapToScene({0, 0}).x(), item("dialogCancel")->mapToScene({0, 0}).x());
        EXPECT_TRUE(screen.unnamedControls().isEmpty()) << screen.unnamedControls().join(", ").toStdString();
        screen.screenshot("dialog_sleva_light");

        // One Right key moves the slider by one percent, from 10 to 11.
        ASSERT_TRUE(tabTo("valueSlider"));
        screen.key(Qt::Key_Right);
        EXPECT_EQ(title("dialogSleva"), QStringLiteral("Sleva 11%"));
        EXPECT_EQ(text("slevaPoSleve"), QStringLiteral(u"Cena po slevě: 109.87\u00A0Kč"));
        ASSERT_TRUE(tabTo("dialogOk"));
        // Space on the focused OK button confirms the dialog, just like a click.
        screen.key(Qt::Key_Space);
        EXPECT_EQ(sleva.result(), std::optional<qint64>(11));
    }
    {
        // With the upper limit at 8, the quick buttons above it are left out.
        Awaited<std::optional<qint64>> sleva(dialogSleva(screen.dialogs(), order(12345, 10), 8, 0));
        ASSERT_TRUE(item("dialogSleva"));
        screen.settle();
        EXPECT_FALSE(screen.find("quick_10")); // above the limit of 8
        screen.click(item("quick_5"));
        // Choosing quick 5 sets five percent of 123.45 at once; OK then answers 5.
        EXPECT_EQ(text("slevaSleva"), QStringLiteral(u"Sleva: 6.18\u00A0Kč"));
        screen.click(item("dialogOk"));
        EXPECT_EQ(sleva.result(), std::optional<qint64>(5));
    }
}

TEST_F(DialogScreen, SlevaOutsideTheLimitsIsShownAndSnapsInOnMove) {
    {
        // The order already stands at 50%, above the upper limit of 40, with the lower limit at
        // −10.
        Awaited<std::optional<qint64>> sleva(dialogSleva(screen.dialogs(), order(10000, 50), 40, -10));
        QQuickItem* slider = item("valueSlider");
        ASSERT_TRUE(slider);
        // The slider runs from −10 up to 50 rather than 40, so the current value lies in its range
        // and is shown as it is.
        EXPECT_EQ(slider->property("from").toDouble(), -10);
        EXPECT_EQ(slider->property("to").toDouble(), 50);
        EXPECT_EQ(slider->property("value").toDouble(), 50);
        screen.settle();
        screen.click(item("dialogOk"));
        EXPECT_EQ(sleva.result(), std::optional<qint64>(50)); // unchanged without a move
    }
    {
        Awaited<std::optional<qint64>> sleva(dialogSleva(screen.dialogs(), order(10000, 50), 40, -10));
        ASSERT_TRUE(tabTo("valueSlider"));
        // The first move brings the top of the range back to the limit of 40, so the value can no
        // longer return above it.
        screen.key(Qt::Key_Left);
        EXPECT_EQ(item("valueSlider")->property("to").toDouble(), 40);
        // Escape after a move still gives no answer, so the moved value is never kept.
        screen.key(Qt::Key_Escape);
        EXPECT_EQ(sleva.result(), std::nullopt);
    }
}

TEST_F(DialogScreen, MinSlevaAndMarze) {
    {
        // The argument is the current lower limit; 0 means raising the price is not allowed, as
        // the state text says.
        Awaited<std::optional<qint64>> minSleva(dialogMinSleva(screen.dialogs(), 0));
        ASSERT_TRUE(item("dialogMinSleva"));
        screen.settle();
        EXPECT_EQ(text("minSlevaState"), QStringLiteral(u"Limit záporné slevy: 0%\nZdražení není povoleno."));
        // The slider starts at −50 when the current value is higher, and at the value itself when
        // it is lower (−70 in the next block).
        EXPECT_EQ(item("valueSlider")->property("from").toDouble(), -50);
        screen.click(item("quick_-10"));
        // A negative limit of −10 is read as a largest price increase of 10%, as the second line
        // shows.
        EXPECT_EQ(text("minSlevaState"), QStringLiteral(u"Limit záporné slevy: -10%\nMax zdražení: 10%"));
        screen.screenshot("dialog_min_sleva_light");
        screen.key(Qt::Key_Escape); // Escape answers nothing, whatever was chosen
        EXPECT_EQ(minSleva.result(), std::nullopt);
    }
    {
        Awaited<std::optional<qint64>> minSleva(dialogMinSleva(screen.dialogs(), -70));
        ASSERT_TRUE(item("dialogMinSleva"));
        EXPECT_EQ(item("valueSlider")->property("from").toDouble(), -70);
        screen.settle();
        screen.click(item("quick_-20"));
        screen.click(item("dialogOk"));
        EXPECT_EQ(minSleva.result(), std::optional<qint64>(-20));
    }
    {
        // The dark theme is set before the margin dialog opens, so its screenshot is taken in dark
        // colours.
        screen.setAppTheme(1);
        // 19 is the current margin and the dialog title shows it.
        Awaited<std::optional<qint64>> marze(dialogMarze(screen.dialogs(), 19, 100));
        ASSERT_TRUE(item("dialogMarze"));
        screen.settle();
        EXPECT_EQ(title("dialogMarze"), QStringLiteral("Marze 19%"));
        screen.click(item("quick_25"));
        EXPECT_EQ(title("dialogMarze"), QStringLiteral("Marze 25%"));
        screen.screenshot("dialog_marze_dark");
        ASSERT_TRUE(tabTo("dialogOk"));
        screen.key(Qt::Key_Space);
        EXPECT_EQ(marze.result(), std::optional<qint64>(25));
    }
}

TEST_F(DialogScreen, EditNumberReplacesTheSelectedValue) {
    {
        // The dialog opens with 5 and its field takes focus with the whole value selected, so
        // typing replaces it.
        Awaited<std::optional<qint64>> number(dialogEditNumber(
            screen.dialogs(), QStringLiteral(u"Upravit Počet"), 5, QStringLiteral(u"Počet kusů výrobku")));
        QQuickItem* field = item("editNumberField");
        ASSERT_TRUE(field);
        EXPECT_TRUE(screen.waitUntil([&] { return field->hasActiveFocus(); }));
        EXPECT_EQ(field->property("selectedText").toString(), QStringLiteral("5"));
        // The letter is refused and the digits around it join, so "12a000" becomes 12000.
        screen.type(QStringLiteral("12a000")); // the letter is refused
        EXPECT_EQ(field->property("text").toString(), QStringLiteral("12000"));
        EXPECT_TRUE(screen.unnamedControls().isEmpty()) << screen.unnamedControls().join(", ").toStdString();
        screen.screenshot("dialog_edit_number_light");
        ASSERT_TRUE(tabTo("dialogOk"));
        screen.key(Qt::Key_Space);
        EXPECT_EQ(number.result(), std::optional<qint64>(12000));
    }
    {
        Awaited<std::optional<qint64>> number(dialogEditNumber(
            screen.dialogs(), QStringLiteral(u"Upravit Počet"), 5, QStringLiteral(u"Počet kusů výrobku")));
        QQuickItem* field = item("editNumberField");
        ASSERT_TRUE(field);
        // Waits for both focus and selection, so Backspace removes the selected 5 and does not act
        // before the field is ready.
        EXPECT_TRUE(screen.waitUntil(
            [&] { return field->hasActiveFocus() && field->property("selectedText").toString() == u"5"; }));
        screen.key(Qt::Key_Backspace);
        screen.click(item("dialogOk"));
        // OK on an empty number field ends the dialog without a value, the same answer as
        // cancelling.
        EXPECT_EQ(number.result(), std::nullopt); // an emptied field gives nothing
    }
}

TEST_F(DialogScreen, EditTextKeepsWhatStandsAndZrusitKeepsTheNote) {
    {
        Awaited<std::optional<QString>> note(
            dialogEditText(screen.dialogs(), QStringLiteral(u"Upravit Poznámku"), QStringLiteral("..."),
                           QStringLiteral("Zadni vchod"), QStringLiteral(u"Text Poznámky")));
        QQuickItem* field = item("editTextField");
        ASSERT_TRUE(field);
        EXPECT_TRUE(screen.waitUntil([&] { return field->hasActiveFocus(); }));
        // Unlike the number field, the existing note is not selected, so typing adds to it.
        EXPECT_EQ(field->property("selectedText").toString(), QString()); // nothing selected
        screen.key(Qt::Key_Return);                                       // a new line
        screen.type(QStringLiteral("zvonit"));
        // Return inside the note field inserts a line break and does not confirm the dialog.
        EXPECT_EQ(field->property("text").toString(), QStringLiteral("Zadni vchod\nzvonit"));
        screen.screenshot("dialog_edit_text_light");
        screen.click(item("dialogCancel"));
        EXPECT_EQ(note.result(), std::nullopt);
    }
    {
        Awaited<std::optional<QString>> note(
            dialogEditText(screen.dialogs(), QStringLiteral(u"Upravit Poznámku"), QStringLiteral("..."),
                           QStringLiteral("Zadni vchod"), QStringLiteral(u"Text Poznámky")));
        QQuickItem* field = item("editTextField");
        ASSERT_TRUE(field);
        // keys go to the focused item: the field takes focus once the dialog has opened
        EXPECT_TRUE(screen.waitUntil([&] { return field->hasActiveFocus(); }));
        // Ctrl+A selects the whole note so that Delete empties it.
        screen.key(Qt::Key_A, Qt::ControlModifier);
        screen.key(Qt::Key_Delete);
        EXPECT_EQ(field->property("text").toString(), QString());
        screen.click(item("dialogOk"));
        // An emptied text field still answers, with an empty string, unlike the number field,
        // which gives no value; an empty answer erases the note.
        EXPECT_EQ(note.result(), std::optional<QString>(QString())); // the note is erased
    }
}

TEST_F(DialogScreen, EnterInTheLastFieldPressesOk) {
    {
        Awaited<std::optional<qint64>> number(dialogEditNumber(
            screen.dialogs(), QStringLiteral(u"Upravit Počet"), 5, QStringLiteral(u"Počet kusů výrobku")));
        QQuickItem* field = item("editNumberField");
        ASSERT_TRUE(field);
        EXPECT_TRUE(screen.waitUntil([&] { return field->hasActiveFocus(); }));
        screen.type(QStringLiteral("7"));
        // The keypad Enter key in the single-line number field confirms with what was typed; 7
        // replaces the selected 5.
        screen.key(Qt::Key_Enter, Qt::KeypadModifier);
        EXPECT_EQ(number.result(), std::optional<qint64>(7));
    }
    {
        // In a field of several lines Enter is a new line, Ctrl+Enter presses OK.
        Awaited<std::optional<QString>> note(
            dialogEditText(screen.dialogs(), QStringLiteral(u"Upravit Poznámku"), QStringLiteral("..."),
                           QStringLiteral("Zadni vchod"), QStringLiteral(u"Text Poznámky")));
        QQuickItem* field = item("editTextField");
        ASSERT_TRUE(field);
        EXPECT_TRUE(screen.waitUntil([&] { return field->hasActiveFocus(); }));
        screen.key(Qt::Key_Return);
        screen.type(QStringLiteral("zvonit"));
        // Ctrl+Return confirms the multi-line field with the line break added just before.
        screen.key(Qt::Key_Return, Qt::ControlModifier);
        EXPECT_EQ(note.result(), std::optional<QString>(QStringLiteral("Zadni vchod\nzvonit")));
    }
    {
        Awaited<std::optional<qint64>> sleva(dialogSleva(screen.dialogs(), order(12345, 10), 40, 0));
        ASSERT_TRUE(item("dialogSleva"));
        screen.settle();
        ASSERT_TRUE(tabTo("valueSlider"));
        screen.key(Qt::Key_Right);
        // Return with focus on the slider also confirms, with the value moved from 10 to 11.
        screen.key(Qt::Key_Return);
        EXPECT_EQ(sleva.result(), std::optional<qint64>(11));
    }
}

TEST_F(DialogScreen, AskYesNoAnswersNothingWhenPressedOutside) {
    // Builds a new question with the same texts for each block below.
    const auto ask = [&] {
        return askYesNo(screen.dialogs(), QStringLiteral("Ne, nechat"),
                        QStringLiteral(u"Odstranit objednávku?"), QStringLiteral("Ano, odstranit!"),
                        QStringLiteral(u"Skutečně chcete tuto objednávku odstranit?"));
    };
    {
        Awaited<std::optional<bool>> answer(ask());
        ASSERT_TRUE(item("askYes"));
        screen.settle();
        // As in the discount dialog, the confirming button stands left of the refusing one.
        EXPECT_LT(item("askYes")->mapToScene({0, 0}).x(), item("askNo")->mapToScene({0, 0}).x());
        screen.screenshot("dialog_ask_yes_no_light");
        // A raw mouse click at 10,10, outside the dialog, ends it without an answer.
        QTest::mouseClick(&screen.window(), Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
        EXPECT_EQ(answer.result(), std::nullopt);
    }
    {
        Awaited<std::optional<bool>> answer(ask());
        ASSERT_TRUE(item("askNo"));
        screen.settle();
        screen.click(item("askNo"));
        EXPECT_EQ(answer.result(), std::optional<bool>(false));
    }
    {
        Awaited<std::optional<bool>> answer(ask());
        ASSERT_TRUE(item("askYes"));
        screen.settle();
        screen.click(item("askYes"));
        EXPECT_EQ(answer.result(), std::optional<bool>(true));
    }
}

TEST_F(DialogScreen, SimpleAndProgressDialogs) {
    {
        // Opens the simple dialog; once it ends, `showMessage` yields true.
        Awaited<bool> shown(showMessage(screen.dialogs()));
        ASSERT_TRUE(item("simpleDialogOk"));
        screen.settle();
        EXPECT_EQ(text("simpleDialogOk"), QStringLiteral("OK!"));
        screen.click(item("simpleDialogOk"));
        EXPECT_TRUE(shown.result());
    }
    {
        // The progress dialog answers at once with a handle; it stays open until `close()` is
        // called on that handle.
        Awaited<ProgressDialog> progress(
            startProgress(screen.dialogs(), QStringLiteral(u"Odesílám objednávky…")));
        ASSERT_TRUE(item("progressDialog"));
        ProgressDialog dialog = progress.result();
        screen.settle();
        screen.screenshot("dialog_progress_light");
        // Escape is ignored here: the dialog stays visible until the work closes it.
        screen.key(Qt::Key_Escape); // the work decides when it closes
        EXPECT_TRUE(screen.find("progressDialog") && screen.find("progressDialog")->isVisible());
        dialog.close();
        EXPECT_TRUE(closed("progressDialog"));
    }
}

TEST_F(DialogScreen, EscapeInADialogClosesOnlyTheDialog) {
    // A second page is pushed over the root, so the page depth is 2 while the dialog is open.
    const QString route = screen.addRoute(test::testQml("PlainPage.qml"));
    Awaited<std::optional<QVariant>> page(screen.navigator().push(route));
    ASSERT_TRUE(item("plainPage"));
    screen.waitForPages();
    EXPECT_EQ(screen.pageDepth(), 2);

    Awaited<std::optional<bool>> answer(
        askYesNo(screen.dialogs(), QStringLiteral("Ne"), QStringLiteral(u"Odejít?"), QStringLiteral("Ano")));
    ASSERT_TRUE(item("askYes"));
    screen.settle();
    // The first Escape ends only the dialog; the page stays and its push has not ended.
    screen.key(Qt::Key_Escape);
    EXPECT_EQ(answer.result(), std::nullopt);
    screen.settle();
    EXPECT_EQ(screen.pageDepth(), 2);
    EXPECT_FALSE(page.done());

    // With no dialog left, Escape pops the page, and its push ends without a result.
    screen.key(Qt::Key_Escape); // now the page goes back
    EXPECT_EQ(page.result(), std::nullopt);
    screen.waitForPages();
    EXPECT_EQ(screen.pageDepth(), 1);
}

TEST_F(DialogScreen, APageHandsItsResultToTheCoroutineThatOpenedIt) {
    const QString route = screen.addRoute(test::testQml("PlainPage.qml"));
    // The pushed page answers through the task returned by `push`, which `Awaited` holds until the
    // page is done.
    Awaited<std::optional<QVariant>> page(screen.navigator().push(route));
    ASSERT_TRUE(item("plainPageDone"));
    screen.waitForPages();
    EXPECT_TRUE(screen.unnamedControls().isEmpty()) << screen.unnamedControls().join(", ").toStdString();
    screen.click(item("plainPageDone"));
    const std::optional<QVariant> result = page.result();
    ASSERT_TRUE(result);
    // PlainPage hands back 42 when its done button is pressed, and the page is then popped to
    // depth 1.
    EXPECT_EQ(result->toInt(), 42);
    screen.waitForPages();
    EXPECT_EQ(screen.pageDepth(), 1);
}

} // namespace

// The host makes each kind of dialog when it is first asked for one: every kind shows with its texts
// in a window that has shown no dialog yet, and Escape ends it without an answer.
TEST(DialogHostScreen, EveryKindShowsOnItsFirstUseWithItsTexts) {
    // A fixed date keeps the date and month/year dialogs the same on every run.
    const QDate today(2024, 5, 9);
    const struct {
        const char* kind;
        std::function<QCoro::Task<bool>(Dialogs&)> open;
        QStringList texts;
    } kinds[] = {
        {"simple",
         [](Dialogs& d) {
             return ends(
                 simpleDialog(d, QStringLiteral(u"Objednávky byly odeslány."), QStringLiteral("Hotovo")));
         },
         {QStringLiteral("Hotovo"), QStringLiteral(u"Objednávky byly odeslány."), QStringLiteral("OK!")}},
        {"yesNo",
         [](Dialogs& d) {
             return endsEmpty(askYesNo(d, QStringLiteral("Ne, nechat"),
                                       QStringLiteral(u"Odstranit objednávku?"),
                                       QStringLiteral("Ano, odstranit!")));
         },
         {QStringLiteral(u"Odstranit objednávku?"), QStringLiteral("Ne, nechat"),
          QStringLiteral("Ano, odstranit!")}},
        {"sleva",
         [](Dialogs& d) { return endsEmpty(dialogSleva(d, order(10000, 5), 30, 0)); },
         {QStringLiteral("OK"), QStringLiteral(u"Zrušit")}},
        {"minSleva",
         [](Dialogs& d) { return endsEmpty(dialogMinSleva(d, 5)); },
         {QStringLiteral(u"Nastavení slevy"), QStringLiteral("OK")}},
        {"marze",
         [](Dialogs& d) { return endsEmpty(dialogMarze(d, 10, 50)); },
         {QStringLiteral("OK"), QStringLiteral(u"Zrušit")}},
        {"editNumber",
         [](Dialogs& d) {
             return endsEmpty(dialogEditNumber(d, QStringLiteral(u"Počet kusů"), 3, QStringLiteral("Kusy")));
         },
         {QStringLiteral(u"Počet kusů"), QStringLiteral("OK")}},
        {"editText",
         [](Dialogs& d) {
             return endsEmpty(dialogEditText(d, QStringLiteral(u"Poznámka"), QString(),
                                             QStringLiteral("Zavolat"), QStringLiteral("Text")));
         },
         {QStringLiteral(u"Poznámka"), QStringLiteral("Zavolat")}},
        {"date",
         [today](Dialogs& d) {
             return endsEmpty(dialogDate(d, today.addDays(-30), today.addDays(30), today));
         },
         {QStringLiteral("Vyberte datum"), QStringLiteral("OK")}},
        {"monthYear",
         [today](Dialogs& d) { return endsEmpty(showMonthYearPicker(d, today.addYears(-1), today, today)); },
         {QStringLiteral("OK"), QStringLiteral(u"Zrušit")}},
        {"pickSel",
         [](Dialogs& d) {
             return endsEmpty(
                 pickSelDialog(d, {QStringLiteral("Velkoobchod A"), QStringLiteral("Velkoobchod B")}, {},
                               QStringLiteral("store"), QStringLiteral("Vyberte velkoobchod")));
         },
         {QStringLiteral("Vyberte velkoobchod"), QStringLiteral("Velkoobchod B"),
          QStringLiteral(u"Zrušit změnu")}},
        {"toLimit",
         [](Dialogs& d) { return endsEmpty(dialogTOLimit(d, QStringLiteral("TO RDNX"), 1000)); },
         {QStringLiteral("Limit TO RDNX"), QStringLiteral("Vypnout limit")}},
    };
    // A new `Screen` for each kind means the host has shown no dialog before, so each kind is made
    // on its first use.
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.kind);
        test::Screen screen;
        Awaited<bool> ended(kind.open(screen.dialogs()));
        for (const QString& text : kind.texts)
            EXPECT_TRUE(screen.waitUntil([&] { return showsText(screen.window().contentItem(), text); }))
                << text.toStdString();
        screen.settle();
        // Escape must end every kind, and the helpers yield true for an ending without an answer.
        screen.key(Qt::Key_Escape);
        EXPECT_TRUE(ended.result());
        // The QML warnings collected during the dialog must be empty, so a kind that shows but
        // logs errors still fails.
        EXPECT_TRUE(screen.qmlWarnings().isEmpty()) << screen.qmlWarnings().join("\n").toStdString();
    }
}
