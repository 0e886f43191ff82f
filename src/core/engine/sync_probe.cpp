/*
 * Constructs the engine and answers the probe. The device id and the watermark are read through
 * one sync store in a single database run, so both come from the same state.
 */
#include "core/engine/sync_engine.h"
#include "core/sqlite/database.h"
#include "core/sync/sync_store.h"

namespace engine {

SyncEngine::SyncEngine(std::shared_ptr<db::Database> database, remote::Channel channel,
                       const misc::Clock& clock)
    : m_database(std::move(database))
    , m_channel(std::move(channel))
    , m_clock(clock) {}

QCoro::Task<SyncProbe> SyncEngine::probe() {
    auto read = [](db::Sql& sql) {
        synchro::SyncStore store(sql);
        return SyncProbe{store.deviceId(), store.sinceSeq()};
    };
    co_return co_await m_database->run(std::move(read));
}

} // namespace engine
