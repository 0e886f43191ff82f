/*
 * Test fixture for the projection tests. Peer builds operations the way another device's store
 * would stamp them, keeping the line epochs of orders in a book it can share with other peers.
 * ProjectionTest owns a program database seeded with a catalogue and two peers that share one
 * book. Tests ingest operations as pulled text, call reproject, and compare dumps or rows keyed by
 * global identifier. freshByGid rebuilds the same log in a throwaway database, and ProgressLog
 * records progress reports and whether each arrived on the main thread.
 */
#pragma once

#include "core/db/db_fixture.h"
#include "core/engine/sync_engine.h"
#include "core/misc/qt_printers.h"
#include "core/oplog/value.h"
#include "core/oplog/wire.h"
#include "core/sqlite/options.h"
#include "core/sync/progress.h"
#include "core/sync/rebuild.h"
#include "core/sync/sync_store.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>

#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace test {

// The current line epoch of each order, shared by the peers that write its lines.
using EpochBook = std::map<QString, synchro::Tup>;

// Another device of the same user: makes operations as its store would stamp them.
class Peer {
public:
    // Peers given the same EpochBook see each other's order epochs; the default gives each peer a
    // book of its own.
    explicit Peer(QString origin, double ts = 1734000000.0,
                  std::shared_ptr<EpochBook> epochs = std::make_shared<EpochBook>())
        : m_origin(std::move(origin))
        , m_ts(ts)
        , m_epochs(std::move(epochs)) {}

    const QString& origin() const { return m_origin; }

    // Each stamp first adds 1 to ts, so a peer starting at 1734000000.0 stamps its first operation
    // 1734000001 with opid "<origin>:1"; every later stamp gets a larger ts and counter.
    synchro::Op stamp(synchro::Op op) {
        m_ts += 1;
        op.set(QStringLiteral("origin"), m_origin);
        op.set(QStringLiteral("ts"), m_ts);
        op.set(QStringLiteral("opid"), m_origin + QLatin1Char(':') + QString::number(++m_counter));
        return op;
    }

    // kind lets the same set of fields serve operations other than the default karta.new.
    synchro::Op karta(const QString& gid, const QString& jmeno, const char* kind = "karta.new") {
        synchro::Map fields{{"jmeno", jmeno},
                            {"ico", "12345678"},
                            {"tel1", ""},
                            {"tel2", ""},
                            {"tel3", ""},
                            {"fak_adr", "Brno"},
                            {"dod_adr", ""},
                            {"vedouci", ""},
                            {"poznamka", ""},
                            {"flags", 1},
                            {"time_upraveno", 1714000000.5}};
        return stamp({{"kind", kind}, {"gid", gid}, {"etype", "karta"}, {"fields", fields}});
    }
    synchro::Op pozn(const QString& gid, synchro::Value karta, const QString& text,
                     double timeZadano = 1714000100.0, const char* kind = "pozn.new") {
        synchro::Map fields{
            {"poznamka", text}, {"time_zadano", timeZadano}, {"date_final", "2024-05-10"}, {"stav", 0}};
        return stamp({{"kind", kind}, {"gid", gid}, {"etype", "pozn"}, {"fields", fields}, {"karta", karta}});
    }
    synchro::Op velkoobchod(const QString& gid, const QString& jmeno, const char* kind = "velkoobchod.new") {
        synchro::Map fields{{"jmeno", jmeno}, {"priorita", 3},     {"enabled", 1}, {"mail", "vo@example.cz"},
                            {"marze", 20},    {"output_flags", 0}, {"tyden", 0}};
        return stamp({{"kind", kind}, {"gid", gid}, {"etype", "velkoobchod"}, {"fields", fields}});
    }
    // The kind is built from the etype: "pozn" gives "pozn.delete".
    synchro::Op del(const QString& gid, const QString& etype) {
        return stamp({{"kind", etype + QStringLiteral(".delete")}, {"gid", gid}, {"etype", etype}});
    }
    // "order.new"; a null card or wholesaler leaves the key out. Later lines use this order's epoch.
    synchro::Op order(const QString& gid, synchro::Value karta, synchro::Value vo,
                      std::optional<qint64> idTo = 1, const QString& poznamka = QString(),
                      double timeNavstevy = 1714000200.0) {
        synchro::Map fields{
            {"date_zavozu", "2024-05-02"}, {"poznamka", poznamka},         {"sleva", 0}, {"cena", 10000},
            {"obch_zastupce", "Novák"},    {"time_navstevy", timeNavstevy}};
        synchro::Op op{{"kind", "order.new"}, {"gid", gid}, {"etype", "order"}, {"fields", fields}};
        if (idTo)
            op.set(QStringLiteral("id_to"), *idTo);
        if (!karta.isNull())
            op.set(QStringLiteral("karta"), karta);
        if (!vo.isNull())
            op.set(QStringLiteral("velkoobchod"), vo);
        op = stamp(std::move(op));
        (*m_epochs)[gid] = synchro::tup(*op.get(u"ts").real(), m_origin);
        return op;
    }
    // Unlike order, this leaves the epoch book untouched and sets no id_to.
    synchro::Op header(const QString& gid, synchro::Value karta, synchro::Value vo, const QString& poznamka) {
        synchro::Map fields{
            {"date_zavozu", "2024-05-02"}, {"poznamka", poznamka},         {"sleva", 0}, {"cena", 10000},
            {"obch_zastupce", "Novák"},    {"time_navstevy", 1714000200.0}};
        synchro::Op op{{"kind", "order.header.set"}, {"gid", gid}, {"etype", "order"}, {"fields", fields}};
        if (!karta.isNull())
            op.set(QStringLiteral("karta"), karta);
        if (!vo.isNull())
            op.set(QStringLiteral("velkoobchod"), vo);
        return stamp(std::move(op));
    }
    // m_epochs->at throws std::out_of_range when no peer sharing this book has made an order with
    // that gid.
    synchro::Op line(const QString& orderGid, synchro::Value lineKey, qint64 qty) {
        return stamp({{"kind", "line.set"},
                      {"gid", orderGid},
                      {"etype", "order"},
                      {"linekey", lineKey},
                      {"qty", qty},
                      {"epoch", m_epochs->at(orderGid)}});
    }
    synchro::Op removeLine(const QString& orderGid, synchro::Value lineKey) {
        return stamp({{"kind", "line.remove"},
                      {"gid", orderGid},
                      {"etype", "order"},
                      {"linekey", lineKey},
                      {"epoch", m_epochs->at(orderGid)}});
    }

private:
    QString m_origin;
    double m_ts;
    // Numbers the opids; starts at 0 and is incremented before use, so the first opid ends in
    // ":1".
    int m_counter = 0;
    std::shared_ptr<EpochBook> m_epochs;
};

// Line key of a catalogue product, by product id.
inline synchro::Value catKey(qint64 id) {
    return synchro::tup("cat", id);
}
// Line key of a custom product as a tuple of named fields; the same name and price give the same
// key, so removeLine can address a line set earlier.
inline synchro::Value ostKey(const QString& jmeno, qint64 cena = 1500) {
    return synchro::tup("ost", synchro::tup(synchro::tup("cislo", nullptr), synchro::tup("jmeno", jmeno),
                                            synchro::tup("obsah_baleni", "0,5 l"), synchro::tup("ks_ktn", ""),
                                            synchro::tup("cena", cena)));
}

// The same row values as text, one line per row, for comparisons that show what differs.
QStringList dumpRows(db::Sql& sql, const QString& select);
// Every user table, the bindings, the search table and SyncMaterializedSeq, exactly as stored.
QString dumpProjection(db::Sql& sql);
// The business rows keyed by global identifier instead of local keys (wholesalers by name), so
// that projections that minted other local keys compare equal.
std::map<QString, QString> rowsByGid(db::Sql& sql);

// Fills the catalogue tables the orders of the tests refer to (catalogues 1-12, products 1-400).
void seedCatalogue(db::Sql& sql);

// Each progress report, with whether it came on the main thread.
struct ProgressLog {
    std::vector<std::pair<QString, std::optional<double>>> reports;
    bool allOnMainThread = true;

    // The returned callback holds this, so the log must outlive every use of the callback.
    synchro::Progress callback() {
        return [this](const QString& label, std::optional<double> fraction) {
            // Stays false once any report arrives off the application's thread.
            allOnMainThread =
                allOnMainThread && QThread::currentThread() == QCoreApplication::instance()->thread();
            reports.emplace_back(label, fraction);
        };
    }
    std::vector<double> fractions() const {
        // A report without a fraction becomes -1, as in the crash helper's output.
        std::vector<double> out;
        for (const auto& r : reports)
            out.push_back(r.second.value_or(-1));
        return out;
    }
};

// A program database with a catalogue, and remote peers that make operations.
class ProjectionTest : public DbTest {
protected:
    // Declared before the peers, so it is already initialized when they copy the pointer; both
    // peers share one book.
    std::shared_ptr<EpochBook> epochs = std::make_shared<EpochBook>();
    Peer peer{QStringLiteral("c_00000000000000b1"), 1734000000.0, epochs};
    Peer other{QStringLiteral("c_00000000000000b2"), 1734100000.25, epochs}; // later than peer

    // Runs body on the current database through DB::run and waits for its result with run.
    template <typename F> auto onDb(F body) { return run(DB::run(std::move(body))); }

    void SetUp() override {
        DbTest::SetUp();
        onDb([](db::Sql& sql) {
            // A fixed device id, distinct from both peers' origins.
            db::setOption(sql, QStringLiteral("SyncDeviceId"), QStringLiteral("c_00000000000000aa"));
            seedCatalogue(sql);
        });
    }

    // Stores operations as pulled from the server.
    void ingest(const std::vector<synchro::Op>& ops) {
        // Each operation is serialized with dumpsOp, so ingestPulled receives text in the form it
        // takes from the server.
        QStringList texts;
        for (const synchro::Op& op : ops)
            texts << QString::fromUtf8(synchro::dumpsOp(op));
        onDb([texts](db::Sql& sql) { synchro::SyncStore(sql).ingestPulled(texts); });
    }
    // The engine's reprojection of the program's database.
    engine::Reprojection reproject(synchro::Progress progress = {}) {
        // Builds a new engine on every call, on the current database and with the fixture's clock;
        // the result says which projection path was taken.
        engine::SyncEngine engine(DB::currentDatabase(), remote::Channel::program(), clock);
        return run(engine.reproject(std::move(progress)));
    }
    bool needsReproject() {
        engine::SyncEngine engine(DB::currentDatabase(), remote::Channel::program(), clock);
        return run(engine.needsReproject());
    }

    QStringList rows(const QString& select) {
        return onDb([select](db::Sql& sql) { return dumpRows(sql, select); });
    }
    std::optional<qint64> localFor(const QString& etype, const QString& gid) {
        return onDb([etype, gid](db::Sql& sql) { return synchro::SyncStore(sql).localForGid(etype, gid); });
    }
    qint64 materializedSeq() {
        return onDb([](db::Sql& sql) { return synchro::SyncStore(sql).materializedSeq(); });
    }
    qint64 maxSeq() {
        return onDb([](db::Sql& sql) { return synchro::SyncStore(sql).maxOplogSeq(); });
    }
    QString dump() {
        return onDb([](db::Sql& sql) { return dumpProjection(sql); });
    }
    std::map<QString, QString> byGid() {
        return onDb([](db::Sql& sql) { return rowsByGid(sql); });
    }
    // The rows by global identifier of a device that receives this log at once and rebuilds.
    std::map<QString, QString> freshByGid() {
        // Read in seq order, so the fresh database receives the log in the order stored here.
        const QStringList texts = onDb([](db::Sql& sql) {
            QStringList out;
            for (const data::Row& row :
                 sql.select(QStringLiteral("SELECT op_json FROM sync_oplog ORDER BY seq")))
                out << row.text(u"op_json").value_or(QString());
            return out;
        });
        // freshDir is declared before fresh, so the database handle is destroyed before the
        // temporary folder is removed.
        const QTemporaryDir freshDir;
        const std::shared_ptr<db::Database> fresh = DB::openAt(freshDir.filePath(QStringLiteral("fresh.db")));
        run(fresh->run([texts](db::Sql& sql) {
            seedCatalogue(sql);
            synchro::SyncStore(sql).ingestPulled(texts);
        }));
        run(synchro::rebuildUserData(fresh, {}));
        return run(fresh->run([](db::Sql& sql) { return rowsByGid(sql); }));
    }
};

} // namespace test
