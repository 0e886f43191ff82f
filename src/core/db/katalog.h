#pragma once

#include "core/data_models/tobjed.h"
#include "core/misc/ordered_map.h"
#include "core/sqlite/sql.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// The catalogues (tables tobjed, kategorie, vyrobek with positive keys, to_kategorie), on an executor
// of the database thread. They come only from the server and are never edited here.
namespace db {

// One table's rows of a catalogue batch, each row its values in the table's column order.
using TosRows = std::vector<Params>;
// A catalogue batch as the server sends it: member name to rows. The members "tobjed", "vyrobek",
// "kategorie" and "to_kategorie" are required; any other member is ignored.
using TosBatch = misc::OrderedMap<QString, TosRows>;

// Stores the batch in one transaction, parents before children; a row whose key is stored replaces
// it. Any failing row (a check, a foreign key, a wrong number of values) rolls the whole batch back.
// Leaves the catalogue cache to the caller.
void updateTOS(Sql& sql, const TosBatch& batch);

// The largest stored catalogue key, 0 when there is none.
qint64 getLastTobjedID(Sql& sql);
// The trimmed names of the enabled catalogues with a key above lastKnown, by key.
QStringList getNewTobjedNames(Sql& sql, qint64 lastKnown);
// The item-less catalogue, from the cache or read and cached.
std::optional<TObjed> getSimpleTO(Sql& sql, qint64 id_to);
// The catalogue with its items, always read afresh.
TObjed getFullTO(Sql& sql, const TObjed& simple);
// The enabled catalogues with their items, by time.
QList<TObjed> getEnabledTOs(Sql& sql);

} // namespace db
