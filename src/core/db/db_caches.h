#pragma once

#include "core/data_models/karta.h"
#include "core/data_models/tobjed.h"
#include "core/data_models/vypis.h"
#include "core/db/karta_search_index.h"
#include "core/sqlite/sql.h"

#include <unordered_map>

namespace db {

// In-memory caches of the data layer. They belong to one connection and are touched on its
// database thread only; a reopen of the file starts them empty. Writers change them only after
// their transaction has committed.
struct DbCaches : ConnectionState {
    std::unordered_map<qint64, Karta> karty;         // id_karty -> card
    std::unordered_map<qint64, TObjed> simpleTObjed; // id_to -> item-less catalogue
    std::unordered_map<qint64, Vypis> vypisy;        // year × 12 + month -> statement
    KartaSearchIndex kartaSearch;                    // checks its own validity at every search
};

// The caches of the connection `sql`.
inline DbCaches& caches(Sql& sql) {
    return sql.state<DbCaches>();
}

// Empties every cache.
inline void clearCaches(DbCaches& caches) {
    caches.karty.clear();
    caches.simpleTObjed.clear();
    caches.vypisy.clear();
    caches.kartaSearch = KartaSearchIndex{};
}

} // namespace db
