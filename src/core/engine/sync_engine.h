#pragma once

#include "core/engine/sync_probe.h"
#include "core/misc/clock.h"
#include "core/remote/channel.h"
#include "core/remote/credentials.h"
#include "core/sync/progress.h"

#include <QCoroTask>

#include <memory>
#include <optional>

namespace db {
class Database;
}

namespace engine {

// The way reproject brought the tables up to the operation log.
enum class Reprojection {
    Nothing,     // the tables were current (at most SyncMaterializedSeq moved)
    Delta,       // the rows of the changed entities were rewritten
    FullRebuild, // every user table was written anew from the whole log
};

// The synchronisation engine: exchanges operations with the server and brings the tables up to the
// operation log, for one database, through one server channel, by one clock. The application owns
// it; it keeps nothing between calls (the device id, the watermark, the pushed flags and the markers
// live in its database). Every operation runs on the main thread, where the owner keeps the engine
// alive until the operation has finished, and runs one synchronisation at a time.
//
// Failures pass on unchanged: those of the server call by their kind (offline, server fault,
// protocol; see remote::Remote::err2Msg), a database error, and a synchro::TypeError for an answer
// of the wrong form.
class SyncEngine {
public:
    // `clock` stamps the conflict lines a pull journals; it must outlive the engine.
    SyncEngine(std::shared_ptr<db::Database> database, remote::Channel channel, const misc::Clock& clock);

    // This device's id (minted and stored on first use) and the stored server watermark.
    QCoro::Task<SyncProbe> probe();

    // Fetches the operations after the watermark page by page (sync_pull, 60 s each), storing each
    // page with its watermark in one transaction and journaling its conflicts with unsent local
    // writes, then reprojects when anything came or the projection lags. With a known server head
    // not above the watermark nothing is fetched. Answers the number of operation texts received (our
    // own and known ones included). Pages stored before a failure stay stored; the next pull or
    // reprojection catches the tables up.
    QCoro::Task<int> pull(remote::Credentials credentials, synchro::Progress progress,
                          std::optional<qint64> headSeq = std::nullopt);

    // Sends every unsent local operation in one call (sync_push, 60 s) and marks exactly those sent
    // once it succeeded; reports "Odesílám změny" before and at the end. Answers their number; 0
    // without a call when there are none. A failure marks nothing.
    QCoro::Task<int> push(remote::Credentials credentials, synchro::Progress onProgress = {});

    // The log holds local operations not yet sent.
    QCoro::Task<bool> hasUnpushed();

    // The tables lag the operation log.
    QCoro::Task<bool> needsReproject();
    // Brings the tables up to the operation log: the delta when it is safe, else the full rebuild;
    // then empties the data layer's caches (the card search table is brought up to date inside the
    // projection's own transaction). Answers the way it took. Errors of either projection pass on,
    // with the tables and caches as they were.
    QCoro::Task<Reprojection> reproject(synchro::Progress progress);

    // Onboarding is pending while LastVersionRunning (absent: "1.0.7") is below 1.1.0.
    QCoro::Task<bool> needsOnboarding();
    // Stores the program version (up to its first blank) as LastVersionRunning.
    QCoro::Task<void> markOnboarded();
    // The database holds a card, an order or a reminder (wholesalers do not count).
    QCoro::Task<bool> hasLocalUserData();

private:
    std::shared_ptr<db::Database> m_database;
    remote::Channel m_channel;
    const misc::Clock& m_clock;
};

} // namespace engine
