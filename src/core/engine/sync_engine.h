#pragma once

#include "core/engine/sync_probe.h"
#include "core/remote/credentials.h"
#include "core/sync/progress.h"

#include <QCoroTask>

#include <memory>
#include <optional>

namespace db {
class Database;
}

// The synchronisation engine: static operations on the program's database (DB).
class SyncEngine {
public:
    // Brings the tables up to the operation log: the delta when it is safe, else the full rebuild;
    // then refreshes the card search table and empties the data layer's caches. Errors of either
    // projection are passed on (the search table and caches stay as they were then).
    static QCoro::Task<void> reproject(synchro::Progress progress);
    // The tables lag the operation log.
    static QCoro::Task<bool> needsReproject();

    // This device's id (minted on first use) and the stored server watermark.
    static QCoro::Task<SyncProbe> probe();

    // Fetches the operations after the watermark page by page, storing each page with its watermark,
    // and reprojects when anything came or the projection lags. With a known server head not above
    // the watermark nothing is fetched. Answers the number of operation texts received (our own and
    // known ones included). Server failures pass on unchanged; pages stored before stay stored.
    static QCoro::Task<int> pull(remote::Credentials credentials, synchro::Progress progress,
                                 std::optional<qint64> headSeq = std::nullopt);

    // Sends every unsent local operation in one call and marks exactly those sent once it succeeded.
    // Answers their number; 0 without a call when there are none. A failure marks nothing.
    static QCoro::Task<int> push(remote::Credentials credentials, synchro::Progress onProgress = {});

    // The log holds local operations not yet sent.
    static QCoro::Task<bool> hasUnpushed();

    // Onboarding is pending while LastVersionRunning (absent: "1.0.7") is below 1.1.0.
    static QCoro::Task<bool> needsOnboarding();
    // Stores the program version as LastVersionRunning.
    static QCoro::Task<void> markOnboarded();
    // The database holds a card, an order or a reminder (wholesalers do not count).
    static QCoro::Task<bool> hasLocalUserData(std::shared_ptr<db::Database> database);
};
