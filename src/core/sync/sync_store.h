#pragma once

#include "core/oplog/ent.h"
#include "core/oplog/fold.h"
#include "core/oplog/value.h"
#include "core/sqlite/sql.h"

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
// and the log's options, over one executor: the connection or the caller's open transaction.
// Synchronous; database thread only. It caches nothing, so two stores over one executor agree.
class SyncStore {
public:
    static constexpr int kPageSize = 10000;
    static constexpr int kMaxIdsPerStatement = 500;

    explicit SyncStore(db::Sql& sql)
        : m_sql(sql) {}

    // This database's device identifier, minted and stored on first use.
    QString deviceId();

    // Stamps `op` with "origin", "ts" (unless it has one) and "opid", appends it to the log and
    // returns the completed copy. Keeps a current projection current. Counts in localOpsRevision.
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
    // known opids are skipped. Journals concurrent edits of unpushed local writes first. Returns the
    // number of texts given. A text that does not read, or whose "ts" is not a number, fails the
    // whole page before anything is written.
    int ingestPulled(const QStringList& texts);

    // Seconds since 1970 as the store stamps operations; misc::time() unless a clock is set.
    using Clock = std::function<double()>;
    static void setClock(Clock clock); // an empty function restores misc::time()
    static double nowTs();

    // Receives each "LWW-CONFLICT" line synchronously, on the executor of the ingest, inside its
    // transaction (see journalConflictLine). While none is set, conflicts are only logged.
    using ConflictJournal = std::function<void(db::Sql& sql, const QString& line)>;
    static void setConflictJournal(ConflictJournal journal);

    // Operations recorded by this device since start (see LocalOpsRevision for listening).
    static qint64 localOpsRevision();

private:
    double nextTimestamp();
    qint64 nextSequence();
    void reportConflicts(const std::vector<Op>& pulled);

    db::Sql& m_sql;
};

// The conflict journal the program installs: the line goes into the error journal on the same
// executor, so it commits with the pulled page.
void journalConflictLine(db::Sql& sql, const QString& line);

} // namespace synchro
