#pragma once

#include "app/snack.h"
#include "app/sync_status.h"
#include "app/view_settings.h"
#include "core/data_models/objednavka.h"
#include "core/data_models/poznamka.h"
#include "core/data_models/vypis.h"
#include "core/db/karty.h"
#include "core/remote/credentials.h"
#include "core/sqlite/options.h"

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>

struct AppStateChanges;

// The one application-wide state: the login, the outcome and progress of synchronisation, the message
// bar, the persisted view settings and the data of the four home panels with the selections in them.
// A value never changes; every change is a new value made with copyWith and published by AppCubit.
struct AppState {
    AppState(QDateTime planFocusedDay, QString appVersion, QDateTime vykazDate);

    // Built from the start-up options and the program's version; every day field is the first day of
    // the current month. Options that cannot be read fall back to the field's default.
    static AppState fromMap(const db::OptionMap& options, const QString& version);
    // The persisted view settings: exactly the eleven option keys, in their fixed order.
    db::OptionMap toMap() const;

    AppState copyWith(const AppStateChanges& changes) const;

    // [user name, password digest], each "" when absent.
    remote::Credentials credentials() const;
    // The reminders of planPoznMonth due on that day, in their order; none for an absent day.
    QList<Poznamka> poznForDay(const std::optional<QDateTime>& day) const;
    // The unsent orders marked for sending, in the order of objednavky.
    QList<Objednavka> selectedObjeds() const;
    // Every unsent order is marked (also when there are none).
    bool allUnsentSelected() const;
    // The four view settings of a preset replaced.
    AppState withPreset(VzhledPreset preset) const;
    // The first preset whose four settings this state already holds.
    std::optional<VzhledPreset> activePreset() const;

    // The debug text; never holds the password digest.
    QString toString() const;

    friend bool operator==(const AppState& a, const AppState& b);

    QString appVersion;                // the running program's version
    std::optional<QString> username{}; // absent or "" = not logged in
    std::optional<QString> password{}; // the password digest
    int navSelected = 0;               // home tab: Karty, Plánovač, Odesílání, Výkaz
    std::optional<Snack> snack{};      // the message bar to show
    std::optional<SyncStatus> syncStatus{};
    bool isOffline = false;           // the last run or credential check did not reach the server
    bool syncError = false;           // ... failed with a server fault or an internal error
    bool syncErrorIsAuth = false;     // ... that fault was a wrong user name or password
    bool syncErrorIsInternal = false; // ... that failure was an error of the client
    bool hasUnsyncedOps = false;      // the log holds local operations not yet pushed
    int dataRevision = 0;             // raised after every reload of all home panels
    bool isSyncing = false;           // the synchronisation indicator
    bool onboardPending = false;      // this device still has to adopt the user's data
    bool onboardFresh = false;        // ... in the foreground, behind the hold screen
    AppThemeEnum appTheme = AppThemeEnum::light;
    bool autoCheckVersions = true;    // timer checks are allowed; nothing changes it
    bool showQuickObjednavka = false; // quick-order button on the card list
    bool showQuickPoznamka = false;   // quick-reminder button on the card list
    bool showHelpIcon = true;
    bool firstHelpShown = false;
    qint64 historySize = 10;  // latest confirmed orders the order history uses
    bool katSortByTo = false; // categories in catalogue order instead of alphabetically
    VyrSort vyrSort = VyrSort::jmeno;
    ListStyle listStyle = ListStyle::tabulka;
    ObjedLayout objedLayout = ObjedLayout::auto_;
    KartaActions kartaActions = KartaActions::vpravoDole;
    std::optional<db::KartaMap> allKarty{}; // every card by id_karty; absent until loaded
    QList<qint64> visibleKarty{};           // the cards matching lastQuery, in display order
    QSet<qint64> starredKarty{};
    QString lastQuery{};                     // the text of the card search
    std::optional<qint64> selectedKartaId{}; // the card in the detail pane of the wide cards tab
    QDateTime planFocusedDay;                // a day of the month the planner shows
    std::optional<QDateTime> planSelectedDay{};
    QList<Poznamka> planPoznMonth{};      // the reminders of the planner's month
    qint64 poznTodayOpen = 0;             // open reminders due today
    QDateTime vykazDate;                  // a day of the month the report tab shows
    std::optional<Vypis> vypis{};         // the statement of that month
    QList<Objednavka> objednavky{};       // the unsent orders
    QSet<qint64> objednavkySelectedIds{}; // the unsent orders marked for sending
};

// The arguments of AppState::copyWith: a value that is given replaces the field; a null flag makes
// the field absent and wins over a value given for it. appVersion, autoCheckVersions and historySize
// are always copied; username, password, allKarty, planSelectedDay and vypis can be replaced but
// never made absent.
struct AppStateChanges {
    std::optional<QString> username{};
    std::optional<QString> password{};
    std::optional<int> navSelected{};
    std::optional<Snack> snack{};
    std::optional<SyncStatus> syncStatus{};
    std::optional<bool> isOffline{};
    std::optional<bool> syncError{};
    std::optional<bool> syncErrorIsAuth{};
    std::optional<bool> syncErrorIsInternal{};
    std::optional<bool> hasUnsyncedOps{};
    std::optional<int> dataRevision{};
    std::optional<bool> isSyncing{};
    std::optional<bool> onboardPending{};
    std::optional<bool> onboardFresh{};
    std::optional<AppThemeEnum> appTheme{};
    std::optional<bool> showQuickObjednavka{};
    std::optional<bool> showQuickPoznamka{};
    std::optional<bool> showHelpIcon{};
    std::optional<bool> firstHelpShown{};
    std::optional<bool> katSortByTo{};
    std::optional<VyrSort> vyrSort{};
    std::optional<ListStyle> listStyle{};
    std::optional<ObjedLayout> objedLayout{};
    std::optional<KartaActions> kartaActions{};
    std::optional<db::KartaMap> allKarty{};
    std::optional<QList<qint64>> visibleKarty{};
    std::optional<QSet<qint64>> starredKarty{};
    std::optional<QString> lastQuery{};
    std::optional<qint64> selectedKartaId{};
    std::optional<QDateTime> planFocusedDay{};
    std::optional<QDateTime> planSelectedDay{};
    std::optional<QList<Poznamka>> planPoznMonth{};
    std::optional<qint64> poznTodayOpen{};
    std::optional<QDateTime> vykazDate{};
    std::optional<Vypis> vypis{};
    std::optional<QList<Objednavka>> objednavky{};
    std::optional<QSet<qint64>> objednavkySelectedIds{};
    bool nullSnack = false;
    bool nullSyncStatus = false;
    bool nullSelectedKartaId = false;
};
