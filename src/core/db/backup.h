#pragma once

#include "core/sqlite/sql.h"

#include <QByteArray>
#include <QStringView>

#include <functional>

// Whole-database operations: the wipe of the user's data here; the checks of a file received from
// the server in received_file.h, the swap in swap.h. The file work itself (backup, restore, swap) is
// in the DB facade, which owns the connection.
namespace db {

// Receives the bytes of a working file that a swap replaces.
using OldFileCallback = std::function<void(QByteArray)>;

// Receives the name of every step of a restore once the step is done, on the thread that did it:
// "restore-started", "downloaded-written", "downloaded-installed", "working-closed",
// "backup-written", "working-replaced", "working-opened".
using RestoreStep = std::function<void(QStringView step)>;

// Deletes the cards, reminders, orders with their goods and custom products, wholesalers, the
// operation log and the device's synchronisation options, in one transaction; keeps the catalogues,
// the journal and every other option. Leaves the caches to the caller.
void wipeUserData(Sql& sql);

} // namespace db
