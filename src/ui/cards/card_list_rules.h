#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace ui {

// What the body of the card list shows, the first case that applies.
enum class CardListBody {
    Loading,             // the cards are not loaded yet
    EmptyDatabase,       // there are no cards
    NoMatch,             // nothing matches the search text
    NoMatchWithoutQuery, // nothing visible without a search text: an inconsistency, journaled
    List,
};

// allKartyCount -1 while the cards are not loaded.
CardListBody cardListBody(int allKartyCount, int visibleCount, const QString& lastQuery);

// The tour bubble of the list body.
QString cardListTourText(CardListBody body);
// The body's text of a search that matches nothing.
QString noMatchText(const QString& query);
// The tour bubble of the first row.
QString firstKartaTourText(const QString& jmeno);
// The row's subtitle: the last delivery, with no-break spaces; empty when the card has no order.
QString lastZavozText(const std::optional<QDateTime>& lastObjed);
// The journal line of the inconsistency.
QString noMatchWithoutQueryJournal(int allKartyCount);

} // namespace ui
