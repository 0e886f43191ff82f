/*
 * Drives editTOLimit over a real database with scripted dialogs, and tests the dialog's parsing
 * helpers directly. Each flow case seeds the stored option for one TO and answers the single limit
 * dialog. It then checks the field's initial text, the option afterwards, and the snack the holder
 * shows. The option holds the limit in hundredths: "10000000" opens as "100000", and a typed
 * 150000 is stored as "15000000". So a limit must still fit in 64 bits after the multiplication by
 * 100.
 */
#include "app/to_limit.h"
#include "app_fixture.h"
#include "ui/dialogs/to_limit_flow.h"
#include "ui/dialogs/value_dialogs.h"
#include "ui/fakes/scripted_dialogs.h"

#include <gtest/gtest.h>

using namespace ui;
using namespace test;

namespace {

QString nice(const char* text) {
    return QString::fromUtf8(text)
        .replace(QLatin1Char(' '), QChar(0x00A0))
        .replace(QStringLiteral(u"\u00A0Kč"), QStringLiteral(u" Kč"));
}

// The drawer's limit flow over a real database, with a scripted dialog and the holder for its bars.
class TOLimitFlow : public test::AppTest {
protected:
    // The TO whose limit is edited. The DELETE in the test names its option row literally, so that
    // name must stay equal to toLimitOptionKey(jmeno).
    const QString jmeno = QStringLiteral("TO RDNX");

    void SetUp() override {
        // makeCubit creates the holder whose snack state each case reads through state().
        AppTest::SetUp();
        makeCubit();
    }

    // Reads the stored option through the same key the flow uses; nullopt when no row exists.
    std::optional<QString> storedOption() { return run(DB::getOption(app::toLimitOptionKey(jmeno))); }
};

} // namespace

TEST_F(TOLimitFlow, StoresWhatChangedAndSaysSo) {
    struct Case {
        const char* what;
        std::optional<QString> stored; // the option before
        std::optional<QVariant> answer;
        QString initial;              // the field as the dialog opened
        std::optional<QString> after; // the option after
        std::optional<Snack::Kind> snack;
        QString snackText;
    };
    // An empty string stands both for an untouched empty field and for the switch-off answer.
    const QString none; // an untouched empty field, or "Vypnout limit"
    // Cases trace the hundredths. OK on an unchanged "100000" keeps the stored "10000050", parts
    // included. Typing "05" is 5 crowns, i.e. "500", equal to what was stored, so there is no
    // snack. 92233720368547758 × 100 = 9223372036854775800 still fits below 9223372036854775807.
    // One crown more overflows, so the old value stays and an error snack appears. A stored "0"
    // opens as an empty field, and a cancelled dialog changes nothing.
    const Case cases[] = {
        {"OK without an edit keeps part crowns", "10000050", QString("100000"), "100000", "10000050", {}, {}},
        {"OK without an edit on no limit", {}, none, none, {}, {}, {}},
        {"a new limit", "10000000", QString("150000"), "100000", "15000000", Snack::Kind::GoodSnack,
         QStringLiteral(u"Roční limit TO RDNX: ") + nice("150 000 Kč.")},
        {"switched off", "10000000", none, "100000", "0", Snack::Kind::GoodSnack,
         QStringLiteral(u"Limit TO RDNX vypnutý.")},
        {"\"0\" on a limit already off", "0", QString("0"), none, "0", {}, {}},
        {"typed back to the stored value", "500", QString("05"), "5", "500", {}, {}},
        {"the largest limit that fits",
         {},
         QString("92233720368547758"),
         none,
         "9223372036854775800",
         Snack::Kind::GoodSnack,
         QStringLiteral(u"Roční limit TO RDNX: ") + nice("92 233 720 368 547 758 Kč.")},
        {"one crown more would overflow", "10000000", QString("92233720368547759"), "100000", "10000000",
         Snack::Kind::ErrSnack, QStringLiteral(u"Limit je příliš velký.")},
        {"beyond 64 bits", "10000000", QString(25, QLatin1Char('9')), "100000", "10000000",
         Snack::Kind::ErrSnack, QStringLiteral(u"Limit je příliš velký.")},
        {"Zrušit", "10000000", std::nullopt, "100000", "10000000", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cases share one database, so the option row is removed before each one is seeded.
        onDb([](db::Sql& sql) {
            sql.execute(QStringLiteral("DELETE FROM options WHERE nazev = 'TOLimit-TO RDNX'"));
        });
        if (c.stored)
            run(DB::setOption(app::toLimitOptionKey(jmeno), *c.stored));
        // Clears any snack from the previous case so that the check sees only this run's snack.
        cubit->snackDone();
        test::ScriptedDialogs dialogs;
        dialogs.answer(c.answer);

        run(editTOLimit(dialogs, *cubit, jmeno));

        // Every edit asks exactly one toLimit dialog, whatever the answer.
        ASSERT_EQ(dialogs.requests.size(), 1);
        EXPECT_EQ(dialogs.requests.first().kind, dialog_kind::toLimit);
        EXPECT_EQ(dialogs.requests.first().args.value("initial").toString(), c.initial);
        EXPECT_EQ(storedOption(), c.after);
        ASSERT_EQ(state().snack.has_value(), c.snack.has_value());
        if (c.snack) {
            EXPECT_EQ(state().snack->kind(), *c.snack);
            EXPECT_EQ(state().snack->text(), c.snackText);
        }
    }
}

// Empty text and "0" both pick 0, the switched-off limit. "92233720368547759" fits in 64 bits as
// crowns, yet it picks nothing, because in hundredths it would not.
TEST(TOLimitDialog, PickedCrownsAndTheLiveLine) {
    struct Case {
        QString text;
        std::optional<qint64> picked;
        QString line;
    };
    const Case cases[] = {
        {"", 0, QStringLiteral(u"Limit vypnutý.")},
        {"0", 0, QStringLiteral(u"Limit vypnutý.")},
        {"100000", 100000, QStringLiteral(u"Limit: ") + nice("100 000 Kč") + QStringLiteral(" za rok.")},
        {"92233720368547759", std::nullopt, QStringLiteral(u"Limit je příliš velký.")},
        {QString(30, QLatin1Char('9')), std::nullopt, QStringLiteral(u"Limit je příliš velký.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(toLimitPicked(c.text), c.picked);
        EXPECT_EQ(toLimitLiveLine(c.text), c.line);
    }
}
