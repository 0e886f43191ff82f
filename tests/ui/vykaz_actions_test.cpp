// The report tab's actions: the month change over the database's orders, the goods summary's
// choices and page, and second presses while an action runs.
#include "app/spawn.h"
#include "core/misc/qt_printers.h"
#include "support/coro.h"
#include "ui/dialogs/month_year_picker.h"
#include "ui/fakes/fixed_measurer.h"
#include "ui/fakes/scripted_dialogs.h"
#include "ui/navigation/souhrn_args.h"
#include "ui/report/vykaz_actions.h"
#include "ui/report/vykaz_logic.h"

#include "app_fixture.h"
#include "vykaz_month.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFuture>
#include <QPromise>
#include <qcorofuture.h>

using namespace ui;
using test::run;

namespace {

// Always true, so each action sees its page as still shown whenever it checks.
const StillShown kShown = [] { return true; };

// Runs the event loop until the condition holds (at most 20 s).
bool waitUntil(const std::function<bool()>& condition) {
    // Processes events in 20 ms slices until the condition holds or 20 s pass. The final check
    // reports the condition itself rather than the timeout.
    const QDeadlineTimer deadline(20000);
    while (!condition() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return condition();
}

// Dialogs that hold every request until released, then answer nothing.
class HeldDialogs final : public Dialogs {
public:
    // Starting the promise leaves its future pending, so every ask waits until release.
    HeldDialogs() { m_gate.start(); }
    QCoro::Task<std::optional<QVariant>> ask(DialogRequest request) override {
        // Requests are recorded before waiting, so a test sees a dialog as asked while it is still
        // open.
        requests.push_back(std::move(request));
        const QFuture<void> released = m_gate.future();
        co_await released;
        // Every held dialog ends as cancelled.
        co_return std::nullopt;
    }
    int openProgress(const QString&) override { return 0; }
    void closeProgress(int) override {}
    // Finishing the promise wakes every waiting ask and lets later ones pass at once.
    void release() { m_gate.finish(); }

    QList<DialogRequest> requests;

private:
    QPromise<void> m_gate;
};

// A server whose exports wait until released.
class HeldServer final : public test::FakeServer {
public:
    HeldServer() { m_gate.start(); }
    QCoro::Task<remote::XmlRpcValue> sendExport(remote::Credentials, QString method,
                                                remote::XmlRpcStruct) override {
        // Method names are recorded before waiting, so a second export shows up even while the
        // first is held.
        calls.push_back(method);
        const QFuture<void> released = m_gate.future();
        co_await released;
        // Each export answers true once released.
        co_return remote::XmlRpcValue(true);
    }
    // Lets the waiting exports and every later one answer.
    void release() { m_gate.finish(); }

private:
    QPromise<void> m_gate;
};

class VykazActionsTest : public test::AppTest {};

} // namespace

// openSouhrn groups the month's orders by wholesaler and then by catalogue, and asks a pickSel
// dialog only where there is more than one choice. Answer 0 picks Jitřenka, which has two
// catalogues, so a second dialog follows. Answer 1 picks Morvane with one catalogue, so the page
// opens at once. Cancelling either dialog, or having no orders, pushes no page.
TEST(VykazSouhrn, ChoosesTheWholesalerAndTheCatalogueAndOpensTheSummaryPage) {
    const test::VykazMonth month;
    const QDateTime december(QDate(2025, 12, 1), QTime(0, 0));
    struct Case {
        const char* name;
        QList<Objednavka> orders;
        QList<std::optional<QVariant>> answers;
        QStringList dialogTitles;       // the dialogs asked, by title
        QStringList lastEntries;        // the entries of the last dialog
        QStringList lastSubtitles;      // its subtitles
        std::optional<SouhrnArgs> page; // the page pushed, if any
    };
    const QString title = QStringLiteral("Souhrn zboží z prosince 2025");
    const QList<Objednavka> all = month.orders();
    const Case cases[] = {
        {"two wholesalers, two catalogues",
         all,
         {QVariant(0), QVariant(1)},
         {"Vyberte VO pro souhrn:", "Vyberte TO pro souhrn:"},
         {"Nápoje 2025", "Drogerie"},
         {"2 objednávky", "1 objednávka"},
         SouhrnArgs{title, 2025, 12, "Jitřenka", " Drogerie ", {2}}},
        {"the wholesaler of one catalogue",
         all,
         {QVariant(1)},
         {"Vyberte VO pro souhrn:"},
         {"Jitřenka", "Morvane"},
         {},
         SouhrnArgs{title, 2025, 12, "Morvane", "Nápoje 2025", {3}}},
        {"one wholesaler of one catalogue: no dialog",
         {all[2]},
         {},
         {},
         {},
         {},
         SouhrnArgs{title, 2025, 12, "Morvane", "Nápoje 2025", {3}}},
        {"the wholesaler's choice cancelled",
         all,
         {std::nullopt},
         {"Vyberte VO pro souhrn:"},
         {"Jitřenka", "Morvane"},
         {},
         std::nullopt},
        {"the catalogue's choice cancelled",
         all,
         {QVariant(0), std::nullopt},
         {"Vyberte VO pro souhrn:", "Vyberte TO pro souhrn:"},
         {"Nápoje 2025", "Drogerie"},
         {"2 objednávky", "1 objednávka"},
         std::nullopt},
        {"no orders", {}, {}, {}, {}, {}, std::nullopt},
    };
    for (const Case& c : cases) {
        test::ScriptedDialogs dialogs;
        test::ScriptedPages pages;
        // Each dialog takes the next queued answer, so the answers list follows the order in which
        // the dialogs are asked.
        for (const auto& answer : c.answers)
            dialogs.answer(answer);
        run(openSouhrn(dialogs, pages, Vypis(2025, 12, c.orders), december, kShown));
        QStringList asked;
        for (const DialogRequest& r : dialogs.requests) {
            EXPECT_EQ(r.kind, dialog_kind::pickSel) << c.name;
            EXPECT_EQ(r.args.value("cancelTxt").toString(), "Zrušit") << c.name;
            asked.push_back(r.args.value("title").toString());
        }
        EXPECT_EQ(asked, c.dialogTitles) << c.name;
        // Only the last dialog's entries and subtitles are compared. In the catalogue dialog the
        // subtitles are order counts per catalogue.
        if (!dialogs.requests.isEmpty()) {
            EXPECT_EQ(dialogs.requests.last().args.value("titles").toStringList(), c.lastEntries) << c.name;
            EXPECT_EQ(dialogs.requests.last().args.value("subtitles").toStringList(), c.lastSubtitles)
                << c.name;
        }
        // When no page is expected, nothing may be pushed.
        if (!c.page) {
            EXPECT_TRUE(pages.pushes.isEmpty()) << c.name;
            continue;
        }
        ASSERT_EQ(pages.pushes.size(), 1) << c.name;
        EXPECT_EQ(pages.pushes[0].route, route::souhrn) << c.name;
        EXPECT_EQ(readSouhrnArgs(pages.pushes[0].args), c.page) << c.name;
    }
}

TEST(VykazSouhrn, OrderCountsAreInflected) {
    const std::pair<int, const char*> cases[] = {{1, "1 objednávka"}, {2, "2 objednávky"},
                                                 {4, "4 objednávky"}, {5, "5 objednávek"},
                                                 {0, "0 objednávek"}, {12, "12 objednávek"}};
    // The counts show the forms: 1 uses objednávka, 2 to 4 use objednávky, and 0, 5 and 12 use
    // objednávek.
    for (const auto& [count, text] : cases)
        EXPECT_EQ(objednavkyCount(count), QString::fromUtf8(text)) << count;
}

// changeVykazDate asks a monthYear dialog with month indices. Without orders the range runs from
// the month before the report's to the report's. With orders it runs from the month before the
// earliest order to the latest order's month, opening on the report's month.
TEST_F(VykazActionsTest, TheMonthChangeOffersTheOrdersMonthsAndLoadsThePickedOne) {
    AppCubit& c = makeCubit();
    c.setVykazDate(QDateTime(QDate(2024, 5, 1), QTime(0, 0)));
    // With no orders: the month before the report's, through the report's.
    {
        test::ScriptedDialogs dialogs;
        // A cancelled dialog leaves the report date as it was.
        dialogs.answer(std::nullopt);
        run(changeVykazDate(c, dialogs, kShown));
        ASSERT_EQ(dialogs.requests.size(), 1);
        EXPECT_EQ(dialogs.requests[0].args.value("first").toInt(), monthIndex(2024, 4));
        EXPECT_EQ(dialogs.requests[0].args.value("last").toInt(), monthIndex(2024, 5));
        EXPECT_EQ(state().vykazDate.date(), QDate(2024, 5, 1)); // cancelled: unchanged
    }
    const TObjed to = addKatalog();
    const Velkoobchod vo = addVelkoobchod(3, QStringLiteral("Jitřenka"), 10);
    // The earliest delivery on the first of March makes February selectable.
    run(DB::saveObjednavka(
        order(addKarta("Alfa"), to, vo, "2024-03-01", 10000, 0, 1).copyWith({.time_navstevy = 1709200000})));
    run(DB::saveObjednavka(order(addKarta("Beta"), to, vo, "2024-03-20", 5000, 0, 1)));
    // The July order makes July the last selectable month.
    run(DB::saveObjednavka(order(addKarta("Gama"), to, vo, "2024-07-15", 7000)));
    test::ScriptedDialogs dialogs;
    dialogs.answer(QVariant(monthIndex(2024, 3)));
    run(changeVykazDate(c, dialogs, kShown));
    ASSERT_EQ(dialogs.requests.size(), 1);
    EXPECT_EQ(dialogs.requests[0].kind, dialog_kind::monthYear);
    EXPECT_EQ(dialogs.requests[0].args.value("first").toInt(), monthIndex(2024, 2));
    EXPECT_EQ(dialogs.requests[0].args.value("last").toInt(), monthIndex(2024, 7));
    EXPECT_EQ(dialogs.requests[0].args.value("initial").toInt(), monthIndex(2024, 5));
    // Picking March sets the date to 1 March and loads its statement with the two March orders.
    EXPECT_EQ(state().vykazDate, QDateTime(QDate(2024, 3, 1), QTime(0, 0)));
    ASSERT_TRUE(state().vypis);
    EXPECT_EQ(state().vypis->month(), 3);
    EXPECT_EQ(state().vypis->orders().size(), 2);
    // The loaded order keeps the visit time that was saved with it.
    EXPECT_EQ(state().vypis->orders().at(0).time_navstevy(), 1709200000);
}

TEST_F(VykazActionsTest, ASecondPressWhileAnActionRunsDoesNothing) {
    auto server = std::make_shared<HeldServer>();
    // The holder is rebuilt over the held server, so exports wait until released.
    cubit = std::make_unique<AppCubit>(startState(), engine, server, app::Timers::qt());
    test::settle();
    cubit->setVykazDate(QDateTime(QDate(2025, 12, 1), QTime(0, 0)));
    // A statement with orders, so the summary is available and the send has data.
    cubit->update([](const AppState& s) { return s.copyWith({.vypis = test::VykazMonth().vypis()}); });

    HeldDialogs dialogs;
    test::ScriptedPages pages;
    VykazLogic logic;
    logic.setDialogs(&dialogs);
    logic.setPages(&pages);
    logic.setCubit(cubit.get());
    ASSERT_TRUE(logic.canSouhrn());

    // The month change and the summary each wait in their dialog; the send waits for the server.
    logic.changeDate();
    // Waits until the month dialog is asked, so the action is running before the repeated presses
    // come.
    ASSERT_TRUE(waitUntil([&] { return dialogs.requests.size() == 1; }));
    logic.changeDate();
    logic.showSouhrn();
    logic.showSouhrn();
    logic.sendVykaz();
    logic.sendVykaz();
    // Each action reports itself busy while it awaits its dialog or the server.
    EXPECT_TRUE(logic.changingDate());
    EXPECT_TRUE(logic.openingSouhrn());
    EXPECT_TRUE(logic.sending());
    QStringList kinds;
    for (const DialogRequest& r : dialogs.requests)
        kinds.push_back(r.kind);
    // Two presses of each action produced one month dialog, one summary dialog and one export.
    EXPECT_EQ(kinds, (QStringList{dialog_kind::monthYear, dialog_kind::pickSel}));
    EXPECT_EQ(server->calls, QStringList{"generate_vypis_unpickled"});

    // The dialogs answer cancel and the export answers true, so all three actions end.
    dialogs.release();
    server->release();
    test::settle();
    EXPECT_FALSE(logic.changingDate());
    EXPECT_FALSE(logic.openingSouhrn());
    EXPECT_FALSE(logic.sending());
    // Once ended, a press acts again.
    logic.sendVykaz();
    test::settle();
    EXPECT_EQ(server->calls.size(), 2);
}

TEST_F(VykazActionsTest, WhatTheTabOffersFollowsTheStatement) {
    AppCubit& c = makeCubit();
    const test::FixedMeasurer measurer;
    VykazLogic logic;
    logic.setMeasurer(&measurer);
    struct Case {
        const char* name;
        std::optional<Vypis> vypis;
        bool hasVypis;
        bool canSouhrn;
        QVariantList weeks;
        bool onlyCelkemSentence;
        bool inactiveSentence;
    };
    // The number of weeks depends on the statement. Without a statement, or without orders, the
    // help texts end with their fallback sentences.
    const Case cases[] = {
        {"before the first statement", std::nullopt, false, false, {}, true, true},
        {"a month without orders", Vypis(2025, 3, QList<Objednavka>{}), true, false, {}, true, true},
        {"a month of orders", test::VykazMonth().vypis(), true, true, {1, 49, 50}, false, false},
    };
    for (const Case& k : cases) {
        // Before the first statement has loaded the tab follows no holder's statement yet.
        logic.setCubit(k.vypis ? &c : nullptr);
        if (k.vypis)
            c.update([&](const AppState& s) { return s.copyWith({.vypis = k.vypis}); });
        EXPECT_EQ(logic.hasVypis(), k.hasVypis) << k.name;
        EXPECT_EQ(logic.canSouhrn(), k.canSouhrn) << k.name;
        EXPECT_EQ(logic.weeks(), k.weeks) << k.name;
        EXPECT_EQ(logic.tabsBarHelp().endsWith("je k dispozici jen celkový přehled."), k.onlyCelkemSentence)
            << k.name;
        EXPECT_EQ(logic.souhrnHelp().endsWith("pro vybrané datum nejsou žádné objednávky."),
                  k.inactiveSentence)
            << k.name;
        // The settlement table is there even without a statement: its header and zero totals.
        const QVariantMap settlement = logic.vyuctovaniTable(800, false, logic.revision());
        EXPECT_EQ(settlement.value("footer").toList().size(), 4) << k.name;
        EXPECT_EQ(logic.sumTable(800, false, logic.revision()).isEmpty(), !k.hasVypis) << k.name;
    }
}
