#pragma once

#include "core/data_models/record_hash.h"
#include "core/data_models/row.h"

#include <QList>
#include <QString>

#include <span>

// A category of a catalogue (table kategorie).
class Kategorie {
public:
    Kategorie() = default;
    Kategorie(qint64 id_kategorie, qint64 kategorie_order, QString jmeno)
        : m_id(id_kategorie)
        , m_order(kategorie_order)
        , m_jmeno(std::move(jmeno)) {}

    qint64 id_kategorie() const { return m_id; }
    qint64 kategorie_order() const { return m_order; }
    const QString& jmeno() const { return m_jmeno; }

    // The category of an order's custom products: (-1, -1, "Ostatní").
    static const Kategorie& ostatni();

    // All three columns are required; throws RecordError otherwise.
    static Kategorie fromMap(const data::Row& row);
    static QList<Kategorie> fromRows(std::span<const data::Row> rows);

    friend bool operator==(const Kategorie&, const Kategorie&) = default;

private:
    qint64 m_id = 0;
    qint64 m_order = 0;
    QString m_jmeno;
};

inline size_t qHash(const Kategorie& k, size_t seed = 0) noexcept {
    return qHashMulti(seed, k.id_kategorie(), k.kategorie_order(), k.jmeno());
}

TARVIK_STD_HASH(Kategorie)
