#pragma once

#include "core/engine/sync_probe.h"
#include "core/remote/channel.h"
#include "core/remote/credentials.h"
#include "core/sync/progress.h"

#include <QCoroTask>

#include <memory>
#include <optional>

// What a pull brought: every operation text received, and those of them newly stored (not our own
// operations coming back after a push, nor operations known before).
struct PullCount {
    int received = 0;
    int stored = 0;

    friend bool operator==(const PullCount&, const PullCount&) = default;
};

// What the state holder asks of the synchronisation engine. The holder reaches the engine only
// through this, so that another engine (or a test's) can stand in; its other server calls go through
// AppServer.
class AppEngine {
public:
    virtual ~AppEngine() = default;

    // This device's id (minted on first use) and the stored server watermark.
    virtual QCoro::Task<engine::SyncProbe> probe() = 0;
    // Fetches the operations after the watermark page by page and reprojects when anything came or
    // the projection lags; with a known server head not above the watermark nothing is fetched.
    virtual QCoro::Task<PullCount> pull(remote::Credentials credentials, synchro::Progress progress,
                                        std::optional<qint64> headSeq) = 0;
    // Sends every unsent local operation; answers their number (0 without a call when none).
    virtual QCoro::Task<int> push(remote::Credentials credentials, synchro::Progress progress) = 0;
    // The operation log holds local operations not yet sent.
    virtual QCoro::Task<bool> hasUnpushed() = 0;

    // This device still has to adopt its user's data from the server.
    virtual QCoro::Task<bool> needsOnboarding() = 0;
    // Onboarding has ended: stores the program's version as the one that completed it.
    virtual QCoro::Task<void> markOnboarded() = 0;
    // The database holds a card, an order or a reminder.
    virtual QCoro::Task<bool> hasLocalUserData() = 0;

    // The tables lag the operation log.
    virtual QCoro::Task<bool> needsReproject() = 0;
    // Brings the tables up to the operation log.
    virtual QCoro::Task<void> reproject(synchro::Progress progress) = 0;

    // The program's engine on the program's database, through `channel`.
    static std::shared_ptr<AppEngine> program(remote::Channel channel);
};
