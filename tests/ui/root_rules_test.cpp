// The decisions of the root, home and login screens.
#include "ui/login/edit_username.h"
#include "ui/login/login_status.h"
#include "ui/root/root_rules.h"

#include <gtest/gtest.h>

namespace {

// Starts from an empty stored map with user "ada", so the unchanged state is a logged-in user.
// Each case then applies its own change.
AppState state(const std::function<void(AppState&)>& change) {
    AppState s = AppState::fromMap({}, QStringLiteral("2.0.0"));
    s.username = QStringLiteral("ada");
    change(s);
    return s;
}

} // namespace

// Login is shown without a user name, or when a first onboarding fails on the credentials. Any
// other failure or wait during a first onboarding holds. Onboarding in the background, or a login
// error outside onboarding, stays home.
TEST(RootRules, TheRootIsTheLoginTheHoldScreenOrHome) {
    using ui::RootScreen;
    const struct {
        const char* name;
        std::function<void(AppState&)> change;
        RootScreen expected;
    } cases[] = {
        {"no user name", [](AppState& s) { s.username.reset(); }, RootScreen::Login},
        {"an empty user name", [](AppState& s) { s.username = QString(); }, RootScreen::Login},
        {"fresh onboarding failed on the login",
         [](AppState& s) { s.onboardPending = s.onboardFresh = s.syncError = s.syncErrorIsAuth = true; },
         RootScreen::Login},
        {"fresh onboarding failed otherwise",
         [](AppState& s) { s.onboardPending = s.onboardFresh = s.syncError = true; },
         RootScreen::OnboardingHold},
        {"fresh onboarding pending", [](AppState& s) { s.onboardPending = s.onboardFresh = true; },
         RootScreen::OnboardingHold},
        {"background onboarding pending", [](AppState& s) { s.onboardPending = true; }, RootScreen::Home},
        {"a login error outside onboarding", [](AppState& s) { s.syncError = s.syncErrorIsAuth = true; },
         RootScreen::Home},
        {"logged in", [](AppState&) {}, RootScreen::Home},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ui::rootScreenFor(state(c.change)), c.expected) << c.name;
}

// No error is given as "-". Offline, internal and server failures each have a text. The text is
// withheld while a sync runs or a sync status is shown.
TEST(RootRules, TheHoldScreenNamesTheFailureOnlyWhenNothingRuns) {
    const auto hold = [](const std::function<void(AppState&)>& change) {
        return ui::holdScreenError(state(change)).value_or(QStringLiteral("-"));
    };
    EXPECT_EQ(hold([](AppState&) {}), "-");
    EXPECT_EQ(hold([](AppState& s) { s.isOffline = true; }),
              "Nepodařilo se spojit se serverem. Zkontrolujte připojení a zkuste to znovu.");
    EXPECT_EQ(hold([](AppState& s) { s.syncError = s.syncErrorIsInternal = true; }),
              "Vyskytla se chyba v aplikaci. Zkuste to prosím znovu; problém jsme zaznamenali.");
    EXPECT_EQ(hold([](AppState& s) { s.syncError = true; }),
              "Chyba na straně serveru. Zkuste to prosím za chvíli znovu.");
    EXPECT_EQ(hold([](AppState& s) { s.isOffline = s.isSyncing = true; }), "-");
    EXPECT_EQ(hold([](AppState& s) {
                  s.syncError = true;
                  s.syncStatus = SyncStatus(QStringLiteral("Stahuji změny"));
              }),
              "-");
}

// 0.124 is 12.4 and rounds to 12. 0.125 is exactly 12.5 and rounds up to 13. An unknown progress
// shows an ellipsis.
TEST(RootRules, TheProgressPercentageRoundsHalfAwayFromZero) {
    EXPECT_EQ(ui::progressPercentText(0.124), "12 %");
    EXPECT_EQ(ui::progressPercentText(0.125), "13 %");
    EXPECT_EQ(ui::progressPercentText(0.0), "0 %");
    EXPECT_EQ(ui::progressPercentText(1.0), "100 %");
    EXPECT_EQ(ui::progressPercentText(std::nullopt), "…");
}

// Tab 6 maps to 2 and -1 to 3, so negative tabs also land in 0..3. Tab 3's title names the month
// of the date given.
TEST(RootRules, TheHomeTitleFollowsTheTabTakenModuloFour) {
    const QDateTime may(QDate(2024, 5, 1), QTime(0, 0));
    EXPECT_EQ(ui::homeTitle(0, may), "Seznam Karet");
    EXPECT_EQ(ui::homeTitle(1, may), "Plánovač");
    EXPECT_EQ(ui::homeTitle(6, may), "Odesílání objednávek");
    EXPECT_EQ(ui::homeTitle(-1, may), ui::homeTitle(3, may));
    EXPECT_EQ(ui::homeTitle(3, may), "Výkaz z května 2024");
}

// The cases go from highest priority down. A running sync hides everything and shows a spinner. An
// internal error outranks a login error, which outranks a server error, and offline does not
// matter once an error exists. Offline with unsent changes is orange, plain offline is disabled,
// and unsent changes alone are orange.
TEST(RootRules, TheSyncButtonShowsTheFirstConditionThatHolds) {
    using Tone = ui::SyncButtonLook::Tone;
    const struct {
        std::function<void(AppState&)> change;
        const char* icon;
        Tone tone;
        const char* tooltip;
    } cases[] = {
        {[](AppState& s) { s.isSyncing = s.syncError = s.isOffline = s.hasUnsyncedOps = true; }, "",
         Tone::AppBar, "Synchronizuji…"},
        {[](AppState& s) { s.syncError = s.syncErrorIsInternal = s.syncErrorIsAuth = s.isOffline = true; },
         "sync_problem", Tone::Error,
         "Synchronizace se nezdařila — chyba v aplikaci, problém jsme zaznamenali."},
        {[](AppState& s) { s.syncError = s.syncErrorIsAuth = true; }, "sync_problem", Tone::Error,
         "Synchronizace se nezdařila — zkontrolujte přihlašovací údaje."},
        {[](AppState& s) { s.syncError = s.isOffline = true; }, "sync_problem", Tone::Error,
         "Synchronizace se nezdařila — chyba na straně serveru."},
        {[](AppState& s) { s.isOffline = s.hasUnsyncedOps = true; }, "cloud_off", Tone::Orange,
         "Offline — neodeslané změny čekají na připojení."},
        {[](AppState& s) { s.isOffline = true; }, "cloud_off", Tone::Disabled,
         "Offline — server není dostupný."},
        {[](AppState& s) { s.hasUnsyncedOps = true; }, "cloud_upload", Tone::Orange,
         "Neuložené změny — čekají na odeslání."},
        {[](AppState&) {}, "cloud_done", Tone::Normal, "Synchronizováno."},
    };
    for (const auto& c : cases) {
        const ui::SyncButtonLook look = ui::syncButtonLook(state(c.change));
        // The spinner stands in for the icon, so it shows exactly when the icon is empty.
        EXPECT_EQ(look.spinner, QString(c.icon).isEmpty()) << c.tooltip;
        EXPECT_EQ(look.icon, c.icon) << c.tooltip;
        EXPECT_EQ(look.tone, c.tone) << c.tooltip;
        EXPECT_EQ(look.tooltip, QString::fromUtf8(c.tooltip));
    }
}

// A wrong login is shown at full tone. Internal and server failures name the "Pokračovat" button.
// Being offline is muted. A running check with its status hides any earlier failure.
TEST(RootRules, TheLoginStatusLineNamesTheLastFailureAndNothingWhileACheckRuns) {
    const auto status = [](const std::function<void(AppState&)>& change) {
        return ui::loginStatus(state(change));
    };
    EXPECT_EQ(status([](AppState&) {}), ui::LoginStatus{});
    const ui::LoginStatus wrong = status([](AppState& s) { s.syncError = s.syncErrorIsAuth = true; });
    EXPECT_EQ(wrong.text,
              "Špatné uživatelské jméno nebo heslo. Zkontrolujte prosím údaje a zkuste to znovu.");
    EXPECT_FALSE(wrong.muted);
    EXPECT_EQ(status([](AppState& s) { s.syncError = s.syncErrorIsInternal = true; }).text,
              "Vyskytla se chyba v aplikaci. Zkuste to prosím znovu (Pokračovat); problém jsme zaznamenali.");
    EXPECT_EQ(status([](AppState& s) { s.syncError = true; }).text,
              "Chyba na straně serveru. Zkuste to prosím za chvíli znovu (Pokračovat).");
    const ui::LoginStatus offline = status([](AppState& s) { s.isOffline = true; });
    EXPECT_EQ(offline.text, "Nepodařilo se spojit se serverem. Zkontrolujte připojení a zkuste to znovu.");
    EXPECT_TRUE(offline.muted);
    EXPECT_EQ(status([](AppState& s) {
                  s.syncError = s.syncErrorIsAuth = true;
                  s.syncStatus = SyncStatus(QStringLiteral("Kontrola přihlašovacích údajů"));
              }),
              ui::LoginStatus{});
}

// Outside editing, saving needs both a name and a password. While editing it needs a new password,
// even when the name changed. Any non-empty name, a blank included, counts as having a name.
TEST(LoginFields, TheButtonsFollowTheFields) {
    const struct {
        const char* name;
        ui::LoginFields fields;
        bool save;
        bool reset;
    } cases[] = {
        {"both empty", {}, false, false},
        {"only a name", {.username = "ada"}, false, true},
        {"only a password", {.password = "x"}, false, false},
        {"a blank counts as a name", {.username = " "}, false, true},
        {"both, first run", {.username = "ada", .password = "x"}, true, true},
        {"editing, unchanged", {.startUsername = "ada", .username = "ada", .editing = true}, false, true},
        {"editing, a new password",
         {.startUsername = "ada", .username = "ada", .password = "x", .editing = true},
         true,
         true},
        {"editing, another name without a password",
         {.startUsername = "ada", .username = "bob", .editing = true},
         false,
         true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.fields.canSave(), c.save) << c.name;
        EXPECT_EQ(c.fields.hasUsername(), c.reset) << c.name;
    }
    // The name is compared with the one editing started from: "ad" against "ada" counts as a
    // change.
    EXPECT_TRUE(
        (ui::LoginFields{.startUsername = "ada", .username = "ad", .editing = true}).userChangedStuff());
    EXPECT_FALSE(
        (ui::LoginFields{.startUsername = "ada", .username = "ada", .editing = true}).userChangedStuff());
}
