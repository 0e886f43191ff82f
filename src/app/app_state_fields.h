#pragma once

#include "app/state_fields.h"

struct AppState;

// Every field of AppState, one a line (see state_fields.h for the verbs and the ways QML sees a field).
// A new field goes here, and only here, with its type and default; the state, its change set, the
// diff, the holder's property, getter and signal follow from this line.
// clang-format off
#define APP_STATE_FIELDS(FIXED, SET, CLEARABLE) \
    FIXED(QString, appVersion, AS_IS) /* the running program's version */ \
    SET(std::optional<QString>, username, TEXT) /* absent or "" = not logged in */ \
    SET(std::optional<QString>, password, NONE) /* the password digest */ \
    SET(int, navSelected, AS_IS, 0) /* home tab: Karty, Plánovač, Odesílání, Výkaz */ \
    CLEARABLE(std::optional<Snack>, snack, VARIANT, nullSnack) /* the message bar to show */ \
    CLEARABLE(std::optional<SyncStatus>, syncStatus, VARIANT, nullSyncStatus) \
    SET(bool, isOffline, AS_IS, false) /* the last run or credential check did not reach the server */ \
    SET(bool, syncError, AS_IS, false) /* ... failed with a server fault or an internal error */ \
    SET(bool, syncErrorIsAuth, AS_IS, false) /* ... that fault was a wrong user name or password */ \
    SET(bool, syncErrorIsInternal, AS_IS, false) /* ... that failure was an error of the client */ \
    SET(bool, hasUnsyncedOps, AS_IS, false) /* the log holds local operations not yet pushed */ \
    SET(int, dataRevision, AS_IS, 0) /* raised after every reload of all home panels */ \
    SET(bool, isSyncing, AS_IS, false) /* the synchronisation indicator */ \
    SET(bool, onboardPending, AS_IS, false) /* this device still has to adopt the user's data */ \
    SET(bool, onboardFresh, AS_IS, false) /* ... in the foreground, behind the hold screen */ \
    SET(vzhled::AppThemeEnum, appTheme, AS_IS, vzhled::AppThemeEnum::light) \
    FIXED(bool, autoCheckVersions, AS_IS, true) /* timer checks are allowed; nothing changes it */ \
    SET(bool, showQuickObjednavka, AS_IS, false) /* quick-order button on the card list */ \
    SET(bool, showQuickPoznamka, AS_IS, false) /* quick-reminder button on the card list */ \
    SET(bool, showHelpIcon, AS_IS, true) \
    SET(bool, firstHelpShown, AS_IS, false) \
    FIXED(qint64, historySize, INT, 10) /* latest confirmed orders the order history uses */ \
    SET(bool, katSortByTo, AS_IS, false) /* categories in catalogue order instead of alphabetically */ \
    SET(razeni::VyrSort, vyrSort, AS_IS, razeni::VyrSort::jmeno) \
    SET(vzhled::ListStyle, listStyle, AS_IS, vzhled::ListStyle::tabulka) \
    SET(vzhled::ObjedLayout, objedLayout, AS_IS, vzhled::ObjedLayout::auto_) \
    SET(vzhled::KartaActions, kartaActions, AS_IS, vzhled::KartaActions::vpravoDole) \
    SET(std::optional<db::KartaMap>, allKarty, OWN) /* every card by id_karty; absent until loaded */ \
    SET(QList<qint64>, visibleKarty, OWN) /* the cards matching lastQuery, in display order */ \
    SET(QSet<qint64>, starredKarty, IDS) \
    SET(QString, lastQuery, AS_IS) /* the text of the card search */ \
    CLEARABLE(std::optional<qint64>, selectedKartaId, VARIANT, nullSelectedKartaId) /* the wide cards tab's detail */ \
    SET(QDateTime, planFocusedDay, AS_IS) /* a day of the month the planner shows */ \
    SET(std::optional<QDateTime>, planSelectedDay, VARIANT) \
    SET(QList<Poznamka>, planPoznMonth, OWN) /* the reminders of the planner's month */ \
    SET(qint64, poznTodayOpen, INT, 0) /* open reminders due today */ \
    SET(QDateTime, vykazDate, AS_IS) /* a day of the month the report tab shows */ \
    SET(std::optional<Vypis>, vypis, VARIANT) /* the statement of that month, for C++ view models */ \
    SET(QList<Objednavka>, objednavky, OWN) /* the unsent orders */ \
    SET(QSet<qint64>, objednavkySelectedIds, IDS) /* the unsent orders marked for sending */
// clang-format on

// AppStateField: the fields of AppState in the list's order; AppStateFields: a set of them.
STATE_FIELD_ENUM(AppStateField, AppStateFields, APP_STATE_FIELDS);

// The fields whose values differ. Lists and sets compare element by element, records by their own
// equality; the cards also by their latest delivery date, which the card list shows. Collections that
// share their data compare equal at once.
AppStateFields changedFields(const AppState& a, const AppState& b);
