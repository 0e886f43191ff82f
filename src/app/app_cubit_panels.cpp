// AppCubit: the reloads of the home panels, the card search and the selections.
#include "app/app_cubit.h"

#include "app/app_log.h"
#include "app/spawn.h"
#include "core/db/db.h"
#include "core/misc/clock.h"
#include "core/misc/dates.h"

#include <QPointer>

namespace {

// The query is split at every single space, so doubled, leading or trailing spaces produce empty
// words that go to DB::searchKarty as they are; for example "a  b" gives the three words "a", "",
// "b".
QStringList queryWords(const QString& query) {
    return query.split(QLatin1Char(' '));
}

// Year and month of a day, to tell whether a later load still belongs to the shown month.
int monthOf(const QDateTime& day) {
    // Year and month are folded into one count of months, so neighbouring months differ by exactly
    // one even across a year boundary: month 12 of year Y gives Y*12+12, and month 1 of year Y+1
    // gives Y*12+13.
    const QDate date = day.date();
    return date.year() * 12 + date.month();
}

} // namespace

// The panels reload one after another, each awaited before the next starts. After every await the
// QPointer check ends the chain if the cubit was destroyed meanwhile, because each later step
// reads its members. dataRevision rises only after all five steps have finished.
QCoro::Task<void> AppCubit::reloadPanely() {
    const QPointer<AppCubit> alive(this);
    co_await reloadKarty();
    if (!alive)
        co_return;
    co_await reloadVypis();
    if (!alive)
        co_return;
    co_await reloadUnsent();
    if (!alive)
        co_return;
    co_await reloadPlan();
    if (!alive)
        co_return;
    co_await refreshUnsyncedFlag();
    if (!alive)
        co_return;
    update([](const AppState& s) { return s.copyWith({.dataRevision = s.dataRevision + 1}); });
}

// The starred set is read first because the search needs it to rank or filter by star. The same
// set is then published with the cards and the visible list.
QCoro::Task<void> AppCubit::reloadKarty() {
    const QPointer<AppCubit> alive(this);
    qint64 started = misc::millisNow();
    QSet<qint64> starred = co_await DB::getStarredKarty();
    misc::took(started, QStringLiteral("DB.getStarredKarty(), got #%1").arg(starred.size()));
    if (!alive)
        co_return;
    // The cards and the search go to the database thread together: the search does not wait for the
    // cards to reach this thread, which at start-up is building the home screen meanwhile.
    started = misc::millisNow();
    // Both database tasks are created before either is awaited, so they run side by side on the
    // database thread.
    auto readKarty = DB::getKarty();
    // The query is copied before any await, so the loop below can tell whether a newer text
    // arrived during the waits.
    QString query = m_state.lastQuery;
    auto search = DB::searchKarty(queryWords(query), starred);
    db::KartaMap karty = co_await std::move(readKarty);
    misc::took(started, QStringLiteral("DB.getKarty(), got #%1").arg(karty.size()));
    QList<qint64> visible = co_await std::move(search);
    if (!alive)
        co_return;
    // A search typed meanwhile may publish before this one: then the new text is searched again, so
    // that the list always belongs to the text shown.
    while (m_state.lastQuery != query) {
        // Each round searches the newest text with the same starred set. The loop stops only when
        // no new text was typed during the last search.
        query = m_state.lastQuery;
        auto again = DB::searchKarty(queryWords(query), starred);
        visible = co_await std::move(again);
        if (!alive)
            co_return;
    }
    // Cards, visible ids and starred ids are published in one change, so a listener never sees a
    // visible list that refers to cards not yet loaded.
    publish({.allKarty = karty, .visibleKarty = visible, .starredKarty = starred});
}

// The query is taken by value because the coroutine outlives the caller's argument. The starred
// set comes from the current state, so it is the one the last reloadKarty published.
QCoro::Task<void> AppCubit::filterKartyFor(QString query) {
    const QPointer<AppCubit> alive(this);
    qCDebug(app::lcApp).noquote() << QStringLiteral("filtering for '") + query + QLatin1Char('\'');
    qCDebug(app::lcApp).noquote() << QStringLiteral("filter before: ") + m_state.toString();
    const qint64 started = misc::millisNow();
    auto search = DB::searchKarty(queryWords(query), m_state.starredKarty);
    QList<qint64> visible = co_await std::move(search);
    misc::took(started, QStringLiteral("DB.searchKarty, got %1 items").arg(visible.size()));
    if (!alive)
        co_return;
    // lastQuery is stored in the same change as its result list. This is the value that
    // reloadKarty compares with its own copy to decide whether to search again.
    update([&](const AppState& s) { return s.copyWith({.visibleKarty = visible, .lastQuery = query}); });
    qCDebug(app::lcApp).noquote() << QStringLiteral("filter after: ") + m_state.toString();
}

QCoro::Task<void> AppCubit::reloadVypis() {
    const QPointer<AppCubit> alive(this);
    // The month is taken before the await, and the check inside update compares it with the state
    // as it is when the result arrives.
    const QDate month = m_state.vykazDate.date();
    const qint64 started = misc::millisNow();
    auto read = DB::getVypis(month.year(), month.month());
    Vypis vypis = co_await std::move(read);
    misc::took(started, QStringLiteral("DB.Vypis()"));
    if (!alive)
        co_return;
    update([&](const AppState& s) {
        // The report has moved to another month meanwhile; that month's load publishes.
        if (monthOf(s.vykazDate) != month.year() * 12 + month.month())
            return s;
        return s.copyWith({.vypis = vypis});
    });
}

QCoro::Task<void> AppCubit::reloadUnsent() {
    const QPointer<AppCubit> alive(this);
    const qint64 started = misc::millisNow();
    // Only orders with stav 0 are read here; this list is what the send tab shows and selects
    // from.
    auto read = DB::getObjednavky(db::ObjednavkyQuery{.stav = 0});
    QList<Objednavka> orders = co_await std::move(read);
    misc::took(started, QStringLiteral("DB.getObjednavky, got #%1").arg(orders.size()));
    if (!alive)
        co_return;
    QSet<qint64> listed;
    for (const Objednavka& o : orders)
        listed.insert(o.id_objed());
    // The selection is cut down to the ids still listed, so a selected order that has disappeared
    // cannot be sent or confirmed later; for example, selected {1,2,5} and listed {2,5,7} leave
    // {2,5}.
    update([&](const AppState& s) {
        QSet<qint64> selected = s.objednavkySelectedIds;
        selected.intersect(listed);
        return s.copyWith({.objednavky = orders, .objednavkySelectedIds = selected});
    });
}

QCoro::Task<void> AppCubit::reloadPlan() {
    const QPointer<AppCubit> alive(this);
    const QDateTime focused = m_state.planFocusedDay;
    // The month is taken from the focused day before any await and compared again before
    // publishing.
    const QDate first(focused.date().year(), focused.date().month(), 1);
    const QString from = misc::fmtDbDate(QDateTime(first, QTime(0, 0)));
    // Day 31 of the month as calendar arithmetic gives it: in a shorter month a day of the next one.
    const QString to = misc::fmtDbDate(QDateTime(first.addDays(30), QTime(0, 0)));
    qCDebug(app::lcApp).noquote() << "_prefetchEvents: ";
    const qint64 started = misc::millisNow();
    auto read = DB::getPoznamky(db::PoznamkyQuery{.date_from = from, .date_to = to, .forceLoadKarty = true});
    QList<Poznamka> poznamky = co_await std::move(read);
    misc::took(started, QStringLiteral("_prefetchEvents, %1 -> <%2, %3>, got #%4")
                            .arg(focused.toString(Qt::ISODate), from, to)
                            .arg(poznamky.size()));
    if (!alive)
        co_return;
    // "today" is read after the month's notes arrive, and the open-note count is taken relative to
    // it. m_planDay records the day that the published count belongs to.
    const QString today = misc::fmtDbDate(misc::now());
    auto count = DB::countOpenPoznamky(today);
    const qint64 open = co_await std::move(count);
    if (!alive)
        co_return;
    // The planner has moved to another month meanwhile; that month's load publishes.
    if (monthOf(m_state.planFocusedDay) != monthOf(focused))
        co_return;
    // m_planDay changes only when this load publishes; a load for a month that is no longer shown
    // leaves it untouched.
    m_planDay = today;
    publish({.planPoznMonth = poznamky, .poznTodayOpen = open});
}

QCoro::Task<void> AppCubit::refreshUnsyncedFlag() {
    const QPointer<AppCubit> alive(this);
    // The engine pointer is copied into a local, so the engine stays alive across the await even
    // if the member is replaced meanwhile.
    const std::shared_ptr<AppEngine> syncEngine = m_engine;
    auto ask = syncEngine->hasUnpushed();
    const bool unsynced = co_await std::move(ask);
    if (!alive)
        co_return;
    publish({.hasUnsyncedOps = unsynced});
}

void AppCubit::startReloadPanely() {
    // Each start* wrapper hands its coroutine to app::spawn under a label, so callers that cannot
    // await it can still run it.
    app::spawn(reloadPanely(), QStringLiteral("AppCubit.reloadPanely"));
}

void AppCubit::startFilterKartyFor(const QString& query) {
    app::spawn(filterKartyFor(query), QStringLiteral("AppCubit.filterKartyFor"));
}

void AppCubit::startReloadVypis() {
    app::spawn(reloadVypis(), QStringLiteral("AppCubit.reloadVypis"));
}

void AppCubit::startReloadUnsent() {
    app::spawn(reloadUnsent(), QStringLiteral("AppCubit.reloadUnsent"));
}

void AppCubit::startReloadPlan() {
    app::spawn(reloadPlan(), QStringLiteral("AppCubit.reloadPlan"));
}

void AppCubit::regScroller(int tab, std::function<void()> callback) {
    // insert replaces any callback already registered for the same tab.
    m_scrollers.insert(tab, std::move(callback));
}

void AppCubit::scrollTop(int tab) {
    app::guardEntry(QStringLiteral("AppCubit.scrollTop"), [&] {
        // A tab with no registration, or with an empty callback, makes scrolling do nothing.
        const auto it = m_scrollers.constFind(tab);
        if (it != m_scrollers.cend() && *it)
            (*it)();
    });
}

// --- Selections

void AppCubit::setNavSelected(int index) {
    app::guardEntry(QStringLiteral("AppCubit.setNavSelected"), [&] { publish({.navSelected = index}); });
}

void AppCubit::setVykazDate(const QDateTime& day) {
    app::guardEntry(QStringLiteral("AppCubit.setVykazDate"), [&] { publish({.vykazDate = day}); });
}

void AppCubit::selectKarta(const QVariant& id) {
    app::guardEntry(QStringLiteral("AppCubit.selectKarta"), [&] {
        // A null id, or one that does not convert to a whole number, clears the selection; for
        // example the string "12" selects 12, and "abc" sets nullSelectedKartaId.
        bool isNumber = false;
        const qint64 key = id.toLongLong(&isNumber);
        if (id.isNull() || !isNumber)
            publish({.nullSelectedKartaId = true});
        else
            publish({.selectedKartaId = key});
    });
}

void AppCubit::plannerPageChanged(const QDateTime& day) {
    app::guardEntry(QStringLiteral("AppCubit.plannerPageChanged"), [&] {
        // The focused day is published before reloadPlan starts, because reloadPlan reads
        // planFocusedDay at its start to choose the month it loads.
        publish({.planFocusedDay = day, .planSelectedDay = day});
        app::spawn(reloadPlan(), QStringLiteral("AppCubit.reloadPlan"));
    });
}

void AppCubit::plannerDayPick(const QDateTime& selectedDay, const QDateTime& focusedDay) {
    // Picking a day only moves the selection and focus and starts no reload; a focus in another
    // month is loaded only through plannerPageChanged or startReloadPlan.
    app::guardEntry(QStringLiteral("AppCubit.plannerDayPick"),
                    [&] { publish({.planFocusedDay = focusedDay, .planSelectedDay = selectedDay}); });
}

void AppCubit::toggleObjed(qint64 id) {
    app::guardEntry(QStringLiteral("AppCubit.toggleObjed"), [&] {
        // remove returns whether the id was present, and insert runs only when it was not; for
        // example, toggling 3 in {3} gives {}, and toggling 4 gives {3,4}.
        update([id](const AppState& s) {
            QSet<qint64> selected = s.objednavkySelectedIds;
            if (!selected.remove(id))
                selected.insert(id);
            return s.copyWith({.objednavkySelectedIds = selected});
        });
    });
}

void AppCubit::selectAll() {
    app::guardEntry(QStringLiteral("AppCubit.selectAll"), [&] {
        qCDebug(app::lcApp).noquote() << "selectAll";
        // "All" means the orders currently in the state, not those in the database.
        update([](const AppState& s) {
            QSet<qint64> all;
            for (const Objednavka& o : s.objednavky)
                all.insert(o.id_objed());
            return s.copyWith({.objednavkySelectedIds = all});
        });
    });
}

void AppCubit::selectNone() {
    app::guardEntry(QStringLiteral("AppCubit.selectNone"), [&] {
        qCDebug(app::lcApp).noquote() << "selectNone";
        publish({.objednavkySelectedIds = QSet<qint64>()});
    });
}
