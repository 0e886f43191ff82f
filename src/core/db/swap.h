#pragma once

#include "core/db/backup.h"

#include <QByteArray>
#include <QString>

// Replacing the working database file by a received one, so that at every instant the working path
// holds the old file or the new one, and the start after a crash that finds no working file.
namespace db {

// With the working file closed: keeps a full copy of it as tarvik.backup.db, then renames the file
// at `newPath` over it in one step, reporting its steps to onStep. Returns the bytes of the replaced
// file.
QByteArray swapFiles(const QString& newPath, const QString& workingPath, const RestoreStep& onStep);

// Called before the working file at `workingPath` is opened. When it is missing, it is made again
// from a downloaded file that installs (a restore that did not finish, with the login kept in the
// backup copy), or else from the backup copy; with neither, a new database is created as usual.
void recoverMissingWorkingFile(const QString& workingPath);

// Reports a done step to onStep, when there is one.
void stepDone(const RestoreStep& onStep, QStringView step);

} // namespace db
