#pragma once

#include <QHash>
#include <QString>

#include <deque>
#include <utility>

namespace synchro {

// Map from text keys to values in the order the keys were first inserted, with hashed lookup.
// Values never move once inserted (growing does not relocate them), so pointers stay valid.
template <typename V> class InsertionMap {
public:
    using Entry = std::pair<QString, V>;

    qsizetype indexOf(const QString& key) const { return m_index.value(key, 0) - 1; }
    bool contains(const QString& key) const { return m_index.contains(key); }
    V* find(const QString& key) {
        const qsizetype i = indexOf(key);
        return i < 0 ? nullptr : &m_entries[std::size_t(i)].second;
    }
    const V* find(const QString& key) const {
        const qsizetype i = indexOf(key);
        return i < 0 ? nullptr : &m_entries[std::size_t(i)].second;
    }

    // The value of key; a default value is appended first when the key is new (second = true).
    std::pair<V*, bool> findOrInsert(const QString& key) {
        qsizetype& slot = m_index[key];
        const bool added = slot == 0;
        if (added) {
            m_entries.emplace_back(key, V{});
            slot = qsizetype(m_entries.size());
        }
        return {&m_entries[std::size_t(slot - 1)].second, added};
    }
    // Replaces the value of an existing key in place, or appends the key.
    V& insert(const QString& key, V&& value) {
        qsizetype& slot = m_index[key];
        if (slot != 0)
            return m_entries[std::size_t(slot - 1)].second = std::move(value);
        m_entries.emplace_back(key, std::move(value));
        slot = qsizetype(m_entries.size());
        return m_entries.back().second;
    }

    void reserve(std::size_t n) { m_index.reserve(qsizetype(n)); }
    std::size_t size() const { return m_entries.size(); }
    bool empty() const { return m_entries.empty(); }
    const Entry& at(std::size_t i) const { return m_entries[i]; }
    Entry& at(std::size_t i) { return m_entries[i]; }
    auto begin() const { return m_entries.begin(); }
    auto end() const { return m_entries.end(); }
    auto begin() { return m_entries.begin(); }
    auto end() { return m_entries.end(); }

private:
    std::deque<Entry> m_entries;
    QHash<QString, qsizetype> m_index; // key -> position + 1
};

} // namespace synchro
