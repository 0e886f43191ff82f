#pragma once

#include "core/data_models/tobjed.h"
#include "core/misc/ordered_map.h"

#include <QList>
#include <QString>

#include <memory>

namespace app {

// The pseudo categories of the order editor's panes.
inline constexpr qint64 kKatOstatni = -1;  // the order's custom products
inline constexpr qint64 kKatHistorie = -2; // products of the customer's recent orders
inline constexpr qint64 kKatPrehled = -3;  // the overview of ordered goods; never a visible category

// Search text per real category of a catalogue, in the catalogue's order.
using KatIndex = misc::OrderedMap<qint64, QString>;
using KatIndexPtr = std::shared_ptr<const KatIndex>;

// Lower-cased, then without diacritics.
QString normalize(const QString& text);

// For every category with a non-negative id: its products' search texts in list order and then its
// name, joined by spaces and normalized. A catalogue without items gives an empty index.
KatIndex getSearchIndex(const TObjed& to);

// The categories to show for a query, unsorted: -1 when the catalogue offers custom products, -2 when
// there is history and the order is not only viewed, then every indexed category whose text holds
// every word of the query.
QList<qint64> findIn(const KatIndex& index, const QString& query, const TObjed& to, bool hasHistory,
                     bool searchOnly);

// Pseudo categories first (-2 before -1), then real ones by catalogue position when katSortByTo, else
// (and on equal positions) by name in Czech order. A category the catalogue does not know goes last.
QList<qint64> visibleSorted(QList<qint64> ids, const TObjed& to, bool katSortByTo);

} // namespace app
