/*
 * Records every operation a test run produces and works out, from those operations alone, the
 * table contents each device should converge on. add keeps each operation once under its opid;
 * opidsOf and sharedVoNames read the stored list. expected folds the operations into per-entity
 * registers, where a write wins only with a strictly greater stamp, then builds cards, one
 * wholesaler row per name, notes and orders with their lines. Operations are folded in stored
 * order, so only writes with identical stamps (equal ts and origin) depend on that order: the
 * earlier one stays.
 */
#include "convergence_ledger.h"

#include <limits>
#include <stdexcept>

namespace conv {

namespace {

using synchro::Op;
using synchro::Value;

struct Stamp {
    double ts = -std::numeric_limits<double>::infinity();
    QString origin;
    bool set = false;
};

// Any set stamp beats an unset one, and two unset stamps are equal. Equal ts falls back to origin
// text, e.g. (5, "a") loses to (5, "b").
bool greater(const Stamp& a, const Stamp& b) {
    if (!b.set)
        return a.set;
    if (!a.set)
        return false;
    return a.ts > b.ts || (a.ts == b.ts && a.origin > b.origin);
}

// Last-writer-wins register: because greater is strict, an equal stamp never overwrites, so the
// first of two identical stamps stays.
struct Reg {
    Value value;
    Stamp stamp;
    void write(const Value& v, const Stamp& s) {
        if (greater(s, stamp)) {
            value = v;
            stamp = s;
        }
    }
};

// present is true after a line.set and false after a line.remove; qty is written only by line.set,
// so a removed line keeps its old qty but is skipped as absent.
struct Line {
    Value epoch;
    QString key;
    Reg present;
    Reg qty;
};

struct Entity {
    QString etype;
    Reg deleted;
    std::map<QString, Reg> fields;
    Reg karta;
    Reg velkoobchod;
    Reg idTo;
    std::map<QString, Line> lines; // epoch text + key text -> line
    // Greatest stamp of any operation on this gid, used to pick which wholesaler a shared name
    // shows and whether a child revives a deleted card.
    Stamp latest;

    // deleted is written by every operation, so a later non-delete write resets it to false and
    // the entity is live again.
    bool live() const { return !deleted.value.isTrue(); }
    // A missing field reads as an empty string, the same as an empty value after normText.
    QString field(const QString& name) const {
        const auto it = fields.find(name);
        return it == fields.end() ? QString() : normText(it->second.value);
    }
    QString ref(const Reg& reg) const { return reg.value.isText() ? *reg.value.text() : QString(); }
};

// A missing or non-text origin becomes an empty string, which sorts lowest in greater's tie-break.
Stamp stampOf(const Op& op) {
    Stamp s;
    s.set = op.get(u"ts").toDouble(s.ts);
    s.origin = op.get(u"origin").text() ? *op.get(u"origin").text() : QString();
    return s;
}

// An epoch is a two-item tuple (ts, origin) and matches only the exact stamp of the order's
// winning id_to write.
bool epochIs(const Value& epoch, const Stamp& stamp) {
    const synchro::Tup* t = epoch.tup();
    double ts = 0;
    return stamp.set && t && t->items.size() == 2 && t->items[0].toDouble(ts) && ts == stamp.ts &&
           t->items[1].isText(stamp.origin);
}

// Operations without a gid all fold into one entity under the empty key.
std::map<QString, Entity> fold(const std::vector<Op>& ops) {
    std::map<QString, Entity> out;
    for (const Op& op : ops) {
        const QString gid = op.get(u"gid").text() ? *op.get(u"gid").text() : QString();
        const QString kind = op.get(u"kind").text() ? *op.get(u"kind").text() : QString();
        const Stamp s = stampOf(op);
        Entity& e = out[gid];
        if (e.etype.isEmpty() && op.get(u"etype").text())
            e.etype = *op.get(u"etype").text();
        if (greater(s, e.latest))
            e.latest = s;
        e.deleted.write(kind.endsWith(QLatin1String(".delete")), s);
        // Only these two kinds set id_to; the stamp of the winning write becomes the epoch that
        // lines must carry to count.
        if (kind == QLatin1String("order.new") || kind == QLatin1String("order.set_to"))
            e.idTo.write(op.get(u"id_to"), s);
        if (const synchro::Map* fields = op.get(u"fields").map())
            for (const auto& [name, value] : *fields)
                e.fields[name].write(value, s);
        if (op.contains(u"karta"))
            e.karta.write(op.get(u"karta"), s);
        if (op.contains(u"velkoobchod"))
            e.velkoobchod.write(op.get(u"velkoobchod"), s);
        if (kind == QLatin1String("line.set") || kind == QLatin1String("line.remove")) {
            const QString key = lineKeyText(op.get(u"linekey"));
            // Lines are kept per epoch, so re-issuing id_to starts a fresh set while older lines
            // stay folded but unmatched.
            Line& line = e.lines[synchro::toText(op.get(u"epoch")) + QLatin1Char('#') + key];
            line.epoch = op.get(u"epoch");
            line.key = key;
            line.present.write(kind == QLatin1String("line.set"), s);
            if (kind == QLatin1String("line.set"))
                line.qty.write(op.get(u"qty"), s);
        }
    }
    return out;
}

} // namespace

// A second operation with an opid already seen throws instead of being folded twice.
void Ledger::add(const Op& op, const QString& text) {
    const QString opid = op.get(u"opid").text() ? *op.get(u"opid").text() : QString();
    if (!m_texts.emplace(opid, text).second)
        throw std::logic_error("operation " + opid.toStdString() + " was recorded twice");
    m_ops.push_back(op);
    if (const QString* gid = op.get(u"gid").text())
        m_gids.insert(*gid);
}

std::set<QString> Ledger::opidsOf(const QString& gid) const {
    std::set<QString> out;
    for (const Op& op : m_ops)
        if (op.get(u"gid").isText(gid))
            out.insert(*op.get(u"opid").text());
    return out;
}

// Counts names carried by more than one wholesaler gid in any operation's fields, deleted or not;
// builtIn counts how many of those are the two preset names.
Ledger::SharedNames Ledger::sharedVoNames() const {
    std::map<QString, std::set<QString>> gidsByName;
    for (const Op& op : m_ops) {
        const synchro::Map* fields = op.get(u"fields").map();
        const Value* name = fields ? fields->find(QStringLiteral("jmeno")) : nullptr;
        if (op.get(u"etype").isText(QStringLiteral("velkoobchod")) && name && name->text())
            gidsByName[*name->text()].insert(*op.get(u"gid").text());
    }
    SharedNames out;
    for (const auto& [name, gids] : gidsByName)
        if (gids.size() > 1) {
            ++out.all;
            out.builtIn += name == QStringLiteral("Vlastní závoz") || name == QStringLiteral("Morvane");
        }
    return out;
}

Ledger::Expected Ledger::expected() const {
    const std::map<QString, Entity> entities = fold(m_ops);
    Expected out;

    // Cards: live ones, and deleted ones that a later write on a live child brings back.
    std::set<QString> shownCards;
    for (const auto& [gid, e] : entities) {
        if (e.etype != QLatin1String("karta"))
            continue;
        // A deleted card still shows when a live note or order referring to it has a latest stamp
        // after the card's delete.
        bool shown = e.live();
        for (const auto& [childGid, child] : entities)
            if (!shown && (child.etype == QLatin1String("pozn") || child.etype == QLatin1String("order")) &&
                child.live() && child.ref(child.karta) == gid && greater(child.latest, e.deleted.stamp))
                shown = true;
        if (shown)
            shownCards.insert(gid);
    }
    // A child with no card reference shows whenever it is live.
    auto childShown = [&](const Entity& e) {
        return e.live() && (e.karta.value.isNull() || shownCards.count(e.ref(e.karta)));
    };

    // Wholesalers: one row per name of the live ones, showing the one of the greatest latest stamp,
    // of equal stamps the greater gid; a built-in name no live wholesaler has keeps its preset row.
    std::map<QString, QString> voNameOf; // wholesaler gid -> its name
    std::map<QString, QString> shownVo;  // name -> the gid its row shows
    // For a shared name, the greater latest stamp wins; with neither greater, the greater gid
    // wins, e.g. kVo2 over kVo1.
    for (const auto& [gid, e] : entities) {
        if (e.etype != QLatin1String("velkoobchod") || !e.live())
            continue;
        const QString name = e.field(QStringLiteral("jmeno"));
        voNameOf[gid] = name;
        const auto shown = shownVo.find(name);
        if (shown == shownVo.end())
            shownVo[name] = gid;
        else if (const Entity& other = entities.at(shown->second);
                 greater(e.latest, other.latest) || (!greater(other.latest, e.latest) && gid > shown->second))
            shown->second = gid;
    }
    for (const auto& [name, gid] : shownVo) {
        Columns& c = out.tables[QStringLiteral("velkoobchod")][name];
        for (const QString& column : voColumns())
            c[column] = entities.at(gid).field(column);
    }
    // Numbers follow the order of the column names below: priorita, enabled, marze, output_flags,
    // tyden.
    const std::map<QString, std::vector<qint64>> builtIns{{QStringLiteral("Vlastní závoz"), {0, 0, 19, 0, 0}},
                                                          {QStringLiteral("Morvane"), {1, 1, 25, 1, 0}}};
    // A preset row appears only when no live wholesaler carries its name, so a live one of that
    // name replaces it.
    for (const auto& [name, values] : builtIns) {
        if (shownVo.count(name))
            continue;
        Columns& c = out.tables[QStringLiteral("velkoobchod")][name];
        c[QStringLiteral("jmeno")] = name;
        c[QStringLiteral("mail")] = QString();
        const char* numbers[] = {"priorita", "enabled", "marze", "output_flags", "tyden"};
        for (std::size_t i = 0; i < values.size(); ++i)
            c[QString::fromLatin1(numbers[i])] = normText(Value(values[i]));
    }

    for (const auto& [gid, e] : entities) {
        if (e.etype == QLatin1String("karta") && shownCards.count(gid)) {
            Columns& c = out.tables[QStringLiteral("karta")][gid];
            for (const QString& column : kartaColumns())
                c[column] = e.field(column);
        } else if (e.etype == QLatin1String("pozn") && childShown(e)) {
            Columns& c = out.tables[QStringLiteral("pozn")][gid];
            for (const QString& column : poznColumns())
                c[column] = e.field(column);
            c[QStringLiteral("karta")] = e.ref(e.karta);
        } else if (e.etype == QLatin1String("order") && childShown(e) && e.idTo.stamp.set &&
                   !e.ref(e.karta).isEmpty()) {
            out.shownOrders.insert(gid);
            Columns& c = out.tables[QStringLiteral("order")][gid];
            for (const QString& column : orderColumns())
                c[column] = e.field(column);
            c[QStringLiteral("id_to")] = normText(e.idTo.value);
            c[QStringLiteral("karta")] = e.ref(e.karta);
            // The wholesaler column holds the name, not the gid, so orders on two wholesalers of
            // one name compare equal; a reference to a deleted or unknown wholesaler gives an
            // empty string.
            const auto vo = voNameOf.find(e.ref(e.velkoobchod));
            c[QStringLiteral("velkoobchod")] = vo == voNameOf.end() ? QString() : vo->second;
            std::map<QString, QString> lines;
            // Only lines of the current epoch that are still present count; later entries with the
            // same key overwrite earlier ones.
            for (const auto& [_, line] : e.lines)
                if (epochIs(line.epoch, e.idTo.stamp) && line.present.value.isTrue())
                    lines[line.key] = normText(line.qty.value);
            // The map is ordered by key, so the joined text, e.g. "k5=2;k6=1", is the same
            // whatever order the lines were folded in.
            QStringList parts;
            for (const auto& [key, qty] : lines)
                parts << key + QLatin1Char('=') + qty;
            c[QStringLiteral("lines")] = parts.join(QLatin1Char(';'));
        }
    }
    return out;
}

} // namespace conv
