#pragma once

namespace db {

// In-memory caches of the data layer. They belong to one connection and are touched on its
// database thread only; a reopen of the file starts them empty.
struct DbCaches {};

} // namespace db
