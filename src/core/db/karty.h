#pragma once

#include "core/data_models/karta.h"
#include "core/db/db_caches.h"
#include "core/misc/ordered_map.h"
#include "core/sqlite/sql.h"

#include <QList>
#include <QSet>
#include <QStringList>

#include <optional>
#include <vector>

// Customer cards and their search rows, on an executor of the database thread. Reads fill the card
// cache; writes run in one transaction (joining the caller's when one is open) and record their
// operations, and leave the caches to the caller, which changes them after the commit.
namespace db {

using KartaMap = misc::OrderedMap<qint64, Karta>;

// Every card with the delivery date of its latest order, in row order; each also enters the cache.
KartaMap getKarty(Sql& sql);
// The card from the cache, or read (and cached) when it is not there or skipCache is set.
std::optional<Karta> getKarta(Sql& sql, qint64 id_karty, bool skipCache = false);

// The keys of the cards whose search text contains every token (diacritics removed, LIKE's case
// rules), starred cards first, then by Czech name order.
QList<qint64> searchKarty(Sql& sql, const QStringList& tokens, const QSet<qint64>& starred);
// Rows with jmeno and id_karty: starred first, then by Czech name order.
std::vector<Row> rowsSortedByJmeno(std::vector<Row> rows, const QSet<qint64>& starred);

// Stores the card (a new key for id_karty -1) with its search row; returns the key.
qint64 saveKarta(Sql& sql, const Karta& karta);
// Deletes the card with its reminders, orders, goods lines and search row.
void rmKarta(Sql& sql, qint64 id_karty);

// Cache effects of a committed save and delete.
void cacheSavedKarta(DbCaches& caches, const Karta& karta, qint64 id_karty);
void uncacheKarta(DbCaches& caches, qint64 id_karty);

} // namespace db
