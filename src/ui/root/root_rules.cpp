/*
 * Pure functions that derive the root UI from AppState: which screen to show, the hold screen's
 * error text, the progress percentage, the home title and the sync button's look. They keep no
 * state; RootLogic and HomeLogic call them on each state change.
 */
#include "ui/root/root_rules.h"

#include "core/misc/dates.h"

#include <cmath>

namespace ui {

// A missing or empty username means Login. During fresh pending onboarding, an authentication sync
// error also sends the user back to Login, and any other state of that onboarding holds on
// OnboardingHold.
RootScreen rootScreenFor(const AppState& s) {
    const bool noUser = s.username.value_or(QString()).isEmpty();
    if (noUser || (s.onboardPending && s.onboardFresh && s.syncError && s.syncErrorIsAuth))
        return RootScreen::Login;
    if (s.onboardPending && s.onboardFresh)
        return RootScreen::OnboardingHold;
    return RootScreen::Home;
}

std::optional<QString> holdScreenError(const AppState& s) {
    // There is no message while syncing or while progress is shown, or when there is neither an
    // error nor offline; being offline takes precedence over the kind of error.
    if (s.isSyncing || s.syncStatus || !(s.syncError || s.isOffline))
        return std::nullopt;
    if (s.isOffline)
        return QStringLiteral("Nepodařilo se spojit se serverem. Zkontrolujte připojení a zkuste to znovu.");
    if (s.syncErrorIsInternal)
        return QStringLiteral(
            "Vyskytla se chyba v aplikaci. Zkuste to prosím znovu; problém jsme zaznamenali.");
    return QStringLiteral("Chyba na straně serveru. Zkuste to prosím za chvíli znovu.");
}

QString progressPercentText(const std::optional<double>& progress) {
    if (!progress)
        return QStringLiteral("…");
    // Rounded to the nearest whole percent: 0.456 gives lround(45.6) = 46, so "46 %".
    return QString::number(std::lround(*progress * 100)) + QStringLiteral(" %");
}

QString homeTitle(int navSelected, const QDateTime& vykazDate) {
    // The index is wrapped into 0..3 as in HomeLogic, so 3, 7 or -1 all give the report title with
    // its month.
    switch (((navSelected % 4) + 4) % 4) {
    case 0:
        return QStringLiteral("Seznam Karet");
    case 1:
        return QStringLiteral("Plánovač");
    case 2:
        return QStringLiteral("Odesílání objednávek");
    default:
        return QStringLiteral("Výkaz z ") + misc::fmtCsMonthDate(vykazDate);
    }
}

SyncButtonLook syncButtonLook(const AppState& s) {
    using Tone = SyncButtonLook::Tone;
    // The checks run in priority order: syncing, internal error, authentication error, other
    // error, offline with unsynced changes, offline, unsynced changes, then synchronised. The
    // spinner look sets no icon.
    if (s.isSyncing)
        return {.spinner = true, .tone = Tone::AppBar, .tooltip = QStringLiteral("Synchronizuji…")};
    const QString problem = QStringLiteral("sync_problem");
    if (s.syncError && s.syncErrorIsInternal)
        return {.icon = problem,
                .tone = Tone::Error,
                .tooltip = QStringLiteral(
                    "Synchronizace se nezdařila — chyba v aplikaci, problém jsme zaznamenali.")};
    if (s.syncError && s.syncErrorIsAuth)
        return {.icon = problem,
                .tone = Tone::Error,
                .tooltip = QStringLiteral("Synchronizace se nezdařila — zkontrolujte přihlašovací údaje.")};
    if (s.syncError)
        return {.icon = problem,
                .tone = Tone::Error,
                .tooltip = QStringLiteral("Synchronizace se nezdařila — chyba na straně serveru.")};
    if (s.isOffline && s.hasUnsyncedOps)
        return {.icon = QStringLiteral("cloud_off"),
                .tone = Tone::Orange,
                .tooltip = QStringLiteral("Offline — neodeslané změny čekají na připojení.")};
    if (s.isOffline)
        return {.icon = QStringLiteral("cloud_off"),
                .tone = Tone::Disabled,
                .tooltip = QStringLiteral("Offline — server není dostupný.")};
    if (s.hasUnsyncedOps)
        return {.icon = QStringLiteral("cloud_upload"),
                .tone = Tone::Orange,
                .tooltip = QStringLiteral("Neuložené změny — čekají na odeslání.")};
    return {.icon = QStringLiteral("cloud_done"),
            .tone = Tone::Normal,
            .tooltip = QStringLiteral("Synchronizováno.")};
}

} // namespace ui
