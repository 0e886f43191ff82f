// The customer card's flows on a real database with scripted dialogs, pages and order editor: its
// reloads, the card editor's results, the order and reminder actions with their questions, the
// card deleted elsewhere; and the card list's row actions.
#include "app_fixture.h"
#include "core/misc/qt_printers.h"
#include "support/coro.h"
#include "ui/cards/card_list_logic.h"
#include "ui/cards/karta_detail_logic.h"
#include "ui/fakes/fixed_measurer.h"
#include "ui/fakes/scripted_dialogs.h"
#include "ui/navigation/editor_pages.h"
#include "ui/navigation/order_editor.h"
#include "ui/sending/upload_logic.h"
#include "ui/state/app_cubit_qml.h"

#include <QQmlContext>
#include <QQmlEngine>
#include <gtest/gtest.h>

using namespace ui;
using test::run;
using test::settle;

namespace {

// Stands in for the order editor: it records each call and always reports true, so each caller
// takes its after-edit path.
class FakeOrderEditor final : public OrderEditor {
public:
    struct Call {
        // nullopt when a new order is being started; otherwise the key of the order that was
        // opened.
        std::optional<qint64> idObjed;
        qint64 idKarty;
    };
    QList<Call> calls;
    // What the person does in the editor before it closes, saved.
    std::function<void(const Objednavka&)> edits;

    QCoro::Task<std::optional<bool>> editObjednavka(std::optional<Objednavka> objednavka,
                                                    Karta karta) override {
        calls << Call{objednavka ? std::optional<qint64>(objednavka->id_objed()) : std::nullopt,
                      karta.id_karty()};
        // edits runs only for an existing order, so it can save changes the way a person would,
        // before the caller reloads.
        if (edits && objednavka)
            edits(*objednavka);
        co_return true;
    }
};

class KartaDetailFlows : public test::AppTest {
protected:
    test::ScriptedDialogs dialogs;
    test::ScriptedPages pages;
    test::FixedMeasurer measurer;
    FakeOrderEditor editor;
    // Keys of the two cards added in SetUp; -1 until then.
    qint64 idJednota = -1;
    qint64 idOther = -1;
    Velkoobchod vo;
    TObjed to;

    void SetUp() override {
        AppTest::SetUp();
        idJednota = addKarta(QStringLiteral("Jednota"));
        idOther = addKarta(QStringLiteral("Coop"));
        vo = addVelkoobchod(1, QStringLiteral("Makro"), 10);
        to = addKatalog();
        // As the newest-first list {0, 1} in the first test shows, the May order is the unsent one
        // (stav 0) and the April order is the confirmed one (stav 1). Coop gets no orders.
        run(DB::saveObjednavka(order(idJednota, to, vo, QStringLiteral("2024-04-01"), 10000, 0, 1)));
        run(DB::saveObjednavka(order(idJednota, to, vo, QStringLiteral("2024-05-10"), 20000)));
        // The card's only reminder, which the reminder tests and the first-reminder tour step
        // depend on.
        run(DB::savePoznamka(Poznamka(PoznamkaFields{.karta = karta(idJednota),
                                                     .poznamka = QStringLiteral("zavolat"),
                                                     .date_final = QStringLiteral("2024-05-02")})));
        // The cubit is made and reloaded only after the rows exist, so its state already holds
        // them when a test begins.
        makeCubit();
        run(cubit->reloadPanely());
        setOrderEditor(&editor);
    }
    void TearDown() override {
        // Cleared before the base teardown so the registered editor does not keep pointing at this
        // fixture's member after the fixture is destroyed.
        setOrderEditor(nullptr);
        AppTest::TearDown();
    }

    // Every fake is set before setKartaValue and refreshState, so the first load already uses
    // them. embedded picks the pane form over the page form, which changes the tour steps and what
    // a deleted card does.
    std::unique_ptr<KartaDetailLogic> open(qint64 id, bool embedded) {
        auto logic = std::make_unique<KartaDetailLogic>();
        logic->setDialogs(&dialogs);
        logic->setPages(&pages);
        logic->setMeasurer(&measurer);
        logic->setCubit(cubit.get());
        logic->setEmbedded(embedded);
        logic->setKartaValue(QVariant::fromValue(karta(id)));
        run(logic->refreshState());
        return logic;
    }
    // The orders as a card lists them or as they are stored: key, stav and note, newest first.
    using Listed = QList<std::tuple<qint64, qint64, QString>>;
    static Listed listed(const QList<Objednavka>& orders) {
        Listed out;
        for (const Objednavka& o : orders)
            out << std::tuple(o.id_objed(), o.stav(), o.poznamka());
        return out;
    }
    // Reads the database directly, so it can be compared with what each open card shows.
    Listed storedOrders(qint64 id) { return listed(run(DB::getObjednavky({.karta = karta(id)}))); }
    QList<qint64> stavy(const KartaDetailLogic& logic) {
        QList<qint64> out;
        for (const Objednavka& o : *logic.objednavkyList())
            out << o.stav();
        return out;
    }
};

} // namespace

TEST_F(KartaDetailFlows, LoadsTheCardsOrdersNewestFirstAndItsReminders) {
    auto logic = open(idJednota, false);
    ASSERT_TRUE(logic->objednavkyLoaded());
    // The May order is newest, so it comes first as unsent (0), followed by the confirmed April
    // order (1); the title comes from that first order's date.
    EXPECT_EQ(stavy(*logic), QList<qint64>({0, 1}));
    EXPECT_EQ(logic->objednavky().first().toMap().value("title").toString(),
              QStringLiteral(u"Závoz: pátek, 10. května 2024"));
    ASSERT_EQ(logic->poznamkyList()->size(), 1);
    // History follows whether a confirmed order is listed: it is on here, off for a card with no
    // orders, and off once the last confirmed order is reopened further down.
    EXPECT_TRUE(logic->historieEnabled());
    // A card without orders: history stays off.
    auto other = open(idOther, false);
    EXPECT_TRUE(other->objednavkyList()->isEmpty());
    EXPECT_FALSE(other->historieEnabled());
}

TEST_F(KartaDetailFlows, TourStepsFollowTheFormTheTabAndTheLists) {
    KartaDetailLogic loading;
    EXPECT_FALSE(loading.historieEnabled()); // off while the orders load
    auto page = open(idJednota, false);
    auto embedded = open(idOther, true);
    const QStringList actions{"karta_new_objed", "karta_new_pozn", "karta_historie"};
    // Each list ends with the three action steps. The first-order and first-reminder steps appear
    // because this card has one of each.
    EXPECT_EQ(page->tourSteps(0),
              QStringList({"karta_appbar", "karta_edit", "karta_tabs", "karta_list", "karta_first_objed"}) +
                  actions);
    EXPECT_EQ(page->tourSteps(1),
              QStringList({"karta_appbar", "karta_edit", "karta_tabs", "karta_list", "karta_first_pozn"}) +
                  actions);
    // Embedded, and without reminders: no page bar, no first-reminder bubble.
    EXPECT_EQ(embedded->tourSteps(1), QStringList({"karta_tabs", "karta_list"}) + actions);
}

TEST_F(KartaDetailFlows, OrderActionsAskFirstAndOnlyYesChangesAnything) {
    auto logic = open(idJednota, false);
    const Objednavka unsent = logic->objednavkyList()->at(0);
    const Objednavka confirmed = logic->objednavkyList()->at(1);

    // A dismissed dialog and a no both leave the rows as they were, and both questions are still
    // recorded.
    dialogs.answer(std::nullopt); // dismissed
    run(logic->deleteObjedFlow(unsent));
    dialogs.answer(false);
    run(logic->stornoObjedFlow(confirmed));
    EXPECT_EQ(count("objednavka"), 2);
    EXPECT_EQ(stavy(*logic), QList<qint64>({0, 1}));

    ASSERT_EQ(dialogs.requests.size(), 2);
    EXPECT_EQ(dialogs.requests[0].args.value("title").toString(), QStringLiteral(u"Odstranit objednávku?"));
    EXPECT_EQ(dialogs.requests[1].args.value("title").toString(), QStringLiteral("Stornovat objednávku?"));
    EXPECT_EQ(dialogs.requests[1].args.value("body").toString(),
              QStringLiteral(u"Objednávka nebude součástí týdenního výkazu, dokud ji znovu neodešlete!"));

    dialogs.answer(true);
    run(logic->stornoObjedFlow(confirmed));
    // The confirmed April order is reopened, so both orders are now unsent.
    EXPECT_EQ(stavy(*logic), QList<qint64>({0, 0}));
    EXPECT_FALSE(logic->historieEnabled()); // no confirmed order remains
    dialogs.answer(true);
    // Index 0 is still the May order, so one order is left in the table.
    run(logic->deleteObjedFlow(logic->objednavkyList()->at(0)));
    EXPECT_EQ(count("objednavka"), 1);
    EXPECT_EQ(logic->objednavkyList()->size(), 1);

    // Opening an order hands it and the card to the editor and reloads the orders after it.
    run(logic->openObjedFlow(logic->objednavkyList()->at(0)));
    run(logic->newObjedFlow());
    ASSERT_EQ(editor.calls.size(), 2);
    // An existing order goes to the editor with its key and the card; a new order goes with no
    // key.
    EXPECT_EQ(editor.calls[0].idObjed, logic->objednavkyList()->at(0).id_objed());
    EXPECT_EQ(editor.calls[0].idKarty, idJednota);
    EXPECT_EQ(editor.calls[1].idObjed, std::nullopt);
}

TEST_F(KartaDetailFlows, ShownCardsFollowOrdersSentOrConfirmedElsewhereInTheProgram) {
    struct Case {
        const char* what;
        // A member-function pointer, so the same steps can press either cubit action.
        void (AppCubit::*press)();
        QStringList serverCalls;
    };
    const std::vector<Case> cases = {
        {"Odeslat", &AppCubit::startSendSelectedObjeds, {"confirm_OBJED"}},
        {"Potvrdit", &AppCubit::startConfirmSelectedObjeds, {}},
    };
    const auto server = std::make_shared<test::FakeServer>();
    // Rebuilt on the FakeServer so the server calls each action makes can be counted.
    cubit = std::make_unique<AppCubit>(startState(), engine, server, app::Timers::qt());
    settle();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        server->calls.clear();
        const Objednavka unsent = run(DB::getObjednavky({.karta = karta(idJednota), .stav = 0})).value(0);
        ASSERT_NE(unsent.id_objed(), -1);
        // Reloaded in each case so the cubit sees the order that was reopened at the end of the
        // previous case.
        run(cubit->reloadPanely());
        auto page = open(idJednota, false);
        auto pane = open(idJednota, true);
        ASSERT_EQ(stavy(*pane), QList<qint64>({0, 1}));

        // Selects the unsent order before the press, so the action applies only to it.
        cubit->toggleObjed(unsent.id_objed());
        (cubit.get()->*k.press)();
        settle();

        // Sending makes a single confirm_OBJED call; confirming makes none.
        EXPECT_EQ(server->calls, k.serverCalls);
        for (const KartaDetailLogic* shown : {page.get(), pane.get()}) {
            // Both forms show the order as confirmed without being refreshed by the test.
            EXPECT_EQ(stavy(*shown), QList<qint64>({1, 1}));
            EXPECT_EQ(shown->objednavky().first().toMap().value("stav").toLongLong(), 1);
        }
        // Reopened for the next case.
        run(DB::objednavkaStav(unsent));
    }
}

TEST_F(KartaDetailFlows, AStaleListDeletesNoOrderThatIsNoLongerUnsent) {
    struct Case {
        const char* what;
        std::function<void(const Objednavka&)> elsewhere;
        QList<qint64> stored; // the card's orders' stav afterwards, newest first
    };
    const std::vector<Case> cases = {
        {"confirmed on another device",
         [](const Objednavka& o) { run(DB::objednavkaStavBatch({o.id_objed()})); },
         {1, 1}},
        {"deleted on another device", [](const Objednavka& o) { run(DB::rmObjednavka(o)); }, {1}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        auto logic = open(idJednota, false);
        ASSERT_EQ(stavy(*logic), QList<qint64>({0, 1}));
        const Objednavka unsent = logic->objednavkyList()->first();
        // The change happens behind the open list, which still shows the order as unsent at index
        // 0.
        k.elsewhere(unsent);
        const qint64 ops = count("sync_oplog");

        dialogs.answer(true);
        // This call does not wait for the flow to finish, so settle() has to run before anything
        // is checked.
        logic->deleteObjed(0); // as the stale row's button does
        settle();

        QList<qint64> stored;
        for (const Objednavka& o : run(DB::getObjednavky({.karta = karta(idJednota)})))
            stored << o.stav();
        EXPECT_EQ(stored, k.stored);
        // The sync oplog row count is unchanged, so the refused delete recorded no operation.
        EXPECT_EQ(count("sync_oplog"), ops) << "nothing recorded";
        ASSERT_TRUE(state().snack);
        EXPECT_EQ(state().snack->text(),
                  QStringLiteral(u"Objednávku nelze odstranit, protože už byla potvrzena nebo odstraněna."));
        EXPECT_EQ(stavy(*logic), stored) << "the card shows what is stored";
        // The delete case has nothing left to reopen, so the restore is skipped after the last
        // case.
        if (&k != &cases.back())
            run(DB::objednavkaStav(unsent)); // unsent again for the next case
    }
}

TEST_F(KartaDetailFlows, ShownCardsFollowOrdersChangedOutsideThem) {
    // The send tab as its page has it: found through its engine.
    QQmlEngine engine;
    // UploadLogic finds the cubit through the engine's root context once componentComplete runs.
    installAppCubit(engine, *cubit);
    UploadLogic upload;
    QQmlEngine::setContextForObject(&upload, engine.rootContext());
    upload.componentComplete();
    // Any order opened from the send tab is saved with a new note, so the first case changes a
    // stored row.
    editor.edits = [](const Objednavka& o) {
        run(DB::saveObjednavka(o.copyWith({.poznamka = QStringLiteral("volat předem")})));
    };

    auto pane = open(idJednota, true);
    auto page = open(idJednota, false);
    auto secondPage = open(idJednota, false);
    struct Case {
        const char* what;
        std::function<void()> change;
        Listed expected;
    };
    const Listed before = storedOrders(idJednota);
    ASSERT_EQ(before.size(), 2);
    // The newest stored row is the unsent order and the next one is the confirmed order.
    const qint64 unsent = std::get<0>(before[0]);
    const qint64 confirmed = std::get<0>(before[1]);
    // The cases build on each other: the note added in the first case is still expected in the
    // second, and the third deletes the order that carries it.
    const std::vector<Case> cases = {
        {"saved in the editor opened from the send tab",
         [&] { upload.openObjed(unsent); },
         {{unsent, 0, QStringLiteral("volat předem")}, {confirmed, 1, QString()}}},
        {"reopened on a card page",
         [&] {
             dialogs.answer(true);
             // Row 1 on the page is the confirmed order, since newest-first order puts the unsent
             // one at row 0.
             page->stornoObjed(1);
         },
         {{unsent, 0, QStringLiteral("volat předem")}, {confirmed, 0, QString()}}},
        {"deleted on a card page",
         [&] {
             dialogs.answer(true);
             page->deleteObjed(0);
         },
         {{confirmed, 0, QString()}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        k.change();
        settle();
        ASSERT_EQ(storedOrders(idJednota), k.expected);
        // All three open cards, whether pane or page and whether the one acted on or not, must
        // match what is stored.
        for (const KartaDetailLogic* shown : {pane.get(), page.get(), secondPage.get()})
            EXPECT_EQ(listed(*shown->objednavkyList()), k.expected);
        QList<qint64> unsentListed;
        for (const Objednavka& o : state().objednavky)
            unsentListed << o.id_objed();
        QList<qint64> expectedUnsent;
        for (const auto& [id, stav, poznamka] : k.expected)
            if (stav == 0)
                expectedUnsent << id;
        // Both lists are sorted, because only which orders appear is checked, not their order.
        std::sort(unsentListed.begin(), unsentListed.end());
        std::sort(expectedUnsent.begin(), expectedUnsent.end());
        EXPECT_EQ(unsentListed, expectedUnsent) << "the send tab follows too";
    }
}

TEST_F(KartaDetailFlows, AStaleListReopensNoOrderThatIsNoLongerConfirmed) {
    struct Case {
        const char* what;
        std::function<void(const Objednavka&)> elsewhere;
        QList<qint64> stored; // the card's orders' stav afterwards, newest first
    };
    const std::vector<Case> cases = {
        {"reopened on another device", [](const Objednavka& o) { run(DB::objednavkaStav(o)); }, {0, 0}},
        {"deleted on another device", [](const Objednavka& o) { run(DB::rmObjednavka(o)); }, {0}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        auto logic = open(idJednota, false);
        ASSERT_EQ(stavy(*logic), QList<qint64>({0, 1}));
        // Row 1 is the confirmed April order; the change below happens while this list still shows
        // it as confirmed.
        const Objednavka confirmed = logic->objednavkyList()->at(1);
        k.elsewhere(confirmed);
        const qint64 ops = count("sync_oplog");

        dialogs.answer(true);
        logic->stornoObjed(1); // as the stale row's button does
        settle();

        QList<qint64> stored;
        for (const Objednavka& o : run(DB::getObjednavky({.karta = karta(idJednota)})))
            stored << o.stav();
        EXPECT_EQ(stored, k.stored);
        // The sync oplog row count is unchanged, so the refused storno recorded no operation.
        EXPECT_EQ(count("sync_oplog"), ops) << "nothing recorded";
        ASSERT_TRUE(state().snack);
        EXPECT_EQ(state().snack->text(),
                  QStringLiteral(u"Objednávku nelze stornovat, protože už byla stornována nebo odstraněna."));
        EXPECT_EQ(stavy(*logic), stored) << "the card shows what is stored";
        // The order is confirmed again for the next case, which is not possible after the delete
        // case.
        if (&k != &cases.back())
            run(DB::objednavkaStavBatch({confirmed.id_objed()})); // confirmed again for the next case
    }
}

TEST_F(KartaDetailFlows, ReminderActions) {
    auto logic = open(idJednota, false);
    const Poznamka poznamka = logic->poznamkyList()->at(0);
    // Changing the stav updates the listed reminder without a dialog.
    run(logic->setPoznStavFlow(poznamka, 1));
    EXPECT_EQ(logic->poznamkyList()->at(0).stav(), 1);
    EXPECT_TRUE(dialogs.requests.isEmpty()); // marking done asks nothing

    dialogs.answer(false);
    // A no keeps the reminder; the question is asked again for the yes below, and its title is
    // checked against the first request.
    run(logic->deletePoznFlow(logic->poznamkyList()->at(0)));
    EXPECT_EQ(count("poznamka"), 1);
    dialogs.answer(true);
    run(logic->deletePoznFlow(logic->poznamkyList()->at(0)));
    EXPECT_EQ(count("poznamka"), 0);
    EXPECT_TRUE(logic->poznamkyList()->isEmpty());
    EXPECT_EQ(dialogs.requests[0].args.value("title").toString(), QStringLiteral(u"Odstranit upomínku?"));

    // The reminder editor: only "saved" reloads the reminders.
    pages.result(QVariant(false));
    // A new reminder for this card: the pushed arguments read back with id -1 and the card's key.
    run(logic->editPoznamkaAndRefresh(Poznamka::empty({.karta = logic->karta()}),
                                      QStringLiteral("new_pozn")));
    ASSERT_EQ(pages.pushes.size(), 1);
    EXPECT_EQ(pages.pushes[0].route, route::editPoznamka);
    EXPECT_EQ(editPoznamkaOf(pages.pushes[0].args).id_pozn(), -1);
    EXPECT_EQ(editPoznamkaKartaOf(pages.pushes[0].args)->id_karty(), idJednota);
}

TEST_F(KartaDetailFlows, CardEditorResults) {
    auto logic = open(idJednota, false);
    QList<int> closes;
    // Counts closeRequested emissions, so the test can tell which results close the page.
    QObject::connect(logic.get(), &KartaDetailLogic::closeRequested, [&] { closes << 1; });

    // Left without a result, or unchanged: nothing happens.
    pages.result(std::nullopt);
    // Both nullopt and nop leave the name unchanged and close nothing; the first push carried this
    // card.
    run(logic->openEditKarta());
    pages.result(QVariant(int(EditKartaResult::nop)));
    run(logic->openEditKarta());
    EXPECT_EQ(logic->jmeno(), QStringLiteral("Jednota"));
    EXPECT_TRUE(closes.isEmpty());
    EXPECT_EQ(editKartaOf(pages.pushes[0].args).id_karty(), idJednota);

    // Saved: the card is read anew.
    Karta renamed = karta(idJednota);
    // The card is changed in the database first, since the scripted page saves nothing;
    // savedChanges must then reread it for the new name to appear.
    run(DB::saveKarta(Karta::fromTextFields(
        idJednota, renamed.flags(),
        [&] {
            Karta::TextFields texts = renamed.textFields();
            texts.insert(QStringLiteral("jmeno"), QStringLiteral("Jednota Brno"));
            texts.insert(QStringLiteral("tel1"), QStringLiteral("777"));
            return texts;
        }(),
        1)));
    pages.result(QVariant(int(EditKartaResult::savedChanges)));
    run(logic->openEditKarta());
    EXPECT_EQ(logic->jmeno(), QStringLiteral("Jednota Brno"));
    ASSERT_EQ(logic->detailLines().size(), 1);

    // Deleted, on the page form: the page goes.
    pages.result(QVariant(int(EditKartaResult::deleted)));
    run(logic->openEditKarta());
    EXPECT_EQ(closes.size(), 1);
}

TEST_F(KartaDetailFlows, EmbeddedDeleteClearsTheSelectionAndReloadsTheList) {
    cubit->selectKarta(idJednota);
    auto logic = open(idJednota, true);
    // The card is removed first because the fake page deletes nothing; the pane must then clear
    // the selection and drop the card from allKarty.
    run(DB::rmKarta(idJednota));
    pages.result(QVariant(int(EditKartaResult::deleted)));
    run(logic->openEditKarta());
    EXPECT_FALSE(state().selectedKartaId);
    EXPECT_FALSE(state().allKarty->contains(idJednota));
}

TEST_F(KartaDetailFlows, ACardDeletedElsewhereKeepsItsNameAndAllowsNoWrites) {
    auto logic = open(idJednota, false);
    run(DB::rmKarta(idJednota));
    // After a sync finds the card gone, the last name is kept on show and the order list is
    // emptied.
    run(logic->refreshFromSync());
    EXPECT_TRUE(logic->gone());
    EXPECT_EQ(logic->jmeno(), QStringLiteral("Jednota"));
    EXPECT_TRUE(logic->objednavkyList()->isEmpty());

    // The actions that would write the card back do nothing.
    logic->editKarta();
    logic->newPozn();
    logic->newObjed();
    settle();
    EXPECT_TRUE(pages.pushes.isEmpty());
    EXPECT_TRUE(editor.calls.isEmpty());

    // Reading the vanished card after a save is an error, not silence.
    EXPECT_THROW(run(logic->refreshKarta()), misc::Error);
}

TEST_F(KartaDetailFlows, CardListRowsStartNothingForAMissingCard) {
    CardListLogic list;
    list.setCubit(cubit.get());
    list.setPages(&pages);
    // 9999 matches no card: no row action pushes a page, calls the order editor or selects
    // anything.
    run(list.quickObjednavkaFlow(9999));
    run(list.quickPoznamkaFlow(9999));
    run(list.openKartaPage(9999));
    list.rowTapped(9999, true);
    EXPECT_TRUE(editor.calls.isEmpty());
    EXPECT_TRUE(pages.pushes.isEmpty());
    EXPECT_FALSE(state().selectedKartaId);

    // A quick order goes straight to the order editor without a page push, so the first page
    // result is queued only after it.
    run(list.quickObjednavkaFlow(idOther));
    pages.result(QVariant(true));
    run(list.quickPoznamkaFlow(idOther));
    pages.result(std::nullopt);
    run(list.openKartaPage(idOther));
    ASSERT_EQ(editor.calls.size(), 1);
    EXPECT_EQ(editor.calls[0].idKarty, idOther);
    ASSERT_EQ(pages.pushes.size(), 2);
    EXPECT_EQ(pages.pushes[0].route, route::editPoznamka);
    EXPECT_EQ(pages.pushes[1].route, route::karta);
    // The card page receives the card itself under the karta argument.
    EXPECT_EQ(pages.pushes[1].args.value("karta").value<Karta>().id_karty(), idOther);
    // A tap with true both selects the card and shows it in the pane.
    list.rowTapped(idOther, true);
    EXPECT_EQ(state().selectedKartaId, idOther);
    EXPECT_EQ(list.paneKartaId(), idOther);
}

TEST_F(KartaDetailFlows, NoMatchWithoutQueryIsJournaledOncePerRun) {
    // The once-per-run mark is shared between instances, so it is cleared first to keep earlier
    // tests from hiding the entry.
    CardListLogic::resetJournaledOnceForTests();
    CardListLogic list;
    list.setCubit(cubit.get());
    // The list becomes empty twice with no query, yet the journal gets exactly one line.
    cubit->publish({.visibleKarty = QList<qint64>()});
    cubit->publish({.visibleKarty = QList<qint64>({idOther})});
    cubit->publish({.visibleKarty = QList<qint64>()});
    settle();
    EXPECT_EQ(list.body(), CardListLogic::NoMatchWithoutQuery);
    EXPECT_EQ(journal(), QStringList({"seznam karet wtf: visible==empty, but state.allKarty.length=2"}));
}
