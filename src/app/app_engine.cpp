#include "app/app_engine.h"

#include "core/db/db.h"
#include "core/engine/sync_engine.h"

namespace {

// The newest row of the operation log.
QCoro::Task<qint64> lastLogSeq() {
    auto read = [](db::Sql& sql) {
        return sql.selectOne(QStringLiteral("SELECT COALESCE(MAX(seq), 0) m FROM sync_oplog"))
            ->integer(u"m")
            .value_or(0);
    };
    co_return co_await DB::run(std::move(read));
}

// Rows after `seq` that a pull stored: pulled operations are stored as pushed, while local writes
// made meanwhile wait unpushed (no push runs during a pull).
QCoro::Task<int> pulledSince(qint64 seq) {
    auto count = [seq](db::Sql& sql) {
        return sql
            .selectOne(QStringLiteral("SELECT COUNT(*) n FROM sync_oplog WHERE seq > ? AND pushed = 1"),
                       {seq})
            ->integer(u"n")
            .value_or(0);
    };
    co_return int(co_await DB::run(std::move(count)));
}

class ProgramEngine final : public AppEngine {
public:
    QCoro::Task<SyncProbe> probe() override { co_return co_await SyncEngine::probe(); }

    QCoro::Task<PullCount> pull(remote::Credentials credentials, synchro::Progress progress,
                                std::optional<qint64> headSeq) override {
        const qint64 before = co_await lastLogSeq();
        PullCount count;
        count.received = co_await SyncEngine::pull(std::move(credentials), std::move(progress), headSeq);
        count.stored = count.received > 0 ? co_await pulledSince(before) : 0;
        co_return count;
    }

    QCoro::Task<int> push(remote::Credentials credentials, synchro::Progress progress) override {
        co_return co_await SyncEngine::push(std::move(credentials), std::move(progress));
    }
    QCoro::Task<bool> hasUnpushed() override { co_return co_await SyncEngine::hasUnpushed(); }

    QCoro::Task<bool> needsOnboarding() override { co_return co_await SyncEngine::needsOnboarding(); }
    QCoro::Task<void> markOnboarded() override { co_await SyncEngine::markOnboarded(); }
    QCoro::Task<bool> hasLocalUserData() override {
        DB::_database();
        co_return co_await SyncEngine::hasLocalUserData(DB::currentDatabase());
    }

    QCoro::Task<bool> needsReproject() override { co_return co_await SyncEngine::needsReproject(); }
    QCoro::Task<void> reproject(synchro::Progress progress) override {
        co_await SyncEngine::reproject(std::move(progress));
    }
};

} // namespace

std::shared_ptr<AppEngine> AppEngine::program() {
    return std::make_shared<ProgramEngine>();
}
