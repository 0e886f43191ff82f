#pragma once

#include <QString>

#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <utility>
#include <variant>
#include <vector>

namespace synchro {

class Value;

// Ordered tuple.
struct Tup {
    std::vector<Value> items;

    Tup() = default;
    explicit Tup(std::vector<Value> v);
    Tup(std::initializer_list<Value> v);
};

// Unordered collection that keeps duplicates (a multiset).
struct FSet {
    std::vector<Value> items;

    FSet() = default;
    explicit FSet(std::vector<Value> v);
    FSet(std::initializer_list<Value> v);
};

using List = std::vector<Value>;

// Map from text keys to values that keeps the order in which keys were first inserted.
// Lookups are linear: the maps of operations hold a handful of keys.
class Map {
public:
    using Entry = std::pair<QString, Value>;

    Map() = default;
    Map(std::initializer_list<Entry> entries);

    const Value* find(QStringView key) const;
    Value* find(QStringView key);
    bool contains(QStringView key) const { return find(key) != nullptr; }
    // The value of key, or null when the key is missing.
    const Value& get(QStringView key) const;

    // Replaces the value of an existing key in place, or appends the key at the end.
    Value& set(const QString& key, Value value);
    // Appends without looking for the key; the caller knows it is new.
    Value& append(QString key, Value value);
    void reserve(std::size_t n);

    std::size_t size() const;
    bool empty() const;
    auto begin() const { return m_entries.begin(); }
    auto end() const { return m_entries.end(); }
    auto begin() { return m_entries.begin(); }
    auto end() { return m_entries.end(); }
    const std::vector<Entry>& entries() const { return m_entries; }
    std::vector<Entry>& entries() { return m_entries; }

private:
    std::vector<Entry> m_entries;
};

// A decoded operation value: null, boolean, integer, floating-point number, text, Tup, FSet, map or list.
class Value {
public:
    using Storage = std::variant<std::nullptr_t, bool, qint64, double, QString, Tup, FSet, Map, List>;

    Value()
        : m_v(nullptr) {}
    Value(std::nullptr_t)
        : m_v(nullptr) {}
    Value(bool b)
        : m_v(b) {}
    template <std::integral I>
    requires(!std::same_as<I, bool>) Value(I i)
        : m_v(qint64(i)) {}
    Value(double d)
        : m_v(d) {}
    Value(QString s)
        : m_v(std::move(s)) {}
    Value(const char16_t* s)
        : m_v(QString::fromUtf16(s)) {}
    Value(const char* utf8)
        : m_v(QString::fromUtf8(utf8)) {}
    Value(Tup t)
        : m_v(std::move(t)) {}
    Value(FSet s)
        : m_v(std::move(s)) {}
    Value(Map m)
        : m_v(std::move(m)) {}
    Value(List l)
        : m_v(std::move(l)) {}

    bool isNull() const { return std::holds_alternative<std::nullptr_t>(m_v); }
    bool isBool() const { return std::holds_alternative<bool>(m_v); }
    bool isInt() const { return std::holds_alternative<qint64>(m_v); }
    bool isDouble() const { return std::holds_alternative<double>(m_v); }
    bool isNumber() const { return isInt() || isDouble(); }
    bool isText() const { return std::holds_alternative<QString>(m_v); }
    bool isTup() const { return std::holds_alternative<Tup>(m_v); }
    bool isFSet() const { return std::holds_alternative<FSet>(m_v); }
    bool isMap() const { return std::holds_alternative<Map>(m_v); }
    bool isList() const { return std::holds_alternative<List>(m_v); }

    // Typed access: nullptr when the value is of another kind.
    const bool* boolean() const { return std::get_if<bool>(&m_v); }
    const qint64* integer() const { return std::get_if<qint64>(&m_v); }
    const double* real() const { return std::get_if<double>(&m_v); }
    const QString* text() const { return std::get_if<QString>(&m_v); }
    const Tup* tup() const { return std::get_if<Tup>(&m_v); }
    const FSet* fset() const { return std::get_if<FSet>(&m_v); }
    const Map* map() const { return std::get_if<Map>(&m_v); }
    const List* list() const { return std::get_if<List>(&m_v); }
    Tup* tup() { return std::get_if<Tup>(&m_v); }
    FSet* fset() { return std::get_if<FSet>(&m_v); }
    Map* map() { return std::get_if<Map>(&m_v); }
    List* list() { return std::get_if<List>(&m_v); }

    // Either number kind as floating point; false when the value is not a number.
    bool toDouble(double& out) const;
    bool isTrue() const {
        const bool* b = boolean();
        return b && *b;
    }
    bool isEmptyText() const {
        const QString* s = text();
        return s && s->isEmpty();
    }
    bool isText(QStringView s) const {
        const QString* t = text();
        return t && *t == s;
    }

    const Storage& storage() const { return m_v; }

private:
    Storage m_v;
};

// Defined where Value is complete, as std::vector needs of its items.
inline Tup::Tup(std::vector<Value> v)
    : items(std::move(v)) {}
inline FSet::FSet(std::vector<Value> v)
    : items(std::move(v)) {}
inline void Map::reserve(std::size_t n) {
    m_entries.reserve(n);
}
inline std::size_t Map::size() const {
    return m_entries.size();
}
inline bool Map::empty() const {
    return m_entries.empty();
}

// Structural equality: Tup by items, FSet as a multiset, maps regardless of key order, lists by
// items, numbers by value (an integer equals the floating-point number of the same value).
bool deepEq(const Value& a, const Value& b);
bool deepEq(const Tup& a, const Tup& b);
bool deepEq(const FSet& a, const FSet& b);
bool deepEq(const Map& a, const Map& b);
inline bool operator==(const Value& a, const Value& b) {
    return deepEq(a, b);
}
inline bool operator==(const Tup& a, const Tup& b) {
    return deepEq(a, b);
}
inline bool operator==(const FSet& a, const FSet& b) {
    return deepEq(a, b);
}
inline bool operator==(const Map& a, const Map& b) {
    return deepEq(a, b);
}

// Hash consistent with deepEq. Tup: h = 17, then h = (h * 31 + item) & 0x1fffffff per item;
// FSet: XOR of the items; null hashes as 0.
std::uint32_t hashOf(const Value& v);
std::uint32_t hashOf(const Tup& t);
std::uint32_t hashOf(const FSet& s);
// For QHash keys; a template, so that no other type converts to Value to get hashed.
template <std::same_as<Value> T> size_t qHash(const T& v, size_t seed = 0) {
    return hashOf(v) ^ seed;
}

// Text for diagnostics and the conflict journal: "Tup(a, b)", "FSet{a, b}", texts as they are,
// maps as "{k: v}", lists as "[a, b]".
QString toText(const Value& v);

// Whether a text equals an ASCII literal; inline, for the hot paths that classify keys and names.
template <std::size_t N> bool equalsAscii(QStringView s, const char (&ascii)[N]) {
    if (s.size() != qsizetype(N - 1))
        return false;
    for (std::size_t i = 0; i + 1 < N; ++i)
        if (s[qsizetype(i)].unicode() != char16_t(ascii[i]))
            return false;
    return true;
}
// Equal texts; texts that share their data (as read keys do) compare without looking at it.
inline bool sameText(const QString& a, const QString& b) {
    return (a.constData() == b.constData() && a.size() == b.size()) || a == b;
}

// Builders: tup(1, "a") and fset(...) read better than nested braces in callers and tests.
template <typename... A> Tup tup(A&&... a) {
    Tup t;
    t.items.reserve(sizeof...(A));
    (t.items.emplace_back(std::forward<A>(a)), ...);
    return t;
}
template <typename... A> FSet fset(A&&... a) {
    FSet s;
    s.items.reserve(sizeof...(A));
    (s.items.emplace_back(std::forward<A>(a)), ...);
    return s;
}

} // namespace synchro

namespace synchro {

// An operation: the keys in the order they are written ("kind", "gid", "etype", ..., "opid").
using Op = Map;

} // namespace synchro
