/*
 * Reads the unsent operations, sends them in one sync_push call and, only after the call returns,
 * marks their opids pushed in a transaction. hasUnpushed reuses the same read.
 */
#include "core/engine/sync_engine.h"
#include "core/sqlite/database.h"
#include "core/sync/sync_store.h"

#include <chrono>

namespace engine {

namespace {

constexpr std::chrono::seconds kPushTimeLimit{60};

QString pushLabel() {
    return QStringLiteral("Odesílám změny");
}

} // namespace

QCoro::Task<int> SyncEngine::push(remote::Credentials credentials, synchro::Progress onProgress) {
    auto readUnpushed = [](db::Sql& sql) { return synchro::SyncStore(sql).unpushed(); };
    const synchro::UnpushedOps unpushed = co_await m_database->run(std::move(readUnpushed));
    // With nothing unsent, there is no progress report and no server call.
    if (unpushed.jsons.isEmpty())
        co_return 0;

    if (onProgress)
        onProgress(pushLabel(), std::nullopt);
    remote::XmlRpcList ops;
    ops.reserve(std::size_t(unpushed.jsons.size()));
    for (const QString& json : unpushed.jsons)
        ops.emplace_back(json);
    remote::XmlRpcStruct request;
    request.insert(QStringLiteral("ops"), std::move(ops));
    QCoro::Task<remote::XmlRpcValue> call = m_channel.call(
        std::move(credentials), QStringLiteral("sync_push"), std::move(request), kPushTimeLimit);
    // A failed call throws out of here before the marking step, so every operation stays unsent
    // for the next push.
    co_await std::move(call);

    // Only what was sent: operations recorded while the call ran go with the next push.
    auto mark = [opids = unpushed.opids](db::Sql& tx) { synchro::SyncStore(tx).markPushed(opids); };
    co_await m_database->transaction(std::move(mark));
    if (onProgress)
        onProgress(pushLabel(), 1.0);
    co_return int(unpushed.jsons.size());
}

QCoro::Task<bool> SyncEngine::hasUnpushed() {
    // Reads the full unsent list only to answer whether it is empty.
    auto read = [](db::Sql& sql) { return !synchro::SyncStore(sql).unpushed().jsons.isEmpty(); };
    co_return co_await m_database->run(std::move(read));
}

} // namespace engine
