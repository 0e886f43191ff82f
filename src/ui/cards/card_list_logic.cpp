/*
 * Backs the cards tab by following each cubit state change, deriving the list body and the card
 * for the wide pane, and emitting only what changed. The cubit is found at classBegin so the
 * search field's binding reads the opening query; setCubit drops the earlier connection first.
 * Taps and quick buttons look the card up in the loaded cards and start coroutines through
 * app::spawn, which reload the panels or the plan after the opened page or editor finishes.
 */
#include "ui/cards/card_list_logic.h"

#include "app/app_cubit.h"
#include "app/spawn.h"
#include "core/db/db.h"
#include "ui/cards/card_context.h"
#include "ui/navigation/editor_pages.h"
#include "ui/navigation/order_editor.h"
#include "ui/navigation/pages.h"
#include "ui/state/app_cubit_qml.h"
#include "ui/theme/ui_log.h"

namespace ui {

namespace {

// One flag for every list in the process, so the inconsistency is journaled once per run; tests
// reset it.
bool journaledNoMatch = false;

} // namespace

CardListLogic::CardListLogic(QObject* parent)
    : QObject(parent) {}

void CardListLogic::classBegin() {
    // Before the search field's binding reads the query the list opens with.
    if (!m_cubit)
        setCubit(appCubitOf(this));
}

void CardListLogic::componentComplete() {
    // Covers the case where no cubit could be found at classBegin.
    if (!m_cubit)
        setCubit(appCubitOf(this));
}

void CardListLogic::setCubit(AppCubit* cubit) {
    if (m_cubit)
        disconnect(m_cubit, nullptr, this, nullptr);
    m_cubit = cubit;
    if (!m_cubit)
        return;
    // Only a differing query notifies, so attaching the same cubit again does not reset the search
    // field.
    if (m_cubit->state().lastQuery != m_initialQuery) {
        m_initialQuery = m_cubit->state().lastQuery;
        emit initialQueryChanged();
    }
    connect(m_cubit, &AppCubit::stateChanged, this, &CardListLogic::follow);
    // Replaces any earlier list's; a list that is gone jumps nowhere.
    m_cubit->regScroller(0, [self = QPointer<CardListLogic>(this)] {
        if (self && self->m_cubit && !self->m_cubit->state().visibleKarty.isEmpty())
            emit self->scrollTopRequested();
    });
    // Runs once right away so body and pane match the state that exists before the next change.
    follow();
}

void CardListLogic::follow() {
    if (!m_cubit)
        return;
    const AppState& s = m_cubit->state();
    // -1 means the cards are not loaded yet, which cardListBody turns into Loading.
    const int count = s.allKarty ? int(s.allKarty->size()) : -1;
    const CardListBody body = cardListBody(count, int(s.visibleKarty.size()), s.lastQuery);
    // The query is compared too because the no-match text contains it, so a new query with the
    // same body must still notify.
    if (body != m_body || s.lastQuery != m_query) {
        if (body == CardListBody::Loading)
            qCDebug(lcUi).noquote() << "card list waits for the cards";
        if (body == CardListBody::NoMatchWithoutQuery && !journaledNoMatch) {
            journaledNoMatch = true;
            qCWarning(lcUi).noquote() << "WTF: the card list is empty without a search text";
            app::spawn(DB::pushIntoJournal(noMatchWithoutQueryJournal(count)),
                       QStringLiteral("CardList.journal"));
        }
        m_body = body;
        m_query = s.lastQuery;
        emit bodyChanged();
    }
    QVariant pane;
    qint64 paneId = -1;
    if (s.selectedKartaId && s.allKarty) {
        if (const Karta* karta = s.allKarty->find(*s.selectedKartaId)) {
            pane = QVariant::fromValue(*karta);
            paneId = *s.selectedKartaId;
        }
    }
    // Compared by id and, for the same id, by value, so an edited card refreshes the pane; a card
    // no longer found clears the pane to id -1.
    if (paneId != m_paneKartaId || (pane.isValid() && pane.value<Karta>() != m_paneKarta.value<Karta>())) {
        m_paneKartaId = paneId;
        m_paneKarta = pane;
        emit paneChanged();
    }
}

QString CardListLogic::noMatchText() const {
    return ui::noMatchText(m_query);
}

QString CardListLogic::subtitle(const QVariant& lastObjed) const {
    // An invalid or null value means the card has no order and gives an empty subtitle.
    if (!lastObjed.isValid() || lastObjed.isNull())
        return {};
    return lastZavozText(lastObjed.toDateTime());
}

void CardListLogic::search(const QString& text) {
    app::guardEntry(QStringLiteral("CardList.search"), [&] {
        qCDebug(lcUi).noquote() << QStringLiteral("search box changed to '") + text + QLatin1Char('\'');
        if (m_cubit)
            m_cubit->startFilterKartyFor(text);
    });
}

void CardListLogic::rowTapped(qint64 id, bool wide) {
    app::guardEntry(QStringLiteral("CardList.rowTapped"), [&] {
        // Before a cubit exists, or for a card missing from the loaded cards, a tap does nothing.
        if (!m_cubit || !existingKarta(id))
            return;
        if (wide)
            m_cubit->selectKarta(id);
        else
            app::spawn(openKartaPage(id), QStringLiteral("CardList.openKarta"));
    });
}

void CardListLogic::quickObjednavka(qint64 id) {
    app::spawn(quickObjednavkaFlow(id), QStringLiteral("CardList.quickObjednavka"));
}

void CardListLogic::quickPoznamka(qint64 id) {
    app::spawn(quickPoznamkaFlow(id), QStringLiteral("CardList.quickPoznamka"));
}

QCoro::Task<void> CardListLogic::openKartaPage(qint64 id) {
    const std::optional<Karta> karta = existingKarta(id);
    Pages* target = pages();
    if (!karta || !target)
        co_return;
    // Only this copy is used after the await, so the reload does not go through the list, which
    // may be gone by then.
    const QPointer<AppCubit> cubit = m_cubit;
    auto push = target->push(route::karta, {{QStringLiteral("karta"), QVariant::fromValue(*karta)}});
    co_await std::move(push);
    if (cubit)
        co_await cubit->reloadPanely();
}

QCoro::Task<void> CardListLogic::quickObjednavkaFlow(qint64 id) {
    const std::optional<Karta> karta = existingKarta(id);
    OrderEditor* editor = orderEditor();
    if (!karta || !editor)
        co_return;
    const QPointer<AppCubit> cubit = m_cubit;
    auto edit = editor->editObjednavka(std::nullopt, *karta);
    co_await std::move(edit);
    // The shown card of this customer lists the new order too.
    if (cubit)
        co_await cubit->reloadPanely();
}

QCoro::Task<void> CardListLogic::quickPoznamkaFlow(qint64 id) {
    const std::optional<Karta> karta = existingKarta(id);
    Pages* target = pages();
    if (!karta || !target)
        co_return;
    const QPointer<AppCubit> cubit = m_cubit;
    // A new empty reminder on that card; the plan reloads after the editor closes, whatever its
    // result.
    auto edit = editPoznamka(*target, Poznamka::empty({.karta = *karta}), *karta);
    co_await std::move(edit);
    if (cubit)
        co_await cubit->reloadPlan();
}

std::optional<Karta> CardListLogic::existingKarta(qint64 id) const {
    if (!m_cubit || !m_cubit->state().allKarty)
        return std::nullopt;
    const Karta* karta = m_cubit->state().allKarty->find(id);
    // A copy, so the caller keeps the card even if the state's list changes later.
    return karta ? std::optional<Karta>(*karta) : std::nullopt;
}

Pages* CardListLogic::pages() const {
    return m_pages ? m_pages : pagesOf(const_cast<CardListLogic*>(this));
}

void CardListLogic::resetJournaledOnceForTests() {
    journaledNoMatch = false;
}

} // namespace ui
