// The custom product editor: what its fields make of the product, the leave question, and the
// route's arguments and result.
#include "fakes/scripted_dialogs.h"
#include "ui/navigation/vyrobek_page.h"
#include "ui/orders/vyrobek_editor.h"
#include "ui/orders/vyrobek_form.h"

#include "app_fixture.h"

#include <QSignalSpy>

using test::run;
using test::settle;
using ui::VyrobekForm;

namespace {

// Builds a custom product with the negative id -2. cena is in hundredths of a crown, so 1250 is
// 12.50 Kč.
Vyrobek custom(qint64 cena, std::optional<qint64> cislo = 77) {
    return Vyrobek(VyrobekFields{
        .id = -2, .cislo = cislo, .jmeno = "Sirup", .obsah_baleni = "0,7 l", .ks_ktn = "6", .cena = cena});
}

// The price field shows whole crowns, truncated: 1250 → "12" and 99 → "0". A missing number gives
// an empty field, while 0 shows as "0".
TEST(VyrobekForm, OpensWithWholeCrownsAndTheNumberAsText) {
    struct Case {
        qint64 cena;
        std::optional<qint64> cislo;
        QString cenaText;
        QString cisloText;
    };
    const Case cases[] = {
        {1250, 77, "12", "77"}, {99, 0, "0", "0"}, {0, std::nullopt, "0", ""}, {100, 123456, "1", "123456"}};
    for (const Case& c : cases) {
        const VyrobekForm form = VyrobekForm::of(custom(c.cena, c.cislo));
        EXPECT_EQ(std::tuple(form.cena, form.cislo), std::tuple(c.cenaText, c.cisloText)) << c.cena;
        EXPECT_EQ(std::tuple(form.jmeno, form.obsah, form.ks),
                  std::tuple(QString("Sirup"), QString("0,7 l"), QString("6")));
        // A freshly opened form equals its product's texts, so nothing counts as changed.
        EXPECT_FALSE(form.changed());
    }
}

// A price text equal to the opened whole crowns keeps the original hundredths (12 → 1250); any
// other price becomes crowns × 100. The top value 21474836 gives 2147483600, and one more would
// pass the 32-bit signed maximum 2147483647, so it is refused. A number that cannot be parsed
// gives no product, yet no price error either.
TEST(VyrobekForm, SavingMakesTheProductFromTheFieldsAndRefusesWhatItCannotKeep) {
    struct Case {
        const char* what;
        QString cena;
        QString cislo;
        std::optional<qint64> savedCena; // none: refused
        std::optional<qint64> savedCislo;
        bool cenaRefused;
    };
    const Case cases[] = {
        {"untouched price keeps its hundredths", "12", "77", 1250, 77, false},
        {"a new price is whole crowns", "15", "77", 1500, 77, false},
        {"the old crowns typed again keep the hundredths", "12", "77", 1250, 77, false},
        {"an empty price is 0", "", "77", 0, 77, false},
        {"the highest price", "21474836", "77", 2147483600, 77, false},
        {"above the highest price", "21474837", "77", std::nullopt, std::nullopt, true},
        {"beyond any integer", "99999999999999999999", "77", std::nullopt, std::nullopt, true},
        {"an emptied number removes it", "12", "", 1250, std::nullopt, false},
        {"number 0 is a number", "12", "0", 1250, 0, false},
        {"a number beyond any integer", "12", "99999999999999999999", std::nullopt, std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VyrobekForm form = VyrobekForm::of(custom(1250));
        form.jmeno = "Sirup malinový";
        form.cena = c.cena;
        form.cislo = c.cislo;
        // cenaError is non-empty exactly when the price itself is refused.
        EXPECT_EQ(!form.cenaError().isEmpty(), c.cenaRefused);
        const std::optional<Vyrobek> saved = form.current();
        ASSERT_EQ(saved.has_value(), c.savedCena.has_value());
        // canSave follows whether current() could build a product.
        EXPECT_EQ(form.canSave(), c.savedCena.has_value());
        if (!saved)
            continue;
        EXPECT_EQ(*saved, Vyrobek(VyrobekFields{.id = -2,
                                                .cislo = c.savedCislo,
                                                .jmeno = "Sirup malinový",
                                                .obsah_baleni = "0,7 l",
                                                .ks_ktn = "6",
                                                .cena = *c.savedCena}));
    }
    VyrobekForm tooHigh = VyrobekForm::of(custom(1250));
    tooHigh.cena = "30000000";
    // The limit in the message uses non-breaking spaces as thousands separators.
    EXPECT_EQ(tooHigh.cenaError(),
              QStringLiteral(u"Cena musí být celé číslo od 0 do 21\u00A0474\u00A0836 Kč."));
}

// changed() compares the texts with the opened ones rather than remembering an edit, so appending
// a character and then restoring the text clears it.
TEST(VyrobekForm, AnyTypedFieldCountsAsAChangeUntilItsTextIsBack) {
    QString VyrobekForm::*const fields[] = {&VyrobekForm::jmeno, &VyrobekForm::cena, &VyrobekForm::cislo,
                                            &VyrobekForm::obsah, &VyrobekForm::ks};
    for (QString VyrobekForm::*field : fields) {
        VyrobekForm form = VyrobekForm::of(custom(1250));
        const QString first = form.*field;
        form.*field += u'1';
        EXPECT_TRUE(form.changed()) << first.toStdString();
        form.*field = first;
        EXPECT_FALSE(form.changed()) << first.toStdString();
    }
}

// Leaving without changes is allowed at once, but after typing the editor asks whether to discard
// changes. A false answer keeps editing and true allows leaving. A refused price disables saving,
// and save() then emits nothing.
TEST(VyrobekEditor, LeavingAsksOnlyAfterTypingAndSavingHandsTheProductBack) {
    test::ScriptedDialogs dialogs;
    ui::VyrobekEditorLogic editor;
    editor.setDialogs(&dialogs);
    editor.setArgs(ui::editVyrobekArgs("Upravit Ostatní Výrobek", custom(1250)));
    QSignalSpy left(&editor, &ui::VyrobekEditorLogic::leaveAllowed);
    QSignalSpy stays(&editor, &ui::VyrobekEditorLogic::keepEditing);
    QSignalSpy closed(&editor, &ui::VyrobekEditorLogic::closeRequested);
    EXPECT_EQ(editor.title(), "Upravit Ostatní Výrobek");
    EXPECT_EQ(editor.openedCena(), "12");

    editor.leave();
    EXPECT_EQ(left.count(), 1);
    EXPECT_TRUE(dialogs.requests.isEmpty());

    editor.setJmeno("Sirup malinový");
    // The answer is queued before leave(), and settle() lets the asynchronous dialog deliver it.
    dialogs.answer(QVariant(false));
    editor.leave();
    settle();
    ASSERT_EQ(dialogs.requests.size(), 1);
    EXPECT_EQ(dialogs.requests[0].args.value("title"), "Zahodit změny?");
    EXPECT_EQ(stays.count(), 1);
    EXPECT_EQ(left.count(), 1);
    dialogs.answer(QVariant(true));
    editor.leave();
    settle();
    EXPECT_EQ(left.count(), 2);

    editor.setCena("99999999");
    EXPECT_FALSE(editor.saveEnabled());
    editor.save();
    EXPECT_EQ(closed.count(), 0);

    // "12" equals the opened crowns, so the saved price keeps 1250.
    editor.setCena("12");
    editor.save();
    ASSERT_EQ(closed.count(), 1);
    const std::optional<Vyrobek> saved = ui::editVyrobekResultOf(closed[0][0]);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->jmeno(), "Sirup malinový");
    EXPECT_EQ(saved->cena(), 1250);
}

// Only a Vyrobek result comes back; no result, or a value of another type, gives nullopt. Empty
// args read back as a default Vyrobek.
TEST(VyrobekPage, PushesTheRouteAndReadsOnlyAProductBack) {
    test::ScriptedPages pages;
    const Vyrobek edited = custom(1500, std::nullopt);
    pages.result(QVariant::fromValue(edited));
    EXPECT_EQ(run(ui::editVyrobek(pages, "Upravit Ostatní Výrobek", custom(1250))), edited);
    ASSERT_EQ(pages.pushes.size(), 1);
    EXPECT_EQ(pages.pushes[0].route, "/edit_vyrobek/");
    EXPECT_EQ(ui::editVyrobekOf(pages.pushes[0].args), custom(1250));
    EXPECT_EQ(ui::editVyrobekTitleOf(pages.pushes[0].args), "Upravit Ostatní Výrobek");

    pages.result(std::nullopt);
    EXPECT_EQ(run(ui::editVyrobek(pages, "", custom(1250))), std::nullopt);
    pages.result(QVariant(true));
    EXPECT_EQ(run(ui::editVyrobek(pages, "", custom(1250))), std::nullopt);
    EXPECT_EQ(ui::editVyrobekOf({}), Vyrobek());
}

} // namespace
