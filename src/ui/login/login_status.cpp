/*
 * Picks the login screen's status line from the app state; the first matching case wins. A set
 * syncStatus shows nothing. After that come an auth error, an internal error, any other sync
 * error, and being offline. Every shown line is muted exactly when the app is offline.
 */
#include "ui/login/login_status.h"

namespace ui {

LoginStatus loginStatus(const AppState& s) {
    if (s.syncStatus)
        return {};
    const bool muted = s.isOffline;
    // For example, offline with an auth error shows the auth message in the muted colour, not the
    // offline message.
    if (s.syncError && s.syncErrorIsAuth)
        return {QStringLiteral("error_outline"),
                QStringLiteral(
                    "Špatné uživatelské jméno nebo heslo. Zkontrolujte prosím údaje a zkuste to znovu."),
                muted};
    if (s.syncError && s.syncErrorIsInternal)
        return {QStringLiteral("bug_report"),
                QStringLiteral("Vyskytla se chyba v aplikaci. Zkuste to prosím znovu (Pokračovat); problém "
                               "jsme zaznamenali."),
                muted};
    if (s.syncError)
        return {QStringLiteral("report"),
                QStringLiteral("Chyba na straně serveru. Zkuste to prosím za chvíli znovu (Pokračovat)."),
                muted};
    if (s.isOffline)
        return {QStringLiteral("cloud_off"),
                QStringLiteral("Nepodařilo se spojit se serverem. Zkontrolujte připojení a zkuste to znovu."),
                muted};
    // No sync error and online: empty icon, so no status line.
    return {};
}

} // namespace ui
