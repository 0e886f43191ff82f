#pragma once

#include "core/sqlite/sql.h"

#include <QStringList>

namespace db {

enum class OnConflict { Abort, Replace };

// Runs "INSERT [OR REPLACE] INTO <table> (<columns>) VALUES (?, …)" with the row's columns and values;
// returns the number of rows changed. Table and column names must be the program's own.
int insertRow(Sql& sql, const QString& table, const Row& row, OnConflict onConflict = OnConflict::Abort);

// " WHERE " and the conditions joined by " AND ", or "" for none.
QString whereJoin(const QStringList& conditions);

// The numbers in decimal joined by ", ", for an IN list of keys the program holds.
QString decimalList(const QList<qint64>& numbers);

} // namespace db
