#pragma once

#include "app/historie_data.h"
#include "app/objednavka_search.h"
#include "app/objednavka_state_fields.h"
#include "core/data_models/objednavka.h"

#include <QList>
#include <QString>

struct ObjednavkaStateChanges;

// The order being edited with what its panes show: the visible categories for the search, the
// catalogue's search index and the customer's history. A value; every change is a new one made with
// copyWith and published by ObjednavkaCubit. The fields are those of OBJEDNAVKA_STATE_FIELDS.
struct ObjednavkaState {
    // Every category of the order's catalogue (-1 included when it offers custom products) sorted, its
    // search index, no search and no history.
    static ObjednavkaState initial(Objednavka objednavka, bool katSortByTo);

    // katSortByTo is always kept; clearHistorieData makes the history absent whatever is given for it.
    ObjednavkaState copyWith(const ObjednavkaStateChanges& changes) const;

    // A confirmed order: the editor only views it and searches in it.
    bool searchOnly() const { return objednavka.stav() == 1; }
    // History is present and holds products.
    bool hasHistorie() const { return historieData && !historieData->isEmpty(); }
    // The categories to show for a query over this state's catalogue and index, sorted.
    QList<qint64> visibleFor(const QString& query, bool hasHistory) const;

    friend bool operator==(const ObjednavkaState& a, const ObjednavkaState& b);

    STATE_MEMBERS(OBJEDNAVKA_STATE_FIELDS)
};

struct ObjednavkaStateChanges {
    STATE_CHANGES(OBJEDNAVKA_STATE_FIELDS)
};
