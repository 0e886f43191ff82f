#pragma once

#include "core/data_models/velkoobchod.h"
#include "core/sqlite/sql.h"

#include <QList>

#include <optional>

// Wholesalers, on an executor of the database thread.
namespace db {

struct VOsQuery {
    bool enabledOnly = false;
    std::optional<qint64> id{};
};

// By priorita ascending.
QList<Velkoobchod> getVOs(Sql& sql, const VOsQuery& query = {});
std::optional<Velkoobchod> getVelkoobchod(Sql& sql, qint64 id);

// Stores every wholesaler under its own key, in one transaction that records their operations;
// wholesalers not in the list stay.
void saveVOS(Sql& sql, const QList<Velkoobchod>& velkoobchody);

} // namespace db
