#pragma once

#include "core/data_models/karta.h"
#include "core/data_models/record_hash.h"
#include "core/data_models/row.h"
#include "core/data_models/to_map_options.h"
#include "core/data_models/tobjed.h"
#include "core/data_models/velkoobchod.h"
#include "core/data_models/vyr_sort.h"
#include "core/data_models/vyrobek.h"
#include "core/misc/ordered_map.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

// Goods of an order: product id to quantity, in the order the goods were added or read.
using Zbozi = misc::OrderedMap<qint64, qint64>;

struct ObjednavkaFields {
    qint64 id_objed = -1;
    Karta karta{};
    TObjed to{};
    Velkoobchod velkoobchod{};
    std::optional<Zbozi> zbozi{};            // absent until loaded in full
    std::optional<QList<Vyrobek>> ostatni{}; // custom products, negative ids
    double time_navstevy = 0;                // visit time, seconds since 1970; 0 or less = none
    QString date_zavozu{};                   // delivery date, yyyy-MM-dd
    QString obch_zastupce{};
    QString poznamka{};
    qint64 stav = 0;  // 0 unsent, 1 confirmed
    qint64 sleva = 0; // discount in percent, negative = surcharge
    qint64 cena = 0;  // total before discount, hundredths
};

// Changes for Objednavka::copyWith; an absent member keeps the field.
struct ObjednavkaChanges {
    std::optional<TObjed> to{};
    std::optional<Velkoobchod> velkoobchod{};
    std::optional<Zbozi> zbozi{};
    std::optional<QList<Vyrobek>> ostatni{};
    std::optional<double> time_navstevy{};
    std::optional<QString> date_zavozu{};
    std::optional<QString> poznamka{};
    std::optional<qint64> sleva{};
    std::optional<qint64> cena{};
};

// An order (table objednavka, goods in objed_zbozi). Equality and hash cover all fields.
class Objednavka {
public:
    // Compares two product ids of one order: negative, zero or positive.
    using VyrComparator = std::function<int(qint64, qint64)>;

    Objednavka() = default;
    explicit Objednavka(ObjednavkaFields fields)
        : m_f(std::move(fields)) {}

    const ObjednavkaFields& fields() const { return m_f; }
    qint64 id_objed() const { return m_f.id_objed; }
    const Karta& karta() const { return m_f.karta; }
    const TObjed& to() const { return m_f.to; }
    const Velkoobchod& velkoobchod() const { return m_f.velkoobchod; }
    const std::optional<Zbozi>& zbozi() const { return m_f.zbozi; }
    const std::optional<QList<Vyrobek>>& ostatni() const { return m_f.ostatni; }
    double time_navstevy() const { return m_f.time_navstevy; }
    const QString& date_zavozu() const { return m_f.date_zavozu; }
    const QString& obch_zastupce() const { return m_f.obch_zastupce; }
    const QString& poznamka() const { return m_f.poznamka; }
    qint64 stav() const { return m_f.stav; }
    qint64 sleva() const { return m_f.sleva; }
    qint64 cena() const { return m_f.cena; }

    // Without goods; throws RecordError when id_objed or stav is missing.
    static Objednavka fromMap(Karta karta, TObjed to, Velkoobchod velkoobchod, const data::Row& row);
    data::Row toMap(ToMapOptions options = {}) const;

    // id_objed, karta, obch_zastupce and stav are always kept.
    Objednavka copyWith(const ObjednavkaChanges& changes) const;
    // The order with its catalogue, goods and custom products replaced (goods and products may be absent).
    static Objednavka fromPartial(const Objednavka& order, TObjed to, std::optional<Zbozi> zbozi,
                                  std::optional<QList<Vyrobek>> ostatni);

    // The visit as a local date-time; nothing when time_navstevy is 0 or less.
    std::optional<QDateTime> navsteva() const;
    // An unsent order stamped with this visit time; any other order unchanged.
    Objednavka stampedNavsteva(double seconds) const;
    // True when the order has no goods.
    bool empty() const;

    // The product of an id: a custom product for a negative id when the order has it, else the
    // catalogue's. Throws RecordError when neither knows it.
    Vyrobek getVyrobek(qint64 vyrId) const;
    // The same, or nullptr when neither knows it; points into this order.
    const Vyrobek* findVyrobek(qint64 vyrId) const;
    // The product ids to list in a category: the custom products for a negative category id,
    // else the catalogue's list for the category sorted by vyrComparator.
    QList<qint64> getVyrobkyFor(qint64 katId, VyrSort sort) const;
    // Custom products first (among them by name), then catalogue products by the sort's key, ties by
    // name, names in Czech order. The comparator holds its own copy of the order.
    VyrComparator vyrComparator(VyrSort sort) const;

    // The order with cena = sum of quantity × unit price over the goods; unchanged without goods.
    Objednavka withRefreshedCena() const;
    // The custom products renumbered -1, -2, … (goods moved with them) and padded with empty
    // products up to the catalogue's ostatni_size. Throws RecordError for goods of an unknown
    // custom product.
    Objednavka withOstatniFixedUp() const;

    friend bool operator==(const Objednavka& a, const Objednavka& b);

private:
    ObjednavkaFields m_f;
};

size_t qHash(const Objednavka& o, size_t seed = 0) noexcept;

TARVIK_STD_HASH(Objednavka)
