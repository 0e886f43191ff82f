#pragma once

#include "core/misc/clock.h"
#include "core/oplog/ent.h"
#include "core/oplog/fold.h"
#include "core/oplog/value.h"
#include "core/sqlite/sql.h"
#include "core/sync/pulled_text.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace synchro {

// Local operations not yet sent, in log order.
struct UnpushedOps {
    QStringList jsons;
    QStringList opids;
};

// One page of the log after a given seq.
struct OplogPage {
    QStringList jsons;
    bool last = true;   // fewer than a full page came back
    qint64 lastSeq = 0; // seq of the last row, or the seq asked for when none came back
};

// The operation log (`sync_oplog`), the bindings of local rows to global identifiers (`sync_gid`)
// and the log's options, over one executor: the connection or the caller's open transaction, and a
// clock that stamps local operations and journal lines. Synchronous; database thread only. It
// caches nothing, so two stores over one executor agree.
class SyncStore {
public:
    static constexpr int kPageSize = 10000;
    static constexpr int kMaxIdsPerStatement = 500;

    explicit SyncStore(db::Sql& sql, const misc::Clock& clock = misc::clock())
        : m_sql(sql)
        , m_clock(clock) {}

    // This database's device identifier, minted and stored on first use.
    QString deviceId();

    // Stamps `op` with "origin", "ts" (unless it has one) and "opid", appends it to the log and
    // returns the completed copy. Keeps a current projection current. Counts in the connection's
    // local operations revision once the recording has committed.
    Op record(const Op& op);

    qint64 materializedSeq();
    void setMaterializedSeq(qint64 seq);
    qint64 sinceSeq();
    void setSinceSeq(qint64 seq);
    qint64 maxOplogSeq();
    // The tables lag the log.
    bool needsReproject();

    std::optional<QString> gidForLocal(const QString& etype, qint64 localId);
    std::optional<qint64> localForGid(const QString& etype, const QString& gid);
    void bind(const QString& etype, qint64 localId, const QString& gid);
    // The bound gid, or a new one bound now.
    QString ensureGid(const QString& etype, qint64 localId);

    UnpushedOps unpushed();
    void markPushed(const QStringList& opids);

    OplogPage oplogPage(qint64 afterSeq);
    // The registers of one entity folded from its operations; none when the log has none.
    std::optional<Ent> foldEntity(const QString& gid);

    // Stores a page of operation texts pulled from the server, exactly as received, marked pushed;
    // known opids are skipped. Logs and journals concurrent edits of unpushed local writes first
    // ("LWW-CONFLICT" lines, see journalConflictLine), in the same transaction as the page. A text
    // that readPulledText refuses (one that does not read, or that the fold could not take) is logged
    // and journaled the same way and left out; the rest of the page is stored. Returns the number of
    // texts given.
    int ingestPulled(const QStringList& texts);

    // Seconds since 1970 as the store stamps operations.
    double nowTs() const { return m_clock.seconds(); }

private:
    double nextTimestamp();
    qint64 nextSequence();
    void reportConflicts(const std::vector<PulledText>& pulled, const std::vector<QByteArray>& texts);

    db::Sql& m_sql;
    const misc::Clock& m_clock;
};

// A pulled operation text read by the rules every reader of pulled texts shares (the stand-in server's
// push refuses the same texts): throws WireError when it is not an operation and TypeError when its
// "ts" is present but not a number. The ingest refuses more (see readPulledText).
Op loadsPulledOp(QByteArrayView utf8);
Op loadsPulledOp(const QString& text);

// A conflict line into the error journal on the same executor, stamped by `clock`, so that it
// commits with the pulled page.
void journalConflictLine(db::Sql& sql, const QString& line, const misc::Clock& clock);

} // namespace synchro
