#pragma once

#include "core/data_models/record_hash.h"
#include "core/data_models/row.h"

#include <QList>
#include <QString>

#include <optional>
#include <span>

struct VyrobekFields {
    qint64 id = 0; // positive: a catalogue product; negative: an order's custom product
    std::optional<qint64> cislo{};
    QString jmeno{};
    QString obsah_baleni{};
    QString ks_ktn{};
    qint64 cena = 0; // unit price in hundredths
};

// Changes for Vyrobek::copyWith; an absent member keeps the field, nullCislo clears the number.
struct VyrobekChanges {
    std::optional<qint64> id{};
    std::optional<qint64> cislo{};
    std::optional<QString> jmeno{};
    std::optional<QString> obsah_baleni{};
    std::optional<QString> ks_ktn{};
    std::optional<qint64> cena{};
    bool nullCislo = false;
};

// A product (table vyrobek, key column id_vyrobku).
class Vyrobek {
public:
    Vyrobek() = default;
    explicit Vyrobek(VyrobekFields fields)
        : m_f(std::move(fields)) {}

    const VyrobekFields& fields() const { return m_f; }
    qint64 id() const { return m_f.id; }
    const std::optional<qint64>& cislo() const { return m_f.cislo; }
    const QString& jmeno() const { return m_f.jmeno; }
    const QString& obsah_baleni() const { return m_f.obsah_baleni; }
    const QString& ks_ktn() const { return m_f.ks_ktn; }
    qint64 cena() const { return m_f.cena; }

    // Throws RecordError when id_vyrobku is missing; a NULL number is absent, NULL texts "", NULL price 0.
    static Vyrobek fromMap(const data::Row& row);
    static QList<Vyrobek> fromRows(std::span<const data::Row> rows);
    // Without the key column; cislo_vyrobku is NULL when there is no number.
    data::Row toMap() const;

    Vyrobek copyWith(const VyrobekChanges& changes) const;

    // "id jmeno cislo obsah_baleni cena", an absent number written as null.
    QString searchText() const;

    friend bool operator==(const Vyrobek&, const Vyrobek&);

private:
    VyrobekFields m_f;
};

size_t qHash(const Vyrobek& v, size_t seed = 0) noexcept;

// A product placed in a catalogue category (row of to_kategorie).
class OrderedVyrobek {
public:
    OrderedVyrobek() = default;
    OrderedVyrobek(Vyrobek vyrobek, qint64 vyrobek_order)
        : m_vyrobek(std::move(vyrobek))
        , m_order(vyrobek_order) {}

    const Vyrobek& vyrobek() const { return m_vyrobek; }
    qint64 vyrobek_order() const { return m_order; }

    friend bool operator==(const OrderedVyrobek&, const OrderedVyrobek&) = default;

private:
    Vyrobek m_vyrobek;
    qint64 m_order = 0;
};

inline size_t qHash(const OrderedVyrobek& v, size_t seed = 0) noexcept {
    return qHashMulti(seed, v.vyrobek(), v.vyrobek_order());
}

TARVIK_STD_HASH(Vyrobek)
TARVIK_STD_HASH(OrderedVyrobek)
