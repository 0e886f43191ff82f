#pragma once

#include "core/data_models/kategorie.h"
#include "core/data_models/record_hash.h"
#include "core/data_models/row.h"
#include "core/data_models/vyrobek.h"
#include "core/misc/ordered_map.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>

// A catalogue's items: its categories in order, each with its placed products.
using Polozky = misc::OrderedMap<Kategorie, QList<OrderedVyrobek>>;

// Product id to product, walking categories and lists in order; a product listed twice keeps the last.
misc::OrderedMap<qint64, Vyrobek> polozky2vyrobky(const Polozky& polozky);
// Product id to category id; the last category that lists the product wins.
misc::OrderedMap<qint64, qint64> polozky2vyrid2katid(const Polozky& polozky);
// Product id to its position in the catalogue: categories by kategorie_order, products by vyrobek_order,
// each product numbered by the count of distinct products placed before it.
misc::OrderedMap<qint64, qint64> polozky2vyrid2poradi(const Polozky& polozky);

class TObjed;
size_t qHash(const TObjed& to, size_t seed = 0) noexcept;

struct TObjedFields {
    qint64 id_to = 0; // newer catalogues have larger keys
    double time = 0;  // version time, seconds since 1970
    QString jmeno{};
    qint64 enabled = 0;      // 1 offered for new orders
    qint64 ostatni_size = 0; // custom-product lines an order of this catalogue offers
};

// A catalogue (table tobjed), with or without its items. The items and the maps derived from them
// are shared between copies. Equality and hash leave out ostatni_size.
class TObjed {
public:
    TObjed() = default;
    explicit TObjed(TObjedFields fields, std::optional<Polozky> polozky = std::nullopt);

    const TObjedFields& fields() const { return m_f; }
    qint64 id_to() const { return m_f.id_to; }
    double time() const { return m_f.time; }
    const QString& jmeno() const { return m_f.jmeno; }
    qint64 enabled() const { return m_f.enabled; }
    qint64 ostatni_size() const { return m_f.ostatni_size; }

    // Each of these is nullptr for an item-less catalogue.
    const Polozky* polozky() const { return m_items ? &m_items->polozky : nullptr; }
    const misc::OrderedMap<qint64, QList<OrderedVyrobek>>* katid2vyrobky() const {
        return m_items ? &m_items->katid2vyrobky : nullptr;
    }
    const misc::OrderedMap<qint64, Kategorie>* katid2kat() const {
        return m_items ? &m_items->katid2kat : nullptr;
    }
    const misc::OrderedMap<qint64, Vyrobek>* vyrid2vyrobek() const {
        return m_items ? &m_items->vyrid2vyrobek : nullptr;
    }
    const misc::OrderedMap<qint64, qint64>* vyrid2katid() const {
        return m_items ? &m_items->vyrid2katid : nullptr;
    }
    const misc::OrderedMap<qint64, qint64>* vyrid2poradi() const {
        return m_items ? &m_items->vyrid2poradi : nullptr;
    }

    // The product's category; nothing when the catalogue has no items or does not place the product.
    std::optional<Kategorie> vyrid2kat(qint64 vyrId) const;

    // An item-less catalogue; all five columns are required (RecordError otherwise).
    static TObjed fromMap(const data::Row& row);
    // The same catalogue with these items.
    static TObjed fromSimple(const TObjed& simple, Polozky polozky);

    friend bool operator==(const TObjed& a, const TObjed& b);
    friend size_t qHash(const TObjed& to, size_t seed) noexcept;

private:
    struct Items {
        Polozky polozky;
        misc::OrderedMap<qint64, QList<OrderedVyrobek>> katid2vyrobky;
        misc::OrderedMap<qint64, Kategorie> katid2kat;
        misc::OrderedMap<qint64, Vyrobek> vyrid2vyrobek;
        misc::OrderedMap<qint64, qint64> vyrid2katid;
        misc::OrderedMap<qint64, qint64> vyrid2poradi;
        size_t hash = 0;
    };

    TObjedFields m_f;
    std::shared_ptr<const Items> m_items;
};

TARVIK_STD_HASH(TObjed)
