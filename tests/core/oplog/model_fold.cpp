/*
 * Folds operations into per-entity last-writer-wins registers and materialises them. apply checks
 * an operation, finds or appends its entity by gid, and writes each register the operation touches
 * with its (ts, origin) stamp. materialise reads those registers into fields, epoch-filtered lines
 * and liveness, and for orders into a confirmation state. materialiseStore materialises every
 * entity, then decides which deleted cards revive and which children are dropped. Entities keep
 * the order in which their gid first appeared, and positions maps each gid to its index.
 */
#include "model_fold.h"

#include <set>
#include <stdexcept>

using namespace synchro;

namespace model {

namespace {

// Strict (ts, origin) order: an equal stamp is not greater, and a NaN ts never is, because both
// comparisons fail.
bool greater(double ts, const QString& origin, const Reg& r) {
    return ts > r.ts || (ts == r.ts && origin > r.origin);
}

// An unset register takes any write, a set one only a strictly greater stamp, so replaying an
// operation changes nothing.
void write(Reg& r, Value value, double ts, const QString& origin) {
    if (r.set && !greater(ts, origin, r))
        return;
    r = Reg{true, std::move(value), ts, origin};
}

// Fields per etype that canonicalise as text: null becomes empty text for these, while empty text
// becomes null for every other field.
const std::map<QString, std::set<QString>> kTextFields = {
    {"karta", {"jmeno", "ico", "tel1", "tel2", "tel3", "fak_adr", "dod_adr", "vedouci", "poznamka"}},
    {"order", {"date_zavozu", "obch_zastupce", "poznamka"}},
    {"pozn", {"poznamka"}},
    {"velkoobchod", {"jmeno", "mail"}},
};

Value canonicalField(const std::optional<QString>& etype, const QString& name, Value v) {
    // An absent etype finds no text fields, so every field of such an entity takes the non-text
    // rule.
    const auto texts = etype ? kTextFields.find(*etype) : kTextFields.end();
    if (texts != kTextFields.end() && texts->second.contains(name))
        return v.isNull() ? Value(QString()) : v;
    return v.isEmptyText() ? Value() : v;
}

// Only a two-item (ost, tuple) key is rewritten, and each part is taken as a (name, value) pair.
// For example, (cislo, "") becomes (cislo, null), while (jmeno, null) becomes (jmeno, "").
Value canonicalLinekey(const Value& key) {
    const Tup* t = key.tup();
    if (!t || t->items.size() != 2 || !t->items[0].isText(u"ost") || !t->items[1].tup())
        return key;
    Tup parts;
    for (const Value& pair : t->items[1].tup()->items) {
        Tup p = *pair.tup();
        const QString name = *p.items[0].text();
        const bool text = name == u"jmeno" || name == u"obsah_baleni" || name == u"ks_ktn";
        if (text && p.items[1].isNull())
            p.items[1] = QString();
        else if (!text && p.items[1].isEmptyText())
            p.items[1] = Value();
        parts.items.emplace_back(std::move(p));
    }
    return tup("ost", std::move(parts));
}

// A four-item tuple must hold sets in its last two places; values of any other shape come back
// unchanged. Fields with null or empty text are dropped and line keys are canonicalised, so the
// snapshot and the current content compare alike.
Value canonicalContent(const Value& x) {
    const Tup* t = x.tup();
    if (!t || t->items.size() != 4)
        return x;
    if (!t->items[2].fset() || !t->items[3].fset())
        throw std::invalid_argument("snapshot sets");
    FSet fields, lines;
    for (const Value& pair : t->items[2].fset()->items)
        if (const Value& v = pair.tup()->items[1]; !v.isNull() && !v.isEmptyText())
            fields.items.push_back(pair);
    for (const Value& pair : t->items[3].fset()->items)
        lines.items.emplace_back(tup(canonicalLinekey(pair.tup()->items[0]), pair.tup()->items[1]));
    return tup(t->items[0], t->items[1], std::move(fields), std::move(lines));
}

// Linear lookup that appends a default entry when the key is absent, keeping first-use order; the
// reference returned is valid only until the next append to list.
template <typename T> T& entry(std::vector<std::pair<Value, T>>& list, const Value& key) {
    for (auto& [k, v] : list)
        if (k == key)
            return v;
    return list.emplace_back(key, T{}).second;
}

// Same lookup for named fields; a field seen for the first time gets an unset register.
Reg& field(Entity& e, const QString& name) {
    for (auto& [n, r] : e.fields)
        if (n == name)
            return r;
    return e.fields.emplace_back(name, Reg{}).second;
}

} // namespace

void apply(Fold& fold, const Op& op) {
    double ts = 0;
    const QString* gid = op.get(u"gid").text();
    const QString* origin = op.get(u"origin").text();
    const QString* kind = op.get(u"kind").text();
    // gid, origin and kind must be text and ts must read as a double, otherwise this throws before
    // the fold changes.
    if (!gid || !origin || !kind || !op.get(u"ts").toDouble(ts))
        throw std::invalid_argument("operation");
    const Value* etype = op.find(u"etype");
    // A new gid is given the current size of entities as its index and appended at that place.
    auto [at, added] = fold.positions.emplace(*gid, fold.entities.size());
    if (added)
        fold.entities.emplace_back(*gid, Entity{});
    Entity& e = fold.entities[at->second].second;
    // etype comes from the first operation that carries it as text and is not changed afterwards.
    if (!e.etype && etype && etype->text())
        e.etype = *etype->text();
    // The snapshot is canonicalised before any register is written.
    const Value snapshot = *kind == u"order.confirm" ? canonicalContent(op.get(u"snapshot")) : Value();

    // Every operation writes the deleted register, true for a kind ending in .delete and false
    // otherwise, so any newer operation revives the entity.
    write(e.deleted, kind->endsWith(u".delete"), ts, *origin);
    if (*kind == u"order.new" || *kind == u"order.set_to")
        write(e.idTo, op.get(u"id_to"), ts, *origin);
    // Field values are canonicalised with the entity's etype, so the same value compares alike
    // whichever form the writer used.
    if (const Map* fields = op.get(u"fields").map())
        for (const auto& [name, value] : *fields)
            write(field(e, name), canonicalField(e.etype, name, value), ts, *origin);
    if (op.contains(u"karta"))
        write(e.karta, op.get(u"karta"), ts, *origin);
    if (op.contains(u"velkoobchod"))
        write(e.velkoobchod, op.get(u"velkoobchod"), ts, *origin);
    // Lines are keyed by (epoch, canonical key), so the same key under another epoch is a separate
    // line.
    const Value lineKey = tup(op.get(u"epoch"), canonicalLinekey(op.get(u"linekey")));
    if (*kind == u"line.set") {
        // Presence and quantity are separate registers: a remove writes only presence, so a later
        // set brings the line back with whichever qty has the newest stamp.
        auto& [present, qty] = entry(e.lines, lineKey);
        write(present, true, ts, *origin);
        write(qty, op.get(u"qty"), ts, *origin);
    } else if (*kind == u"line.remove") {
        write(entry(e.lines, lineKey).first, false, ts, *origin);
    } else if (*kind == u"order.confirm") {
        write(e.confirmed, snapshot, ts, *origin);
    } else if (*kind == u"order.open") {
        write(e.opened, true, ts, *origin);
    }
}

MaterialisedEntity materialise(const Entity& e) {
    MaterialisedEntity m;
    m.type = e.etype;
    for (const auto& [epochAndKey, regs] : e.lines) {
        const Value& epoch = epochAndKey.tup()->items[0];
        double epochTs = 0;
        const bool current = !e.idTo.set
                                 ? epoch.isNull()
                                 : epoch.tup() && epoch.tup()->items.size() >= 2 &&
                                       epoch.tup()->items[0].toDouble(epochTs) && epochTs == e.idTo.ts &&
                                       epoch.tup()->items[1].isText(e.idTo.origin);
        if (current && regs.first.set && regs.first.value.isTrue())
            m.lines.set(epochAndKey.tup()->items[1], regs.second.value);
    }
    // Fields written as null or empty text are absent; id_to is appended for orders whose
    // catalogue was written.
    for (const auto& [name, r] : e.fields)
        if (r.set && !r.value.isNull() && !r.value.isEmptyText())
            m.fields.append(name, r.value);
    const bool order = e.etype == u"order";
    if (order && e.idTo.set)
        m.fields.append(QStringLiteral("id_to"), e.idTo.value);
    m.karta = e.karta.value;
    // Live unless the newest operation was a delete.
    m.live = !(e.deleted.set && e.deleted.value.isTrue());
    // Entities that are not orders get no confirmation state.
    if (!order)
        return m;
    m.velkoobchod = e.velkoobchod.value;
    FSet fields, lines;
    // Content leaves out obch_zastupce and time_navstevy, so edits to those alone never make the
    // order diverge from its snapshot.
    for (const auto& [name, v] : m.fields)
        if (name != u"obch_zastupce" && name != u"time_navstevy")
            fields.items.emplace_back(tup(name, v));
    for (const auto& [key, qty] : m.lines)
        lines.items.emplace_back(tup(key, qty));
    const Value content = canonicalContent(tup(m.karta, m.velkoobchod, std::move(fields), std::move(lines)));
    // clean compares the current content with the confirmed snapshot, so editing a field away and
    // back restores confirmed.
    const bool clean = e.confirmed.set && content == e.confirmed.value;
    // Reopened only when an open is stamped after the confirm.
    const bool reopened =
        e.opened.set && e.confirmed.set && greater(e.opened.ts, e.opened.origin, e.confirmed);
    m.stav = clean && !reopened ? QStringLiteral("confirmed") : QStringLiteral("unconfirmed");
    // Without a confirm, via is open if an open was written and absent otherwise.
    if (!e.confirmed.set)
        m.via = e.opened.set ? std::optional<QString>(QStringLiteral("open")) : std::nullopt;
    else
        m.via = reopened ? QStringLiteral("open")
                : clean  ? QStringLiteral("clean")
                         : QStringLiteral("diverged");
    return m;
}

std::optional<std::pair<double, QString>> latestStamp(const Entity& e) {
    std::optional<std::pair<double, QString>> best;
    auto visit = [&best](const Reg& r) {
        if (r.set && (!best || r.ts > best->first || (r.ts == best->first && r.origin > best->second)))
            best = std::make_pair(r.ts, r.origin);
    };
    // Newest stamp across every register, fixed, per field and per line; empty when none was
    // written.
    for (const Reg* r : {&e.deleted, &e.karta, &e.velkoobchod, &e.confirmed, &e.opened, &e.idTo})
        visit(*r);
    for (const auto& [name, r] : e.fields)
        visit(r);
    for (const auto& [key, regs] : e.lines) {
        visit(regs.first);
        visit(regs.second);
    }
    return best;
}

EntityMap materialiseStore(const Fold& fold) {
    std::vector<MaterialisedEntity> all;
    for (const auto& [gid, e] : fold.entities)
        all.push_back(materialise(e));
    const auto isChild = [](const MaterialisedEntity& m) { return m.isType(u"pozn") || m.isOrder(); };
    // The latest stamp among each card's live children.
    std::map<QString, Reg> latestChild;
    // all[j] and fold.entities[j] share an index. Only live pozn and order entities with a text
    // karta and some stamp count.
    for (std::size_t j = 0; j < all.size(); ++j) {
        const auto stamp = latestStamp(fold.entities[j].second);
        if (!all[j].live || !isChild(all[j]) || !all[j].karta.text() || !stamp)
            continue;
        Reg& best = latestChild[*all[j].karta.text()];
        // The value is empty; write only keeps the greatest child stamp for each card.
        write(best, Value(), stamp->first, stamp->second);
    }
    std::set<QString> liveCards;
    for (std::size_t i = 0; i < all.size(); ++i) {
        const auto& [gid, card] = fold.entities[i];
        if (!all[i].isType(u"karta"))
            continue;
        const auto child = latestChild.find(gid);
        // A deleted card revives when its latest live child is stamped after its deletion.
        if (all[i].live ||
            (child != latestChild.end() && greater(child->second.ts, child->second.origin, card.deleted)))
            liveCards.insert(gid);
    }
    EntityMap result;
    for (std::size_t i = 0; i < all.size(); ++i) {
        MaterialisedEntity& m = all[i];
        const QString& gid = fold.entities[i].first;
        const bool kept = m.live || liveCards.contains(gid);
        // A child with a null karta is kept; one whose karta is not text or names no live card is
        // dropped.
        const bool orphan =
            isChild(m) && !m.karta.isNull() && !(m.karta.text() && liveCards.contains(*m.karta.text()));
        if (kept && !orphan) {
            // Kept entities are reported live, revived cards included.
            m.live = true;
            result.insert(gid, std::move(m));
        }
    }
    return result;
}

} // namespace model
