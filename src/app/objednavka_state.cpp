/*
 * Builds the order editor's state, answers queries over it and defines its equality. Equality
 * means changedFields finds no differing field. Shared index and history count as the same when
 * they are one pointer, or when both are set and their contents are equal, so republishing an
 * unchanged state does not walk them.
 */
#include "app/objednavka_state.h"

#include <memory>

namespace {

using app::fields::sameValue;

// Two nulls are equal through a == b; a null and a non-null always differ.
template <typename T> bool sameShared(const std::shared_ptr<const T>& a, const std::shared_ptr<const T>& b) {
    if (a == b)
        return true;
    return a && b && *a == *b;
}

bool sameValue(const app::KatIndexPtr& a, const app::KatIndexPtr& b) {
    return sameShared(a, b);
}

bool sameValue(const app::HistoriePtr& a, const app::HistoriePtr& b) {
    return sameShared(a, b);
}

} // namespace

STATE_DEFINE_CHANGED_FIELDS(ObjednavkaState, ObjednavkaStateField, ObjednavkaStateFields,
                            OBJEDNAVKA_STATE_FIELDS)

STATE_DEFINE_COPY_WITH(ObjednavkaState, ObjednavkaStateChanges, OBJEDNAVKA_STATE_FIELDS)

ObjednavkaState ObjednavkaState::initial(Objednavka objednavka, bool katSortByTo) {
    ObjednavkaState state;
    const TObjed& to = objednavka.to();
    state.katIndex = std::make_shared<const app::KatIndex>(app::getSearchIndex(to));
    // With no query yet, every key of the catalogue's product map is visible, sorted the same way
    // a search result is.
    state.visibleKategorie = app::visibleSorted(
        to.katid2vyrobky() ? to.katid2vyrobky()->keys() : QList<qint64>(), to, katSortByTo);
    state.objednavka = std::move(objednavka);
    state.katSortByTo = katSortByTo;
    return state;
}

QList<qint64> ObjednavkaState::visibleFor(const QString& query, bool hasHistory) const {
    const TObjed& to = objednavka.to();
    // Without an index, an empty one is searched, so only the pseudo categories can come back.
    static const app::KatIndex none;
    return app::visibleSorted(app::findIn(katIndex ? *katIndex : none, query, to, hasHistory, searchOnly()),
                              to, katSortByTo);
}

bool operator==(const ObjednavkaState& a, const ObjednavkaState& b) {
    return changedFields(a, b).none();
}
