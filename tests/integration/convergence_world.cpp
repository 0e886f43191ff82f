/*
 * Runs the convergence test world. It starts a development server process and gives each device
 * database the same catalogue, then plays random steps (user writes, pushes, pulls, pushes with a
 * lost reply, pulls with a broken page, server restarts) on one shared clock. Because the DB calls
 * act on whichever database use() selected last, each step selects its device first. After a user
 * write, scan reads the device's new log entries and adds its own operations to the ledger.
 * expectNewEntity and expectEdit then check that the recorded operation matches the change in the
 * row. problems() compares every device's log and tables, and the server's store, with each other
 * and with the ledger's expectation.
 */
#include "convergence_world.h"

#include "core/db/db.h"
#include "core/engine/sync_engine.h"
#include "core/oplog/wire.h"
#include "core/remote/channel.h"
#include "core/remote/remote_errors.h"
#include "core/sync/sync_store.h"

#include "support/coro.h"

#include <QCryptographicHash>
#include <QDir>

#include <stdexcept>

using test::run;

namespace conv {

namespace {

// This name must match the one passed to the server with --add-user in the constructor.
const QString kUser = QStringLiteral("obchodnik");
const QString kVersion = QStringLiteral("2.0.0");

// Rethrows in order to test the type; this is also true for subclasses of E.
template <typename E> bool isA(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const E&) {
        return true;
    } catch (...) {
        return false;
    }
}

QString describe(const std::exception_ptr& error) {
    return remote::errorText(error);
}

// The catalogue batch of get_TOS as the data layer stores it.
db::TosBatch tosBatch(const remote::XmlRpcValue& answer) {
    // Each table's rows are copied value by value. Any value that is not an integer, double or
    // text is stored as NULL.
    db::TosBatch batch;
    for (const char* table : {"tobjed", "vyrobek", "kategorie", "to_kategorie"}) {
        db::TosRows rows;
        for (const remote::XmlRpcValue& row : answer.asStruct().at(QString::fromLatin1(table)).asList()) {
            db::Params values;
            for (const remote::XmlRpcValue& v : row.asList()) {
                if (const qint64* i = v.get<qint64>())
                    values.emplace_back(*i);
                else if (const double* d = v.get<double>())
                    values.emplace_back(*d);
                else if (const QString* s = v.get<QString>())
                    values.emplace_back(*s);
                else
                    values.emplace_back(std::monostate{});
            }
            rows.push_back(std::move(values));
        }
        batch.insert(QLatin1String(table), std::move(rows));
    }
    return batch;
}

// The day is zero-padded to two digits, so 7 gives "07" in the last field.
QString date(int day) {
    return QStringLiteral("2024-05-%1").arg(day, 2, 10, QLatin1Char('0'));
}

} // namespace

// maxPull becomes the server's page size; pullFailingOnSecondPage compares backlogs against the
// same value.
World::World(std::uint64_t seed, const QString& folder, int maxPull)
    : m_rng(seed)
    , m_folder(folder)
    , m_maxPull(maxPull)
    , m_clock(1'714'557'600'000'000) // 2024-05-01 12:00 in Prague
    , m_user{kUser,
             QString::fromLatin1(QCryptographicHash::hash("heslo", QCryptographicHash::Sha512).toHex())} {
    m_server = std::make_unique<test::DevserverProcess>(
        folder + QStringLiteral("/server"),
        QStringList{QStringLiteral("--add-user"), kUser + QStringLiteral(":heslo"),
                    QStringLiteral("--max-pull"), QString::number(maxPull), QStringLiteral("--test-faults"),
                    QStringLiteral("--demo-date"), QStringLiteral("2024-05-01")});
    m_server->start();

    // The catalogue is fetched once with LastTOId 0, and every device stores the same batch.
    remote::XmlRpcStruct request;
    request.insert(QStringLiteral("LastTOId"), qint64(0));
    request.insert(QStringLiteral("Tarvik2Version"), kVersion);
    const db::TosBatch catalogue =
        tosBatch(run(m_server->channel().call(m_user, QStringLiteral("get_TOS"), std::move(request))));
    for (int i = 0; i < kDevices; ++i) {
        Device d;
        d.name = QString(QLatin1Char('A' + i));
        const QString path = folder + QStringLiteral("/device-%1/tarvik.release.db").arg(d.name);
        DB::ensureDirs(path);
        d.database = DB::openAt(path);
        // The device is appended before use(i), because use indexes m_devices.
        m_devices.push_back(std::move(d));
        Device& device = use(i);
        run(DB::updateTOS(catalogue));
        // scan keeps only operations whose origin equals deviceId, so the id must be known before
        // the first write.
        device.deviceId = run(engineOf(device).probe()).deviceId;
    }
}

World::~World() {
    // Clears the selection made by use(), so the DB layer is no longer pointed at a database of
    // this world once m_devices goes away.
    DB::useDatabase(nullptr);
}

engine::SyncEngine World::engineOf(const Device& device) const {
    // Made for each operation, the channel follows the server over its restarts.
    return engine::SyncEngine(device.database, m_server->channel(), m_clock);
}

// Every DB:: call after this one acts on this device's database until another use().
World::Device& World::use(int device) {
    Device& d = m_devices[std::size_t(device)];
    DB::useDatabase(d.database);
    return d;
}

// Each call gives a new number within the world, so names built with it do not repeat.
QString World::tag() {
    return QString::number(++m_counter);
}

// Only rows after scannedSeq are read, and scannedSeq advances to the highest seq seen, so each
// log entry is looked at once per device. Operations pulled from other devices are skipped by the
// origin check. As a result each operation enters the ledger exactly once, from its own device,
// and Ledger::add throws on a repeated opid.
std::vector<synchro::Op> World::scan(Device& device) {
    const qint64 after = device.scannedSeq;
    auto read = [after](db::Sql& sql) {
        return sql.select(QStringLiteral("SELECT seq, op_json FROM sync_oplog WHERE seq > ? ORDER BY seq"),
                          {after});
    };
    std::vector<synchro::Op> mine;
    for (const data::Row& row : run(DB::run(std::move(read)))) {
        device.scannedSeq = std::max(device.scannedSeq, row.integer(u"seq").value_or(0));
        const QString text = row.text(u"op_json").value_or(QString());
        synchro::Op op = synchro::loadsOp(text);
        if (op.get(u"origin").isText(device.deviceId)) {
            m_ledger.add(op, text);
            mine.push_back(std::move(op));
        }
    }
    return mine;
}

// The ledger's identifiers are copied before scan, because scan adds the new one. A new card
// passes only if a "karta.new" operation of a gid the ledger did not know was recorded.
void World::expectNewEntity(Device& device, const QString& etype) {
    const std::set<QString> knownBefore = m_ledger.gids();
    const QString kind = etype + QStringLiteral(".new");
    bool fresh = false;
    QStringList kinds;
    for (const synchro::Op& op : scan(device)) {
        kinds << synchro::toText(op.get(u"kind")) + QLatin1Char(' ') + synchro::toText(op.get(u"gid"));
        if (op.get(u"kind").isText(kind) && !knownBefore.count(*op.get(u"gid").text()))
            fresh = true;
    }
    if (!fresh)
        m_problems << QStringLiteral(
                          "device %1: a new %2 was recorded as [%3], not as %4 of a new identifier")
                          .arg(device.name, etype, kinds.join(QStringLiteral(", ")), kind);
}

namespace {

// What an edit of each etype records: its table and key column, the operation that carries the
// fields, the columns of its fields and its references (operation key, column).
struct EditShape {
    QString table;
    QString key;
    QString kind;
    QStringList columns;
    std::vector<std::pair<QString, QString>> refs;
};

// Any etype other than karta, pozn or order gets the wholesaler shape.
EditShape editShape(const QString& etype) {
    if (etype == QLatin1String("karta"))
        return {QStringLiteral("karta"),
                QStringLiteral("id_karty"),
                QStringLiteral("karta.edit"),
                kartaColumns(),
                {}};
    if (etype == QLatin1String("pozn"))
        return {QStringLiteral("poznamka"),
                QStringLiteral("id_pozn"),
                QStringLiteral("pozn.edit"),
                poznColumns(),
                {{QStringLiteral("karta"), QStringLiteral("id_karty")}}};
    if (etype == QLatin1String("order"))
        return {QStringLiteral("objednavka"),
                QStringLiteral("id_objed"),
                QStringLiteral("order.header.set"),
                orderColumns(),
                {{QStringLiteral("karta"), QStringLiteral("id_karty")},
                 {QStringLiteral("velkoobchod"), QStringLiteral("id_velkoobchod")}}};
    return {QStringLiteral("velkoobchod"),
            QStringLiteral("id_velkoobchod"),
            QStringLiteral("velkoobchod.edit"),
            voColumns(),
            {}};
}

// A column the row lacks, such as any column of an empty Row, reads as empty, the same as NULL.
QString columnText(const data::Row& row, const QString& column) {
    const data::SqlValue* v = row.find(column);
    return v ? normText(*v) : QString();
}

} // namespace

// A missing row gives an empty Row, whose columns then all read empty.
data::Row World::storedRow(const QString& etype, qint64 key) {
    const EditShape shape = editShape(etype);
    auto read = [shape, key](db::Sql& sql) {
        return sql.selectOne(QStringLiteral("SELECT * FROM %1 WHERE %2 = ?").arg(shape.table, shape.key),
                             {key});
    };
    return run(DB::run(std::move(read))).value_or(data::Row());
}

// The changed set comes from comparing the stored row before and after the save, column by column.
// It is matched against the first edit or ".new" operation the scan found. Every recorded field
// must equal the row's new value, and the set of recorded fields must equal the set of changed
// ones. References are compared only by whether the operation carries the key, not by its value.
void World::expectEdit(Device& device, const QString& etype, qint64 key, const data::Row& before) {
    const EditShape shape = editShape(etype);
    const data::Row after = storedRow(etype, key);
    std::set<QString> changed;
    for (const QString& column : shape.columns)
        if (columnText(before, column) != columnText(after, column))
            changed.insert(column);
    std::set<QString> changedRefs;
    for (const auto& [name, column] : shape.refs)
        if (columnText(before, column) != columnText(after, column))
            changedRefs.insert(name);

    const std::vector<synchro::Op> ops = scan(device);
    const auto edit = std::find_if(ops.begin(), ops.end(), [&](const synchro::Op& op) {
        return op.get(u"kind").isText(shape.kind) || op.get(u"kind").isText(etype + QStringLiteral(".new"));
    });
    auto problem = [&](const QString& what) {
        m_problems
            << QStringLiteral("device %1: an edit of %2 %3 %4").arg(device.name, etype).arg(key).arg(what);
    };
    if (edit == ops.end())
        return problem(QStringLiteral("recorded no %1").arg(shape.kind));
    if (!edit->get(u"kind").isText(shape.kind))
        return; // the first recording of a row stored before it took part in synchronisation: whole
    std::set<QString> recorded;
    if (const synchro::Map* fields = edit->get(u"fields").map())
        for (const auto& [name, value] : *fields) {
            recorded.insert(name);
            if (normText(value) != columnText(after, name))
                problem(QStringLiteral("recorded %1 as \"%2\", the row holds \"%3\"")
                            .arg(name, normText(value), columnText(after, name)));
        }
    std::set<QString> recordedRefs;
    for (const auto& ref : shape.refs)
        if (edit->contains(ref.first))
            recordedRefs.insert(ref.first);
    auto listed = [](const std::set<QString>& names) {
        return QStringList(names.begin(), names.end()).join(QStringLiteral(", "));
    };
    if (recorded != changed || recordedRefs != changedRefs)
        problem(QStringLiteral("changed [%1; %2] but recorded [%3; %4]")
                    .arg(listed(changed), listed(changedRefs), listed(recorded), listed(recordedRefs)));

    // changed joins column names and reference names. known holds every opid the device's log held
    // for this gid right after the edit, which is what the edit was made on top of.
    EditSeen seen;
    seen.gid = *edit->get(u"gid").text();
    seen.opid = *edit->get(u"opid").text();
    seen.changed = changed;
    seen.changed.insert(changedRefs.begin(), changedRefs.end());
    auto opids = [gid = seen.gid](db::Sql& sql) {
        std::set<QString> out;
        for (const data::Row& row :
             sql.select(QStringLiteral("SELECT opid FROM sync_oplog WHERE gid = ?"), {gid}))
            out.insert(row.text(u"opid").value_or(QString()));
        return out;
    };
    seen.known = run(DB::run(std::move(opids)));
    m_edits.push_back(std::move(seen));
}

// Two edits of one gid are concurrent when neither device knew the other's opid when it edited.
// Example: A changes tel1 of card g while B, which has not yet pulled A's operation, changes jmeno
// of g; this counts as one pair. Pairs that changed the same set of fields are not counted.
int World::concurrentEditsOfDifferentFields() const {
    int pairs = 0;
    for (std::size_t i = 0; i < m_edits.size(); ++i)
        for (std::size_t j = i + 1; j < m_edits.size(); ++j) {
            const EditSeen& a = m_edits[i];
            const EditSeen& b = m_edits[j];
            if (a.gid == b.gid && !a.known.count(b.opid) && !b.known.count(a.opid) && a.changed != b.changed)
                ++pairs;
        }
    return pairs;
}

// --- steps ---------------------------------------------------------------------------------------

void World::play(int steps) {
    // Each step draws a device and a roll. The roll thresholds split the steps into user writes,
    // pushes, pulls, lost push replies, broken pulls and server restarts, with writes the most
    // common.
    for (int step = 0; step < steps; ++step) {
        // Often the clock moves on; sometimes devices write within the same microsecond.
        if (!chance(0.15))
            m_clock.advanceMillis(1 + below(4000));
        const int device = below(kDevices);
        const int roll = below(100);
        if (roll < 56)
            userWrite(device);
        else if (roll < 71)
            push(device);
        else if (roll < 87)
            pull(device, chance(0.5));
        else if (roll < 92)
            pushWithLostReply(device);
        else if (roll < 97)
            pullFailingOnSecondPage(device);
        else {
            note(QStringLiteral("server restart"));
            ++m_restarts;
            // The head is read through device 0's probe before and after the restart; the server
            // must keep its head across a restart.
            const qint64 head = serverHead(0);
            m_server->restart();
            if (serverHead(0) != head)
                m_problems << QStringLiteral("the server's head moved from %1 to %2 over a restart")
                                  .arg(head)
                                  .arg(serverHead(0));
        }
    }
}

// Each round pushes every device and then pulls every device without a head. The loop stops as
// soon as a whole round moves nothing.
void World::settle() {
    note(QStringLiteral("settle"));
    for (int round = 0; round < 6; ++round) {
        int moved = 0;
        for (int i = 0; i < kDevices; ++i)
            moved += push(i);
        for (int i = 0; i < kDevices; ++i)
            moved += pull(i, false);
        if (moved == 0)
            return;
    }
    m_problems << QStringLiteral("push and pull still move operations after six rounds");
}

// Returns how many operations were sent, which settle sums to detect a quiet round.
int World::push(int device) {
    Device& d = use(device);
    const int sent = run(engineOf(d).push(m_user));
    note(QStringLiteral("%1 push: %2 sent").arg(d.name).arg(sent));
    return sent;
}

// Asks check_versions with the device's since_seq and takes "seq" as the head. This uses
// device.database through engineOf and does not change the selection made by use().
qint64 World::serverHead(int device) {
    const engine::SyncProbe probe = run(engineOf(m_devices[std::size_t(device)]).probe());
    remote::XmlRpcStruct request;
    request.insert(QStringLiteral("Tarvik2Version"), kVersion);
    request.insert(QStringLiteral("device_id"), m_devices[std::size_t(device)].deviceId);
    request.insert(QStringLiteral("since_seq"), probe.sinceSeq);
    const remote::XmlRpcValue answer =
        run(m_server->channel().call(m_user, QStringLiteral("check_versions"), std::move(request)));
    return answer.asStruct().at(u"seq").asInteger();
}

// With withHead, the head is read first and passed to the engine's pull; otherwise the pull runs
// without one.
int World::pull(int device, bool withHead) {
    Device& d = use(device);
    std::optional<qint64> head;
    if (withHead)
        head = serverHead(device);
    const int received = run(engineOf(d).pull(m_user, {}, head));
    note(QStringLiteral("%1 pull (head %2): %3 received")
             .arg(d.name, head ? QString::number(*head) : QStringLiteral("-"))
             .arg(received));
    return received;
}

// With nothing unsent, a cut reply would test nothing, so this falls back to a plain push. After
// the cut, the server holds the operations while the device still counts them as unsent, so a
// later push resends them. problems() then checks that the server stores each one only once.
void World::pushWithLostReply(int device) {
    Device& d = use(device);
    if (!run(engineOf(d).hasUnpushed())) {
        push(device);
        return;
    }
    // 0 selects the sync_push reply to be cut; in pullFailingOnSecondPage, 1 selects the sync_pull
    // reply of the second page.
    m_server->armReplyCut(m_user, QStringLiteral("sync_push"), 0);
    std::exception_ptr error;
    try {
        run(engineOf(d).push(m_user));
    } catch (...) {
        error = std::current_exception();
    }
    ++m_lostReplies;
    note(QStringLiteral("%1 push, reply lost: %2")
             .arg(d.name, error ? describe(error) : QStringLiteral("no failure")));
    if (!error || !isA<remote::ConnectionError>(error))
        m_problems << QStringLiteral(
                          "device %1: a push whose reply was cut off did not fail as a lost connection (%2)")
                          .arg(d.name, error ? describe(error) : QStringLiteral("it succeeded"));
    if (!run(engineOf(d).hasUnpushed()))
        m_problems
            << QStringLiteral("device %1: operations were marked sent although the push failed").arg(d.name);
}

void World::pullFailingOnSecondPage(int device) {
    Device& d = use(device);
    const qint64 head = serverHead(device);
    const qint64 since = run(engineOf(d).probe()).sinceSeq;
    // A second page exists only if the backlog exceeds one page. With maxPull 5, since 10 and head
    // 18, the backlog is 8 > 5, so two pages are needed and the cut is armed.
    if (head - since <= m_maxPull) {
        pull(device, false);
        return;
    }
    m_server->armReplyCut(m_user, QStringLiteral("sync_pull"), 1);
    std::exception_ptr error;
    try {
        run(engineOf(d).pull(m_user, {}));
    } catch (...) {
        error = std::current_exception();
    }
    const qint64 after = run(engineOf(d).probe()).sinceSeq;
    ++m_brokenPulls;
    note(QStringLiteral("%1 pull, second page lost: %2; watermark %3 -> %4")
             .arg(d.name, error ? describe(error) : QStringLiteral("no failure"))
             .arg(since)
             .arg(after));
    if (!error || !isA<remote::ConnectionError>(error))
        m_problems << QStringLiteral("device %1: a pull whose second page was cut off did not fail (%2)")
                          .arg(d.name, error ? describe(error) : QStringLiteral("it succeeded"));
    // The watermark must move past the first page even though the pull as a whole failed.
    if (after <= since)
        m_problems << QStringLiteral("device %1: the first page's watermark was not kept").arg(d.name);
}

// --- user writes ---------------------------------------------------------------------------------

void World::userWrite(int device) {
    // The roll picks one kind of write. Edits and deletes that find nothing to act on fall back to
    // creating, as each method below does.
    Device& d = use(device);
    const int roll = below(100);
    if (roll < 12)
        newKarta(d);
    else if (roll < 24)
        editKarta(d);
    else if (roll < 27)
        rmKarta(d);
    else if (roll < 38)
        newPoznamka(d);
    else if (roll < 48)
        editPoznamka(d);
    else if (roll < 58)
        newObjednavka(d);
    else if (roll < 68)
        editObjednavka(d, false);
    else if (roll < 72)
        editObjednavka(d, true);
    else if (roll < 79)
        confirmObjednavka(d);
    else if (roll < 84)
        reopenObjednavka(d);
    else if (roll < 87)
        rmObjednavka(d);
    else if (roll < 96)
        editVelkoobchod(d);
    else
        newVelkoobchod(d);
}

void World::newKarta(Device& d) {
    const QString t = tag();
    // tag() makes the name unique; flags are set to 0 or 1 at random.
    const Karta karta(
        KartaFields{.jmeno = QStringLiteral("Zákazník %1%2").arg(d.name, t),
                    .ico = QString::number(10000000 + below(90000000)),
                    .tel1 = chance(0.5) ? QStringLiteral("+420 6%1").arg(below(100000000)) : QString(),
                    .fak_adr = QStringLiteral("Náměstí %1, Brno").arg(t),
                    .time_upraveno = misc::time(),
                    .flags = KartaFlags(below(2))});
    run(DB::saveKarta(karta));
    note(QStringLiteral("%1 new card %2").arg(d.name, karta.jmeno()));
    expectNewEntity(d, QStringLiteral("karta"));
}

void World::editKarta(Device& d) {
    const db::KartaMap karty = run(DB::getKarty());
    if (karty.isEmpty())
        return newKarta(d);
    KartaFields f = pick(karty.values()).fields();
    const QString t = tag();
    // One to three changes; the same case may come up twice. Two flag toggles cancel each other,
    // and the edit then may differ only in time_upraveno.
    for (int changes = 1 + below(3); changes > 0; --changes) {
        switch (below(7)) {
        case 0:
            f.jmeno = QStringLiteral("Zákazník %1%2 (upr.)").arg(d.name, t);
            break;
        case 1:
            f.tel1 = chance(0.3) ? QString() : QStringLiteral("+420 7%1").arg(below(100000000));
            break;
        case 2:
            f.tel2 = QStringLiteral("%1").arg(below(1000));
            break;
        case 3:
            f.poznamka = chance(0.3) ? QString() : QStringLiteral("Poznámka %1").arg(t);
            break;
        case 4:
            f.dod_adr = QStringLiteral("Sklad %1").arg(t);
            break;
        case 5:
            f.vedouci = QStringLiteral("Vedoucí %1").arg(t);
            break;
        default:
            f.flags = KartaFlags(1 - f.flags.bits());
        }
    }
    f.time_upraveno = misc::time();
    // The row is read before the save so that expectEdit can tell which columns the save changed.
    const data::Row before = storedRow(QStringLiteral("karta"), f.id_karty);
    run(DB::saveKarta(Karta(f)));
    note(QStringLiteral("%1 edit card %2").arg(d.name).arg(f.id_karty));
    expectEdit(d, QStringLiteral("karta"), f.id_karty, before);
}

void World::rmKarta(Device& d) {
    const db::KartaMap karty = run(DB::getKarty());
    if (karty.isEmpty())
        return newKarta(d);
    const qint64 id = pick(karty.keys());
    run(DB::rmKarta(id));
    note(QStringLiteral("%1 delete card %2").arg(d.name).arg(id));
    // The delete's operation is only added to the ledger; its shape is not checked.
    scan(d);
}

void World::newPoznamka(Device& d) {
    const db::KartaMap karty = run(DB::getKarty());
    std::optional<Karta> karta;
    // When cards exist, three reminders in four are bound to one of them; the rest have no card.
    if (!karty.isEmpty() && chance(0.75))
        karta = pick(karty.values());
    const Poznamka p(PoznamkaFields{.karta = karta,
                                    .poznamka = QStringLiteral("Zavolat %1%2").arg(d.name, tag()),
                                    .time_zadano = misc::time(),
                                    .date_final = date(1 + below(28)),
                                    .stav = 0});
    run(DB::savePoznamka(p));
    note(QStringLiteral("%1 new reminder %2 (card %3)")
             .arg(d.name, p.poznamka(), karta ? QString::number(karta->id_karty()) : QStringLiteral("none")));
    expectNewEntity(d, QStringLiteral("pozn"));
}

void World::editPoznamka(Device& d) {
    const QList<Poznamka> all = run(DB::getPoznamky({.forceLoadKarty = true}));
    if (all.isEmpty())
        return newPoznamka(d);
    const Poznamka p = pick(all);
    const int roll = below(10);
    const data::Row before = storedRow(QStringLiteral("pozn"), p.id_pozn());
    // Rolls below 4 toggle the state, rolls below 7 edit the text and/or due date, and the rest
    // delete the reminder.
    if (roll < 4) {
        run(DB::poznamkaStav(p, 1 - p.stav()));
        note(QStringLiteral("%1 reminder %2 state %3").arg(d.name).arg(p.id_pozn()).arg(1 - p.stav()));
        expectEdit(d, QStringLiteral("pozn"), p.id_pozn(), before);
    } else if (roll < 7) {
        PoznamkaFields f = p.fields();
        const int what = below(3);
        // what 0 changes only the text, 1 only the due date, and 2 both.
        if (what != 1)
            f.poznamka = QStringLiteral("Zavolat %1%2 (upr.)").arg(d.name, tag());
        if (what != 0) // sometimes cleared
            f.date_final = chance(0.3) ? QString() : date(1 + below(28));
        run(DB::savePoznamka(Poznamka(f)));
        note(QStringLiteral("%1 edit reminder %2 (due %3)").arg(d.name).arg(p.id_pozn()).arg(f.date_final));
        expectEdit(d, QStringLiteral("pozn"), p.id_pozn(), before);
    } else {
        run(DB::rmPoznamka(p));
        note(QStringLiteral("%1 delete reminder %2").arg(d.name).arg(p.id_pozn()));
        scan(d);
    }
}

namespace {

const QStringList customNames{QStringLiteral("Dárkový koš"), QStringLiteral("Stojan"),
                              QStringLiteral("Vzorky")};

// Every field follows from variant. Variant 5 gives cislo 105, the name at index 2, obsah_baleni
// "1 ks" and cena 600; variant 6 gives no cislo, an empty obsah_baleni and cena 700.
Vyrobek customProduct(qint64 id, int variant) {
    return Vyrobek(VyrobekFields{.id = id,
                                 .cislo = variant % 2 ? std::optional<qint64>(100 + variant) : std::nullopt,
                                 .jmeno = customNames.at(variant % customNames.size()),
                                 .obsah_baleni = variant % 3 ? QStringLiteral("1 ks") : QString(),
                                 .ks_ktn = QStringLiteral("1"),
                                 .cena = 500 + 100 * (variant % 4)});
}

// Some products of the catalogue with quantities.
Zbozi someGoods(const TObjed& to, std::mt19937_64& rng) {
    // The same product may be drawn twice; insert then replaces its quantity, so there can be
    // fewer lines than count. An empty catalogue gives no goods.
    Zbozi zbozi;
    const QList<qint64> products = to.vyrid2vyrobek()->keys();
    const int count = 1 + int(rng() % 4);
    for (int i = 0; i < count && !products.isEmpty(); ++i)
        zbozi.insert(products.at(qsizetype(rng() % std::uint64_t(products.size()))), qint64(1 + rng() % 12));
    return zbozi;
}

} // namespace

void World::newObjednavka(Device& d) {
    const db::KartaMap karty = run(DB::getKarty());
    if (karty.isEmpty())
        return newKarta(d);
    const QList<TObjed> tos = run(DB::getEnabledTOs());
    const QList<Velkoobchod> vos = run(DB::getVOs({}));
    const TObjed to = pick(tos);
    Zbozi zbozi = someGoods(to, m_rng);
    QList<Vyrobek> ostatni;
    // Custom products get ids -1, -2, and the goods refer to them by the same negative ids.
    for (int i = 0, n = chance(0.4) ? 1 + below(2) : 0; i < n; ++i) {
        ostatni << customProduct(-1 - i, below(12));
        zbozi.insert(-1 - i, 1 + below(5));
    }
    const Objednavka o =
        Objednavka(ObjednavkaFields{.karta = pick(karty.values()),
                                    .to = to,
                                    .velkoobchod = pick(vos),
                                    .zbozi = zbozi,
                                    .ostatni = ostatni,
                                    .time_navstevy = misc::time(),
                                    .date_zavozu = date(1 + below(28)),
                                    .obch_zastupce = QStringLiteral("Jan Novák"),
                                    .poznamka = QStringLiteral("Objednávka %1%2").arg(d.name, tag()),
                                    .sleva = below(3) * 5})
            .withRefreshedCena();
    run(DB::saveObjednavka(o));
    note(QStringLiteral("%1 new order %2 (card %3, catalogue %4, wholesaler %5)")
             .arg(d.name, o.poznamka())
             .arg(o.karta().id_karty())
             .arg(to.id_to())
             .arg(o.velkoobchod().id()));
    expectNewEntity(d, QStringLiteral("order"));
}

void World::editObjednavka(Device& d, bool changeCatalogue) {
    // Only open orders (stav 0) are edited.
    const QList<Objednavka> orders = run(DB::getObjednavky(db::ObjednavkyQuery{.stav = 0}));
    if (orders.isEmpty())
        return newObjednavka(d);
    const Objednavka full = run(DB::loadFullObjed(pick(orders)));
    Zbozi zbozi = full.zbozi().value_or(Zbozi());
    ObjednavkaChanges changes;
    QString what;
    if (changeCatalogue) {
        const QList<TObjed> tos = run(DB::getEnabledTOs());
        const TObjed to = pick(tos);
        // Catalogue lines are replaced by goods of the new catalogue, while custom lines (negative
        // ids) are kept.
        Zbozi moved = someGoods(to, m_rng);
        for (const auto& [id, qty] : zbozi)
            if (id < 0)
                moved.insert(id, qty);
        changes.to = to;
        zbozi = moved;
        what = QStringLiteral("catalogue %1").arg(to.id_to());
    } else {
        const int roll = below(6);
        const QList<qint64> ids = zbozi.keys();
        if (roll < 2 && !ids.isEmpty()) {
            const qint64 id = pick(ids);
            zbozi.insert(id, 1 + below(20));
            what = QStringLiteral("quantity of %1").arg(id);
        } else if (roll < 3 && ids.size() > 1) {
            const qint64 id = pick(ids);
            zbozi.remove(id);
            what = QStringLiteral("line %1 removed").arg(id);
        } else if (roll < 4) {
            const Zbozi more = someGoods(full.to(), m_rng);
            for (const auto& [id, qty] : more)
                zbozi.insert(id, qty);
            what = QStringLiteral("lines added");
        } else if (roll < 5) {
            QList<Vyrobek> ostatni = full.ostatni().value_or(QList<Vyrobek>());
            // The new id continues the negative sequence: with custom products -1 and -2 present,
            // the next one is -3.
            const qint64 id = -qint64(ostatni.size()) - 1;
            ostatni << customProduct(id, below(12));
            zbozi.insert(id, 1 + below(4));
            changes.ostatni = ostatni;
            what = QStringLiteral("custom product added");
        } else {
            // One or two fields of the header, or its wholesaler.
            for (int n = 1 + below(2); n > 0; --n) {
                switch (below(4)) {
                case 0:
                    changes.poznamka = QStringLiteral("Objednávka %1%2 (upr.)").arg(d.name, tag());
                    break;
                case 1:
                    changes.sleva = below(3) * 5;
                    break;
                case 2:
                    changes.date_zavozu = date(1 + below(28));
                    break;
                default:
                    changes.velkoobchod = pick(run(DB::getVOs({})));
                }
            }
            what = QStringLiteral("header");
        }
    }
    // The goods are always set, even when only the header changed.
    changes.zbozi = zbozi;
    const Objednavka edited = full.copyWith(changes).withRefreshedCena();
    const data::Row before = storedRow(QStringLiteral("order"), full.id_objed());
    run(DB::saveObjednavka(edited));
    note(QStringLiteral("%1 edit order %2: %3").arg(d.name).arg(full.id_objed()).arg(what));
    expectEdit(d, QStringLiteral("order"), full.id_objed(), before);
}

void World::confirmObjednavka(Device& d) {
    // Only open orders are confirmed; with none open, a new order is made instead.
    const QList<Objednavka> orders = run(DB::getObjednavky(db::ObjednavkyQuery{.stav = 0}));
    if (orders.isEmpty())
        return newObjednavka(d);
    const qint64 id = pick(orders).id_objed();
    auto gidOf = [id](db::Sql& sql) {
        return synchro::SyncStore(sql).gidForLocal(QStringLiteral("order"), id);
    };
    const std::optional<QString> gid = run(DB::run(std::move(gidOf)));
    Confirmation c;
    // projectionCurrent and the gid are taken before confirming. known is read after the scan, so
    // it includes the confirmation's own operation.
    c.projectionCurrent = !run(engineOf(d).needsReproject());
    run(DB::objednavkaStavBatch({id}));
    note(QStringLiteral("%1 confirm order %2").arg(d.name).arg(id));
    scan(d);
    // An order with no gid is not tracked; problems() checks confirmations by gid.
    if (!gid)
        return;
    c.gid = *gid;
    auto opids = [gid](db::Sql& sql) {
        std::set<QString> out;
        for (const data::Row& row :
             sql.select(QStringLiteral("SELECT opid FROM sync_oplog WHERE gid = ?"), {*gid}))
            out.insert(row.text(u"opid").value_or(QString()));
        return out;
    };
    c.known = run(DB::run(std::move(opids)));
    m_confirmations.push_back(std::move(c));
}

void World::reopenObjednavka(Device& d) {
    // With no confirmed order to reopen, this confirms one instead.
    const QList<Objednavka> orders = run(DB::getObjednavky(db::ObjednavkyQuery{.stav = 1}));
    if (orders.isEmpty())
        return confirmObjednavka(d);
    const Objednavka o = pick(orders);
    run(DB::objednavkaStav(o));
    note(QStringLiteral("%1 reopen order %2").arg(d.name).arg(o.id_objed()));
    scan(d);
}

void World::rmObjednavka(Device& d) {
    // Only open orders are deleted.
    const QList<Objednavka> orders = run(DB::getObjednavky(db::ObjednavkyQuery{.stav = 0}));
    if (orders.isEmpty())
        return newObjednavka(d);
    const Objednavka o = pick(orders);
    run(DB::rmObjednavka(o));
    note(QStringLiteral("%1 delete order %2").arg(d.name).arg(o.id_objed()));
    scan(d);
}

namespace {

// Names that devices give wholesalers independently, the built-in ones among them: wholesalers of
// one name from several devices make one row.
const QStringList sharedVoNames{QStringLiteral("Velkoobchod Sever"), QStringLiteral("Velkoobchod Jih"),
                                QStringLiteral("Makro"), QStringLiteral("Morvane"),
                                QStringLiteral("Vlastní závoz")};

// The result points into vos and stays valid only while that list lives.
const Velkoobchod* byName(const QList<Velkoobchod>& vos, const QString& jmeno) {
    for (const Velkoobchod& vo : vos)
        if (vo.jmeno() == jmeno)
            return &vo;
    return nullptr;
}

} // namespace

QString World::voName(Device& d) {
    // Shared names are chosen more often than unique ones, so that wholesalers of one name arise
    // on several devices.
    return chance(0.6) ? pick(sharedVoNames) : QStringLiteral("Velkoobchod %1%2").arg(d.name, tag());
}

void World::editVelkoobchod(Device& d) {
    const QList<Velkoobchod> vos = run(DB::getVOs({}));
    const Velkoobchod vo = pick(vos);
    VelkoobchodChanges changes;
    // Case 2 toggles enabled between 0 and 1. The default case changes tyden and priorita
    // together.
    switch (below(5)) {
    case 0:
        changes.marze = 5 + below(36);
        break;
    case 1:
        changes.mail = chance(0.3) ? QString() : QStringLiteral("objednavky%1@example.cz").arg(tag());
        break;
    case 2:
        changes.enabled = 1 - vo.enabled();
        break;
    case 3: {
        // The editor takes no name another wholesaler here has.
        const QString jmeno = voName(d);
        if (byName(vos, jmeno))
            return editVelkoobchod(d);
        changes.jmeno = jmeno;
        break;
    }
    default:
        changes.tyden = below(7);
        changes.priorita = below(10);
    }
    const data::Row before = storedRow(QStringLiteral("velkoobchod"), vo.id());
    run(DB::saveVOS({vo.copyWith(changes)}));
    // Only an actual rename counts toward the voRenames coverage.
    m_voRenames += changes.jmeno ? 1 : 0;
    note(QStringLiteral("%1 edit wholesaler %2 (%3%4)")
             .arg(d.name)
             .arg(vo.id())
             .arg(vo.jmeno(), changes.jmeno ? QStringLiteral(" -> ") + *changes.jmeno : QString()));
    expectEdit(d, QStringLiteral("velkoobchod"), vo.id(), before);
}

void World::newVelkoobchod(Device& d) {
    const QList<Velkoobchod> vos = run(DB::getVOs({}));
    const QString jmeno = voName(d);
    const Velkoobchod* same = byName(vos, jmeno);
    // The editor refuses the name of a shown wholesaler; a hidden one of that name takes the new values.
    if (same && same->enabled() == 1)
        return editVelkoobchod(d);
    // A new wholesaler gets the highest existing id plus one as both id and priorita.
    qint64 key = 0;
    for (const Velkoobchod& vo : vos)
        key = std::max(key, vo.id());
    // A hidden wholesaler of the same name keeps its id and priorita, so saveVOS overwrites that
    // row and the result is checked as an edit.
    const Velkoobchod vo(VelkoobchodFields{.id = same ? same->id() : key + 1,
                                           .jmeno = jmeno,
                                           .priorita = same ? same->priorita() : key + 1,
                                           .enabled = 1,
                                           .mail = QStringLiteral("vo@example.cz"),
                                           .marze = 10 + below(20)});
    const data::Row before = same ? storedRow(QStringLiteral("velkoobchod"), vo.id()) : data::Row();
    run(DB::saveVOS({vo}));
    note(QStringLiteral("%1 new wholesaler %2 (%3)").arg(d.name).arg(vo.id()).arg(vo.jmeno()));
    if (same)
        expectEdit(d, QStringLiteral("velkoobchod"), vo.id(), before);
    else
        expectNewEntity(d, QStringLiteral("velkoobchod"));
}

QString World::summary() const {
    const Coverage c = coverage();
    // m_checkedConfirmations is counted by problems(), so the summary reports it only after
    // problems() has run.
    return QStringLiteral("%1 operations, %2 lost push replies, %3 broken pulls, %4 server restarts, "
                          "%5 of %6 confirmations unchanged since, %7 concurrent edits of different fields, "
                          "%8 wholesaler names of several wholesalers (%9 built-in), %10 wholesaler renames")
        .arg(m_ledger.size())
        .arg(m_lostReplies)
        .arg(m_brokenPulls)
        .arg(m_restarts)
        .arg(m_checkedConfirmations)
        .arg(m_confirmations.size())
        .arg(c.concurrentEdits)
        .arg(c.sharedVoNames)
        .arg(c.sharedBuiltInVoNames)
        .arg(c.voRenames);
}

World::Coverage World::coverage() const {
    const Ledger::SharedNames shared = m_ledger.sharedVoNames();
    Coverage c;
    c.concurrentEdits = concurrentEditsOfDifferentFields();
    c.sharedVoNames = shared.all;
    c.sharedBuiltInVoNames = shared.builtIn;
    c.voRenames = m_voRenames;
    return c;
}

// --- checks --------------------------------------------------------------------------------------

QStringList World::problems() {
    // Problems found during the steps come first, followed by the end-state checks.
    QStringList out = m_problems;

    std::vector<Snapshot> snapshots;
    for (int i = 0; i < kDevices; ++i) {
        Device& d = use(i);
        auto read = [](db::Sql& sql) { return snapshot(sql); };
        snapshots.push_back(run(DB::run(std::move(read))));
        for (const QString& anomaly : snapshots.back().anomalies)
            out << QStringLiteral("device %1: %2").arg(d.name, anomaly);
        if (run(engineOf(d).hasUnpushed()))
            out << QStringLiteral("device %1 still has unsent operations").arg(d.name);
        if (run(engineOf(d).needsReproject()))
            out << QStringLiteral("device %1's tables lag its log").arg(d.name);
        auto logged = [](db::Sql& sql) {
            std::map<QString, QString> texts;
            for (const data::Row& row : sql.select(QStringLiteral("SELECT opid, op_json FROM sync_oplog")))
                texts[row.text(u"opid").value_or(QString())] = row.text(u"op_json").value_or(QString());
            return texts;
        };
        // The whole log, opid to exact text, must equal the ledger's, so every device holds every
        // operation of every device.
        if (run(DB::run(std::move(logged))) != m_ledger.textsByOpid())
            out << QStringLiteral("device %1's log differs from the operations recorded by all devices")
                       .arg(d.name);
    }
    // Device A serves as the reference; every other device is compared with it.
    for (int i = 1; i < kDevices; ++i)
        for (const QString& line : differences(snapshots[0].tables, snapshots[std::size_t(i)].tables))
            out << QStringLiteral("devices A and %1 differ: %2").arg(m_devices[std::size_t(i)].name, line);

    // The server holds every operation once, exactly as recorded.
    const auto stored = m_server->storedOps(kUser);
    std::map<QString, QString> onServer;
    for (const auto& [opid, text] : stored)
        if (!onServer.emplace(opid, text).second)
            out << QStringLiteral("the server stores %1 twice").arg(opid);
    if (onServer != m_ledger.textsByOpid())
        out << QStringLiteral("the server holds %1 operations, the devices recorded %2 (or texts differ)")
                   .arg(onServer.size())
                   .arg(m_ledger.size());

    // The tables show the greatest stamp of every register, and every wholesaler row the newest
    // wholesaler of its name.
    const Ledger::Expected expected = m_ledger.expected();
    // stav is ignored here and checked below through the confirmations instead.
    for (const QString& line : differences(snapshots[0].tables, expected.tables, {QStringLiteral("stav")}))
        out << QStringLiteral("device A vs the greatest stamps: ") + line;

    // An order confirmed after every change of it stays confirmed everywhere.
    for (const Confirmation& c : m_confirmations) {
        // Confirmations are checked only when they were made with a current projection, when the
        // order is still shown in the expectation, and when no device recorded any later operation
        // on the order.
        if (!c.projectionCurrent || !expected.shownOrders.count(c.gid))
            continue;
        bool changedLater = false;
        for (const QString& opid : m_ledger.opidsOf(c.gid))
            changedLater = changedLater || !c.known.count(opid);
        if (changedLater)
            continue;
        ++m_checkedConfirmations;
        for (int i = 0; i < kDevices; ++i) {
            const auto& orders = snapshots[std::size_t(i)].tables[QStringLiteral("order")];
            const auto it = orders.find(c.gid);
            // Every order entry carries stav, because snapshot sets it for each order row.
            // normText of 1 gives "1.000000", the text the table shows for a confirmed order.
            if (it != orders.end() &&
                it->second.at(QStringLiteral("stav")) != normText(data::SqlValue(qint64(1))))
                out << QStringLiteral(
                           "device %1: order %2 was confirmed and not changed since, but shows unconfirmed")
                           .arg(m_devices[std::size_t(i)].name, c.gid);
        }
    }
    return out;
}

} // namespace conv
