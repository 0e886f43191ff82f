#pragma once

#include "core/remote/credentials.h"

#include <QCoroTask>

#include <memory>

// What the state holder asks of the synchronisation engine. The holder reaches the engine only
// through this, so that another engine (or a test's) can stand in.
class AppEngine {
public:
    virtual ~AppEngine() = default;

    // Sends every unsent local operation; answers their number (0 without a call when none).
    virtual QCoro::Task<int> push(remote::Credentials credentials) = 0;
    // The operation log holds local operations not yet sent.
    virtual QCoro::Task<bool> hasUnpushed() = 0;
    // This device still has to adopt its user's data from the server.
    virtual QCoro::Task<bool> needsOnboarding() = 0;

    // The program's engine on the program's database.
    static std::shared_ptr<AppEngine> program();
};
