#include "app/app_engine.h"

#include "core/db/db.h"
#include "core/engine/sync_engine.h"
#include "core/misc/clock.h"

namespace {

// The newest row of the operation log.
QCoro::Task<qint64> lastLogSeq(std::shared_ptr<db::Database> database) {
    auto read = [](db::Sql& sql) {
        return sql.selectOne(QStringLiteral("SELECT COALESCE(MAX(seq), 0) m FROM sync_oplog"))
            ->integer(u"m")
            .value_or(0);
    };
    co_return co_await database->run(std::move(read));
}

// Rows after `seq` that a pull stored: pulled operations are stored as pushed, while local writes
// made meanwhile wait unpushed (no push runs during a pull).
QCoro::Task<int> pulledSince(std::shared_ptr<db::Database> database, qint64 seq) {
    auto count = [seq](db::Sql& sql) {
        return sql
            .selectOne(QStringLiteral("SELECT COUNT(*) n FROM sync_oplog WHERE seq > ? AND pushed = 1"),
                       {seq})
            ->integer(u"n")
            .value_or(0);
    };
    co_return int(co_await database->run(std::move(count)));
}

// The engine on the program's database as it is now (a restore or a test may replace it), through
// the channel it was given, by the installed clock. Made for each operation, which keeps it alive.
class ProgramEngine final : public AppEngine {
public:
    explicit ProgramEngine(remote::Channel channel)
        : m_channel(std::move(channel)) {}

    QCoro::Task<engine::SyncProbe> probe() override {
        engine::SyncEngine e = current();
        co_return co_await e.probe();
    }

    QCoro::Task<PullCount> pull(remote::Credentials credentials, synchro::Progress progress,
                                std::optional<qint64> headSeq) override {
        const std::shared_ptr<db::Database> database = currentDatabase();
        engine::SyncEngine e(database, m_channel, misc::clock());
        const qint64 before = co_await lastLogSeq(database);
        PullCount count;
        count.received = co_await e.pull(std::move(credentials), std::move(progress), headSeq);
        count.stored = count.received > 0 ? co_await pulledSince(database, before) : 0;
        co_return count;
    }

    QCoro::Task<int> push(remote::Credentials credentials, synchro::Progress progress) override {
        engine::SyncEngine e = current();
        co_return co_await e.push(std::move(credentials), std::move(progress));
    }
    QCoro::Task<bool> hasUnpushed() override {
        engine::SyncEngine e = current();
        co_return co_await e.hasUnpushed();
    }

    QCoro::Task<bool> needsOnboarding() override {
        engine::SyncEngine e = current();
        co_return co_await e.needsOnboarding();
    }
    QCoro::Task<void> markOnboarded() override {
        engine::SyncEngine e = current();
        co_await e.markOnboarded();
    }
    QCoro::Task<bool> hasLocalUserData() override {
        engine::SyncEngine e = current();
        co_return co_await e.hasLocalUserData();
    }

    QCoro::Task<bool> needsReproject() override {
        engine::SyncEngine e = current();
        co_return co_await e.needsReproject();
    }
    QCoro::Task<void> reproject(synchro::Progress progress) override {
        engine::SyncEngine e = current();
        co_await e.reproject(std::move(progress));
    }

private:
    static std::shared_ptr<db::Database> currentDatabase() {
        DB::_database(); // opens the program's database at its first use
        return DB::currentDatabase();
    }
    engine::SyncEngine current() const {
        return engine::SyncEngine(currentDatabase(), m_channel, misc::clock());
    }

    remote::Channel m_channel;
};

} // namespace

std::shared_ptr<AppEngine> AppEngine::program(remote::Channel channel) {
    return std::make_shared<ProgramEngine>(std::move(channel));
}
