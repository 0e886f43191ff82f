#pragma once

#include "core/data_models/row.h"

#include <QString>

#include <optional>

namespace synchro {

class SyncStore;

// The built-in wholesalers ("Vlastní závoz" under key 0, "Morvane" under key 1) exist in every
// database from its creation, so every device may start tracking them on its own. Their identifiers
// are fixed ("g_" and the key in 16 digits), so that such devices record one entity between them,
// whose fields merge register by register, instead of one entity each.
std::optional<QString> builtInVelkoobchodGid(qint64 key, const data::Row& row);

// Binds a local row that has no identifier yet: a built-in wholesaler to its fixed one (unless that
// one is bound to another key, as a renamed wholesaler), anything else to a new one. Returns the
// identifier.
QString bindNewGid(SyncStore& store, const QString& etype, qint64 key, const data::Row& row);

} // namespace synchro
