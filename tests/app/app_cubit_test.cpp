// The state holder over a real database: publishing, the panels and the selections.
#include "app_fixture.h"

#include <QAbstractItemModelTester>

using test::run;
using test::settle;

namespace {

// Adds helpers that write notes and orders straight into the test database before a holder is
// made.
class AppCubitTest : public test::AppTest {
protected:
    // Returns the key of the saved note; stav 0 leaves it open.
    qint64 addPoznamka(qint64 idKarty, const QString& dateFinal, qint64 stav = 0) {
        return run(DB::savePoznamka(Poznamka(PoznamkaFields{.karta = karta(idKarty),
                                                            .poznamka = QStringLiteral("zavolat"),
                                                            .date_final = dateFinal,
                                                            .stav = stav})));
    }
    qint64 addObjednavka(qint64 idKarty, const QString& dateZavozu, qint64 stav = 0) {
        // The catalogue is made once, on the first order, and reused for later orders.
        if (!to)
            to = addKatalog();
        // Dereferences the result, so the database must already hold the wholesaler with key 1.
        const Velkoobchod vo = *run(DB::getVelkoobchod(1));
        return run(DB::saveObjednavka(order(idKarty, *to, vo, dateZavozu, 1000, 0, stav)));
    }
    static QDateTime day(int y, int m, int d) { return QDateTime(QDate(y, m, d), QTime(0, 0)); }

    std::optional<TObjed> to;
};

// Two cards, two notes of which only one is open (stav 0), and one unsent order, all written
// before the holder starts.
TEST_F(AppCubitTest, StartingLoadsEveryPanel) {
    const qint64 jana = addKarta(QStringLiteral("Potraviny Jana"));
    addKarta(QStringLiteral("Drogerie Petr"));
    addPoznamka(jana, QStringLiteral("2024-05-01"));
    addPoznamka(jana, QStringLiteral("2024-05-20"), 1);
    addObjednavka(jana, QStringLiteral("2024-05-02"));
    // Set before makeCubit so the unsynced flag read at start comes out true.
    engine->unpushed = true;

    AppCubit& c = makeCubit();
    EXPECT_EQ(c.allKartyCount(), 2);
    EXPECT_EQ(c.visibleKarty()->count(), 2);
    EXPECT_EQ(c.planPoznMonth()->count(), 2);
    EXPECT_EQ(c.poznTodayOpen(), 1);
    EXPECT_EQ(c.objednavky()->count(), 1);
    EXPECT_TRUE(state().vypis);
    EXPECT_TRUE(c.hasUnsyncedOps());
    EXPECT_EQ(c.dataRevision(), 1);
    EXPECT_EQ(c.planDay(), QStringLiteral("2024-05-01"));
    // Warning mode reports model inconsistencies as warnings instead of aborting the test.
    QAbstractItemModelTester karty(c.visibleKarty(), QAbstractItemModelTester::FailureReportingMode::Warning);
    // Drogerie Petr was added second but comes first, so the visible list is not in insertion
    // order.
    EXPECT_EQ(c.visibleKarty()->data(c.visibleKarty()->index(0), KartyModel::JmenoRole), "Drogerie Petr");
}

// initial() is run without a holder, straight over the stored options and the engine.
TEST_F(AppCubitTest, InitialReadsTheOptionsAndAsksAboutOnboarding) {
    run(DB::setOptionMap({{"Username", "jan"}, {"Tarvik2AppTheme", "1"}, {"HistorySize", "3"}}));
    engine->onboarding = true;
    const AppState s = run(AppCubit::initial(engine));
    EXPECT_EQ(s.username, QStringLiteral("jan"));
    // The stored theme value "1" comes out as dark.
    EXPECT_EQ(s.appTheme, AppThemeEnum::dark);
    EXPECT_EQ(s.historySize, 3);
    EXPECT_TRUE(s.onboardPending);
    EXPECT_TRUE(s.onboardFresh);
}

TEST_F(AppCubitTest, AnEqualStatePublishesNothingAndAChangeNotifiesOnlyItsField) {
    AppCubit& c = makeCubit();
    test::PropertySignals notified(c);
    QSignalSpy published(&c, &AppCubit::stateChanged);
    struct Case {
        const char* what;
        std::function<void()> act;
        std::map<std::string, int> expected;
    };
    // Each case runs on the state the case before it left, so their order matters: "the same tab
    // again" publishes nothing only because the case before set tab 2, and "closed once more" only
    // because the bar is already gone. A bar with equal text but another action also publishes
    // nothing.
    const std::vector<Case> cases = {
        {"another tab", [&] { c.setNavSelected(2); }, {{"navSelected", 1}}},
        {"the same tab again", [&] { c.setNavSelected(2); }, {}},
        {"a card selected", [&] { c.selectKarta(5); }, {{"selectedKartaId", 1}}},
        {"the same card", [&] { c.selectKarta(qint64(5)); }, {}},
        {"the selection cleared", [&] { c.selectKarta(QVariant()); }, {{"selectedKartaId", 1}}},
        {"an error bar", [&] { c.errSnack(QStringLiteral("Chyba")); }, {{"snack", 1}}},
        {"an equal bar with another action", [&] { c.errSnack(QStringLiteral("Chyba"), [] {}); }, {}},
        {"the bar closed", [&] { c.snackDone(); }, {{"snack", 1}}},
        {"closed once more", [&] { c.snackDone(); }, {}},
        {"an order marked", [&] { c.toggleObjed(7); }, {{"objednavkySelectedIds", 1}}},
        {"the product order, which leaves the preset",
         [&] { c.publish({.vyrSort = VyrSort::cislo}); },
         {{"vyrSort", 1}, {"activePreset", 1}}},
        {"the outcome flags",
         [&] { c.setSyncOutcome({.error = true, .internalError = true}); },
         {{"syncError", 1}, {"syncErrorIsInternal", 1}}},
        {"the same outcome", [&] { c.setSyncOutcome({.error = true, .internalError = true}); }, {}},
        {"a progress",
         [&] { c.publish({.syncStatus = SyncStatus(QStringLiteral("Stahuji změny"), 0.5)}); },
         {{"syncStatus", 1}}},
        {"every change at once through one update",
         [&] {
             // Three fields changed in one update notify each of their properties once and publish
             // once; nullSyncStatus clears the progress set by the case before.
             c.update([](const AppState& s) {
                 return s.copyWith(
                     {.navSelected = 0, .lastQuery = QStringLiteral("x"), .nullSyncStatus = true});
             });
         },
         {{"navSelected", 1}, {"lastQuery", 1}, {"syncStatus", 1}}},
    };
    for (const Case& k : cases) {
        // Spies are cleared before each case, so every case counts only its own signals.
        notified.reset();
        published.clear();
        k.act();
        EXPECT_EQ(notified.counts(), k.expected) << k.what;
        // Any change publishes exactly one stateChanged, however many properties it touched.
        EXPECT_EQ(published.count(), k.expected.empty() ? 0 : 1) << k.what;
    }
    // settle also asserts that no spawned work is still running when the test ends.
    settle();
}

// The gate keeps the database busy, so every operation below has started before any of them gets a
// database answer.
TEST_F(AppCubitTest, OverlappingOperationsKeepEachOthersFields) {
    const qint64 jana = addKarta(QStringLiteral("Potraviny Jana"));
    addKarta(QStringLiteral("Drogerie Petr"));
    const qint64 objed = addObjednavka(jana, QStringLiteral("2024-05-02"));
    AppCubit& c = makeCubit();

    // All started together; each publishes onto what the others published before it.
    test::DbGate gate;
    c.startReloadPanely();
    c.startFilterKartyFor(QStringLiteral("Potr Jan"));
    c.toggleObjed(objed);
    c.setNavSelected(3);
    c.startReloadUnsent();
    c.selectKarta(jana);
    c.plannerDayPick(day(2024, 5, 14), day(2024, 5, 14));
    c.startReloadVypis();
    c.errSnack(QStringLiteral("Pozor"));
    // From here the queued database work runs and each operation publishes in turn.
    gate.open();
    settle();

    EXPECT_EQ(state().lastQuery, "Potr Jan");
    // The query "Potr Jan" matches only Potraviny Jana.
    EXPECT_EQ(state().visibleKarty, QList<qint64>{jana});
    EXPECT_EQ(state().objednavkySelectedIds, QSet<qint64>{objed});
    EXPECT_EQ(state().navSelected, 3);
    EXPECT_EQ(state().selectedKartaId, jana);
    EXPECT_EQ(state().planSelectedDay, day(2024, 5, 14));
    EXPECT_EQ(state().snack->text(), "Pozor");
    EXPECT_EQ(state().dataRevision, 2);
    EXPECT_EQ(c.visibleKarty()->count(), 1);
}

// Two months are asked for in a row while the database is held, so the March answers arrive after
// April is already shown.
TEST_F(AppCubitTest, TheStatementAndThePlannerPublishOnlyForTheMonthStillShown) {
    const qint64 jana = addKarta(QStringLiteral("Potraviny Jana"));
    addPoznamka(jana, QStringLiteral("2024-03-10"));
    addPoznamka(jana, QStringLiteral("2024-04-10"));
    addObjednavka(jana, QStringLiteral("2024-03-10"), 1);
    addObjednavka(jana, QStringLiteral("2024-04-10"), 1);
    AppCubit& c = makeCubit();

    QStringList mismatches;
    // Every published statement must belong to the month shown when it arrives; a mismatch means a
    // stale answer got through.
    QObject::connect(&c, &AppCubit::vypisChanged, [&] {
        if (state().vypis && state().vypis->month() != state().vykazDate.date().month())
            mismatches << QStringLiteral("statement of month %1 under %2")
                              .arg(state().vypis->month())
                              .arg(state().vykazDate.toString());
    });
    // The same check for the planner's notes against its focused month.
    QObject::connect(&c, &AppCubit::planPoznMonthChanged, [&] {
        for (const Poznamka& p : state().planPoznMonth)
            if (QDate::fromString(p.date_final(), Qt::ISODate).month() !=
                state().planFocusedDay.date().month())
                mismatches << QStringLiteral("reminder of %1 under %2")
                                  .arg(p.date_final(), state().planFocusedDay.toString());
    });

    test::DbGate gate;
    c.setVykazDate(day(2024, 3, 1));
    c.startReloadVypis();
    c.setVykazDate(day(2024, 4, 1));
    c.startReloadVypis();
    c.plannerPageChanged(day(2024, 3, 10));
    c.plannerPageChanged(day(2024, 4, 10));
    gate.open();
    settle();

    EXPECT_EQ(mismatches, QStringList());
    ASSERT_TRUE(state().vypis);
    EXPECT_EQ(state().vypis->month(), 4);
    EXPECT_EQ(state().vypis->orders().size(), 1);
    ASSERT_EQ(state().planPoznMonth.size(), 1);
    EXPECT_EQ(state().planPoznMonth[0].date_final(), "2024-04-10");
    // Turning the planner's page also selects the focused day.
    EXPECT_EQ(state().planSelectedDay, day(2024, 4, 10));
}

// The dates lie on both sides of month ends to show where the loaded range stops.
TEST_F(AppCubitTest, ThePlannerLoadsDayOneToDay31OfItsMonth) {
    const qint64 jana = addKarta(QStringLiteral("Potraviny Jana"));
    for (const char* date : {"2024-01-31", "2024-02-01", "2024-03-02", "2024-03-03", "2025-03-31",
                             "2025-04-01", "2025-05-01", "2025-05-02"})
        addPoznamka(jana, QString::fromLatin1(date));
    AppCubit& c = makeCubit();
    struct Case {
        QDateTime focused;
        QStringList loaded; // latest due date first
    };
    // The range runs from day 1 of the focused month to day 31 counted from it: February 2024
    // reaches 2 March, so 1 March is in and 3 March out; April 2025 reaches 1 May, so 2 May is
    // out. Later due dates come first.
    const Case cases[] = {
        {day(2024, 2, 15), {"2024-03-02", "2024-02-01"}},
        {day(2025, 4, 30), {"2025-05-01", "2025-04-01"}},
    };
    for (const Case& k : cases) {
        c.plannerPageChanged(k.focused);
        settle();
        QStringList loaded;
        for (const Poznamka& p : state().planPoznMonth)
            loaded << p.date_final();
        EXPECT_EQ(loaded, k.loaded) << k.focused.toString().toStdString();
        EXPECT_EQ(state().planFocusedDay, k.focused);
        EXPECT_EQ(state().planSelectedDay, k.focused);
    }
}

TEST_F(AppCubitTest, AReloadOfTheUnsentOrdersUnmarksOnlyTheOnesGone) {
    const qint64 jana = addKarta(QStringLiteral("Potraviny Jana"));
    const qint64 sent = addObjednavka(jana, QStringLiteral("2024-05-02"));
    const qint64 kept = addObjednavka(jana, QStringLiteral("2024-05-03"));
    AppCubit& c = makeCubit();
    // Marks every unsent order at once.
    c.selectAll();
    EXPECT_TRUE(c.allUnsentSelected());
    EXPECT_EQ(state().objednavkySelectedIds, (QSet<qint64>{sent, kept}));

    // The first order is set as sent in the database, so the reload below no longer finds it.
    run(DB::objednavkaStavBatch({sent}));
    run(c.reloadUnsent());
    EXPECT_EQ(state().objednavkySelectedIds, QSet<qint64>{kept});
    ASSERT_EQ(state().objednavky.size(), 1);
    EXPECT_EQ(state().objednavky[0].id_objed(), kept);

    // Unmarking the last marked order empties the set, so allUnsentSelected turns false.
    c.toggleObjed(kept);
    EXPECT_TRUE(state().objednavkySelectedIds.isEmpty());
    EXPECT_FALSE(c.allUnsentSelected());
    // Marked again only to show that selectNone clears it.
    c.toggleObjed(kept);
    c.selectNone();
    EXPECT_TRUE(state().objednavkySelectedIds.isEmpty());
}

// Marking must emit one dataChanged for that row and SelectedRole only, never a model reset.
TEST_F(AppCubitTest, MarkingAnOrderChangesOnlyThatRowsMark) {
    const qint64 jana = addKarta(QStringLiteral("Potraviny Jana"));
    addObjednavka(jana, QStringLiteral("2024-05-02"));
    const qint64 second = addObjednavka(jana, QStringLiteral("2024-05-03"));
    AppCubit& c = makeCubit();
    ObjednavkyModel* model = c.objednavky();
    QSignalSpy changed(model, &QAbstractItemModel::dataChanged);
    QSignalSpy reset(model, &QAbstractItemModel::modelReset);
    // The row is looked up from the model's keys, since the model decides the order of the orders.
    const int row = int(model->keys().indexOf(second));
    c.toggleObjed(second);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed[0][0].toModelIndex().row(), row);
    EXPECT_EQ(changed[0][1].toModelIndex().row(), row);
    EXPECT_EQ(changed[0][2].value<QList<int>>(), QList<int>{ObjednavkyModel::SelectedRole});
    EXPECT_TRUE(model->data(model->index(row), ObjednavkyModel::SelectedRole).toBool());
    EXPECT_EQ(reset.count(), 0);
}

// Compares the options table before and after each step to see which stored options were written.
TEST_F(AppCubitTest, SavedSettingsWriteOnlyTheOptionsThatChanged) {
    AppCubit& c = makeCubit();
    settle();
    QSignalSpy published(&c, &AppCubit::stateChanged);
    const QStringList before = options();

    // Not persisted: nothing at all.
    c.emitAndSave([](const AppState& current) { return current.copyWith({.navSelected = 2}); });
    // navSelected is not a stored setting, so this save neither publishes nor writes.
    settle();
    EXPECT_EQ(published.count(), 0);
    EXPECT_EQ(options(), before);

    c.setAppTheme(AppThemeEnum::dark);
    settle();
    EXPECT_EQ(published.count(), 1);
    EXPECT_EQ(c.appTheme(), AppThemeEnum::dark);
    QStringList added = options();
    for (const QString& option : before)
        added.removeOne(option);
    // Only the theme option was added; every option present before is removed from the list first.
    EXPECT_EQ(added, QStringList{"Tarvik2AppTheme=1"});

    c.applyPreset(VzhledPreset::staryProgram);
    settle();
    EXPECT_EQ(c.activePreset(), 0);
    // Applying the preset again to the reloaded options changes nothing, so everything the preset
    // sets was stored.
    EXPECT_EQ(AppState::fromMap(run(DB::getOptionMap()), "2.0.0").withPreset(VzhledPreset::staryProgram),
              AppState::fromMap(run(DB::getOptionMap()), "2.0.0"));

    published.clear();
    // This value is outside the enum; together with the first-help mark the two calls publish
    // once.
    c.setVyrSort(VyrSort(9)); // no such value
    c.markFirstHelpShown();
    settle();
    EXPECT_EQ(published.count(), 1);
    EXPECT_TRUE(options().contains("Tarvik2FirstHelp=1"));
}

TEST_F(AppCubitTest, TheUnsentFlagFollowsRecordedOperations) {
    AppCubit& c = makeCubit();
    QSignalSpy published(&c, &AppCubit::stateChanged);
    const int asked = engine->unpushedAsked;
    // The engine still reports nothing unpushed, equal to the state, so nothing is published.
    run(c.refreshUnsyncedFlag());
    EXPECT_EQ(published.count(), 0);

    engine->unpushed = true;
    // Writing a card records an operation, after which the holder asks the engine again, more than
    // once in all.
    addKarta(QStringLiteral("Nová karta")); // records an operation
    settle();
    EXPECT_GT(engine->unpushedAsked, asked + 1);
    EXPECT_TRUE(c.hasUnsyncedOps());
}

// A plain error bar survives opening the login screen; a sync error bar is removed by it.
TEST_F(AppCubitTest, TheLoginScreenRemovesOnlyASyncErrorBar) {
    AppCubit& c = makeCubit();
    c.publish({.snack = Snack(Snack::Kind::ErrSnack, QStringLiteral("Chyba"))});
    c.setCredentialsEditing(true);
    EXPECT_TRUE(state().snack);
    c.setCredentialsEditing(false);
    c.publish({.snack = Snack(Snack::Kind::SyncErrorSnack, QStringLiteral("Chyba synchronizace"))});
    c.setCredentialsEditing(true);
    EXPECT_FALSE(state().snack);
    EXPECT_TRUE(c.credentialsEditing());
}

TEST_F(AppCubitTest, AFirstLoginPublishesTheStoredCredentials) {
    AppCubit& c = makeCubit();
    // Credentials are written to the database first and only then read into the holder.
    run(DB::saveCredentials("jan", "heslo"));
    run(c.refreshCredentials());
    EXPECT_EQ(c.username(), "jan");
    // The holder keeps the hash of the password, not the password itself.
    EXPECT_EQ(state().password, DB::hashPassword("heslo"));
    EXPECT_EQ(state().credentials(), remote::Credentials("jan", DB::hashPassword("heslo")));
}

TEST_F(AppCubitTest, ARunWithoutCredentialsAsksForThemWhenTheUserStartedIt) {
    AppCubit& c = makeCubit();
    // A background run without credentials stays silent.
    run(c.autoSync({.background = true}));
    EXPECT_FALSE(state().snack);
    // A run the user started shows a bar asking for the credentials.
    run(c.autoSync({.userTriggered = true}));
    ASSERT_TRUE(state().snack);
    EXPECT_EQ(state().snack->text(),
              "Nejprve zadejte přihlašovací údaje (Menu > Upravit přihlašovací údaje).");
}

TEST_F(AppCubitTest, BarActionsAndScrollersRun) {
    AppCubit& c = makeCubit();
    int pressed = 0;
    // The third argument becomes the bar's button label.
    c.errSnack(
        QStringLiteral("Chyba"), [&] { ++pressed; }, QStringLiteral("Znovu"));
    c.runSnackAction();
    EXPECT_EQ(pressed, 1);
    EXPECT_EQ(state().snack->label(), QStringLiteral("Znovu"));

    QStringList scrolled;
    c.regScroller(0, [&] { scrolled << "first"; });
    // A second scroller for index 0 replaces the first, and index 1 has none, so only "second"
    // runs.
    c.regScroller(0, [&] { scrolled << "second"; });
    c.scrollTop(0);
    c.scrollTop(1);
    EXPECT_EQ(scrolled, QStringList{"second"});
}

TEST_F(AppCubitTest, AnExceptionInAnEntryQmlCallsReachesTheJournal) {
    AppCubit& c = makeCubit();
    // The action throws, so the holder's own error handling must catch it and write it to the
    // journal.
    c.errSnack(QStringLiteral("Chyba"), [] { throw std::runtime_error("akce selhala"); });
    c.runSnackAction();
    settle();
    ASSERT_EQ(journal().size(), 1);
    // journal() drops the first line of each entry, so this text starts at the message proper.
    EXPECT_EQ(journal()[0],
              "Uncaught error in root zone:\nError: akce selhala\nStackTrace:\nAppCubit.runSnackAction");
}

// The reload is held by the gate until after close, so its answer arrives at a closed holder.
TEST_F(AppCubitTest, AClosedHolderPublishesNothing) {
    AppCubit& c = makeCubit();
    QSignalSpy published(&c, &AppCubit::stateChanged);
    test::DbGate gate; // the reload waits for the database until the holder is closed
    c.startReloadPanely();
    run(c.close());
    gate.open();
    settle();
    // A setter called after close publishes nothing and leaves the state unchanged.
    c.setNavSelected(1);
    EXPECT_EQ(published.count(), 0);
    EXPECT_EQ(state().navSelected, 0);
}

} // namespace
