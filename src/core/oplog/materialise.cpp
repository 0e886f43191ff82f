#include "core/oplog/materialise.h"

#include "core/oplog/canon.h"
#include "core/oplog/fingerprint.h"
#include "core/oplog/json_scanner.h"
#include "core/oplog/short_texts.h"
#include "core/oplog/utf8_text.h"
#include "core/oplog/written_forms.h"

#include <algorithm>
#include <chrono>
#include <memory_resource>
#include <string>
#include <utility>

namespace synchro {

const Value* LineMap::find(const Value& key) const {
    for (const Entry& e : m_entries)
        if (deepEq(*e.key, key))
            return &e.qty;
    return nullptr;
}

LineMap::Entry* LineMap::entryOf(const Value& key) {
    for (Entry& e : m_entries)
        if (deepEq(*e.key, key))
            return &e;
    return nullptr;
}

void LineMap::append(Key key, Value qty) {
    m_entries.push_back(Entry{std::move(key), std::move(qty)});
}

void LineMap::append(Value key, Value qty) {
    append(std::make_shared<const Value>(std::move(key)), std::move(qty));
}

void LineMap::set(Key key, Value qty) {
    if (Entry* e = entryOf(*key))
        e->qty = std::move(qty);
    else
        append(std::move(key), std::move(qty));
}

void LineMap::set(Value key, Value qty) {
    if (Entry* e = entryOf(key))
        e->qty = std::move(qty);
    else
        append(std::move(key), std::move(qty));
}

bool deepEq(const LineMap& a, const LineMap& b) {
    if (a.size() != b.size())
        return false;
    for (const auto& [key, qty] : a) {
        const Value* other = b.find(key);
        if (!other || !deepEq(qty, *other))
            return false;
    }
    return true;
}

bool deepEq(const MaterialisedEntity& a, const MaterialisedEntity& b) {
    return a.type == b.type && a.live == b.live && a.stav == b.stav && a.via == b.via &&
           deepEq(a.karta, b.karta) && deepEq(a.velkoobchod, b.velkoobchod) && deepEq(a.fields, b.fields) &&
           deepEq(a.lines, b.lines);
}

QString toText(const MaterialisedEntity& m) {
    QString lines;
    for (const auto& [key, qty] : m.lines) {
        if (!lines.isEmpty())
            lines += QLatin1String(", ");
        lines += toText(key) + QLatin1String(": ") + toText(qty);
    }
    QString out = QStringLiteral("{type: %1, fields: %2, karta: %3, lines: {%4}, live: %5")
                      .arg(m.type.value_or(QStringLiteral("null")), toText(m.fields), toText(m.karta), lines,
                           m.live ? QStringLiteral("true") : QStringLiteral("false"));
    if (m.isOrder())
        out += QStringLiteral(", velkoobchod: %1, stav: %2, via: %3")
                   .arg(toText(m.velkoobchod), m.stav, m.via.value_or(QStringLiteral("null")));
    return out + QLatin1Char('}');
}

namespace {

// What comparing orders with their snapshots keeps from one order to the next, so that it is not
// allocated again.
struct ContentRoom {
    written::LinekeyCache keys;
    ContentItems items;
    std::string form;
};

// The fingerprints of the items of contentOf(m) without making it: the card, the wholesaler, the
// fields but the representative and the visit time (leaving out null and empty values, as
// canonContent does), and the lines by the fingerprints of their keys, which are canonical already.
// False when a value holds a NaN.
bool orderItems(const MaterialisedEntity& m, const std::vector<std::string_view>& lineKeyForms,
                ContentItems& items, std::string& form) {
    form.clear();
    if (!appendFingerprint(form, m.karta) || !appendFingerprint(form, m.velkoobchod))
        return false;
    items.setHead(form);
    for (const auto& [name, value] : m.fields) {
        if (name == u"obch_zastupce" || name == u"time_navstevy" || value.isNull() || value.isEmptyText())
            continue;
        form.clear();
        fingerprint::appendCount(form, fingerprint::Tag::Tuple, 2);
        fingerprint::appendText(form, name);
        if (!appendFingerprint(form, value))
            return false;
        items.addField(form);
    }
    std::size_t i = 0;
    for (const auto& [key, qty] : m.lines) {
        form.clear();
        fingerprint::appendCount(form, fingerprint::Tag::Tuple, 2);
        form += lineKeyForms[i++];
        if (!appendFingerprint(form, qty))
            return false;
        items.addLine(form);
    }
    return true;
}

// Whether the order's content equals the snapshot of a confirmation. A snapshot kept as its text is
// made canonical and compared in full only when the fingerprints of its items, read straight from the
// text, or its digest do not already decide. lineKeyForms: the fingerprints of the keys of m's
// lines, in order, or none.
bool sameContent(const MaterialisedEntity& m, const std::vector<std::string_view>* lineKeyForms,
                 const Cell& snapshot, ContentRoom& room) {
    if (const Value* v = snapshot.other())
        return deepEq(contentOf(m), *v);
    const std::string_view text = snapshot.json();
    if (text.empty())
        return deepEq(contentOf(m), snapshot.toValue());
    json::Scanner scanner(text.data(), text.data() + text.size());
    if (lineKeyForms) {
        room.items.clear();
        if (orderItems(m, *lineKeyForms, room.items, room.form)) {
            switch (written::matchSnapshot(scanner, room.keys, room.items)) {
            case written::SnapshotMatch::Same:
                return true;
            case written::SnapshotMatch::Different:
                return false;
            case written::SnapshotMatch::Unread:
                break;
            }
        }
    } else if (ContentDigest expected; contentDigestOf(contentOf(m), expected)) {
        ContentDigest actual;
        if (written::readSnapshotDigest(scanner, actual, room.keys) && !(actual == expected))
            return false;
    }
    return deepEq(contentOf(m), canonContent(snapshot.toValue()));
}

// What materialising keeps from one entity to the next.
class Context {
public:
    explicit Context(std::pmr::memory_resource* memory = std::pmr::get_default_resource())
        : m_texts(memory) {}

    ContentRoom content;
    std::vector<std::string_view> lineKeys; // room for one entity's

    // The value of a register; short texts are shared.
    Value valueOf(const Lww& reg) {
        const Cell& c = reg.cell();
        if (!c.isText() || c.utf8().size() > Cell::kInline || c.utf8().empty())
            return c.toValue();
        return m_texts.text(c.utf8());
    }
    Value valueOf(Lww& reg) {
        if (reg.cell().other() || !reg.cell().json().empty())
            return reg.takeValue();
        return valueOf(std::as_const(reg));
    }
    void reserveTexts(std::size_t n) { m_texts.reserve(n); }

private:
    ShortTexts m_texts;
};

// Materialises from registers that are either kept (const) or dropped afterwards (values moved out).
// cardGid: the text of the card the entity names, where the caller has it.
template <typename E>
void materialise(E& ent, Context& context, MaterialisedEntity& m, const QString* cardGid = nullptr) {
    constexpr bool consume = !std::is_const_v<E>;
    auto valueOf = [&context](auto& reg) -> Value { return context.valueOf(reg); };

    m.type = ent.etype;
    const bool isOrder = m.isOrder();

    // Keys whose fingerprints differ are different: only a key met again is looked for.
    std::vector<std::string_view>& seen = context.lineKeys;
    seen.clear();
    bool linesByForm = true; // each line of m has its key's fingerprint in seen
    m.lines.reserve(ent.lines.size());
    for (auto& line : ent.lines) {
        auto& reg = line.reg;
        if (reg.present.isSet() && reg.present.cell().isTrue() && line.isCurrentEpoch(ent.idTo)) {
            Value qty = reg.qty.isSet() ? valueOf(reg.qty) : Value();
            const std::string_view keyForm = line.keyFingerprint();
            const bool known = keyForm.empty() || std::find(seen.begin(), seen.end(), keyForm) != seen.end();
            linesByForm = linesByForm && !known;
            seen.push_back(keyForm);
            auto key = [&line]() -> LineMap::Key {
                if constexpr (consume)
                    return std::move(line.key);
                else
                    return line.key;
            };
            if (known)
                m.lines.set(key(), std::move(qty));
            else
                m.lines.append(key(), std::move(qty));
        }
    }

    m.fields.reserve(ent.fields.size() + 1);
    for (auto& [name, reg] : ent.fields)
        if (reg.isSet() && !reg.cell().isNull() && !reg.cell().isEmptyText())
            m.fields.append(name, valueOf(reg));
    if (isOrder && ent.idTo.isSet())
        m.fields.set(QStringLiteral("id_to"), valueOf(ent.idTo));

    if (cardGid)
        m.karta = *cardGid;
    else if (ent.karta.isSet())
        m.karta = valueOf(ent.karta);
    m.live = !(ent.deleted.isSet() && ent.deleted.cell().isTrue());
    if (!isOrder)
        return;

    if (ent.velkoobchod.isSet())
        m.velkoobchod = valueOf(ent.velkoobchod);
    const Lww& confirmed = ent.confirmed;
    const Lww& opened = ent.opened;
    if (!confirmed.isSet()) {
        m.stav = QStringLiteral("unconfirmed");
        if (opened.isSet())
            m.via = QStringLiteral("open");
    } else if (opened.isSet() && opened.isNewerThan(confirmed)) {
        m.stav = QStringLiteral("unconfirmed");
        m.via = QStringLiteral("open");
    } else if (sameContent(m, linesByForm ? &seen : nullptr, confirmed.cell(), context.content)) {
        m.stav = QStringLiteral("confirmed");
        m.via = QStringLiteral("clean");
    } else {
        m.stav = QStringLiteral("unconfirmed");
        m.via = QStringLiteral("diverged");
    }
}

constexpr std::size_t kEntitiesPerSlice = 2000;

// The three passes of materialising a whole fold, run in slices so a caller can yield between them.
// S is a const fold state, or one that is dropped afterwards and whose values are moved out.
template <typename S> class Passes {
public:
    explicit Passes(S& state)
        : m_state(state)
        , m_revived(state.size(), false)
        , m_live(state.size(), false)
        , m_cards(state.size(), -1)
        , m_context(state.blocks()) {
        m_entities.reserve(state.size());
        m_result.reserve(state.size());
        m_context.reserveTexts(state.size()); // about as many distinct short texts as entities
    }

    // Works until 2,000 entities of the current pass are done (true: the caller may yield) or the
    // result is complete (false).
    bool step() {
        while (m_pass != Pass::Done) {
            if (m_next == m_state.size()) {
                m_pass = Pass(int(m_pass) + 1);
                m_next = 0;
                continue;
            }
            const std::size_t i = m_next++;
            switch (m_pass) {
            case Pass::Materialise:
                materialiseAt(i);
                break;
            case Pass::Revive:
                reviveFrom(i);
                break;
            case Pass::Collect:
                collect(i);
                break;
            case Pass::Done:
                break;
            }
            if (m_next % kEntitiesPerSlice == 0)
                return true;
        }
        return false;
    }

    EntityMap take() { return std::move(m_result); }

private:
    enum class Pass { Materialise, Revive, Collect, Done };

    void materialiseAt(std::size_t i) {
        MaterialisedEntity& m = m_entities.emplace_back();
        auto& ent = m_state.at(i).second;
        const Cell& karta = ent.karta.cell();
        // A card named by its bytes is found first: its gid is then the text the state made of them.
        const qsizetype card = karta.isText() ? m_state.indexOfUtf8(karta.utf8()) : -1;
        const bool shareGid = card >= 0 && !karta.utf8().empty();
        materialise(ent, m_context, m, shareGid ? &m_state.at(std::size_t(card)).first : nullptr);
        m_live[i] = m.live;
        m_cards[i] = !isChildType(m) ? -1 : karta.isText() ? card : cardIndexOf(i);
    }

    static bool isChildType(const MaterialisedEntity& m) { return m.isType(u"pozn") || m.isOrder(); }

    // The position of the entity that the card gid of entity i names when it is not held as UTF-8, or -1.
    qsizetype cardIndexOf(std::size_t i) const {
        const QString* card = m_entities[i].karta.text();
        return card ? m_state.indexOf(*card) : -1;
    }
    bool isCard(qsizetype i) const {
        // Read from the registers: materialised entities are moved into the result one by one.
        const std::optional<QString>& etype = m_state.at(std::size_t(i)).second.etype;
        return etype && *etype == u"karta";
    }

    // A live reminder or order changed after its card's deletion brings the card back.
    void reviveFrom(std::size_t i) {
        const MaterialisedEntity& child = m_entities[i];
        if (!child.live || !isChildType(child))
            return;
        const qsizetype card = m_cards[i];
        if (card < 0 || m_live[std::size_t(card)] || !isCard(card) || m_revived[std::size_t(card)])
            return;
        const Lww& deleted = m_state.at(std::size_t(card)).second.deleted;
        const std::optional<Stamp> latest = m_state.at(i).second.latestStamp();
        if (latest && stampGt(latest->ts, latest->origin, deleted.ts(), deleted.origin()))
            m_revived[std::size_t(card)] = true;
    }

    bool isLiveCard(qsizetype i) const {
        return i >= 0 && isCard(i) && (m_live[std::size_t(i)] || m_revived[std::size_t(i)]);
    }

    void collect(std::size_t i) {
        MaterialisedEntity& m = m_entities[i];
        if (!m.live && !m_revived[i])
            return;
        if (isChildType(m) && !m.karta.isNull() && (!m.karta.isText() || !isLiveCard(m_cards[i])))
            return;
        m.live = true;
        m_result.insert(m_state.at(i).first, std::move(m));
    }

    S& m_state;
    std::pmr::vector<MaterialisedEntity> m_entities{m_state.blocks()};
    std::vector<bool> m_revived;
    std::vector<bool> m_live;
    std::vector<qsizetype> m_cards; // of a reminder or order: the position of its card, or -1
    Context m_context;
    EntityMap m_result;
    Pass m_pass = Pass::Materialise;
    std::size_t m_next = 0;
};

template <typename S> EntityMap runNow(S& state) {
    Passes<S> run(state);
    while (run.step()) {
    }
    return run.take();
}

} // namespace

MaterialisedEntity materialiseEntity(const Ent& ent) {
    Context context;
    MaterialisedEntity m;
    materialise(ent, context, m);
    return m;
}

EntityMap materialiseStoreNow(const FoldState& state) {
    return runNow(state);
}
EntityMap materialiseStoreNow(FoldState&& state) {
    return runNow(state);
}

struct StoreMaterialiser::Run {
    explicit Run(FoldState&& s)
        : state(std::move(s))
        , passes(state) {}
    FoldState state;
    Passes<FoldState> passes;
};

StoreMaterialiser::StoreMaterialiser(FoldState&& state)
    : m_run(std::make_unique<Run>(std::move(state))) {}

StoreMaterialiser::~StoreMaterialiser() = default;

bool StoreMaterialiser::step() {
    return m_run->passes.step();
}

EntityMap StoreMaterialiser::take() {
    return m_run->passes.take();
}

} // namespace synchro
