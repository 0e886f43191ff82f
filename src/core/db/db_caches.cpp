/*
 * Runs db::clearCaches through call, against the current connection's own caches.
 */
#include "core/db/db_caches.h"

#include "core/db/db.h"

QCoro::Task<void> DB::clearCaches() {
    return call([](db::Sql& sql) { db::clearCaches(db::caches(sql)); });
}
