#pragma once

#include "core/oplog/fold.h"
#include "core/oplog/insertion_map.h"
#include "core/oplog/value.h"

#include <QString>

#include <cstddef>
#include <iterator>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace synchro {

// Line key -> quantity, in insertion order. Keys are shared values: the lines of many orders have the
// same few keys, and a key made once is not copied for each of them.
class LineMap {
public:
    using Key = std::shared_ptr<const Value>;
    struct Entry {
        Key key; // never null
        Value qty;
    };
    // Goes over the lines as (key, quantity) pairs.
    class Iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = std::pair<const Value&, const Value&>;
        using difference_type = std::ptrdiff_t;

        Iterator() = default;
        explicit Iterator(std::vector<Entry>::const_iterator at)
            : m_at(at) {}
        value_type operator*() const { return {*m_at->key, m_at->qty}; }
        Iterator& operator++() {
            ++m_at;
            return *this;
        }
        Iterator operator++(int) { return Iterator(m_at++); }
        bool operator==(const Iterator&) const = default;

    private:
        std::vector<Entry>::const_iterator m_at;
    };

    const Value* find(const Value& key) const;
    bool contains(const Value& key) const { return find(key) != nullptr; }
    // Replaces the quantity of an existing key in place, or appends.
    void set(Key key, Value qty);
    void set(Value key, Value qty);
    // Appends without looking for the key; the caller knows it is new.
    void append(Key key, Value qty);
    void append(Value key, Value qty);
    void reserve(std::size_t n) { m_entries.reserve(n); }

    std::size_t size() const { return m_entries.size(); }
    bool empty() const { return m_entries.empty(); }
    Iterator begin() const { return Iterator(m_entries.begin()); }
    Iterator end() const { return Iterator(m_entries.end()); }

private:
    Entry* entryOf(const Value& key);

    std::vector<Entry> m_entries;
};

// The plain state an entity's registers stand for, as the projection writes it.
struct MaterialisedEntity {
    std::optional<QString> type; // the etype
    Map fields;                  // set fields that are neither null nor ""; orders add "id_to"
    Value karta;                 // card gid, or null
    LineMap lines;               // lines of the current epoch that are present
    bool live = true;            // not deleted
    // Orders only:
    Value velkoobchod;          // wholesaler gid, or null
    QString stav;               // "confirmed" or "unconfirmed"
    std::optional<QString> via; // "clean", "diverged", "open" or none

    bool isType(QStringView etype) const { return type && *type == etype; }
    bool isOrder() const { return isType(u"order"); }
    bool isConfirmed() const { return stav == u"confirmed"; }
};

bool deepEq(const LineMap& a, const LineMap& b);
bool deepEq(const MaterialisedEntity& a, const MaterialisedEntity& b);
inline bool operator==(const MaterialisedEntity& a, const MaterialisedEntity& b) {
    return deepEq(a, b);
}
// Diagnostics: the entity as one line of text.
QString toText(const MaterialisedEntity& m);

// gid -> materialised entity, in fold order.
using EntityMap = InsertionMap<MaterialisedEntity>;

MaterialisedEntity materialiseEntity(const Ent& ent);

// The live entities of a whole fold: deleted cards with a child changed after the deletion come
// back; reminders and orders of cards that are not live are left out. A state passed by move is
// consumed (its values move into the result instead of being copied, which is faster).
EntityMap materialiseStoreNow(const FoldState& state);
EntityMap materialiseStoreNow(FoldState&& state);

// The same a slice at a time, for a caller on the main thread that yields between slices: each step
// does up to 2,000 entities of one of the three passes (materialising, revival, result). Consumes the
// state it is given.
class StoreMaterialiser {
public:
    explicit StoreMaterialiser(FoldState&& state);
    ~StoreMaterialiser();
    StoreMaterialiser(const StoreMaterialiser&) = delete;
    StoreMaterialiser& operator=(const StoreMaterialiser&) = delete;

    // Does the next slice; false once the result is complete.
    bool step();
    EntityMap take();

private:
    struct Run;
    std::unique_ptr<Run> m_run;
};

} // namespace synchro
