#include "core/db/db.h"
#include "core/engine/sync_engine.h"
#include "core/sync/delta.h"
#include "core/sync/rebuild.h"
#include "core/sync/sync_store.h"

#include <QDebug>

QCoro::Task<void> SyncEngine::reproject(synchro::Progress progress) {
    DB::_database();
    const std::shared_ptr<db::Database> database = DB::currentDatabase();

    QCoro::Task<bool> delta = synchro::reprojectDelta(database, progress);
    if (!co_await std::move(delta)) {
        QCoro::Task<void> rebuild = synchro::rebuildUserData(database, progress);
        co_await std::move(rebuild);
    }

    // The card search table was brought up to date inside the projection's own transaction.
    co_await DB::clearCaches();
    qDebug().noquote() << QStringLiteral("sync.reproject: done (search index + caches refreshed)");
}

QCoro::Task<bool> SyncEngine::needsReproject() {
    DB::_database();
    const std::shared_ptr<db::Database> database = DB::currentDatabase();
    auto lags = [](db::Sql& sql) { return synchro::SyncStore(sql).needsReproject(); };
    co_return co_await database->run(std::move(lags));
}
