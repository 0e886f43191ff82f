/*
 * Produces seeded, reproducible streams of operations for tests. A Generator simulates three
 * devices, each with its own clock and counter. Its entity methods build an Op, and record stamps
 * it with origin, ts and opid, folds it into m_view and appends it. It also remembers the created
 * gids and, for each order, its epochs and lines, so later ops target plausible entities.
 * concurrentOps draws weighted actions with deliberate irregularities such as dangling refs, stale
 * epochs, null-or-empty forms and replayed ops. realisticLog builds a regular log, and wireMix
 * samples three op kinds from it.
 */
#include "support/op_generator.h"

#include "core/oplog/canon.h"
#include "core/oplog/fold.h"
#include "core/oplog/materialise.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <random>

namespace testgen {

using namespace synchro;

namespace {

// Every draw advances one 64-bit Mersenne Twister, so a seed fixes the whole stream. Adding,
// removing or reordering a draw anywhere changes all later output.
class Rng {
public:
    explicit Rng(std::uint64_t seed)
        : m_engine(seed) {}
    // n must be nonzero, because the reduction is a plain modulo; pick on an empty vector would
    // divide by zero.
    std::size_t below(std::size_t n) { return std::size_t(m_engine() % n); }
    // The top 53 bits are scaled by 2^-53, giving a uniform value in [0, 1). So chance(0) is never
    // true and chance(1) always is.
    bool chance(double p) { return double(m_engine() >> 11) * 0x1.0p-53 < p; }
    // Returns a value in [lo, hi), using the same 53-bit fraction as chance.
    double between(double lo, double hi) { return lo + (hi - lo) * double(m_engine() >> 11) * 0x1.0p-53; }
    template <typename T> const T& pick(const std::vector<T>& v) { return v[below(v.size())]; }
    std::uint64_t bits() { return m_engine(); }

private:
    std::mt19937_64 m_engine;
};

// The sample texts mix diacritics, a quote, a newline, an emoji outside the BMP and empty strings,
// so text handling is exercised.
const std::vector<QString> kNames = {"Potraviny Novák",  "Řeznictví U Čápů", "Smíšené zboží",
                                     "Pekárna \"Klas\"", "Jednota Brno",     "Vinotéka 😀"};
const std::vector<QString> kNotes = {"", "zavolat v pondělí", "platí hotově", "sleva 5 %\nzavézt ráno", "—"};
const std::vector<QString> kPeople = {"Novák", "Dvořák", "Svobodová", ""};
const std::vector<QString> kProducts = {"Pivo světlé", "Limonáda", "Minerálka", "Rum 0,5 l"};

// clock is the device's timestamp in seconds, and counter numbers its opids.
struct Device {
    QString id;
    double clock = 0;
    qint64 counter = 0;
};

struct OrderTrack {
    QString gid;
    std::vector<Tup> epochs;                     // stamps of the catalogue writes, oldest first
    std::vector<std::pair<Value, qint64>> lines; // lines as the generating side last wrote them
};

class Generator {
public:
    // Device ids are "c_" followed by 16 hex digits. Clocks start at 1734000000.0. In concurrent
    // mode all three restart at 1000, and with equal starts and steps of 0.5 to 2 their stamps
    // often coincide across devices.
    Generator(std::uint64_t seed, bool concurrent)
        : m_rng(seed)
        , m_concurrent(concurrent) {
        for (int d = 0; d < 3; ++d)
            m_devices.push_back(
                Device{QStringLiteral("c_%1").arg(m_rng.bits(), 16, 16, QLatin1Char('0')), 1734000000.0, 0});
        if (concurrent)
            for (Device& d : m_devices)
                d.clock = 1000;
    }

    // Moves the ops out, leaving the generator's list empty.
    std::vector<Op> takeOps() { return std::move(m_ops); }
    std::size_t size() const { return m_ops.size(); }

    Device& anyDevice() { return m_devices[m_rng.below(m_devices.size())]; }

    // --- entities ---

    QString newGid() { return QStringLiteral("g_%1").arg(m_rng.bits(), 16, 16, QLatin1Char('0')); }

    void newKarta(Device& d) {
        const QString gid = newGid();
        m_cards.push_back(gid);
        // The gid is registered before the op, and fieldsOf stores the full field set for later
        // edits.
        record(d, Op{{"kind", "karta.new"},
                     {"gid", gid},
                     {"etype", "karta"},
                     {"fields", fieldsOf(gid, kartaFields())}});
    }
    void editKarta(Device& d, const QString& gid) {
        record(d, Op{{"kind", "karta.edit"},
                     {"gid", gid},
                     {"etype", "karta"},
                     {"fields", edited(gid, kartaFields())}});
    }
    void deleteEntity(Device& d, const QString& gid, const char* etype) {
        record(d, Op{{"kind", QString::fromLatin1(etype) + QStringLiteral(".delete")},
                     {"gid", gid},
                     {"etype", etype}});
    }

    // In concurrent mode, 5% of calls name a gid that no op creates. Otherwise the result is null,
    // meaning no card, whenever no card exists or with 15% chance. The first draw happens only in
    // concurrent mode.
    Value cardRef() {
        if (m_concurrent && m_rng.chance(0.05))
            return "g_ffffffffffffffff"; // a card no operation describes
        if (m_cards.empty() || m_rng.chance(0.15))
            return nullptr;
        return m_rng.pick(m_cards);
    }

    void newPozn(Device& d, Value karta) {
        const QString gid = newGid();
        m_reminders.push_back(gid);
        record(d, Op{{"kind", "pozn.new"},
                     {"gid", gid},
                     {"etype", "pozn"},
                     {"fields", fieldsOf(gid, poznFields())},
                     {"karta", karta}});
    }
    void editPozn(Device& d, const QString& gid, Value karta) {
        record(d, Op{{"kind", "pozn.edit"},
                     {"gid", gid},
                     {"etype", "pozn"},
                     {"fields", edited(gid, poznFields())},
                     {"karta", karta}});
    }

    void newVo(Device& d) {
        const QString gid = newGid();
        m_wholesalers.push_back(gid);
        record(d, Op{{"kind", "velkoobchod.new"},
                     {"gid", gid},
                     {"etype", "velkoobchod"},
                     {"fields", fieldsOf(gid, voFields())}});
    }
    void editVo(Device& d, const QString& gid) {
        record(d, Op{{"kind", "velkoobchod.edit"},
                     {"gid", gid},
                     {"etype", "velkoobchod"},
                     {"fields", edited(gid, voFields())}});
    }

    void newOrder(Device& d, Value karta, std::size_t lineCount) {
        OrderTrack order{newGid(), {}, {}};
        Op op{{"kind", "order.new"},
              {"gid", order.gid},
              {"etype", "order"},
              {"fields", fieldsOf(order.gid, orderFields())},
              {"id_to", qint64(1 + m_rng.below(12))}};
        // A null card is left out of the op, whereas pozn ops always carry a karta key, null or
        // not.
        if (!karta.isNull())
            op.set(QStringLiteral("karta"), karta);
        if (!m_wholesalers.empty() && m_rng.chance(0.8))
            op.set(QStringLiteral("velkoobchod"), m_rng.pick(m_wholesalers));
        // The order.new stamp becomes the order's first epoch, and every initial line is written
        // under it. Lines are deduplicated first so no two canonicalise to the same key.
        order.epochs.push_back(record(d, std::move(op)));
        for (std::size_t i = 0; i < lineCount; ++i)
            order.lines.emplace_back(lineKey(), qint64(1 + m_rng.below(24)));
        dedupeLines(order);
        for (const auto& [key, qty] : order.lines)
            lineSet(d, order, key, qty, order.epochs.back());
        m_orders.push_back(std::move(order));
    }

    void headerSet(Device& d, OrderTrack& order) {
        Op op{{"kind", "order.header.set"},
              {"gid", order.gid},
              {"etype", "order"},
              {"fields", edited(order.gid, orderFields())}};
        // The card is drawn afresh, so a header write may add, change or dangle the reference, but
        // never clears it.
        const Value karta = cardRef();
        if (!karta.isNull())
            op.set(QStringLiteral("karta"), karta);
        if (!m_wholesalers.empty() && m_rng.chance(0.7))
            op.set(QStringLiteral("velkoobchod"), m_rng.pick(m_wholesalers));
        record(d, std::move(op));
    }

    void setTo(Device& d, OrderTrack& order) {
        // Each set_to adds a new epoch and rewrites every tracked line under that stamp with its
        // current quantity.
        order.epochs.push_back(record(d, Op{{"kind", "order.set_to"},
                                            {"gid", order.gid},
                                            {"etype", "order"},
                                            {"id_to", qint64(1 + m_rng.below(12))}}));
        for (const auto& [key, qty] : order.lines)
            lineSet(d, order, key, qty, order.epochs.back());
    }

    // The epoch a device writes lines under: usually the newest catalogue write it knows.
    const Tup& epochFor(const OrderTrack& order) {
        // In concurrent mode, 30% of calls with more than one epoch pick one uniformly, possibly
        // the newest.
        if (m_concurrent && order.epochs.size() > 1 && m_rng.chance(0.3))
            return order.epochs[m_rng.below(order.epochs.size())];
        return order.epochs.back();
    }

    void lineSet(Device& d, const OrderTrack& order, const Value& key, Value qty, const Tup& epoch) {
        Op op{{"kind", "line.set"}, {"gid", order.gid}, {"etype", "order"}, {"linekey", key}};
        // 3% of concurrent line.set ops carry no qty key at all.
        if (!(m_concurrent && m_rng.chance(0.03)))
            op.set(QStringLiteral("qty"), std::move(qty));
        // The epoch goes through epochValue, so its time may appear as an integer.
        op.set(QStringLiteral("epoch"), epochValue(epoch));
        record(d, std::move(op));
    }

    void changeLine(Device& d, OrderTrack& order) {
        // Adds a line when none exist, or with 40% chance. If the new key duplicates an existing
        // one canonically, dedupe drops it, and back() is then the previous last line, which is
        // re-sent with its old quantity.
        if (order.lines.empty() || m_rng.chance(0.4)) {
            order.lines.emplace_back(lineKey(), qint64(1 + m_rng.below(24)));
            dedupeLines(order);
            const auto& [key, qty] = order.lines.back();
            lineSet(d, order, key, qty, epochFor(order));
            return;
        }
        // Otherwise an existing line gets a new quantity from 1 to 24.
        auto& line = order.lines[m_rng.below(order.lines.size())];
        line.second = qint64(1 + m_rng.below(24));
        lineSet(d, order, line.first, line.second, epochFor(order));
    }

    void removeLine(Device& d, OrderTrack& order) {
        Value key;
        // A fresh key is used when no lines are tracked, and in concurrent mode 20% of the time;
        // it may match no line of the order. Otherwise the chosen line leaves the mirror before
        // the op is written.
        if (order.lines.empty() || (m_concurrent && m_rng.chance(0.2))) {
            key = lineKey(); // possibly never set
        } else {
            const std::size_t i = m_rng.below(order.lines.size());
            key = order.lines[i].first;
            order.lines.erase(order.lines.begin() + std::ptrdiff_t(i));
        }
        record(d, Op{{"kind", "line.remove"},
                     {"gid", order.gid},
                     {"etype", "order"},
                     {"linekey", key},
                     {"epoch", epochValue(epochFor(order))}});
    }

    void confirm(Device& d, const OrderTrack& order) {
        // An order missing from m_view gets a default of two nulls and two empty FSets. Otherwise
        // the snapshot is the order's content as folded from every op so far, across all devices.
        Value snapshot = tup(nullptr, nullptr, FSet{}, FSet{});
        if (const Ent* ent = m_view.find(order.gid))
            snapshot = contentOf(materialiseEntity(*ent));
        // The two chances are drawn in sequence, so the second branch fires in 0.8 × 0.3 = 24% of
        // concurrent confirms.
        if (m_concurrent && m_rng.chance(0.2)) {
            // Content nobody saw: the order shows as diverged wherever it is folded.
            snapshot.tup()->items[3].fset()->items.push_back(tup(tup("cat", 999), 1));
        } else if (m_concurrent && m_rng.chance(0.3)) {
            // Non-canonical parts, equal after canonContent.
            snapshot.tup()->items[2].fset()->items.push_back(tup("poznamka_old", ""));
            snapshot.tup()->items[2].fset()->items.push_back(tup("cena_old", nullptr));
        }
        record(d,
               Op{{"kind", "order.confirm"}, {"gid", order.gid}, {"etype", "order"}, {"snapshot", snapshot}});
    }

    void open(Device& d, const OrderTrack& order) {
        record(d, Op{{"kind", "order.open"}, {"gid", order.gid}, {"etype", "order"}});
    }

    // Appends an exact copy of an earlier op, opid included. It bypasses record, so clocks and
    // m_view stay unchanged. m_ops must not be empty.
    void replay() { m_ops.push_back(m_ops[m_rng.below(m_ops.size())]); }

    // These are public so the driver functions can choose targets. Deletes never remove a gid from
    // these lists, so later ops may still name deleted entities.
    std::vector<QString> m_cards, m_reminders, m_wholesalers;
    std::vector<OrderTrack> m_orders;
    Rng m_rng;

private:
    // Fields of a new entity, remembered for its edits.
    Map fieldsOf(const QString& gid, Map fields) {
        m_lastFields.insert(gid, fields);
        return fields;
    }
    // One or two fields change. The realistic log records every field; the concurrent mix mostly only
    // the changed ones, as the recording does, a cleared number as null.
    Map edited(const QString& gid, const Map& fresh) {
        // Starts from the fields last stored for gid, or fresh if there are none, and overwrites
        // one or two names drawn from fresh. The draws may repeat, so n = 2 can still change a
        // single field. Only names present in fresh can be picked, and fresh must not be empty.
        Map fields = m_lastFields.value(gid, fresh);
        Map changed;
        for (std::size_t n = 1 + m_rng.below(2); n > 0; --n) {
            auto [name, value] = fresh.entries()[m_rng.below(fresh.size())];
            // In concurrent mode, a non-text value is cleared to null 20% of the time.
            if (m_concurrent && !value.isText() && m_rng.chance(0.2))
                value = nullptr;
            fields.set(name, value);
            changed.set(name, value);
        }
        m_lastFields.insert(gid, fields);
        // The merged fields are saved in every mode. Only 70% of concurrent edits return just the
        // changed names.
        return m_concurrent && m_rng.chance(0.7) ? changed : fields;
    }

    // Records the operation as the device's store would and returns its stamp as an epoch.
    Tup record(Device& d, Op op) {
        if (m_concurrent) {
            // The value 1 appears twice, so a step of 1 is drawn half the time.
            static const std::vector<double> steps = {1, 1, 2, 0.5};
            d.clock += m_rng.pick(steps);
        } else {
            // Adds 0.0005 to 2 seconds and rounds to microseconds. For example, 1734000000.0 plus
            // 0.7312345678 becomes 1734000000.731235. At this magnitude the microsecond grid stays
            // well within a double's 53-bit precision.
            d.clock = std::round((d.clock + m_rng.between(0.0005, 2.0)) * 1e6) / 1e6;
        }
        op.set(QStringLiteral("origin"), d.id);
        op.set(QStringLiteral("ts"), tsValue(d.clock));
        // The counter is incremented first, so a device's first opid ends in ":1".
        op.set(QStringLiteral("opid"), d.id + QLatin1Char(':') + QString::number(++d.counter));
        // The op is folded before it is stored, so later confirm snapshots include it.
        applyOp(m_view, op);
        m_ops.push_back(std::move(op));
        // The stamp is the (clock, device id) pair that lines use as their epoch.
        return tup(d.clock, d.id);
    }

    // A whole ts is sometimes written as an integer, as JSON read back from another device may hold it.
    Value tsValue(double ts) {
        // Only whole-second times in concurrent mode, half of them, become qint64. Realistic
        // clocks are never converted.
        if (m_concurrent && std::trunc(ts) == ts && m_rng.chance(0.5))
            return qint64(ts);
        return ts;
    }
    // The first epoch item is always the double clock from record, so real() is present.
    Value epochValue(const Tup& epoch) { return tup(tsValue(*epoch.items[0].real()), epoch.items[1]); }

    // Text fields absent from a row read as null in the concurrent mix; canonField makes them "".
    Value text(const std::vector<QString>& choices) {
        // In concurrent mode, 10% of text fields are null.
        if (m_concurrent && m_rng.chance(0.1))
            return nullptr;
        return m_rng.pick(choices);
    }
    // An optional number: in the concurrent mix sometimes "" (canonically null).
    void number(Map& fields, const char* name, Value v) {
        // In concurrent mode, 10% of calls write "". Independently, 10% of the remaining calls in
        // either mode omit the field entirely.
        if (m_concurrent && m_rng.chance(0.1))
            fields.append(QString::fromLatin1(name), "");
        else if (!m_rng.chance(0.1))
            fields.append(QString::fromLatin1(name), std::move(v));
    }

    Map kartaFields() {
        Map f;
        f.reserve(11);
        f.append("jmeno", text(kNames));
        // Always eight digits, from 10000000 to 99999998.
        f.append("ico", QString::number(10000000 + m_rng.below(89999999)));
        f.append("tel1", QStringLiteral("+420 6%1").arg(m_rng.below(100000000), 8, 10, QLatin1Char('0')));
        f.append("tel2", text({"", "543 210 987"}));
        f.append("tel3", "");
        f.append("fak_adr", text({"Dlouhá 5, Brno", "Náměstí 1\n602 00 Brno"}));
        f.append("dod_adr", text({"", "Krátká 3, Brno"}));
        f.append("vedouci", text(kPeople));
        f.append("poznamka", text(kNotes));
        number(f, "flags", qint64(m_rng.below(8)));
        number(f, "time_upraveno", std::round(m_rng.between(1.7e9, 1.75e9) * 1000) / 1000);
        return f;
    }
    Map poznFields() {
        Map f;
        f.reserve(4);
        f.append("poznamka", text(kNotes));
        number(f, "time_zadano", std::round(m_rng.between(1.7e9, 1.75e9) * 1000) / 1000);
        number(f, "date_final",
               QStringLiteral("2025-%1-%2")
                   .arg(1 + m_rng.below(12), 2, 10, QLatin1Char('0'))
                   .arg(1 + m_rng.below(28), 2, 10, QLatin1Char('0')));
        number(f, "stav", qint64(m_rng.below(2)));
        return f;
    }
    Map orderFields() {
        Map f;
        f.reserve(6);
        f.append("date_zavozu", text({"", "2025-03-01", "2025-03-08"}));
        f.append("poznamka", text(kNotes));
        number(f, "sleva",
               m_rng.chance(0.5) ? Value(qint64(m_rng.below(10))) : Value(0.5 * double(m_rng.below(20))));
        number(f, "cena", qint64(m_rng.below(5000000)));
        f.append("obch_zastupce", text(kPeople));
        number(f, "time_navstevy", std::round(m_rng.between(1.7e9, 1.75e9) * 1000) / 1000);
        return f;
    }
    Map voFields() {
        Map f;
        f.reserve(7);
        f.append("jmeno", text({"Velkoobchod Jih", "Makro", "Vlastní závoz"}));
        number(f, "priorita", qint64(m_rng.below(5)));
        number(f, "enabled", qint64(m_rng.below(2)));
        f.append("mail", text({"", "objednavky@example.cz"}));
        number(f, "marze", double(m_rng.below(300)) / 10);
        number(f, "output_flags", qint64(m_rng.below(4)));
        number(f, "tyden", qint64(m_rng.below(53)));
        return f;
    }

    // Catalogue products, and custom products whose empty parts come in either form.
    Value lineKey() {
        // Catalogue keys use numbers 1 to 8 in concurrent mode, so lines often collide, and 1 to
        // 400 otherwise.
        if (m_rng.chance(0.7))
            return tup("cat", qint64(1 + m_rng.below(m_concurrent ? 8 : 400)));
        // In concurrent mode, empty text parts alternate between "" and null, and other empty
        // parts between null and "".
        auto emptyText = [this]() { return m_concurrent && m_rng.chance(0.5) ? Value(nullptr) : Value(""); };
        auto emptyOther = [this]() { return m_concurrent && m_rng.chance(0.5) ? Value("") : Value(nullptr); };
        const std::size_t product = m_rng.below(kProducts.size());
        // Product 0 has an empty cislo and product 1 an empty obsah_baleni, while ks_ktn is always
        // empty. The price is 1000 + 250 × index, so "Rum 0,5 l" at index 3 gets 1750.
        Value cislo = product == 0 ? emptyOther() : Value(QStringLiteral("X-%1").arg(product));
        Value obsah = product == 1 ? emptyText() : Value("0,5 l");
        return tup("ost",
                   tup(tup("cislo", cislo), tup("jmeno", kProducts[product]), tup("obsah_baleni", obsah),
                       tup("ks_ktn", emptyText()), tup("cena", qint64(1000 + 250 * product))));
    }

    // Keeps the first line of each group whose canonLinekey results are deepEq-equal, and drops
    // later ones with their quantities. This is quadratic and re-canonicalises the kept keys on
    // every comparison.
    void dedupeLines(OrderTrack& order) {
        std::vector<std::pair<Value, qint64>> unique;
        for (auto& line : order.lines) {
            const Value canon = canonLinekey(line.first);
            const bool seen = std::any_of(unique.begin(), unique.end(), [&](const auto& u) {
                return deepEq(canonLinekey(u.first), canon);
            });
            if (!seen)
                unique.push_back(std::move(line));
        }
        order.lines = std::move(unique);
    }

    bool m_concurrent;
    std::vector<Device> m_devices;
    std::vector<Op> m_ops;
    FoldState m_view; // everything generated so far, for snapshots of what a device saw
    // Full field sets per gid, which edited merges into.
    QHash<QString, Map> m_lastFields;
};

} // namespace

// Draws weighted actions until at least count ops exist, then trims to exactly count.
std::vector<Op> concurrentOps(std::size_t count, std::uint64_t seed) {
    Generator g(seed, true);
    enum Action {
        Replay,
        NewKarta,
        EditKarta,
        DeleteKarta,
        NewPozn,
        EditPozn,
        DeletePozn,
        NewVo,
        EditVo,
        DeleteVo,
        NewOrder,
        Header,
        SetTo,
        ChangeLine,
        RemoveLine,
        Confirm,
        Open,
        DeleteOrder
    };
    const std::vector<std::pair<Action, int>> weights = {
        {Replay, 5},     {NewKarta, 4},    {EditKarta, 10}, {DeleteKarta, 5}, {NewPozn, 4},  {EditPozn, 8},
        {DeletePozn, 3}, {NewVo, 1},       {EditVo, 3},     {DeleteVo, 1},    {NewOrder, 4}, {Header, 8},
        {SetTo, 4},      {ChangeLine, 18}, {RemoveLine, 6}, {Confirm, 8},     {Open, 4},     {DeleteOrder, 2},
    };
    // The weights total 98.
    int total = 0;
    for (const auto& w : weights)
        total += w.second;
    while (g.size() < count) {
        int r = int(g.m_rng.below(std::size_t(total)));
        Action a = Replay;
        // Walks the weights cumulatively. For example, r = 7 skips Replay (r becomes 2) and lands
        // on NewKarta (2 < 4).
        for (const auto& [action, weight] : weights) {
            if (r < weight) {
                a = action;
                break;
            }
            r -= weight;
        }
        Device& d = g.anyDevice();
        const bool full = g.m_cards.size() >= 6;
        // The first op, and any replay among the first ten, is forced to NewKarta, so replay
        // always has earlier ops to copy.
        if (g.size() == 0 || (a == Replay && g.size() < 10))
            a = NewKarta;
        switch (a) {
        case Replay:
            g.replay();
            break;
        case NewKarta:
            // Card creation stops at six cards, after which NewKarta becomes an edit.
            if (!full)
                g.newKarta(d);
            else
                g.editKarta(d, g.m_rng.pick(g.m_cards));
            break;
        case EditKarta:
        case DeleteKarta:
            if (g.m_cards.empty())
                g.newKarta(d);
            else if (a == EditKarta)
                g.editKarta(d, g.m_rng.pick(g.m_cards));
            else
                g.deleteEntity(d, g.m_rng.pick(g.m_cards), "karta");
            break;
        case NewPozn:
            if (g.m_reminders.size() < 6)
                g.newPozn(d, g.cardRef());
            else
                g.editPozn(d, g.m_rng.pick(g.m_reminders), g.cardRef());
            break;
        case EditPozn:
        case DeletePozn:
            if (g.m_reminders.empty())
                g.newPozn(d, g.cardRef());
            else if (a == EditPozn)
                g.editPozn(d, g.m_rng.pick(g.m_reminders), g.cardRef());
            else
                g.deleteEntity(d, g.m_rng.pick(g.m_reminders), "pozn");
            break;
        case NewVo:
        case EditVo:
        case DeleteVo:
            // A wholesaler is created for NewVo while fewer than two exist, or for any action when
            // none exist. With one wholesaler, Edit and Delete act on it; from two on, NewVo
            // becomes an edit.
            if (g.m_wholesalers.size() < 2 && (a == NewVo || g.m_wholesalers.empty()))
                g.newVo(d);
            else if (a == DeleteVo)
                g.deleteEntity(d, g.m_rng.pick(g.m_wholesalers), "velkoobchod");
            else
                g.editVo(d, g.m_rng.pick(g.m_wholesalers));
            break;
        default:
            // An order is created when none exist, or for NewOrder below five orders, with 0 to 3
            // lines. At five or more, NewOrder falls through to a header write.
            if (g.m_orders.empty() || (a == NewOrder && g.m_orders.size() < 5)) {
                g.newOrder(d, g.cardRef(), g.m_rng.below(4));
                break;
            }
            OrderTrack& order = g.m_orders[g.m_rng.below(g.m_orders.size())];
            switch (a) {
            case NewOrder:
            case Header:
                g.headerSet(d, order);
                break;
            case SetTo:
                g.setTo(d, order);
                break;
            case ChangeLine:
                g.changeLine(d, order);
                break;
            case RemoveLine:
                g.removeLine(d, order);
                break;
            case Confirm:
                g.confirm(d, order);
                break;
            case Open:
                g.open(d, order);
                break;
            default:
                g.deleteEntity(d, order.gid, "order");
                break;
            }
        }
    }
    std::vector<Op> ops = g.takeOps();
    // One action can write several ops (newOrder and setTo also write lines), so the log
    // overshoots and is cut back.
    ops.resize(count);
    return ops;
}

std::vector<Op> realisticLog(std::size_t count, std::uint64_t seed) {
    Generator g(seed, false);
    // Twenty wholesalers come first, even when count is smaller; the final resize trims them.
    const std::size_t perKind = std::max<std::size_t>(1, count / 20);
    for (int i = 0; i < 20; ++i)
        g.newVo(g.anyDevice());
    // Cards, each with a reminder and an order of about five lines.
    for (std::size_t i = 0; i < perKind && g.size() < count; ++i) {
        g.newKarta(g.anyDevice());
        g.newPozn(g.anyDevice(), g.m_cards.back());
        g.newOrder(g.anyDevice(), g.m_cards.back(), 3 + g.m_rng.below(5));
    }
    enum Action { EditKarta, EditPozn, Header, ChangeLine, RemoveLine, SetTo, Confirm, Open, Delete };
    const std::vector<std::pair<Action, int>> weights = {{EditKarta, 250},  {EditPozn, 140},  {Header, 170},
                                                         {ChangeLine, 250}, {RemoveLine, 70}, {SetTo, 10},
                                                         {Confirm, 70},     {Open, 20},       {Delete, 20}};
    while (g.size() < count) {
        // The weights sum to exactly 1000.
        int r = int(g.m_rng.below(1000));
        Action a = EditKarta;
        for (const auto& [action, weight] : weights) {
            if (r < weight) {
                a = action;
                break;
            }
            r -= weight;
        }
        Device& d = g.anyDevice();
        // The order is drawn on every iteration, even for actions that do not use it.
        OrderTrack& order = g.m_orders[g.m_rng.below(g.m_orders.size())];
        switch (a) {
        case EditKarta:
            g.editKarta(d, g.m_rng.pick(g.m_cards));
            break;
        case EditPozn:
            g.editPozn(d, g.m_rng.pick(g.m_reminders), g.m_rng.pick(g.m_cards));
            break;
        case Header:
            g.headerSet(d, order);
            break;
        case ChangeLine:
            g.changeLine(d, order);
            break;
        case RemoveLine:
            g.removeLine(d, order);
            break;
        case SetTo:
            g.setTo(d, order);
            break;
        case Confirm:
            g.confirm(d, order);
            break;
        case Open:
            g.open(d, order);
            break;
        case Delete: {
            // Cards, reminders and orders are deleted with equal chance.
            const std::size_t which = g.m_rng.below(3);
            if (which == 0)
                g.deleteEntity(d, g.m_rng.pick(g.m_cards), "karta");
            else if (which == 1)
                g.deleteEntity(d, g.m_rng.pick(g.m_reminders), "pozn");
            else
                g.deleteEntity(d, order.gid, "order");
            break;
        }
        }
    }
    std::vector<Op> ops = g.takeOps();
    ops.resize(count);
    return ops;
}

std::vector<Op> wireMix(std::size_t count, std::uint64_t seed) {
    // Samples from a realistic log of max(10 × count, 2000) ops; for example, count 50 gives 2000.
    const std::vector<Op> log = realisticLog(std::max<std::size_t>(count * 10, 2000), seed);
    std::vector<Op> cardEdits, customLines, confirms;
    for (const Op& op : log) {
        const Value& kind = op.get(u"kind");
        if (kind.isText(u"karta.edit"))
            cardEdits.push_back(op);
        else if (kind.isText(u"line.set") && op.get(u"linekey").tup()->items[0].isText(u"ost"))
            customLines.push_back(op);
        else if (kind.isText(u"order.confirm"))
            confirms.push_back(op);
    }
    std::vector<Op> mix;
    mix.reserve(count);
    for (std::size_t i = 0; mix.size() < count; ++i) {
        // Cycles through card edits, custom lines and confirms in turn, with i / 3 indexing each
        // list cyclically. For example, i = 7 takes customLines[2]. Each list must be non-empty.
        const std::vector<Op>& from = i % 3 == 0 ? cardEdits : i % 3 == 1 ? customLines : confirms;
        mix.push_back(from[(i / 3) % from.size()]);
    }
    return mix;
}

// Builds a fixed karta.new as if received from another device, without touching a Generator. Every
// text field but jmeno is empty, ts is 1714000000 + n and opid is origin:n, so increasing n gives
// increasing stamps.
Op foreignNewCard(int n, const QString& gid, const QString& origin) {
    const Map fields{{"jmeno", QStringLiteral("Karta %1").arg(n)},
                     {"ico", ""},
                     {"tel1", ""},
                     {"tel2", ""},
                     {"tel3", ""},
                     {"fak_adr", ""},
                     {"dod_adr", ""},
                     {"vedouci", ""},
                     {"poznamka", ""},
                     {"flags", 1},
                     {"time_upraveno", 1714000000.0}};
    return Op{{"kind", "karta.new"},
              {"gid", gid},
              {"etype", "karta"},
              {"fields", fields},
              {"origin", origin},
              {"ts", 1714000000.0 + n},
              {"opid", QStringLiteral("%1:%2").arg(origin).arg(n)}};
}

} // namespace testgen
