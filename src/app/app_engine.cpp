#include "app/app_engine.h"

#include "core/db/db.h"
#include "core/engine/sync_engine.h"
#include "core/misc/clock.h"

namespace {

// The synchronisation engine on the program's database, through the program's server, by the
// installed clock; made for each question, so that it follows the database the program uses.
class ProgramEngine final : public AppEngine {
public:
    QCoro::Task<int> push(remote::Credentials credentials) override {
        engine::SyncEngine engine = make();
        auto push = engine.push(std::move(credentials));
        co_return co_await std::move(push);
    }
    QCoro::Task<bool> hasUnpushed() override {
        engine::SyncEngine engine = make();
        auto ask = engine.hasUnpushed();
        co_return co_await std::move(ask);
    }
    QCoro::Task<bool> needsOnboarding() override {
        engine::SyncEngine engine = make();
        auto ask = engine.needsOnboarding();
        co_return co_await std::move(ask);
    }

private:
    static engine::SyncEngine make() {
        DB::_database(); // opens the program's database at its first use
        return engine::SyncEngine(DB::currentDatabase(), remote::Channel(), misc::clock());
    }
};

} // namespace

std::shared_ptr<AppEngine> AppEngine::program() {
    return std::make_shared<ProgramEngine>();
}
