/*
 * Gives Map its linear lookups and implements structural equality, hashing and diagnostic text for
 * Value. deepEq dispatches on the variant's alternative: numbers compare across the integer and
 * floating kinds, lists and Tups item by item, maps by looking up each key, and FSets by pairing
 * items whose hashes and values agree. hashOf follows the same rules so that equal values hash
 * alike, which lets deepEq on FSets filter candidates by hash first. toText renders a value
 * recursively through appendText and appendItems.
 */
#include "core/oplog/value.h"

#include "core/oplog/number_text.h"

#include <QHashFunctions>

#include <cmath>
#include <cstring>

namespace synchro {

Tup::Tup(std::initializer_list<Value> v)
    : items(v) {}
FSet::FSet(std::initializer_list<Value> v)
    : items(v) {}

// Goes through set, so a key listed twice keeps its first position and its last value: {{"a", 1},
// {"b", 2}, {"a", 3}} holds a: 3 then b: 2.
Map::Map(std::initializer_list<Entry> entries) {
    m_entries.reserve(entries.size());
    for (const Entry& e : entries)
        set(e.first, e.second);
}

const Value* Map::find(QStringView key) const {
    for (const Entry& e : m_entries)
        if (e.first == key)
            return &e.second;
    return nullptr;
}

Value* Map::find(QStringView key) {
    for (Entry& e : m_entries)
        if (e.first == key)
            return &e.second;
    return nullptr;
}

const Value& Map::get(QStringView key) const {
    // A function-local static, so the reference handed back for a missing key stays valid.
    static const Value null;
    const Value* v = find(key);
    return v ? *v : null;
}

Value& Map::set(const QString& key, Value value) {
    if (Value* v = find(key)) {
        *v = std::move(value);
        return *v;
    }
    // emplace_back can reallocate, so a reference from an earlier set, append or find may no
    // longer be valid after this.
    return m_entries.emplace_back(key, std::move(value)).second;
}

// Given a key already present, this leaves two entries; find and get then see the first one, and
// size counts both.
Value& Map::append(QString key, Value value) {
    return m_entries.emplace_back(std::move(key), std::move(value)).second;
}

bool Value::toDouble(double& out) const {
    if (const double* d = real()) {
        out = *d;
        return true;
    }
    if (const qint64* i = integer()) {
        out = double(*i);
        return true;
    }
    return false;
}

namespace {

// 2^63 as a double: the first value above the qint64 range.
constexpr double kTwo63 = 9223372036854775808.0;

// The integer a floating-point number stands for exactly, if any.
bool wholeInt64(double d, qint64& out) {
    // The negated range test also turns away NaN, whose comparisons are all false, and both
    // infinities; -2^63 is inside the range and 2^63 outside. trunc rejects fractions: 2.5 fails,
    // while -0.0 gives 0.
    if (!(d >= -kTwo63 && d < kTwo63) || std::trunc(d) != d)
        return false;
    out = qint64(d);
    return true;
}

bool numbersEqual(const Value& a, const Value& b) {
    const qint64* ai = a.integer();
    const qint64* bi = b.integer();
    if (ai && bi)
        return *ai == *bi;
    const double* ad = a.real();
    const double* bd = b.real();
    if (ad && bd)
        return *ad == *bd;
    // Here one side is an integer and the other a double, as deepEq calls this only for two
    // numbers. The double is turned into an integer rather than the reverse, so the integer 2^53 +
    // 1 differs from the double 2^53, although converting that integer to double would give 2^53.
    qint64 whole = 0;
    if (ai)
        return wholeInt64(*bd, whole) && whole == *ai;
    return wholeInt64(*ad, whole) && whole == *bi;
}

bool listsEqual(const std::vector<Value>& a, const std::vector<Value>& b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!deepEq(a[i], b[i]))
            return false;
    return true;
}

std::uint32_t intHash(qint64 i) {
    const auto u = quint64(i);
    // Folds the high half into the low half and keeps 30 bits; whole doubles reuse it, so 3 and
    // 3.0 hash alike.
    return std::uint32_t(u ^ (u >> 32)) & 0x3fffffff;
}

// A short multiplicative hash: texts here are short, and the hash only has to agree with equality.
std::uint32_t textHash(QStringView s) {
    std::uint32_t h = 0;
    for (const QChar c : s)
        h = h * 31 + c.unicode();
    return h;
}

} // namespace

bool deepEq(const Tup& a, const Tup& b) {
    return listsEqual(a.items, b.items);
}

bool deepEq(const FSet& a, const FSet& b) {
    const std::size_t n = a.items.size();
    if (n != b.items.size())
        return false;
    // Hashes of b are computed once; each item of a then takes the first unused item of b with the
    // same hash and an equal value. The used flags make counts matter: {1, 1, 2} against {1, 2, 2}
    // fails at the second 1.
    std::vector<std::uint32_t> bHashes(n);
    for (std::size_t i = 0; i < n; ++i)
        bHashes[i] = hashOf(b.items[i]);
    std::vector<bool> used(n, false);
    for (const Value& item : a.items) {
        const std::uint32_t h = hashOf(item);
        bool matched = false;
        for (std::size_t j = 0; j < n && !matched; ++j) {
            if (!used[j] && bHashes[j] == h && deepEq(item, b.items[j])) {
                used[j] = true;
                matched = true;
            }
        }
        if (!matched)
            return false;
    }
    return true;
}

bool deepEq(const Map& a, const Map& b) {
    if (a.size() != b.size())
        return false;
    // Each key of a must be found in b with an equal value; the order of keys is not compared.
    for (const auto& [key, value] : a) {
        const Value* other = b.find(key);
        if (!other || !deepEq(value, *other))
            return false;
    }
    return true;
}

bool deepEq(const Value& a, const Value& b) {
    // Tested before the alternative index, as an integer and a double are different alternatives
    // yet can be equal.
    if (a.isNumber() && b.isNumber())
        return numbersEqual(a, b);
    if (a.storage().index() != b.storage().index())
        return false;
    return std::visit(
        [&b](const auto& x) -> bool {
            using T = std::decay_t<decltype(x)>;
            // The indices agree here, so std::get cannot throw.
            const T& y = std::get<T>(b.storage());
            if constexpr (std::is_same_v<T, std::nullptr_t>)
                return true;
            else if constexpr (std::is_same_v<T, List>)
                return listsEqual(x, y);
            else if constexpr (std::is_same_v<T, Tup> || std::is_same_v<T, FSet> || std::is_same_v<T, Map>)
                return deepEq(x, y);
            else
                return x == y;
        },
        a.storage());
}

std::uint32_t hashOf(const Tup& t) {
    // Masking each step to 29 bits keeps the product within 64 bits. Tup(1): intHash(1) is 1, so h
    // = 17 * 31 + 1 = 528.
    std::uint64_t h = 17;
    for (const Value& item : t.items)
        h = (h * 31 + hashOf(item)) & 0x1fffffff;
    return std::uint32_t(h);
}

std::uint32_t hashOf(const FSet& s) {
    // XOR ignores order, as FSet equality does; a pair of equal items cancels, so fset(1, 1)
    // hashes as 0.
    std::uint32_t h = 0;
    for (const Value& item : s.items)
        h ^= hashOf(item);
    return h;
}

std::uint32_t hashOf(const Value& v) {
    return std::visit(
        [](const auto& x) -> std::uint32_t {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, std::nullptr_t>) {
                return 0;
            } else if constexpr (std::is_same_v<T, bool>) {
                return x ? 1231 : 1237;
            } else if constexpr (std::is_same_v<T, qint64>) {
                return intHash(x);
            } else if constexpr (std::is_same_v<T, double>) {
                qint64 whole = 0;
                // A whole double hashes as its integer to agree with numbersEqual; -0.0 gives 0
                // and so matches 0.0 and 0. Other doubles mix their bit pattern by a
                // multiplication and keep the high 32 bits.
                if (wholeInt64(x, whole))
                    return intHash(whole);
                std::uint64_t bits = 0;
                std::memcpy(&bits, &x, sizeof bits);
                bits *= 0x9e3779b97f4a7c15ULL;
                return std::uint32_t(bits >> 32);
            } else if constexpr (std::is_same_v<T, QString>) {
                return textHash(x);
            } else if constexpr (std::is_same_v<T, Tup> || std::is_same_v<T, FSet>) {
                return hashOf(x);
            } else if constexpr (std::is_same_v<T, Map>) {
                // Order-independent, as map equality ignores key order.
                std::uint32_t h = 0x2545f491;
                for (const auto& [key, value] : x)
                    h += textHash(key) * 31 + hashOf(value);
                return h;
            } else {
                // This branch is List; its seed of 19 gives a list a different starting value from
                // a Tup of the same items.
                std::uint64_t h = 19;
                for (const Value& item : x)
                    h = (h * 31 + hashOf(item)) & 0x1fffffff;
                return std::uint32_t(h);
            }
        },
        v.storage());
}

namespace {

// Declared first because appendItems and appendText call each other for nested values.
void appendText(QString& out, const Value& v);

void appendItems(QString& out, const std::vector<Value>& items) {
    bool first = true;
    for (const Value& item : items) {
        if (!first)
            out += QLatin1String(", ");
        first = false;
        appendText(out, item);
    }
}

void appendText(QString& out, const Value& v) {
    std::visit(
        [&out](const auto& x) {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, std::nullptr_t>) {
                out += QLatin1String("null");
            } else if constexpr (std::is_same_v<T, bool>) {
                out += x ? QLatin1String("true") : QLatin1String("false");
            } else if constexpr (std::is_same_v<T, qint64>) {
                out += QString::number(x);
            } else if constexpr (std::is_same_v<T, double>) {
                // NaN and the infinities get fixed words; finite numbers take
                // appendShortestDouble's text.
                if (std::isnan(x)) {
                    out += QLatin1String("NaN");
                } else if (std::isinf(x)) {
                    out += x > 0 ? QLatin1String("Infinity") : QLatin1String("-Infinity");
                } else {
                    std::string s;
                    appendShortestDouble(s, x);
                    out += QLatin1String(s.data(), qsizetype(s.size()));
                }
            } else if constexpr (std::is_same_v<T, QString>) {
                out += x;
            } else if constexpr (std::is_same_v<T, Tup>) {
                out += QLatin1String("Tup(");
                appendItems(out, x.items);
                out += QLatin1Char(')');
            } else if constexpr (std::is_same_v<T, FSet>) {
                out += QLatin1String("FSet{");
                appendItems(out, x.items);
                out += QLatin1Char('}');
            } else if constexpr (std::is_same_v<T, Map>) {
                out += QLatin1Char('{');
                bool first = true;
                for (const auto& [key, value] : x) {
                    if (!first)
                        out += QLatin1String(", ");
                    first = false;
                    out += key;
                    out += QLatin1String(": ");
                    appendText(out, value);
                }
                out += QLatin1Char('}');
            } else {
                out += QLatin1Char('[');
                appendItems(out, x);
                out += QLatin1Char(']');
            }
        },
        v.storage());
}

} // namespace

QString toText(const Value& v) {
    QString out;
    appendText(out, v);
    return out;
}

} // namespace synchro
