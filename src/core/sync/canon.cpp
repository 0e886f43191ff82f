/*
 * Brings synced entity values to one form so that equal content compares equal. Fields listed as
 * text for their entity type turn null into empty text, and every other field turns empty text
 * into null. canonContent applies this to a four-part snapshot tuple (card, wholesaler, field
 * pairs, line pairs), and contentOf builds such a snapshot from a MaterialisedEntity.
 */
#include "core/sync/canon.h"

#include "core/sync/materialise.h"
#include "core/sync/type_error.h"

#include <algorithm>
#include <array>

namespace synchro {

namespace {

// A linear search, which is enough for these arrays of at most nine names.
template <std::size_t N> bool listed(const std::array<QStringView, N>& names, QStringView name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

constexpr std::array<QStringView, 9> kKartaTexts{u"jmeno",   u"ico",     u"tel1",    u"tel2",    u"tel3",
                                                 u"fak_adr", u"dod_adr", u"vedouci", u"poznamka"};
constexpr std::array<QStringView, 3> kOrderTexts{u"date_zavozu", u"obch_zastupce", u"poznamka"};
constexpr std::array<QStringView, 1> kPoznTexts{u"poznamka"};
constexpr std::array<QStringView, 2> kVelkoobchodTexts{u"jmeno", u"mail"};
constexpr std::array<QStringView, 3> kCustomProductTexts{u"jmeno", u"obsah_baleni", u"ks_ktn"};

Value emptyTextIfNull(Value v) {
    return v.isNull() ? Value(QStringLiteral("")) : std::move(v);
}
Value nullIfEmptyText(Value v) {
    return v.isEmptyText() ? Value() : std::move(v);
}

} // namespace

// An unknown etype gives false, so all its fields count as non-text. For example, "jmeno" is text
// for "karta" but not for "order".
bool isTextField(QStringView etype, QStringView name) {
    if (etype == u"karta")
        return listed(kKartaTexts, name);
    if (etype == u"order")
        return listed(kOrderTexts, name);
    if (etype == u"pozn")
        return listed(kPoznTexts, name);
    if (etype == u"velkoobchod")
        return listed(kVelkoobchodTexts, name);
    return false;
}

// For example, ("karta", "ico", null) gives empty text, and ("pozn", "jmeno", empty text) gives
// null.
Value canonField(QStringView etype, QStringView name, Value value) {
    return isTextField(etype, name) ? emptyTextIfNull(std::move(value)) : nullIfEmptyText(std::move(value));
}

// Only a key shaped as ("ost", pairs) is changed, and its pairs are rewritten in place. Malformed
// pairs are skipped, and any other key is returned unchanged.
Value canonLinekey(Value key) {
    Tup* t = key.tup();
    if (!t || t->items.size() != 2 || !t->items[0].isText(u"ost"))
        return key;
    Tup* pairs = t->items[1].tup();
    if (!pairs)
        return key;
    for (Value& p : pairs->items) {
        Tup* pair = p.tup();
        if (!pair || pair->items.size() != 2)
            continue;
        const QString* name = pair->items[0].text();
        if (!name)
            continue;
        Value& v = pair->items[1];
        v = listed(kCustomProductTexts, *name) ? emptyTextIfNull(std::move(v))
                                               : nullIfEmptyText(std::move(v));
    }
    return key;
}

Value canonContent(Value snapshot) {
    Tup* t = snapshot.tup();
    if (!t || t->items.size() != 4)
        return snapshot;
    FSet* fieldPairs = t->items[2].fset();
    FSet* linePairs = t->items[3].fset();
    if (!fieldPairs || !linePairs)
        throw TypeError("canonContent: the field and line parts of a snapshot must be sets");
    // Null and empty text are both dropped here, so a missing field and an empty one give the same
    // snapshot.
    std::erase_if(fieldPairs->items, [](const Value& p) {
        const Tup* pair = p.tup();
        if (!pair || pair->items.size() != 2)
            return false;
        const Value& v = pair->items[1];
        return v.isNull() || v.isEmptyText();
    });
    for (Value& p : linePairs->items) {
        Tup* pair = p.tup();
        if (pair && pair->items.size() == 2)
            pair->items[0] = canonLinekey(std::move(pair->items[0]));
    }
    return snapshot;
}

Value contentOf(const MaterialisedEntity& m) {
    FSet fieldPairs;
    fieldPairs.items.reserve(m.fields.size());
    for (const auto& [name, value] : m.fields)
        if (name != u"obch_zastupce" && name != u"time_navstevy")
            fieldPairs.items.emplace_back(tup(name, value));
    FSet linePairs;
    linePairs.items.reserve(m.lines.size());
    for (const auto& [key, qty] : m.lines)
        linePairs.items.emplace_back(tup(key, qty));
    return canonContent(tup(m.karta, m.velkoobchod, std::move(fieldPairs), std::move(linePairs)));
}

} // namespace synchro
