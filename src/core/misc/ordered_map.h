#pragma once

#include <QHash>
#include <QList>

#include <initializer_list>
#include <stdexcept>
#include <utility>

namespace misc {

// A map that keeps its keys in insertion order. Assigning to an existing key keeps its position.
// Equality compares keys and values regardless of order; the hash follows the same rule.
template <typename K, typename V> class OrderedMap {
public:
    using Entry = std::pair<K, V>;
    using const_iterator = typename QList<Entry>::const_iterator;

    OrderedMap() = default;
    OrderedMap(std::initializer_list<Entry> entries) {
        for (const Entry& e : entries)
            insert(e.first, e.second);
    }

    qsizetype size() const { return m_entries.size(); }
    bool empty() const { return m_entries.isEmpty(); }
    bool isEmpty() const { return m_entries.isEmpty(); }

    void reserve(qsizetype n) {
        m_entries.reserve(n);
        m_index.reserve(n);
    }

    bool contains(const K& key) const { return m_index.contains(key); }

    // nullptr when the key is not in the map.
    const V* find(const K& key) const {
        const auto it = m_index.constFind(key);
        return it == m_index.cend() ? nullptr : &m_entries[*it].second;
    }

    V value(const K& key, const V& fallback = V{}) const {
        const V* v = find(key);
        return v ? *v : fallback;
    }

    // Throws std::out_of_range when the key is not in the map.
    const V& at(const K& key) const {
        const V* v = find(key);
        if (!v)
            throw std::out_of_range("OrderedMap::at: no such key");
        return *v;
    }

    // Sets the value of a key: in place when present, appended at the end otherwise.
    void insert(const K& key, V value) {
        const auto it = m_index.constFind(key);
        if (it != m_index.cend()) {
            m_entries[*it].second = std::move(value);
            return;
        }
        m_index.insert(key, m_entries.size());
        m_entries.emplace_back(key, std::move(value));
    }

    // The value of a key, appended default-constructed when absent.
    V& operator[](const K& key) {
        const auto it = m_index.constFind(key);
        if (it != m_index.cend())
            return m_entries[*it].second;
        m_index.insert(key, m_entries.size());
        m_entries.emplace_back(key, V{});
        return m_entries.back().second;
    }

    bool remove(const K& key) {
        const auto it = m_index.constFind(key);
        if (it == m_index.cend())
            return false;
        const qsizetype pos = *it;
        m_entries.removeAt(pos);
        m_index.remove(key);
        for (qsizetype i = pos; i < m_entries.size(); ++i)
            m_index[m_entries[i].first] = i;
        return true;
    }

    void clear() {
        m_entries.clear();
        m_index.clear();
    }

    const_iterator begin() const { return m_entries.cbegin(); }
    const_iterator end() const { return m_entries.cend(); }
    const QList<Entry>& entries() const { return m_entries; }

    QList<K> keys() const {
        QList<K> out;
        out.reserve(m_entries.size());
        for (const Entry& e : m_entries)
            out.append(e.first);
        return out;
    }
    QList<V> values() const {
        QList<V> out;
        out.reserve(m_entries.size());
        for (const Entry& e : m_entries)
            out.append(e.second);
        return out;
    }

    friend bool operator==(const OrderedMap& a, const OrderedMap& b) {
        if (a.size() != b.size())
            return false;
        for (const Entry& e : a.m_entries) {
            const V* other = b.find(e.first);
            if (!other || !(*other == e.second))
                return false;
        }
        return true;
    }

    friend size_t qHash(const OrderedMap& map, size_t seed = 0) noexcept {
        // Order-independent: a sum of the entries' hashes.
        size_t sum = 0;
        for (const Entry& e : map.m_entries)
            sum += qHashMulti(0, e.first, e.second);
        return qHashMulti(seed, sum, map.size());
    }

private:
    QList<Entry> m_entries;
    QHash<K, qsizetype> m_index;
};

} // namespace misc
