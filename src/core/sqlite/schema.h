#pragma once

#include "core/sqlite/sql.h"

#include <functional>
#include <map>
#include <memory>

namespace db {

// The schema version the program works with: the last step of the upgrade ladder.
inline constexpr int kSchemaVersion = 7;

using UpgradeStep = std::function<void(Sql&)>;

// Step v turns a file of schema version v - 1 into version v.
const std::map<int, UpgradeStep>& upgrades();

// Runs the steps from `oldVersion` + 1 up to `newVersion` in order, logging each.
void upgrade(Sql& sql, int oldVersion, int newVersion);

// Opens (creating when missing) the SQLite file at `path` and brings it to kSchemaVersion in one
// exclusive transaction. A failure rolls the ladder back, closes the file and throws a DbError that
// names the file; the file keeps its old version and rows. A file that is damaged, another
// program's, or that cannot be written is refused first (file_checks.h). The connection then runs in
// WAL mode until it closes (Sql::useWalWhileOpen).
std::unique_ptr<Sql> openAt(const QString& path);

qint64 countRows(Sql& sql, const QString& table);

// Rebuilds `karta_search` from the card names with their diacritics removed.
void refreshSearchCollation(Sql& sql);

} // namespace db
