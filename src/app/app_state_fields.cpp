#include "app/app_state_fields.h"

#include "app/app_state.h"

namespace {

bool sameKarty(const db::KartaMap& a, const db::KartaMap& b) {
    if (a.size() != b.size())
        return false;
    if (a.entries().constData() == b.entries().constData())
        return true;
    for (const auto& [id, karta] : a) {
        const Karta* other = b.find(id);
        if (!other || !(*other == karta) || other->lastObjed() != karta.lastObjed())
            return false;
    }
    return true;
}

bool sameKarty(const std::optional<db::KartaMap>& a, const std::optional<db::KartaMap>& b) {
    if (!a || !b)
        return a.has_value() == b.has_value();
    return sameKarty(*a, *b);
}

} // namespace

AppStateFields changedFields(const AppState& a, const AppState& b) {
    AppStateFields changed;
    const auto mark = [&changed](AppStateField field, bool same) {
        if (!same)
            changed.set(std::size_t(field));
    };
    using F = AppStateField;
    mark(F::appVersion, a.appVersion == b.appVersion);
    mark(F::username, a.username == b.username);
    mark(F::password, a.password == b.password);
    mark(F::navSelected, a.navSelected == b.navSelected);
    mark(F::snack, a.snack == b.snack);
    mark(F::syncStatus, a.syncStatus == b.syncStatus);
    mark(F::isOffline, a.isOffline == b.isOffline);
    mark(F::syncError, a.syncError == b.syncError);
    mark(F::syncErrorIsAuth, a.syncErrorIsAuth == b.syncErrorIsAuth);
    mark(F::syncErrorIsInternal, a.syncErrorIsInternal == b.syncErrorIsInternal);
    mark(F::hasUnsyncedOps, a.hasUnsyncedOps == b.hasUnsyncedOps);
    mark(F::dataRevision, a.dataRevision == b.dataRevision);
    mark(F::isSyncing, a.isSyncing == b.isSyncing);
    mark(F::onboardPending, a.onboardPending == b.onboardPending);
    mark(F::onboardFresh, a.onboardFresh == b.onboardFresh);
    mark(F::appTheme, a.appTheme == b.appTheme);
    mark(F::autoCheckVersions, a.autoCheckVersions == b.autoCheckVersions);
    mark(F::showQuickObjednavka, a.showQuickObjednavka == b.showQuickObjednavka);
    mark(F::showQuickPoznamka, a.showQuickPoznamka == b.showQuickPoznamka);
    mark(F::showHelpIcon, a.showHelpIcon == b.showHelpIcon);
    mark(F::firstHelpShown, a.firstHelpShown == b.firstHelpShown);
    mark(F::historySize, a.historySize == b.historySize);
    mark(F::katSortByTo, a.katSortByTo == b.katSortByTo);
    mark(F::vyrSort, a.vyrSort == b.vyrSort);
    mark(F::listStyle, a.listStyle == b.listStyle);
    mark(F::objedLayout, a.objedLayout == b.objedLayout);
    mark(F::kartaActions, a.kartaActions == b.kartaActions);
    mark(F::allKarty, sameKarty(a.allKarty, b.allKarty));
    mark(F::visibleKarty, a.visibleKarty == b.visibleKarty);
    mark(F::starredKarty, a.starredKarty == b.starredKarty);
    mark(F::lastQuery, a.lastQuery == b.lastQuery);
    mark(F::selectedKartaId, a.selectedKartaId == b.selectedKartaId);
    mark(F::planFocusedDay, a.planFocusedDay == b.planFocusedDay);
    mark(F::planSelectedDay, a.planSelectedDay == b.planSelectedDay);
    mark(F::planPoznMonth, a.planPoznMonth == b.planPoznMonth);
    mark(F::poznTodayOpen, a.poznTodayOpen == b.poznTodayOpen);
    mark(F::vykazDate, a.vykazDate == b.vykazDate);
    mark(F::vypis, a.vypis == b.vypis);
    mark(F::objednavky, a.objednavky == b.objednavky);
    mark(F::objednavkySelectedIds, a.objednavkySelectedIds == b.objednavkySelectedIds);
    return changed;
}
