#pragma once

#include <bitset>
#include <cstddef>

struct AppState;

// The fields of AppState in declaration order.
enum class AppStateField {
    appVersion,
    username,
    password,
    navSelected,
    snack,
    syncStatus,
    isOffline,
    syncError,
    syncErrorIsAuth,
    syncErrorIsInternal,
    hasUnsyncedOps,
    dataRevision,
    isSyncing,
    onboardPending,
    onboardFresh,
    appTheme,
    autoCheckVersions,
    showQuickObjednavka,
    showQuickPoznamka,
    showHelpIcon,
    firstHelpShown,
    historySize,
    katSortByTo,
    vyrSort,
    listStyle,
    objedLayout,
    kartaActions,
    allKarty,
    visibleKarty,
    starredKarty,
    lastQuery,
    selectedKartaId,
    planFocusedDay,
    planSelectedDay,
    planPoznMonth,
    poznTodayOpen,
    vykazDate,
    vypis,
    objednavky,
    objednavkySelectedIds,
};

inline constexpr std::size_t kAppStateFieldCount = std::size_t(AppStateField::objednavkySelectedIds) + 1;

using AppStateFields = std::bitset<kAppStateFieldCount>;

inline bool has(const AppStateFields& fields, AppStateField field) {
    return fields.test(std::size_t(field));
}

// The fields whose values differ. Lists and sets compare element by element, records by their own
// equality; the cards also by their latest delivery date, which the card list shows. Collections that
// share their data compare equal at once.
AppStateFields changedFields(const AppState& a, const AppState& b);
