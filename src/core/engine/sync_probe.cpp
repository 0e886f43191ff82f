#include "core/db/db.h"
#include "core/engine/sync_engine.h"
#include "core/sync/sync_store.h"

QCoro::Task<SyncProbe> SyncEngine::probe() {
    auto read = [](db::Sql& sql) {
        synchro::SyncStore store(sql);
        return SyncProbe{store.deviceId(), store.sinceSeq()};
    };
    co_return co_await DB::run(std::move(read));
}
