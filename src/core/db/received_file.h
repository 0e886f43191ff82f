#pragma once

#include "core/sqlite/sql.h"

#include <QByteArray>
#include <QString>

#include <optional>

// A database file received from the server is outside input: these checks and the install step make
// it fit to serve as the working file, or refuse it, before anything of this device changes.
namespace db {

// This device's login, carried over into a received file.
struct KeptLogin {
    std::optional<QString> username;
    std::optional<QString> digest;
};

// Throws DbError unless the bytes begin like an SQLite database file.
void checkReceivedBytes(const QByteArray& bytes);

// Throws DbError unless the SQLite file at `path` passes its integrity check and holds nothing that
// runs code (triggers, views, virtual tables). Inert extras (other tables and indexes, the
// statistics of ANALYZE) are fine. Reads only.
void checkReceivedDatabase(const QString& path);

// Throws DbError unless every table of the program's own schema is in the upgraded file with the
// same columns (names, declared types, NOT NULL, primary key) and the same unique keys.
void checkReceivedSchema(Sql& sql);

// Prepares the received file at `path` to be swapped in: checks it, brings it to the program's
// journal mode, upgrades it, checks its tables, rebuilds its search table, drops the device's
// synchronisation options and the onboarding marker of the device that made it and writes this
// device's login. The file is closed afterwards. A failure leaves nothing of this device changed.
void installReceivedFile(const QString& path, const KeptLogin& login);

// The login stored in the database at `path`, read without changing it; empty when it cannot be read.
KeptLogin loginIn(const QString& path);

} // namespace db
