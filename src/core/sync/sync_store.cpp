/*
 * Keeps this device's operation log in the sync_oplog table, its bindings of local ids to global
 * ids in sync_gid, and its counters as options in the same database. record stamps each local
 * operation with this device as origin, a timestamp that never goes backwards, and an opid made of
 * the device id and a sequence number, then appends it as unpushed. unpushed and markPushed serve
 * the push side, and ingestPulled stores pulled texts already marked pushed, after journaling
 * unreadable ones and conflicts with unpushed local writes. oplogPage and foldEntity read the log
 * back in seq order. The materialised seq records how far the log has been projected into rows,
 * and needsReproject compares it with the log's highest seq.
 */
#include "core/sync/sync_store.h"

#include "core/misc/clock.h"
#include "core/misc/text.h"
#include "core/oplog/canon.h"
#include "core/oplog/ids.h"
#include "core/oplog/lww.h"
#include "core/oplog/number_text.h"
#include "core/oplog/op_text_reader.h"
#include "core/oplog/type_error.h"
#include "core/oplog/utf8_text.h"
#include "core/oplog/wire.h"
#include "core/sqlite/journal.h"
#include "core/sqlite/local_ops_revision.h"
#include "core/sqlite/options.h"
#include "core/sync/pulled_text.h"
#include "core/sync/sync_log.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <exception>
#include <string>
#include <utility>

namespace synchro {

namespace {

// Option keys for the device id, the operation counter, the last local timestamp, the materialised
// seq and the pull cursor; all are read and written through db::getOption and db::setOption.
const QString kDeviceIdKey = QStringLiteral("SyncDeviceId");
const QString kOpSeqKey = QStringLiteral("SyncOpSeq");
const QString kLastLocalTsKey = QStringLiteral("SyncLastLocalTs");
const QString kMaterializedSeqKey = QStringLiteral("SyncMaterializedSeq");
const QString kSinceSeqKey = QStringLiteral("SyncSinceSeq");

// The step added to the last timestamp when the clock has not moved past it.
constexpr double kOneMicrosecond = 0.000001;

// Timestamps are stored as the text appendShortestDouble gives for the double, and optionDouble
// later reads that text back as the stored value.
QString doubleText(double d) {
    std::string s;
    appendShortestDouble(s, d);
    return QString::fromLatin1(s.data(), qsizetype(s.size()));
}

// Fills the gid column: text values go in as they are, and anything else, including a missing gid,
// goes in as SQL NULL.
data::SqlValue textOrNull(const Value& v) {
    if (const QString* s = v.text())
        return *s;
    return std::monostate{};
}

// "(?,?,?)" with n placeholders.
QString placeholders(qsizetype n) {
    // For example, n = 3 gives "(?,?,?)" and n = 0 gives "()"; the reserve of 2n+1 covers the n
    // marks, the n-1 commas and the two brackets.
    QString out;
    out.reserve(n * 2 + 1);
    out += QLatin1Char('(');
    for (qsizetype i = 0; i < n; ++i) {
        if (i > 0)
            out += QLatin1Char(',');
        out += QLatin1Char('?');
    }
    out += QLatin1Char(')');
    return out;
}

// Runs `body(first, count)` over consecutive slices of at most `chunk` items.
template <typename F> void forChunks(qsizetype size, qsizetype chunk, F&& body) {
    // For example, size 5 and chunk 2 run (0,2), (2,2), (4,1); size 0 never runs the body. chunk
    // must be above zero.
    for (qsizetype first = 0; first < size; first += chunk)
        body(first, std::min(chunk, size - first));
}

// The registers an operation writes, by key: "field:<name>" for each field, and for a line.set
// "line:<epoch>|<canonical line key>" with its quantity.
std::vector<std::pair<QString, Value>> registerWrites(const Op& op) {
    // For example, a line.set operation with fields {a: 1} and epoch 2 yields "field:a" with 1,
    // and "line:2|<key>" with its qty. An operation with neither fields nor kind line.set yields
    // nothing.
    std::vector<std::pair<QString, Value>> writes;
    if (const Map* fields = op.get(u"fields").map())
        for (const auto& [name, value] : *fields)
            writes.emplace_back(QStringLiteral("field:") + name, value);
    if (op.get(u"kind").isText(u"line.set"))
        writes.emplace_back(QStringLiteral("line:") + toText(op.get(u"epoch")) + QLatin1Char('|') +
                                toText(canonLinekey(op.get(u"linekey"))),
                            op.get(u"qty"));
    return writes;
}

// Gives 0 when ts is missing or is not a number.
double tsOf(const Op& op) {
    double ts = 0;
    op.get(u"ts").toDouble(ts);
    return ts;
}

// Gives an empty string when origin is not text.
QString originOf(const Op& op) {
    const QString* origin = op.get(u"origin").text();
    return origin ? *origin : QString();
}

QString conflictLine(const Op& remote, const QString& key, const Value& remoteValue, const Op& local,
                     const Value& localValue) {
    // stampGt orders the two writes by (ts, origin). The side it ranks higher keeps its value, so
    // the line names the other side's value as lost.
    const bool remoteWins = stampGt(tsOf(remote), originOf(remote), tsOf(local), originOf(local));
    return QStringLiteral("LWW-CONFLICT ") + toText(remote.get(u"etype")) + QStringLiteral(" gid=") +
           toText(remote.get(u"gid")) + QLatin1Char(' ') + key +
           QStringLiteral(": concurrent edit — local \"") + toText(localValue) + QStringLiteral("\" @") +
           toText(local.get(u"ts")) + QLatin1Char('/') + toText(local.get(u"origin")) +
           QStringLiteral(" vs remote \"") + toText(remoteValue) + QStringLiteral("\" @") +
           toText(remote.get(u"ts")) + QLatin1Char('/') + toText(remote.get(u"origin")) +
           QStringLiteral(" → ") + (remoteWins ? QStringLiteral("LOCAL") : QStringLiteral("REMOTE")) +
           QStringLiteral(" value lost (LWW)");
}

// The latest unpushed local write of each register, by gid and register key.
struct LocalWrite {
    // The index is valid only for the ops vector that was filled in the same readUnpushedWrites
    // call.
    std::size_t op; // index into the local operations
    Value value;
};

// The unpushed local operations of `gids`, read through the gid index, and the latest write of each of
// their registers; a later operation replaces an earlier one for the same register.
void readUnpushedWrites(db::Sql& sql, const QSet<QString>& gids, std::vector<Op>& ops,
                        QHash<QString, QHash<QString, LocalWrite>>& writes) {
    // Rows from all the chunks are gathered first and then sorted by seq. Each chunk only covers
    // some of the gids, so without the sort an older write could replace a newer one.
    std::vector<std::pair<qint64, QString>> texts; // seq, op_json
    const QStringList list(gids.cbegin(), gids.cend());
    // Splitting the query keeps each statement within kMaxIdsPerStatement bound parameters.
    forChunks(list.size(), SyncStore::kMaxIdsPerStatement, [&](qsizetype first, qsizetype count) {
        db::Statement select =
            sql.prepare(QStringLiteral("SELECT seq, op_json FROM sync_oplog WHERE pushed = 0 AND gid IN ") +
                        placeholders(count));
        for (qsizetype i = 0; i < count; ++i)
            select.bind(int(i) + 1, list[first + i]);
        while (select.step()) {
            const data::SqlValue json = select.column(1);
            texts.emplace_back(std::get<qint64>(select.column(0)),
                               std::holds_alternative<QString>(json) ? std::get<QString>(json) : QString());
        }
    });
    std::sort(texts.begin(), texts.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [seq, json] : texts) {
        Op op = loadsOp(json);
        const QString* gid = op.get(u"gid").text();
        auto registers = registerWrites(op);
        // Operations without a gid or without register writes are not kept, so ops holds only
        // operations that some LocalWrite points to.
        if (!gid || registers.empty())
            continue;
        QHash<QString, LocalWrite>& byKey = writes[*gid];
        for (auto& [key, value] : registers)
            byKey.insert(key, LocalWrite{ops.size(), std::move(value)});
        ops.push_back(std::move(op));
    }
}

// The readable texts of a pulled page, in page order: what the ingest reads of each and its text as
// stored.
struct PulledRows {
    // parts[i] and texts[i] describe the same pulled text; both vectors are kept in the same order
    // and have the same length.
    std::vector<PulledText> parts;
    std::vector<QByteArray> texts; // UTF-8; the parts point into them
};

// Each row binds three parameters, so a full statement binds 192 values.
constexpr qsizetype kRowsPerInsert = 64;

// Appends the rows in their order, marked pushed, several to a statement; a row whose opid the log
// holds (or an earlier row of the page) is left out.
void insertPulled(db::Sql& tx, const PulledRows& rows) {
    forChunks(qsizetype(rows.parts.size()), kRowsPerInsert, [&](qsizetype first, qsizetype count) {
        // Pulled rows are stored as pushed, so unpushed never sends them back to the server.
        QString sql = QStringLiteral("INSERT OR IGNORE INTO sync_oplog (opid, op_json, pushed, gid) VALUES ");
        for (qsizetype i = 0; i < count; ++i)
            sql += i == 0 ? QStringLiteral("(?, ?, 1, ?)") : QStringLiteral(", (?, ?, 1, ?)");
        db::Statement insert = tx.prepare(sql);
        // The parameter counter runs across the whole chunk: row j of the chunk uses parameters
        // 3j+1 to 3j+3.
        int column = 0;
        for (std::size_t i = std::size_t(first); i < std::size_t(first + count); ++i) {
            const PulledText& row = rows.parts[i];
            // A text without an opid is stored with a NULL opid.
            if (row.opid)
                insert.bindText(++column, *row.opid);
            else
                insert.bind(++column, std::monostate{});
            insert.bindText(++column, rows.texts[i]);
            insert.bindText(++column, row.gid);
        }
        // The body is empty because the insert returns no rows; the loop only steps the statement
        // to completion.
        while (insert.step()) {
        }
    });
}

// The operation text is cut to 500 characters so one huge text cannot swamp the journal.
QString unreadableLine(const std::exception& error, const QString& text) {
    return QStringLiteral("unreadable operation skipped (%1): %2")
        .arg(QString::fromUtf8(error.what()), misc::leftText(text, 500));
}

} // namespace

QString SyncStore::deviceId() {
    // An empty stored id counts as missing. The first call mints an id and stores it, and every
    // later call returns that stored id.
    const std::optional<QString> stored = db::getOption(m_sql, kDeviceIdKey);
    if (stored && !stored->isEmpty())
        return *stored;
    const QString minted = mintDeviceId();
    db::setOption(m_sql, kDeviceIdKey, minted);
    return minted;
}

double SyncStore::nextTimestamp() {
    const double last = db::optionDouble(m_sql, kLastLocalTsKey).value_or(0);
    const double now = nowTs();
    // For example, last = 100.0 and now = 99.5 gives 100.000001, while now = 101 gives 101. Each
    // call therefore returns more than the previous stored value.
    const double ts = now > last ? now : last + kOneMicrosecond;
    db::setOption(m_sql, kLastLocalTsKey, doubleText(ts));
    return ts;
}

qint64 SyncStore::nextSequence() {
    // On a fresh database the counter starts at 1. Combined with the device id in the opid, it
    // keeps this device's opids distinct.
    const qint64 n = db::optionInt(m_sql, kOpSeqKey).value_or(0) + 1;
    db::setOption(m_sql, kOpSeqKey, QString::number(n));
    return n;
}

Op SyncStore::record(const Op& op) {
    // origin is always overwritten with this device's id. A timestamp is kept when the caller
    // supplied a non-null ts, and a fresh one is drawn otherwise.
    const QString device = deviceId();
    Op out = op;
    out.set(QStringLiteral("origin"), device);
    if (const Value* ts = out.find(u"ts"); !ts || ts->isNull())
        out.set(QStringLiteral("ts"), nextTimestamp());
    const QString opid = device + QLatin1Char(':') + QString::number(nextSequence());
    out.set(QStringLiteral("opid"), opid);

    // Both values are read before the insert. If the log was fully projected, the new operation is
    // marked projected too, because the caller has already written the rows it describes.
    // Otherwise it waits for reprojection along with the backlog.
    const qint64 materialized = materializedSeq();
    const qint64 maxSeq = maxOplogSeq();
    const int added =
        m_sql
            .prepare(QStringLiteral("INSERT OR IGNORE INTO sync_oplog (opid, op_json, pushed, gid) "
                                    "VALUES (?, ?, 0, ?)"))
            .run({opid, QString::fromUtf8(dumpsOp(out)), textOrNull(out.get(u"gid"))});
    // added is 0 when the opid already exists and INSERT OR IGNORE skipped the row; then neither
    // counter nor revision moves.
    if (added > 0) {
        if (materialized == maxSeq)
            setMaterializedSeq(m_sql.lastInsertRowId());
        // The revision is bumped only after commit, so watchers never see an operation that a
        // rollback later removed.
        if (db::LocalOpsRevision* revision = m_sql.localOpsRevision())
            m_sql.afterCommit([revision] { revision->bump(); });
    }
    return out;
}

qint64 SyncStore::materializedSeq() {
    return db::optionInt(m_sql, kMaterializedSeqKey).value_or(0);
}

void SyncStore::setMaterializedSeq(qint64 seq) {
    db::setOption(m_sql, kMaterializedSeqKey, QString::number(seq));
}

qint64 SyncStore::sinceSeq() {
    return db::optionInt(m_sql, kSinceSeqKey).value_or(0);
}

void SyncStore::setSinceSeq(qint64 seq) {
    db::setOption(m_sql, kSinceSeqKey, QString::number(seq));
}

qint64 SyncStore::maxOplogSeq() {
    const auto row = m_sql.selectOne(QStringLiteral("SELECT MAX(seq) AS m FROM sync_oplog"));
    // On an empty log MAX gives NULL, which is read as 0.
    return row ? row->integer(u"m").value_or(0) : 0;
}

bool SyncStore::needsReproject() {
    return materializedSeq() < maxOplogSeq();
}

std::optional<QString> SyncStore::gidForLocal(const QString& etype, qint64 localId) {
    const auto row =
        m_sql.selectOne(QStringLiteral("SELECT gid FROM sync_gid WHERE etype = ? AND local_id = ? LIMIT 1"),
                        {etype, localId});
    return row ? row->text(u"gid") : std::nullopt;
}

std::optional<qint64> SyncStore::localForGid(const QString& etype, const QString& gid) {
    const auto row = m_sql.selectOne(
        QStringLiteral("SELECT local_id FROM sync_gid WHERE etype = ? AND gid = ? LIMIT 1"), {etype, gid});
    return row ? row->integer(u"local_id") : std::nullopt;
}

void SyncStore::bind(const QString& etype, qint64 localId, const QString& gid) {
    m_sql.execute(QStringLiteral("INSERT OR REPLACE INTO sync_gid (etype, local_id, gid) VALUES (?, ?, ?)"),
                  {etype, localId, gid});
}

// The first call for a pair mints and binds a gid, and later calls find that binding and return
// the same gid.
QString SyncStore::ensureGid(const QString& etype, qint64 localId) {
    if (std::optional<QString> bound = gidForLocal(etype, localId))
        return *bound;
    const QString gid = mintGid();
    bind(etype, localId, gid);
    return gid;
}

UnpushedOps SyncStore::unpushed() {
    // The jsons and opids lists are parallel and follow seq order; a NULL opid appears as an empty
    // string.
    UnpushedOps out;
    db::Statement select =
        m_sql.prepare(QStringLiteral("SELECT op_json, opid FROM sync_oplog WHERE pushed = 0 ORDER BY seq"));
    while (select.step()) {
        out.jsons << std::get<QString>(select.column(0));
        const data::SqlValue opid = select.column(1);
        out.opids << (std::holds_alternative<QString>(opid) ? std::get<QString>(opid) : QString());
    }
    return out;
}

void SyncStore::markPushed(const QStringList& opids) {
    forChunks(opids.size(), kMaxIdsPerStatement, [&](qsizetype first, qsizetype count) {
        db::Params params;
        params.reserve(std::size_t(count));
        for (qsizetype i = first; i < first + count; ++i)
            params.emplace_back(opids[i]);
        m_sql.execute(QStringLiteral("UPDATE sync_oplog SET pushed = 1 WHERE opid IN ") + placeholders(count),
                      params);
    });
}

OplogPage SyncStore::oplogPage(qint64 afterSeq) {
    OplogPage page;
    // lastSeq starts at afterSeq, so an empty page leaves the cursor where it was. A page that
    // holds exactly kPageSize rows reports last as false even if no rows follow; the next call
    // then returns an empty page with last set.
    page.lastSeq = afterSeq;
    db::Statement select = m_sql.prepare(
        QStringLiteral("SELECT seq, op_json FROM sync_oplog WHERE seq > ? ORDER BY seq LIMIT %1")
            .arg(kPageSize));
    select.bind(1, afterSeq);
    while (select.step()) {
        page.lastSeq = std::get<qint64>(select.column(0));
        const data::SqlValue json = select.column(1);
        page.jsons << (std::holds_alternative<QString>(json) ? std::get<QString>(json) : QString());
    }
    page.last = page.jsons.size() < kPageSize;
    return page;
}

std::optional<Ent> SyncStore::foldEntity(const QString& gid) {
    FoldState state;
    OpTextReader reader;
    // Casting to BLOB hands the reader the UTF-8 bytes directly. A NULL op_json gives an empty
    // view to the reader.
    db::Statement select = m_sql.prepare(
        QStringLiteral("SELECT CAST(op_json AS BLOB) FROM sync_oplog WHERE gid = ? ORDER BY seq"));
    select.bind(1, gid);
    while (select.step()) {
        const data::SqlValue json = select.column(0);
        const QByteArray* text = std::get_if<QByteArray>(&json);
        reader.apply(state, text ? QByteArrayView(*text) : QByteArrayView());
    }
    const Ent* ent = state.find(gid);
    if (!ent)
        return std::nullopt;
    return *ent; // a copy: the registers' texts live in the state
}

// A pulled operation may omit ts or give it as null. A ts that is present but not a number throws,
// with its text cut to 200 characters in the message.
Op loadsPulledOp(QByteArrayView utf8) {
    Op op = loadsOp(utf8);
    const Value& ts = op.get(u"ts");
    double unused = 0;
    if (!ts.isNull() && !ts.toDouble(unused))
        throw TypeError(
            QStringLiteral("\"ts\" is not a number: %1").arg(misc::leftText(toText(ts), 200)).toStdString());
    return op;
}

Op loadsPulledOp(const QString& text) {
    return loadsPulledOp(QByteArrayView(text.toUtf8()));
}

int SyncStore::ingestPulled(const QStringList& texts) {
    // Read everything first. A text that does not read, or that the fold could not take, is journaled
    // and left out; the rest is stored, so one bad operation on the server cannot stop every later
    // pull nor every later fold. Each text is converted to UTF-8 once, for reading and for storing;
    // only what storing and the conflict check need is read from it.
    PulledRows rows;
    QStringList unreadable;
    rows.parts.reserve(std::size_t(texts.size()));
    rows.texts.reserve(std::size_t(texts.size()));
    // The latest timestamp among the readable texts, used below to move the local clock past them.
    double maxTs = 0;
    for (const QString& text : texts) {
        QByteArray utf8 = text.toUtf8();
        try {
            PulledText parts = readPulledText(QByteArrayView(utf8));
            maxTs = std::max(maxTs, parts.ts);
            rows.parts.push_back(std::move(parts));
            rows.texts.push_back(std::move(utf8)); // moving keeps the bytes the parts point into
        } catch (const WireError& e) {
            unreadable << unreadableLine(e, text);
        } catch (const TypeError& e) {
            unreadable << unreadableLine(e, text);
        }
    }
    // Only empty input skips the transaction. A batch made entirely of unreadable texts still
    // opens one so that they are journaled.
    if (texts.isEmpty())
        return 0;

    m_sql.transaction([&](db::Sql& tx) {
        for (const QString& line : unreadable) {
            qCDebug(lcSync).noquote() << QStringLiteral("sync.pull: ") + line;
            try {
                // A journal failure is logged and swallowed so that it cannot roll back the pulled
                // rows.
                journalConflictLine(tx, line, m_clock);
            } catch (const std::exception& e) {
                qCDebug(lcSync).noquote()
                    << QStringLiteral("sync.pull: journal failed: ") + QString::fromUtf8(e.what());
            }
        }
        // Conflicts are checked before the insert, so the check against already-known opids sees
        // the log as it was before this page.
        if (!rows.parts.empty())
            reportConflicts(rows.parts, rows.texts);
        insertPulled(tx, rows);
        // Raising the last local timestamp makes nextTimestamp stamp later local writes after
        // anything pulled. For example, a stored 150 and a pulled maximum of 200 store 200, so the
        // next local write gets at least 200.000001.
        if (maxTs > db::optionDouble(tx, kLastLocalTsKey).value_or(0))
            db::setOption(tx, kLastLocalTsKey, doubleText(maxTs));
    });
    // The count includes the unreadable texts, which were journaled rather than stored.
    return int(texts.size());
}

void SyncStore::reportConflicts(const std::vector<PulledText>& pulled, const std::vector<QByteArray>& texts) {
    // Only another device's operation on an entity with unpushed local writes can conflict. Those
    // writes are read first, through the index of unsent operations, so that a page about other
    // entities costs a few lookups, whatever the number of unpushed operations or of pulled ones. A
    // device with nothing unsent (a new one adopting its log) has nothing to compare. Only the
    // operations that meet such writes are decoded whole.
    if (!m_sql.selectOne(QStringLiteral("SELECT 1 FROM sync_oplog WHERE pushed = 0 LIMIT 1")))
        return;
    // Origins are compared as UTF-8 bytes, so echoes of this device's own operations are skipped
    // without decoding them.
    const QByteArray device = deviceId().toUtf8();
    std::vector<std::size_t> foreign;
    std::vector<QString> foreignGids;
    QSet<QString> gids;
    for (std::size_t i = 0; i < pulled.size(); ++i) {
        if (pulled[i].origin == device)
            continue;
        foreign.push_back(i);
        foreignGids.push_back(
            textOfUtf8(std::string_view(pulled[i].gid.constData(), std::size_t(pulled[i].gid.size()))));
        gids.insert(foreignGids.back());
    }
    if (foreign.empty())
        return;
    std::vector<Op> localOps;
    QHash<QString, QHash<QString, LocalWrite>> localWrites;
    readUnpushedWrites(m_sql, gids, localOps, localWrites);
    if (localWrites.isEmpty())
        return;
    // Only pulled operations whose gid has unpushed local writes go on to the opid lookup.
    std::vector<std::size_t> meeting; // indexes into foreign
    for (std::size_t k = 0; k < foreign.size(); ++k)
        if (localWrites.contains(foreignGids[k]))
            meeting.push_back(k);

    // Of these, the operations not in the log yet.
    QSet<QByteArray> known;
    forChunks(qsizetype(meeting.size()), kMaxIdsPerStatement, [&](qsizetype first, qsizetype count) {
        db::Statement select = m_sql.prepare(
            QStringLiteral("SELECT CAST(opid AS BLOB) FROM sync_oplog WHERE opid IN ") + placeholders(count));
        for (qsizetype i = 0; i < count; ++i) {
            // A NULL bound inside IN matches nothing, so a pulled operation without an opid is
            // always treated as not yet known.
            const std::optional<QByteArray>& opid = pulled[foreign[meeting[std::size_t(first + i)]]].opid;
            if (opid)
                select.bindText(int(i) + 1, *opid);
            else
                select.bind(int(i) + 1, std::monostate{});
        }
        while (select.step()) {
            const data::SqlValue opid = select.column(0);
            if (const QByteArray* bytes = std::get_if<QByteArray>(&opid))
                known.insert(QByteArray(*bytes));
        }
    });

    for (const std::size_t k : meeting) {
        const std::size_t i = foreign[k];
        // An operation the log already holds was compared when it first arrived, so it is skipped
        // here.
        if (pulled[i].opid && known.contains(*pulled[i].opid))
            continue;
        // The lookup always succeeds, because meeting only holds gids found in localWrites.
        const auto byKey = localWrites.constFind(foreignGids[k]);
        // Only these operations are decoded whole.
        const Op remote = loadsOp(QByteArrayView(texts[i]));
        for (const auto& [key, remoteValue] : registerWrites(remote)) {
            // A conflict needs both sides to write the same register. For example, a remote fields
            // {name: "A"} against an unpushed local "field:name" of "B" gives one journal line.
            const auto local = byKey->constFind(key);
            if (local == byKey->constEnd())
                continue;
            const QString line = conflictLine(remote, key, remoteValue, localOps[local->op], local->value);
            qCDebug(lcSync).noquote() << QStringLiteral("sync.conflict: ") + line;
            try {
                journalConflictLine(m_sql, line, m_clock);
            } catch (const std::exception& e) {
                qCDebug(lcSync).noquote()
                    << QStringLiteral("sync.conflict: journal failed: ") + QString::fromUtf8(e.what());
            }
        }
    }
}

void journalConflictLine(db::Sql& sql, const QString& line, const misc::Clock& clock) {
    // Journal entries are stamped with the injected clock's microseconds, not with operation
    // timestamps.
    db::pushIntoJournal(sql, line, clock.nowMicros());
}

} // namespace synchro
