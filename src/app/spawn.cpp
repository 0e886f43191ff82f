#include "app/spawn.h"

namespace app {

namespace {

int running = 0; // main thread only

} // namespace

namespace detail {

SpawnCount::SpawnCount() {
    ++running;
}

SpawnCount::~SpawnCount() {
    --running;
}

void startGuarded(QCoro::Task<void> task) {
    // Tasks start at once; the frame of one that is still waiting frees itself when it ends.
    (void)task;
}

} // namespace detail

int spawnedRunning() {
    return running;
}

} // namespace app
