/*
 * Runs the delta projection first and falls back to the full rebuild only when the delta reports
 * that it needs one. It then empties the data layer's caches on the database thread and logs which
 * path was taken. needsReproject asks the sync store, in one database run, whether the tables lag
 * the log.
 */
#include "core/db/db_caches.h"
#include "core/engine/sync_engine.h"
#include "core/sqlite/database.h"
#include "core/sync/delta.h"
#include "core/sync/rebuild.h"
#include "core/sync/sync_store.h"

#include "core/engine/engine_log.h"

namespace engine {

namespace {

// Used only for the log line. The empty string is reached only for a value outside the three
// enumerators.
QString pathName(Reprojection path) {
    switch (path) {
    case Reprojection::Nothing:
        return QStringLiteral("nothing to do");
    case Reprojection::Delta:
        return QStringLiteral("delta");
    case Reprojection::FullRebuild:
        return QStringLiteral("full rebuild");
    }
    return QString();
}

} // namespace

QCoro::Task<Reprojection> SyncEngine::reproject(synchro::Progress progress) {
    QCoro::Task<synchro::DeltaState> delta = synchro::reprojectDelta(m_database, progress);
    const synchro::DeltaState state = co_await std::move(delta);
    // Any delta state other than Applied or NeedsRebuild is reported as Nothing; NeedsRebuild
    // overrides this just below.
    Reprojection path = state == synchro::DeltaState::Applied ? Reprojection::Delta : Reprojection::Nothing;
    if (state == synchro::DeltaState::NeedsRebuild) {
        QCoro::Task<void> rebuild = synchro::rebuildUserData(m_database, progress);
        co_await std::move(rebuild);
        path = Reprojection::FullRebuild;
    }

    // The card search table was brought up to date inside the projection's own transaction.
    auto clear = [](db::Sql& sql) { db::clearCaches(db::caches(sql)); };
    // This runs after every path, including Nothing, so a reprojection always ends with empty
    // caches.
    co_await m_database->run(std::move(clear));
    qCDebug(lcEngine).noquote()
        << QStringLiteral("sync.reproject: done (%1; search index + caches refreshed)").arg(pathName(path));
    co_return path;
}

QCoro::Task<bool> SyncEngine::needsReproject() {
    auto lags = [](db::Sql& sql) { return synchro::SyncStore(sql).needsReproject(); };
    co_return co_await m_database->run(std::move(lags));
}

} // namespace engine
