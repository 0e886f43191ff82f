// The check timer and the boot step, over a fake engine and timers on the test's clock.
#include "app_fixture.h"
#include "manual_timers.h"

#include <QTcpServer>

using namespace std::chrono_literals;
using test::run;
using test::settle;

namespace {

// Each cubit here gets a channel to a closed local port and the shared manual timers;
// engine->probes counts runs that started, and each such run fails at once as offline.
class BootTimerTest : public test::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        // Nothing listens there: a run that got as far as the server would fail offline.
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
        const quint16 port = probe.serverPort();
        probe.close();
        serverUrl = QUrl(QStringLiteral("https://127.0.0.1:%1").arg(port));
        // A run that starts stops at once, as if offline, which a background run keeps to itself.
        engine->probeFailure = std::make_exception_ptr(remote::ConnectionError(QStringLiteral("offline")));
    }
    // A login made of stored options; with firstHelpShown false the check timer does not start
    // until the first tour has been shown.
    static AppState loggedIn(bool firstHelpShown = true) {
        AppState s = startState({{"Username", "jan"}, {"PassSha512", "ab12"}});
        s.firstHelpShown = firstHelpShown;
        return s;
    }
    // Replaces any earlier cubit; passing the manual timers makes every tick follow the test's
    // clock, and settle() runs the constructor's queued work.
    AppCubit& makeTimedCubit(AppState s) {
        cubit = std::make_unique<AppCubit>(std::move(s), engine,
                                           AppServer::program(remote::Channel(serverUrl)), timers);
        settle();
        return *cubit;
    }
    // Fires the timers that fall due within the step, then lets the work they queued finish.
    void advance(std::chrono::milliseconds by) {
        timers->advance(by);
        settle();
    }

    // Shares the fixture's clock, so advancing the timers and reading the time agree.
    std::shared_ptr<test::ManualTimers> timers = std::make_shared<test::ManualTimers>(clock);
};

TEST_F(BootTimerTest, TheTimerTicksAfter2SecondsThenEvery20SkippingWhileARunIsUnderWayOrAnOrderIsOpen) {
    AppCubit& c = makeTimedCubit(loggedIn());
    ASSERT_TRUE(c.checkTimerRunning());
    struct Step {
        const char* what;
        std::chrono::milliseconds after;
        std::function<void()> before;
        int probes;
    };
    std::optional<SyncLane::Pass> running;
    // Cumulative times: 1.999 s no run, 2 s first run, 20 s second, 40 s skipped for the open
    // order, 60 s skipped for the held lane, 80 s third.
    const Step steps[] = {
        {"not yet", 1999ms, {}, 0},
        {"the first tick at 2 s", 1ms, {}, 1},
        {"the periodic tick at 20 s", 18s, {}, 2},
        {"an order is being edited", 20s, [&] { c.setEditingObjednavka(true); }, 2},
        {"a run is under way", 20s,
         [&] {
             c.setEditingObjednavka(false);
             // tryEnter is dereferenced without a check because the lane is free here; the pass is
             // kept in the optional so the lane stays busy until reset().
             running.emplace(*c.lane().tryEnter());
         },
         2},
        {"free again", 20s, [&] { running.reset(); }, 3},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        if (step.before)
            step.before();
        advance(step.after);
        EXPECT_EQ(engine->probes, step.probes);
    }
    // Background runs that did not reach the server show nothing.
    EXPECT_TRUE(state().isOffline);
    EXPECT_EQ(state().snack, std::nullopt);

    // Closed, the holder's timers are gone.
    run(c.close());
    advance(60s);
    EXPECT_EQ(engine->probes, 3);
    EXPECT_EQ(timers->pending(), 0);
}

TEST_F(BootTimerTest, ATickAfterMidnightReloadsThePlannerEvenWhenItSkipsTheRun) {
    // Ten seconds before midnight: the 2 s tick falls on the same day, the 20 s tick on the next.
    clock.setDateTime(QDateTime(QDate(2024, 5, 1), QTime(23, 59, 50)));
    AppCubit& c = makeTimedCubit(loggedIn());
    ASSERT_EQ(c.planDay(), QStringLiteral("2024-05-01"));
    // The open order makes both ticks skip the run, which leaves the probe count at 0.
    c.setEditingObjednavka(true);
    advance(2s);
    EXPECT_EQ(c.planDay(), QStringLiteral("2024-05-01"));
    advance(18s);
    EXPECT_EQ(c.planDay(), QStringLiteral("2024-05-02"));
    EXPECT_EQ(engine->probes, 0);
}

TEST_F(BootTimerTest, ThePeriodicChecksStartWhenTheFirstTourHasBeenShown) {
    AppCubit& c = makeTimedCubit(loggedIn(false));
    EXPECT_FALSE(c.checkTimerRunning());
    // Without firstHelpShown, the end of a tour does not start the timer.
    c.onShowcaseFinished();
    EXPECT_FALSE(c.checkTimerRunning());

    c.markFirstHelpShown();
    c.onShowcaseFinished();
    c.onShowcaseFinished(); // a later tour starts nothing more
    EXPECT_TRUE(c.checkTimerRunning());
    // Two pending timers after the repeated tour end, the same as one call would leave.
    EXPECT_EQ(timers->pending(), 2);
    advance(2s);
    EXPECT_EQ(engine->probes, 1);
}

TEST_F(BootTimerTest, ABackgroundTickNeverStartsAFreshOnboarding) {
    AppState s = loggedIn();
    // An onboarding due on a fresh device is left for a run the user starts.
    s.onboardPending = s.onboardFresh = true;
    AppCubit& c = makeTimedCubit(s);
    advance(2s);
    EXPECT_FALSE(c.lane().busy());
    // Any run that reached the probe would have set the offline flag, so its absence shows none
    // was tried.
    EXPECT_FALSE(state().isOffline); // no onboarding tried to reach the server
    EXPECT_TRUE(state().onboardPending);
}

TEST_F(BootTimerTest, BootOnboardsOrBringsALaggingProjectionUpToTheLog) {
    struct Case {
        const char* what;
        bool pending;
        bool credentials;
        bool lagging;
        bool failing;
        QStringList statuses;
        QString bar;
        int reloads;
    };
    // The status label that the boot-time rebuild is expected to show.
    const QString building = synchro::projectionLabel();
    const Case cases[] = {
        {"onboarding due without a login", true, false, true, false, {}, "-", 0},
        {"a current projection", false, true, false, false, {}, "-", 0},
        {"a lagging projection",
         false,
         true,
         true,
         false,
         {building + " @ 0", building + " @ 1", "-"},
         "-",
         1},
        {"a failing rebuild",
         false,
         true,
         true,
         true,
         {building + " @ 0", building + " @ 1", "-"},
         "Nepodařilo se aktualizovat databázi: disk je plný",
         0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // With a login, firstHelpShown false keeps the check timer off, so only boot() can act.
        AppState s = k.credentials ? loggedIn(false) : startState();
        s.onboardPending = s.onboardFresh = k.pending;
        engine->lagging = k.lagging;
        // Counters and failures on the shared engine are reset for each case.
        engine->reprojections = 0;
        engine->reprojectFailure =
            k.failing ? std::make_exception_ptr(std::runtime_error("disk je plný")) : std::exception_ptr();
        AppCubit& c = makeTimedCubit(s);
        const int revision = c.dataRevision();
        QStringList statuses;
        // Records each status change as text, " @ " and progress (-1 when it has none), or "-"
        // when the status is cleared.
        QObject::connect(&c, &AppCubit::syncStatusChanged, &c, [&] {
            const std::optional<SyncStatus>& st = c.state().syncStatus;
            statuses << (st ? st->text() + QStringLiteral(" @ ") +
                                  QString::number(st->progress().value_or(-1))
                            : QStringLiteral("-"));
        });
        QSignalSpy published(&c, &AppCubit::stateChanged);

        run(c.boot());
        settle();
        EXPECT_EQ(statuses, k.statuses);
        EXPECT_EQ(state().snack ? state().snack->text() : QStringLiteral("-"), k.bar);
        EXPECT_EQ(c.dataRevision() - revision, k.reloads);
        // A rebuild runs only when the projection lags and no onboarding is due; a due onboarding
        // without a login rebuilds nothing.
        EXPECT_EQ(engine->reprojections, k.lagging && !k.pending ? 1 : 0);
        EXPECT_EQ(engine->probes, 0); // no server call
        // With no rebuild, boot publishes no state at all.
        if (!k.lagging || k.pending) {
            EXPECT_EQ(published.count(), 0);
        }
        // Drops the cubit so the next case builds a fresh one on the reset engine.
        cubit.reset();
    }
}

} // namespace
