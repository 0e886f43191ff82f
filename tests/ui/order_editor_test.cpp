// The order editor's flows over a real database, with scripted dialogs and the page's logic made as
// the page makes it.
#include "app_fixture.h"
#include "ui/dialogs/dialogs.h"
#include "ui/fakes/scripted_dialogs.h"
#include "ui/navigation/pages.h"
#include "ui/order_editor/edit_objednavka_logic.h"
#include "ui/order_editor/program_order_editor.h"

#include <QCoroTimer>
#include <QTest>
#include <gtest/gtest.h>

using namespace ui;
using namespace std::chrono_literals;
using test::run;

namespace {

// A coroutine started now, whose result the test takes once it has driven the editor.
template <typename T> class Started {
public:
    // The constructor calls drive at once, and m_driver keeps that coroutine alive as long as this
    // object, which the coroutine writes into through `self`.
    explicit Started(QCoro::Task<T> task)
        : m_driver(drive(std::move(task), this)) {}
    // Copying is deleted because drive holds a pointer to this object, so a copy would never
    // receive the result.
    Started(const Started&) = delete;
    Started& operator=(const Started&) = delete;
    bool done() const { return m_done; }
    // Spins the event loop for up to 20 s until the task ends. On a timeout the expectation fails
    // and a default T is returned, so the test can go on and report further failures.
    T result() {
        EXPECT_TRUE(QTest::qWaitFor([this] { return m_done; }, 20000));
        return m_value.value_or(T{});
    }

private:
    // Stores the value before setting m_done, so result() never sees the task done without its
    // value.
    static QCoro::Task<void> drive(QCoro::Task<T> task, Started* self) {
        self->m_value.emplace(co_await std::move(task));
        self->m_done = true;
    }
    std::optional<T> m_value;
    bool m_done = false;
    QCoro::Task<void> m_driver;
};

// Pages that open the order editor's page as its QML does: the logic with the page's args, shown at
// once, open until it closes or leaves.
class EditorPages final : public Pages {
public:
    // Stands in for navigation: each push builds the editor page's logic the way its QML would and
    // runs it until the page asks to close or to leave.
    EditorPages(Dialogs& dialogs, AppCubit& cubit)
        : m_dialogs(&dialogs)
        , m_cubit(&cubit) {}

    // Records the route and wires the dialogs and cubit before the args, then calls
    // firstFrameShown as a shown page would. closeRequested ends the push with its value;
    // leaveRequested ends it with nothing. The lambdas capture locals of this coroutine frame, so
    // the page and its connections are destroyed before the frame returns.
    QCoro::Task<std::optional<QVariant>> push(QString route, QVariantMap args) override {
        routes << route;
        auto page = std::make_unique<EditObjednavkaLogic>();
        page->setDialogs(m_dialogs);
        page->setAppCubit(m_cubit);
        page->setArgs(args);
        page->firstFrameShown();
        std::optional<QVariant> result;
        bool closed = false;
        QObject::connect(page.get(), &EditObjednavkaLogic::closeRequested, [&](const QVariant& r) {
            result = r;
            closed = true;
        });
        QObject::connect(page.get(), &EditObjednavkaLogic::leaveRequested, [&] { closed = true; });
        // `open` is set while the page runs and cleared before the page is destroyed, so page()
        // never returns a page that is being torn down.
        open = page.get();
        // Polls every millisecond while the test drives the page from outside.
        while (!closed)
            co_await QCoro::sleepFor(1ms);
        open = nullptr;
        page.reset();
        co_return result;
    }
    void pop() override {}

    QStringList routes;
    EditObjednavkaLogic* open = nullptr;

private:
    Dialogs* m_dialogs;
    AppCubit* m_cubit;
};

// Fixture over a real database with a card, the wholesaler " Makro " with id 2 and two catalogues;
// the editor reaches its pages through EditorPages.
class OrderEditorFlows : public test::AppTest {
protected:
    test::ScriptedDialogs dialogs;
    std::unique_ptr<EditorPages> pages;
    std::unique_ptr<ProgramOrderEditor> editor;
    qint64 idKarty = -1;
    Velkoobchod makro;

    // Order matters here: the cubit must exist before EditorPages and the editor take it, and the
    // data must be stored before the editor opens anything.
    void SetUp() override {
        AppTest::SetUp();
        makeCubit();
        idKarty = addKarta(QStringLiteral(u"Potraviny Novák"));
        makro = addVelkoobchod(2, QStringLiteral(" Makro "), 10);
        addKatalogy();
        pages = std::make_unique<EditorPages>(dialogs, *cubit);
        editor =
            std::make_unique<ProgramOrderEditor>([this]() -> Pages* { return pages.get(); }, cubit.get());
    }
    // The editor goes first, and pending events are settled before the pages it reached through
    // its function are destroyed.
    void TearDown() override {
        editor.reset();
        settle();
        pages.reset();
        AppTest::TearDown();
    }

    // Catalogue 1 "Katalog" (two custom lines; 5 Mýdlo 25 Kč and 6 Šampon 89 Kč in "Drogerie") and the
    // newer " TO RDNX " (one custom line; 7 Voda 15 Kč in "Nápoje").
    void addKatalogy() {
        // The rows are positional. Each tobjed row ends with the number of its custom lines (2 and
        // 1), and vyrobek prices are in hundredths, 2500 for 25 Kč. to_kategorie links products 5
        // and 6 to catalogue 1 and category 1, and product 7 to catalogue 2 and category 2.
        db::TosBatch batch;
        batch.insert(QStringLiteral("tobjed"),
                     {{qint64(1), 1700000000.0, QStringLiteral("Katalog"), qint64(1), qint64(2)},
                      {qint64(2), 1710000000.0, QStringLiteral(" TO RDNX "), qint64(1), qint64(1)}});
        batch.insert(QStringLiteral("vyrobek"),
                     {{qint64(5), qint64(105), QStringLiteral(u"Mýdlo"), QStringLiteral("100 g"),
                       QStringLiteral("12"), qint64(2500)},
                      {qint64(6), std::monostate{}, QStringLiteral(u"Šampon"), QStringLiteral("250 ml"),
                       QStringLiteral("6"), qint64(8900)},
                      {qint64(7), qint64(107), QStringLiteral("Voda"), QStringLiteral("1,5 l"),
                       QStringLiteral("6"), qint64(1500)}});
        batch.insert(QStringLiteral("kategorie"), {{qint64(1), qint64(0), QStringLiteral("Drogerie")},
                                                   {qint64(2), qint64(0), QStringLiteral(u"Nápoje")}});
        batch.insert(QStringLiteral("to_kategorie"), {{qint64(1), qint64(1), qint64(5), qint64(1)},
                                                      {qint64(1), qint64(1), qint64(6), qint64(2)},
                                                      {qint64(2), qint64(2), qint64(7), qint64(1)}});
        run(DB::updateTOS(batch));
    }
    Karta novak() { return karta(idKarty); }
    TObjed katalog(qint64 id) { return *run(DB::getSimpleTO(id)); }
    void settle() { test::settle(); }

    // The editor's page once it is open; fails the test when it does not open.
    EditObjednavkaLogic* page() {
        // Waits up to 20 s for EditorPages to set the page, and returns null if it never does,
        // which callers assert against.
        EXPECT_TRUE(QTest::qWaitFor([this] { return pages->open != nullptr; }, 20000));
        return pages->open;
    }
    // The open page's cubit; changes made through it reach the edited order without any dialog.
    ObjednavkaCubit& holder() { return *pages->open->cubit(); }
    const Objednavka& edited() { return holder().state().objednavka; }

    // Saves an order on catalogue 1 with Makro, price 5000, discount 0, the given state and goods,
    // a visit on 30 April and the agent "novak", and returns its new id.
    qint64 storeOrder(const QString& dateZavozu, qint64 stav = 0, Zbozi zbozi = {{5, 2}}) {
        ObjednavkaFields f = order(idKarty, katalog(1), makro, dateZavozu, 5000, 0, stav).fields();
        f.zbozi = std::move(zbozi);
        f.time_navstevy = 1714471200.0; // 2024-04-30 12:00
        f.obch_zastupce = QStringLiteral("novak");
        return run(DB::saveObjednavka(Objednavka(std::move(f))));
    }
    // The list query returns orders without their goods, so the one order expected for the id is
    // reloaded in full by loadFullObjed.
    Objednavka stored(qint64 id) {
        const QList<Objednavka> all = run(DB::getObjednavky(db::ObjednavkyQuery{.ids = QList<qint64>{id}}));
        EXPECT_EQ(all.size(), 1);
        return run(DB::loadFullObjed(all.value(0), false));
    }
    QList<Objednavka> storedOrders() { return run(DB::getObjednavky()); }
    QString snackText() { return state().snack ? state().snack->text() : QString(); }
    // The last dialog asked, by kind and title.
    QString lastAsked() {
        if (dialogs.requests.isEmpty())
            return QString();
        const DialogRequest& r = dialogs.requests.constLast();
        // Kind and title joined by a colon, as in "yesNo:Změna TO".
        return r.kind + QLatin1Char(':') + r.args.value(QStringLiteral("title")).toString();
    }
    // Installs one SQLite trigger per write kind, each aborting with "disk I/O error", the message
    // the failed-save test looks for in the journal. allowWrites drops the same triggers by name,
    // so the two calls must come in pairs.
    void failWrites(const QString& table) {
        onDb([table](db::Sql& sql) {
            for (const char* when : {"INSERT", "UPDATE", "DELETE"})
                sql.exec(QStringLiteral("CREATE TRIGGER fail_%1_%2 BEFORE %2 ON %1 BEGIN SELECT RAISE(ABORT, "
                                        "'disk I/O error'); END")
                             .arg(table, QLatin1String(when)));
        });
    }
    void allowWrites(const QString& table) {
        onDb([table](db::Sql& sql) {
            for (const char* when : {"INSERT", "UPDATE", "DELETE"})
                sql.exec(QStringLiteral("DROP TRIGGER fail_%1_%2").arg(table, QLatin1String(when)));
        });
    }
};

TEST_F(OrderEditorFlows, NewOrderFromTheCardTakenWholeSavedThenReopenedAndChanged) {
    // Settings read when the editor opens: the agent's name and the discount bounds passed to the
    // discount dialog.
    run(DB::setOption(QStringLiteral("Username"), QStringLiteral("novak")));
    run(DB::setOption(QStringLiteral("MaxSleva"), QStringLiteral("30")));
    run(DB::setOption(QStringLiteral("MinSleva"), QStringLiteral("-5")));
    const qsizetype opsBefore = recordedKinds().size();
    // The new order opens on the oldest catalogue and the first wholesaler, Morvane, with today's
    // delivery date highlighted.
    Started<std::optional<bool>> edit(editor->editObjednavka(std::nullopt, novak()));
    EditObjednavkaLogic* p = page();
    ASSERT_TRUE(p);
    EXPECT_EQ(pages->routes, QStringList{route::objednavka});
    EXPECT_EQ(p->title(), u"Nová Objednávka"_qs);
    EXPECT_FALSE(p->readOnly());
    EXPECT_TRUE(cubit->editingObjednavka());
    EXPECT_EQ(edited().to().id_to(), 1); // the oldest release
    EXPECT_EQ(p->voTile().value("value").toString(), "Morvane");
    EXPECT_TRUE(p->zavozTile().value("highlight").toBool()); // today

    // 3 × 2500 + 1 × 8900 = 16400 hundredths is the price the discount dialog receives; 10 % off
    // gives 14760, shown as 147.60 Kč.
    holder().changeZbozi(5, 3);
    holder().changeZbozi(6, 1);
    dialogs.answer(QVariant(qint64(10)));
    p->editSleva();
    settle();
    ASSERT_EQ(dialogs.requests.size(), 1);
    EXPECT_EQ(dialogs.requests[0].kind, dialog_kind::sleva);
    EXPECT_EQ(dialogs.requests[0].args.value("cena").toLongLong(), 16400);
    EXPECT_EQ(dialogs.requests[0].args.value("maxSleva").toLongLong(), 30);
    EXPECT_EQ(dialogs.requests[0].args.value("minSleva").toLongLong(), -5);
    EXPECT_EQ(p->cenaTile().value("value").toString(), u"147.60\u00A0Kč   (sleva 10%)"_qs);

    // The date picker runs from today to 730 days later and starts on the order's current date,
    // today.
    dialogs.answer(QVariant(QStringLiteral("2024-05-03")));
    p->pickZavoz();
    settle();
    ASSERT_EQ(dialogs.requests.size(), 2);
    EXPECT_EQ(dialogs.requests[1].kind, dialog_kind::date);
    EXPECT_EQ(dialogs.requests[1].args.value("first").toString(), "2024-05-01");
    EXPECT_EQ(dialogs.requests[1].args.value("last").toString(), "2026-05-01");
    EXPECT_EQ(dialogs.requests[1].args.value("initial").toString(), "2024-05-01");
    EXPECT_EQ(p->zavozTile().value("value").toString(), u"pátek, 3. května 2024"_qs);
    EXPECT_FALSE(p->zavozTile().value("highlight").toBool());

    // The picker lists trimmed names; index 1 picks Makro, whose tile keeps its blanks.
    dialogs.answer(QVariant(1));
    p->pickVO();
    settle();
    EXPECT_EQ(lastAsked(), "pickSel:Velkoobchod");
    EXPECT_EQ(dialogs.requests.last().args.value("titles").toStringList(), (QStringList{"Morvane", "Makro"}));
    EXPECT_EQ(p->voTile().value("value").toString(), " Makro ");

    dialogs.answer(QVariant(QStringLiteral(u"Zavolat předem")));
    p->editPoznamka();
    settle();
    EXPECT_EQ(lastAsked(), u"editText:Upravit Poznámku"_qs);
    EXPECT_EQ(p->poznamkaTile().value("value").toString(), u"Zavolat předem"_qs);

    // The clock moves on a minute, so the visit time saved with the order can only come from the
    // moment of saving.
    clock.advanceMillis(60'000);
    const double savedAt = clock.seconds();
    p->save();
    EXPECT_EQ(edit.result(), std::optional(true));
    // Four requests in all: discount, date, wholesaler and note.
    EXPECT_EQ(dialogs.requests.size(), 4); // no date question for a later day
    EXPECT_FALSE(cubit->editingObjednavka());

    const QList<Objednavka> all = storedOrders();
    ASSERT_EQ(all.size(), 1);
    const Objednavka saved = stored(all[0].id_objed());
    EXPECT_EQ(saved.zbozi(), std::optional(Zbozi{{5, 3}, {6, 1}}));
    EXPECT_EQ(saved.cena(), 16400);
    EXPECT_EQ(saved.sleva(), 10);
    EXPECT_EQ(saved.velkoobchod().id(), 2);
    EXPECT_EQ(saved.date_zavozu(), "2024-05-03");
    EXPECT_EQ(saved.poznamka(), u"Zavolat předem"_qs);
    EXPECT_EQ(saved.obch_zastupce(), "novak");
    EXPECT_DOUBLE_EQ(saved.time_navstevy(), savedAt); // the visit is the moment of saving
    EXPECT_EQ(saved.stav(), 0);
    const QStringList kinds = recordedKinds();
    // A new order is recorded as order.new, followed by one line.set per goods line.
    EXPECT_EQ(kinds.mid(opsBefore), (QStringList{"order.new", "line.set", "line.set"}));

    // Reopened from the card's list (without goods) and changed.
    Started<std::optional<bool>> again(editor->editObjednavka(all[0], novak()));
    p = page();
    ASSERT_TRUE(p);
    EXPECT_EQ(p->title(), u"Upravit Objednávku"_qs);
    EXPECT_EQ(edited().zbozi(), saved.zbozi());
    holder().changeZbozi(6, 2);
    p->save();
    EXPECT_EQ(again.result(), std::optional(true));
    EXPECT_EQ(storedOrders().size(), 1);
    EXPECT_EQ(stored(all[0].id_objed()).zbozi(), std::optional(Zbozi{{5, 3}, {6, 2}}));
    EXPECT_EQ(stored(all[0].id_objed()).cena(), 16400 + 8900);
    const QStringList later = recordedKinds().mid(kinds.size());
    EXPECT_TRUE(later.contains("line.set")) << later.join(", ").toStdString();
    EXPECT_FALSE(later.contains("order.new"));
}

// Stav 1 makes the order read-only. Every picker, the discount, the note and save are ignored
// without a dialog, and the editor stays open until leave(false) closes it with nothing, leaving
// the stored state at 1.
TEST_F(OrderEditorFlows, ConfirmedOrderIsOnlyShown) {
    const qint64 id = storeOrder(QStringLiteral("2024-04-20"), 1);
    Started<std::optional<bool>> edit(editor->editObjednavka(stored(id), novak()));
    EditObjednavkaLogic* p = page();
    ASSERT_TRUE(p);
    EXPECT_EQ(p->title(), u"Prohlédnout Objednávku"_qs);
    EXPECT_TRUE(p->readOnly());
    EXPECT_EQ(p->navstevaTile().value("value").toString(), u"úterý, 30. dubna 2024"_qs);

    p->pickZavoz();
    p->pickTO();
    p->pickVO();
    p->editPoznamka();
    p->editSleva();
    p->save();
    settle();
    EXPECT_TRUE(dialogs.requests.isEmpty());
    EXPECT_FALSE(edit.done());

    p->leave(false);
    EXPECT_EQ(edit.result(), std::nullopt);
    EXPECT_TRUE(dialogs.requests.isEmpty());
    EXPECT_EQ(stored(id).stav(), 1);
}

TEST_F(OrderEditorFlows, SavingAsksAboutTodayAndPastDeliveryDates) {
    struct Case {
        const char* what;
        std::optional<QString> dateZavozu; // none: a new order, delivered today
        QString question;
    };
    // A new order is delivered today, so saving asks whether to keep that date. Past and missing
    // dates get the other question, and tomorrow asks nothing.
    const Case cases[] = {
        {"a new order", std::nullopt, u"yesNo:Datum závozu nezměněno"_qs},
        {"yesterday", QStringLiteral("2024-04-30"), u"yesNo:Datum závozu v minulosti"_qs},
        {"no date", QString(), u"yesNo:Datum závozu v minulosti"_qs},
        {"tomorrow", QStringLiteral("2024-05-02"), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dialogs.requests.clear();
        const std::optional<Objednavka> opened =
            c.dateZavozu ? std::optional(stored(storeOrder(*c.dateZavozu))) : std::nullopt;
        const qsizetype ordersBefore = storedOrders().size();
        const qsizetype opsBefore = recordedKinds().size();
        Started<std::optional<bool>> edit(editor->editObjednavka(opened, novak()));
        EditObjednavkaLogic* p = page();
        ASSERT_TRUE(p);
        // The first save is refused with "no": the question is asked, and the editor stays open
        // and is not busy. The second save then gets "yes".
        if (!c.question.isEmpty()) {
            dialogs.answer(QVariant(false));
            p->save();
            settle();
            EXPECT_EQ(lastAsked(), c.question);
            EXPECT_FALSE(edit.done());
            EXPECT_FALSE(p->busy());
            if (c.question.endsWith(u"nezměněno")) {
                EXPECT_EQ(
                    dialogs.requests.last().args.value("body").toString(),
                    u"Datum závozu je nastavené na dnešek. Chcete objednávku opravdu uložit a odejít?"_qs);
            }
            dialogs.answer(QVariant(true));
        }
        p->save();
        // Unchanged: closed without saving.
        EXPECT_EQ(edit.result(), std::optional(false));
        // When a question is asked there are two requests: the refused one and the accepted one.
        EXPECT_EQ(dialogs.requests.size(), c.question.isEmpty() ? 0 : 2);
        EXPECT_EQ(storedOrders().size(), ordersBefore);
        EXPECT_EQ(recordedKinds().size(), opsBefore);
    }
}

TEST_F(OrderEditorFlows, LeaveGuardAsksOnlyAboutRealChanges) {
    // Quantities set and set back to 0: nothing to lose, no empty order stored.
    {
        Started<std::optional<bool>> edit(editor->editObjednavka(std::nullopt, novak()));
        ASSERT_TRUE(page());
        // Custom line -1 counts like goods: once everything is back at 0, nothing is lost, so
        // leave(false) closes at once with nothing.
        holder().changeZbozi(5, 2);
        holder().changeZbozi(-1, 1);
        holder().changeZbozi(5, 0);
        holder().changeZbozi(-1, 0);
        EXPECT_FALSE(pages->open->userChangedStuff());
        pages->open->leave(false);
        EXPECT_EQ(edit.result(), std::nullopt);
        EXPECT_TRUE(dialogs.requests.isEmpty());
    }
    // A note typed: Escape asks, "no" stays, the cross with "yes" closes without saving.
    {
        Started<std::optional<bool>> edit(editor->editObjednavka(std::nullopt, novak()));
        EditObjednavkaLogic* p = page();
        ASSERT_TRUE(p);
        holder().changePoznamka(QStringLiteral("zavolat"));
        // With "no" queued, leave(false) asks and the editor stays; leave(true) with "yes" then
        // closes it with false.
        dialogs.answer(QVariant(false));
        p->leave(false);
        settle();
        ASSERT_EQ(dialogs.requests.size(), 1);
        EXPECT_EQ(lastAsked(), u"yesNo:Zavřít objednávku?"_qs);
        EXPECT_EQ(dialogs.requests[0].args.value("body").toString(),
                  u"Objednávka byla změněna.\nChcete odejít bez uložení změn?"_qs);
        EXPECT_EQ(dialogs.requests[0].args.value("yesLabel").toString(), u"Ano, zahodit změny & odejít!"_qs);
        EXPECT_EQ(dialogs.requests[0].args.value("noLabel").toString(), u"Ne, neodcházet."_qs);
        EXPECT_FALSE(edit.done());
        dialogs.answer(QVariant(true));
        p->leave(true);
        EXPECT_EQ(edit.result(), std::optional(false));
    }
    // Neither editor stored anything, and the cubit no longer reports an order being edited.
    EXPECT_TRUE(storedOrders().isEmpty());
    EXPECT_FALSE(cubit->editingObjednavka());
}

TEST_F(OrderEditorFlows, SecondPressWhileSavingStoresNothingTwice) {
    Started<std::optional<bool>> edit(editor->editObjednavka(std::nullopt, novak()));
    EditObjednavkaLogic* p = page();
    ASSERT_TRUE(p);
    // A later delivery date avoids the save question, so save goes straight to the database.
    holder().changeDate(QStringLiteral("2024-05-02"));
    holder().changeZbozi(5, 1);
    {
        // While `gate` exists the first save stays busy. A second save, a leave and a discount
        // edit are ignored without opening any dialog, and once the scope ends exactly one order
        // is stored and the edit ends with true.
        test::DbGate gate;
        p->save();
        EXPECT_TRUE(p->busy());
        p->save();
        p->leave(true);
        p->editSleva();
        EXPECT_TRUE(dialogs.requests.isEmpty());
    }
    EXPECT_EQ(edit.result(), std::optional(true));
    EXPECT_EQ(storedOrders().size(), 1);
}

TEST_F(OrderEditorFlows, FailedSaveKeepsTheEditorWithEverythingEntered) {
    Started<std::optional<bool>> edit(editor->editObjednavka(std::nullopt, novak()));
    EditObjednavkaLogic* p = page();
    ASSERT_TRUE(p);
    holder().changeDate(QStringLiteral("2024-05-02"));
    holder().changeZbozi(6, 4);
    holder().changePoznamka(QStringLiteral("zavolat"));
    // Every write to objednavka now aborts, so save fails. The editor stays open and not busy, an
    // error snack asks to try again, the journal holds the database message, and the entered goods
    // and note remain.
    failWrites(QStringLiteral("objednavka"));
    p->save();
    settle();
    EXPECT_FALSE(edit.done());
    EXPECT_FALSE(p->busy());
    EXPECT_EQ(snackText(),
              u"Objednávku se nepodařilo uložit. Úpravy zůstávají v editoru, zkuste to prosím znovu."_qs);
    EXPECT_EQ(state().snack->kind(), Snack::Kind::ErrSnack);
    const QStringList lines = journal();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const QString& l) {
        return l.contains("disk I/O error");
    })) << lines.join("\n").toStdString();
    EXPECT_EQ(edited().zbozi(), std::optional(Zbozi{{6, 4}}));
    EXPECT_EQ(edited().poznamka(), "zavolat");
    EXPECT_TRUE(storedOrders().isEmpty());

    // With writes allowed again, the same page saves what it kept and closes with true.
    allowWrites(QStringLiteral("objednavka"));
    p->save();
    EXPECT_EQ(edit.result(), std::optional(true));
    ASSERT_EQ(storedOrders().size(), 1);
    EXPECT_EQ(stored(storedOrders()[0].id_objed()).zbozi(), std::optional(Zbozi{{6, 4}}));
}

TEST_F(OrderEditorFlows, AnOrderChangedElsewhereIsNeitherOpenedFromAStaleListNorWrittenBack) {
    struct Case {
        const char* what;
        std::function<void(qint64)> elsewhere;
        std::optional<qint64> storedStav; // afterwards; none once deleted
    };
    // Confirming elsewhere sets stav to 1 and keeps the order; deleting removes it, so storedStav
    // then gives nothing.
    const auto confirm = [](qint64 id) { run(DB::objednavkaStavBatch({id})); };
    const auto remove = [this](qint64 id) { run(DB::rmObjednavka(stored(id))); };
    const std::vector<Case> cases = {
        {"confirmed elsewhere", confirm, 1},
        {"deleted elsewhere", remove, std::nullopt},
    };
    const auto storedStav = [](qint64 id) -> std::optional<qint64> {
        const QList<Objednavka> found = run(DB::getObjednavky({.ids = QList<qint64>{id}}));
        return found.isEmpty() ? std::nullopt : std::optional(found.first().stav());
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // Changed before the stale list opens it: the editor does not open.
        qint64 id = storeOrder(QStringLiteral("2024-05-02"));
        // `listed` is read before the change, like a row of a stale list; the editor refuses to
        // open it, pushes no route and shows a snack.
        const Objednavka listed = run(DB::getObjednavky({.ids = QList<qint64>{id}})).first();
        k.elsewhere(id);
        // Clears any earlier snack, so the text checked below belongs to this attempt.
        cubit->snackDone();
        pages->routes.clear();
        Started<std::optional<bool>> stale(editor->editObjednavka(listed, novak()));
        EXPECT_EQ(stale.result(), std::nullopt);
        EXPECT_TRUE(pages->routes.isEmpty());
        EXPECT_EQ(snackText(), u"Objednávka byla mezitím potvrzena, stornována nebo odstraněna. Seznam "
                               u"objednávek je obnoven."_qs);
        // Removes a confirmed order, so the second half and the next case start without it.
        if (storedStav(id))
            remove(id);

        // Changed while the editor is open: its save writes nothing and the editor stays.
        id = storeOrder(QStringLiteral("2024-05-02"));
        Started<std::optional<bool>> edit(
            editor->editObjednavka(run(DB::getObjednavky({.ids = QList<qint64>{id}})).first(), novak()));
        EditObjednavkaLogic* p = page();
        ASSERT_TRUE(p);
        holder().changeZbozi(6, 4);
        // The change comes after the page opened with typed goods. The sync_oplog count shows that
        // save recorded nothing, the stored goods stay {5, 2}, and the typed goods stay in the
        // editor.
        k.elsewhere(id);
        const qint64 ops = count("sync_oplog");
        p->save();
        settle();
        EXPECT_FALSE(edit.done());
        EXPECT_FALSE(p->busy());
        EXPECT_EQ(snackText(),
                  u"Objednávku nelze uložit, protože byla mezitím potvrzena nebo odstraněna."_qs);
        EXPECT_EQ(storedStav(id), k.storedStav);
        if (k.storedStav) {
            EXPECT_EQ(stored(id).zbozi(), std::optional(Zbozi{{5, 2}}));
        }
        EXPECT_EQ(count("sync_oplog"), ops) << "nothing recorded";
        EXPECT_EQ(edited().zbozi(), std::optional(Zbozi{{5, 2}, {6, 4}})) << "what was typed stays";
        // Emits the signal directly, as the page would, to end the push without a leave question.
        p->leaveRequested();
        edit.result();
        if (storedStav(id))
            remove(id);
    }
}

TEST_F(OrderEditorFlows, CatalogueChangeAsksBeforeDroppingGoodsOrTypedCustomLines) {
    Started<std::optional<bool>> edit(editor->editObjednavka(std::nullopt, novak()));
    EditObjednavkaLogic* p = page();
    ASSERT_TRUE(p);
    // Answers the next dialog, the catalogue picker, with `index`, then opens the picker.
    const auto pick = [&](int index) {
        dialogs.answer(QVariant(index));
        p->pickTO();
        settle();
    };

    // Its own catalogue: no question, no change.
    holder().changeZbozi(5, 1);
    // Picking the current catalogue asks only the picker itself; its subtitles show each release's
    // version time.
    pick(0);
    EXPECT_EQ(dialogs.requests.size(), 1);
    const DialogRequest picker = dialogs.requests[0];
    EXPECT_EQ(picker.args.value("title").toString(), u"Transferová Objednávka"_qs);
    EXPECT_EQ(picker.args.value("titles").toStringList(), (QStringList{"Katalog", "TO RDNX"}));
    EXPECT_EQ(picker.args.value("subtitles").toStringList().value(1), "verze z 9. 3. 2024, 05:00");
    EXPECT_EQ(edited().zbozi(), std::optional(Zbozi{{5, 1}}));

    // A typed custom line the other catalogue has no room for.
    holder().changeOstatniVyrobek(
        Vyrobek(VyrobekFields{.id = -2, .jmeno = QStringLiteral("Sirup"), .cena = 1250}));
    dialogs.answer(QVariant(1));
    dialogs.answer(QVariant(false));
    p->pickTO();
    settle();
    EXPECT_EQ(lastAsked(), u"yesNo:Změna TO"_qs);
    EXPECT_TRUE(dialogs.requests.last().args.value("body").toString().contains(u"ostatní výrobky"));
    EXPECT_EQ(edited().to().id_to(), 1);
    EXPECT_EQ(edited().ostatni()->size(), 2);
    holder().changeOstatniVyrobek(Vyrobek(VyrobekFields{.id = -2}));

    // Goods: asked; "no" keeps them.
    dialogs.answer(QVariant(1));
    dialogs.answer(QVariant(false));
    p->pickTO();
    settle();
    EXPECT_EQ(lastAsked(), u"yesNo:Změna TO"_qs);
    EXPECT_EQ(dialogs.requests.last().args.value("body").toString(),
              u"Opravdu chcete změnit Transferovou objednávku?\n\nVeškeré objednané zboží ve stávající "
              u"objednávce bude smazáno!"_qs);
    EXPECT_EQ(dialogs.requests.last().args.value("yesLabel").toString(),
              u"Ano, změnit TO & zahodit zboží!"_qs);
    EXPECT_EQ(edited().to().id_to(), 1);

    // Goods gone back to 0 still ask; an empty order changes without a question.
    holder().changeZbozi(5, 0);
    dialogs.answer(QVariant(1));
    dialogs.answer(QVariant(true));
    p->pickTO();
    settle();
    EXPECT_EQ(lastAsked(), u"yesNo:Změna TO"_qs);
    EXPECT_EQ(edited().to().id_to(), 2);
    EXPECT_EQ(edited().zbozi(), std::optional(Zbozi()));
    const qsizetype asked = dialogs.requests.size();
    pick(0);
    EXPECT_EQ(dialogs.requests.size(), asked + 1);
    EXPECT_EQ(edited().to().id_to(), 1);

    dialogs.answer(QVariant(true));
    p->leave(true);
    EXPECT_EQ(edit.result(), std::optional(false));
}

TEST_F(OrderEditorFlows, LimitLineFollowsTheOrder) {
    // The limit option is keyed by the catalogue's trimmed name, and 10000000 hundredths is 100
    // 000 Kč. The order already stored on catalogue 2 in 2024 uses 80 000 Kč, which leaves 20 000.
    run(DB::setOption(QStringLiteral("TOLimit-TO RDNX"), QStringLiteral("10000000")));
    ObjednavkaFields other =
        order(idKarty, katalog(2), makro, QStringLiteral("2024-03-01"), 8'000'000).fields();
    run(DB::saveObjednavka(Objednavka(std::move(other))));
    Started<std::optional<bool>> edit(editor->editObjednavka(std::nullopt, novak()));
    EditObjednavkaLogic* p = page();
    ASSERT_TRUE(p);
    settle();
    EXPECT_FALSE(p->toLimitShown()); // "Katalog" has no limit

    dialogs.answer(QVariant(1));
    p->pickTO();
    settle();
    // The limit line can show up after the pick has settled, so it is polled for up to 20 s.
    ASSERT_TRUE(QTest::qWaitFor([&] { return p->toLimitShown(); }, 20000));
    EXPECT_EQ(p->toLimitText(), u"Do limitu 2024 zbývá 20\u00A0000 Kč z 100\u00A0000 Kč"_qs);
    // 2000 × 1500 = 3 000 000 hundredths, and the resulting 30 000 Kč passes the 20 000 left by 10
    // 000.
    holder().changeZbozi(7, 2000); // 30,000 Kč
    EXPECT_TRUE(p->toLimitExceeded());
    EXPECT_EQ(p->toLimitText(), u"Limit 2024 překročen o 10\u00A0000 Kč (limit 100\u00A0000 Kč)"_qs);
    dialogs.answer(QVariant(true));
    p->leave(true);
    EXPECT_EQ(edit.result(), std::optional(false));
}

TEST_F(OrderEditorFlows, OpensOnlyWithAWholesalerACatalogueAndACard) {
    struct Case {
        const char* what;
        const char* sql;
        bool withKarta;
        QString snack;
        QString label;
    };
    // A disabled wholesaler or catalogue stops the editor with a snack; the catalogue's snack also
    // has an action to check for updates. A new order without a card, a default Karta, stops it
    // without any snack.
    const Case cases[] = {
        {"no enabled wholesaler", "UPDATE velkoobchod SET enabled = 0", true,
         u"Žádné aktivní velkoobchody. Přidejte Velkoobchod z menu (vpravo nahoře) > Upravit velkoobchody."_qs,
         ""},
        {"no enabled catalogue", "UPDATE tobjed SET enabled = 0", true, u"Žádné Transferové objednávky."_qs,
         u"Zkontrolovat aktualizace?"_qs},
        {"a new order without a card", nullptr, false, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cubit->snackDone();
        settle();
        // Raw SQL on the test database disables every row of the named table.
        if (c.sql)
            onDb([sql = QString::fromUtf8(c.sql)](db::Sql& s) { s.exec(sql); });
        Started<std::optional<bool>> edit(
            editor->editObjednavka(std::nullopt, c.withKarta ? novak() : Karta()));
        EXPECT_EQ(edit.result(), std::nullopt);
        EXPECT_TRUE(pages->routes.isEmpty());
        EXPECT_EQ(snackText(), c.snack);
        if (!c.label.isEmpty()) {
            EXPECT_EQ(state().snack->labelText(), c.label);
            EXPECT_TRUE(state().snack->hasAction());
        }
        // Re-enables the rows for the next case; the wholesaler with id 0 is left as it is.
        onDb([](db::Sql& s) {
            s.exec(QStringLiteral("UPDATE velkoobchod SET enabled = 1 WHERE id_velkoobchod <> 0"));
            s.exec(QStringLiteral("UPDATE tobjed SET enabled = 1"));
        });
    }
}

} // namespace
