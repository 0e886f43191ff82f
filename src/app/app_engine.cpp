#include "app/app_engine.h"

#include "core/engine/sync_engine.h"

namespace {

class ProgramEngine final : public AppEngine {
public:
    QCoro::Task<int> push(remote::Credentials credentials) override {
        synchro::Progress noProgress;
        co_return co_await SyncEngine::push(std::move(credentials), std::move(noProgress));
    }
    QCoro::Task<bool> hasUnpushed() override { co_return co_await SyncEngine::hasUnpushed(); }
    QCoro::Task<bool> needsOnboarding() override { co_return co_await SyncEngine::needsOnboarding(); }
};

} // namespace

std::shared_ptr<AppEngine> AppEngine::program() {
    return std::make_shared<ProgramEngine>();
}
