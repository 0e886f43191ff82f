// The drawer's entries over a real database, with scripted dialogs and pages and the holder for
// their message bars.
#include "app/to_limit.h"
#include "app_fixture.h"
#include "ui/dialogs/dialogs.h"
#include "ui/drawer/drawer_actions.h"
#include "ui/drawer/drawer_logic.h"
#include "ui/fakes/scripted_dialogs.h"
#include "ui/navigation/editor_pages.h"

#include <gtest/gtest.h>

using namespace ui;

namespace {

// The fixture uses a real database through `AppTest`, with a cubit and a `DrawerLogic` wired to
// scripted dialogs, scripted pages and that cubit.
class Drawer : public test::AppTest {
protected:
    test::ScriptedDialogs dialogs;
    test::ScriptedPages pages;
    std::unique_ptr<DrawerLogic> logic;

    void SetUp() override {
        AppTest::SetUp();
        // The cubit is built first because `setCubit` takes the pointer it holds.
        makeCubit();
        logic = std::make_unique<DrawerLogic>();
        logic->setDialogs(&dialogs);
        logic->setPages(&pages);
        logic->setCubit(cubit.get());
        // Every write of an option leaves a row here, so that a test sees a write of the same value.
        onDb([](db::Sql& sql) {
            sql.exec(QStringLiteral("CREATE TABLE option_writes (nazev TEXT)"));
            // AFTER triggers on both INSERT and UPDATE log the option name, so a write that stores
            // an unchanged value still counts.
            for (const char* when : {"INSERT", "UPDATE"})
                sql.exec(QStringLiteral("CREATE TRIGGER count_%1 AFTER %1 ON options BEGIN "
                                        "INSERT INTO option_writes VALUES (new.nazev); END")
                             .arg(QLatin1String(when)));
        });
    }
    void TearDown() override {
        // `logic` holds a pointer to the fixture's cubit, so it is released before the base
        // teardown.
        logic.reset();
        AppTest::TearDown();
    }

    // `value_or(-1)` turns a missing count into a value no expectation uses, so such a case fails
    // visibly.
    qint64 writesOf(const QString& key) {
        return onDb([key](db::Sql& sql) {
            return sql.select(QStringLiteral("SELECT count(*) n FROM option_writes WHERE nazev = ?"), {key})
                .front()
                .integer(u"n")
                .value_or(-1);
        });
    }
    // Leaves the option absent when `value` is `nullopt`, otherwise stores exactly one row.
    void setOption(const QString& key, const std::optional<QString>& value) {
        onDb([key, value](db::Sql& sql) {
            sql.execute(QStringLiteral("DELETE FROM options WHERE nazev = ?"), {key});
            if (value)
                sql.execute(QStringLiteral("INSERT INTO options (nazev, hodnota) VALUES (?, ?)"),
                            {key, *value});
            // Clears the write log so each case counts only the writes made by the flow under
            // test.
            sql.execute(QStringLiteral("DELETE FROM option_writes"));
        });
    }
    // Reads through the application's own `DB::getOption`, the same path the drawer uses.
    std::optional<QString> option(const QString& key) { return test::run(DB::getOption(key)); }
    // A write of options that fails, as a full disk would.
    void failOptionWrites() {
        onDb([](db::Sql& sql) {
            // BEFORE triggers abort both an insert and an update, so the stored row stays as it
            // was.
            for (const char* when : {"INSERT", "UPDATE"})
                sql.exec(QStringLiteral("CREATE TRIGGER fail_%1 BEFORE %1 ON options BEGIN "
                                        "SELECT RAISE(ABORT, 'disk I/O error'); END")
                             .arg(QLatin1String(when)));
        });
    }
    // Empty when no message bar is shown, which the cases use to mean "no message".
    QString snackText() { return state().snack ? state().snack->text() : QString(); }
};

} // namespace

// A message is expected exactly when one write happens; unchanged values, cancelling and the
// default all leave the option unwritten. A stored non-number such as "deset" starts the dialog at
// 0 and stays stored when 0 is kept.
TEST_F(Drawer, MinSlevaStoresAChangedFloorWithItsMessageAndNothingElse) {
    const QString key = QStringLiteral("MinSleva");
    struct Case {
        const char* what;
        std::optional<QString> stored;
        std::optional<QVariant> answer;
        qint64 initial; // the dialog's start
        std::optional<QString> after;
        QString message; // empty: none
    };
    const Case cases[] = {
        {"absent, -10 chosen",
         {},
         QVariant(-10),
         0,
         "-10",
         QStringLiteral(u"Limit záporné slevy: -10% (max zdražení 10%).")},
        {"back to 0", "-10", QVariant(0), -10, "0",
         QStringLiteral(u"Zdražení (záporná sleva) v objednávkách zakázáno.")},
        {"a floor stored earlier below the slider's default range", "-70", QVariant(-20), -70, "-20",
         QStringLiteral(u"Limit záporné slevy: -20% (max zdražení 20%).")},
        {"OK on an unchanged floor", "-10", QVariant(-10), -10, "-10", {}},
        {"OK on the default of an absent floor", {}, QVariant(0), 0, {}, {}},
        {"not a number reads as 0", "deset", QVariant(0), 0, "deset", {}},
        {"Zrušit", "-10", std::nullopt, -10, "-10", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        setOption(key, c.stored);
        // Clears the previous message bar so `snackText` reflects only this case.
        cubit->snackDone();
        dialogs.requests.clear();
        dialogs.answer(c.answer);

        logic->editMinSleva();
        // Lets the queued database work and the resumed coroutines finish before checking.
        test::settle();

        ASSERT_EQ(dialogs.requests.size(), 1);
        EXPECT_EQ(dialogs.requests.first().kind, dialog_kind::minSleva);
        EXPECT_EQ(dialogs.requests.first().args.value("minSleva").toLongLong(), c.initial);
        EXPECT_EQ(option(key), c.after);
        // A message implies exactly one write and no message implies none.
        EXPECT_EQ(writesOf(key), c.message.isEmpty() ? 0 : 1);
        EXPECT_EQ(snackText(), c.message);
        if (!c.message.isEmpty()) {
            EXPECT_EQ(state().snack->kind(), Snack::Kind::GoodSnack);
        }
    }
}

TEST_F(Drawer, AFailedWriteOfASettingSaysSoJournalsAndKeepsTheStoredValue) {
    setOption(QStringLiteral("MinSleva"), QStringLiteral("-10"));
    // From here on, every write to `options` fails.
    failOptionWrites();

    dialogs.answer(QVariant(-20));
    logic->editMinSleva();
    test::settle();
    EXPECT_TRUE(snackText().startsWith(QStringLiteral(u"Nastavení slevy se nepodařilo uložit.")))
        << snackText().toStdString();
    EXPECT_EQ(state().snack->kind(), Snack::Kind::ErrSnack);
    // The failed write leaves the earlier value -10 in place.
    EXPECT_EQ(option(QStringLiteral("MinSleva")), QStringLiteral("-10"));
    ASSERT_FALSE(journal().isEmpty());
    EXPECT_TRUE(journal().last().contains("Drawer.minSleva")) << journal().last().toStdString();

    // The limit's flow reports its failed write the same way.
    dialogs.answer(QVariant(QStringLiteral("150000")));
    // The answer 150000 would be stored as 15000000, as the next test shows, but here the write
    // fails and the option stays absent.
    logic->editLimit(QStringLiteral("TO RDNX"));
    test::settle();
    EXPECT_TRUE(snackText().startsWith(QStringLiteral(u"Limit TO RDNX se nepodařilo uložit.")))
        << snackText().toStdString();
    EXPECT_EQ(option(app::toLimitOptionKey(QStringLiteral("TO RDNX"))), std::nullopt);
    EXPECT_TRUE(journal().last().contains("Drawer.toLimit")) << journal().last().toStdString();
    EXPECT_FALSE(logic->busy());
}

// `limits()` lists one entry per name in `app::limitedTOs`, with `jmeno` and the text "Limit "
// plus the name.
TEST_F(Drawer, EveryLimitedCatalogueHasItsEntryOpeningItsLimit) {
    QVariantList expected;
    for (const QString& jmeno : app::limitedTOs)
        expected << QVariantMap{{"jmeno", jmeno}, {"text", QStringLiteral("Limit ") + jmeno}};
    EXPECT_EQ(logic->limits(), expected);
    // The list currently has exactly one entry.
    ASSERT_EQ(expected.size(), 1);

    dialogs.answer(QVariant(QStringLiteral("150000")));
    logic->editLimit(QStringLiteral("TO RDNX"));
    test::settle();
    ASSERT_EQ(dialogs.requests.size(), 1);
    EXPECT_EQ(dialogs.requests.first().kind, dialog_kind::toLimit);
    // The answer "150000" is stored as "15000000", 100 times the typed number, under the key from
    // `app::toLimitOptionKey`.
    EXPECT_EQ(option(app::toLimitOptionKey(QStringLiteral("TO RDNX"))), QStringLiteral("15000000"));
    EXPECT_EQ(state().snack->kind(), Snack::Kind::GoodSnack);

    logic->editLimit(QStringLiteral("TO jiný")); // not a limited catalogue: nothing opens
    test::settle();
    EXPECT_EQ(dialogs.requests.size(), 1);
}

// Each page entry pushes one route with its arguments and asks no dialog. The login page gets the
// stored `Username`, or an empty one when none is stored.
TEST_F(Drawer, ThePageEntriesPushTheirRoutesWithTheirArguments) {
    const QVariantMap none;
    // Builds the login page arguments, which differ between cases only by the user name.
    const auto login = [](const QString& username) {
        return QVariantMap{{"username", username},
                           {"title", QStringLiteral(u"Upravit přihlašovací údaje")},
                           {"editing", true}};
    };
    struct Case {
        const char* what;
        std::optional<QString> username; // the stored option
        std::function<void(DrawerLogic&)> press;
        QString route;
        QVariantMap args;
    };
    const Case cases[] = {
        {"new card", {}, [](DrawerLogic& d) { d.newKarta(); }, route::newKarta, none},
        {"wholesalers", {}, [](DrawerLogic& d) { d.editVelkoobchody(); }, route::velkoobchody, none},
        {"appearance", {}, [](DrawerLogic& d) { d.openVzhled(); }, route::nastaveniVzhledu, none},
        {"login, none stored", {}, [](DrawerLogic& d) { d.editLogin(); }, route::editUsername, login("")},
        {"login of the stored user", "ada", [](DrawerLogic& d) { d.editLogin(); }, route::editUsername,
         login("ada")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // `nullopt` removes the stored user name, so the login case without one really starts from
        // nothing.
        setOption(QStringLiteral("Username"), c.username);
        pages.pushes.clear();
        c.press(*logic);
        test::settle();
        ASSERT_EQ(pages.pushes.size(), 1);
        EXPECT_EQ(pages.pushes.first().route, c.route);
        EXPECT_EQ(pages.pushes.first().args, c.args);
        EXPECT_FALSE(logic->busy());
    }
    EXPECT_TRUE(dialogs.requests.isEmpty());
}

// Whatever the new-card editor returns, whether left by Escape, with nothing done or with saved
// changes, the drawer reloads the card list afterwards.
TEST_F(Drawer, TheCardListIsReloadedHoweverTheNewCardEditorEnds) {
    const std::optional<QVariant> results[] = {
        std::nullopt, // left by Escape
        QVariant(int(EditKartaResult::nop)),
        QVariant(int(EditKartaResult::savedChanges)),
    };
    for (const std::optional<QVariant>& result : results) {
        SCOPED_TRACE(toString(editKartaResultOf(result)).toStdString());
        const int before = cubit->allKartyCount();
        // The card is written straight to the database, so the cubit's count stays at `before`
        // until something reloads it.
        addKarta(QStringLiteral("Nová karta %1").arg(before)); // stored behind the holder's back
        test::settle();
        ASSERT_EQ(cubit->allKartyCount(), before);

        pages.result(result);
        logic->newKarta();
        test::settle();
        // The reload after the editor picks up the card added behind the cubit's back: `before` +
        // 1.
        EXPECT_EQ(cubit->allKartyCount(), before + 1);
    }
}

TEST_F(Drawer, SynchronisationIsStartedAsTheUsersOwn) {
    // Without a login only a run the user started says why nothing happens.
    logic->synchronize();
    test::settle();
    // Started from the drawer without a stored login, synchronisation shows this error in the
    // message bar.
    EXPECT_EQ(snackText(),
              QStringLiteral(u"Nejprve zadejte přihlašovací údaje (Menu > Upravit přihlašovací údaje)."));
    EXPECT_EQ(state().snack->kind(), Snack::Kind::ErrSnack);
}

TEST_F(Drawer, AnotherEntryStartsNothingWhileOneIsOpen) {
    // While `gate` exists, database work waits, so `editLogin` stays busy reading the user name.
    std::optional<test::DbGate> gate(std::in_place); // the login's read of the user name waits
    logic->editLogin();
    EXPECT_TRUE(logic->busy());
    // Presses while busy are dropped, not queued: after release there is only the login push and
    // no dialog.
    logic->newKarta();
    logic->editMinSleva();
    // Resetting the optional releases the gate and lets the login's read finish.
    gate.reset();
    test::settle();
    ASSERT_EQ(pages.pushes.size(), 1);
    EXPECT_EQ(pages.pushes.first().route, route::editUsername);
    EXPECT_TRUE(dialogs.requests.isEmpty());
    EXPECT_FALSE(logic->busy());

    // Once the login entry has ended, the next entry is accepted again.
    logic->newKarta(); // once it has ended, the next one opens
    test::settle();
    EXPECT_EQ(pages.pushes.size(), 2);
}

TEST_F(Drawer, TheVersionLineFollowsTheProgramsVersion) {
    EXPECT_EQ(logic->versionText(), QStringLiteral("verze: 2.0.0"));
    // A second cubit built from an empty state map with its own version string.
    AppCubit other(AppState::fromMap({}, QStringLiteral("2.1.0 beta")), engine,
                   AppServer::program(remote::Channel(serverUrl)));
    // `versionText` follows whichever cubit is set.
    logic->setCubit(&other);
    EXPECT_EQ(logic->versionText(), QStringLiteral("verze: 2.1.0 beta"));
    // The fixture's cubit is restored before `other` goes out of scope, since `logic` keeps the
    // pointer.
    logic->setCubit(cubit.get());
    test::settle();
}
