#pragma once

#include "core/data_models/objednavka.h"
#include "core/data_models/vypis.h"
#include "core/sqlite/sql.h"

#include <QList>

// The monthly statement, on an executor of the database thread.
namespace db {

// The confirmed orders of the month whose card counts in the statement, earliest delivery first.
QList<Objednavka> getVypisObjednavky(Sql& sql, int year, int month);
// The same orders with each one's delivery day as SQLite's date() read it when selecting it.
VypisOrders getVypisOrders(Sql& sql, int year, int month);
// The month's statement, from the statement cache or built and cached.
Vypis getVypis(Sql& sql, int year, int month);

} // namespace db
