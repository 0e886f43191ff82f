/*
 * Builds TObjed catalogues, products and orders for tests, with fixed values in every field a test
 * does not set. KatalogBuilder collects categories and their products into a Polozky map, and
 * build() turns the fields and that map into a TObjed. Products are numbered by their position in
 * the list they came in. vyrobek and objednavka fill the remaining fields the same way on every
 * call, so two values built from the same arguments compare equal.
 */
#pragma once

#include "core/data_models/objednavka.h"
#include "core/data_models/tobjed.h"

#include <QList>
#include <QString>

#include <optional>
#include <utility>

namespace test {

// A catalogue in memory, built category by category.
class KatalogBuilder {
public:
    // The time is derived from the id, so different catalogues get different times: id 1 gives
    // 1700000001.0.
    explicit KatalogBuilder(qint64 id_to, qint64 ostatniSize = 0, QString jmeno = QStringLiteral("Katalog"))
        : m_fields{.id_to = id_to,
                   .time = 1700000000.0 + double(id_to),
                   .jmeno = std::move(jmeno),
                   .enabled = 1,
                   .ostatni_size = ostatniSize} {}

    // Appends a category with these products, placed in list order.
    KatalogBuilder& kategorie(qint64 id, qint64 order, const QString& jmeno,
                              const QList<Vyrobek>& vyrobky = {}) {
        // Each product's position is its index in the given list: {Pivo, Džus} places Pivo at 0
        // and Džus at 1.
        QList<OrderedVyrobek> placed;
        for (qsizetype i = 0; i < vyrobky.size(); ++i)
            placed << OrderedVyrobek(vyrobky[i], i);
        m_polozky.insert(Kategorie(id, order, jmeno), placed);
        return *this;
    }

    TObjed build() const {
        // build() works on a copy, so it stays const and can be called again without the "ostatni"
        // entry piling up in m_polozky.
        Polozky polozky = m_polozky;
        // Only a positive ostatniSize adds the empty "ostatni" category; the default 0 leaves it
        // out.
        if (m_fields.ostatni_size > 0)
            polozky.insert(Kategorie::ostatni(), {});
        return TObjed(m_fields, std::move(polozky));
    }

private:
    TObjedFields m_fields;
    Polozky m_polozky;
};

// Defaults: no product number, price 1000, package "1 ks", 6 per carton; the search index test
// reads these back as "1 ks 1000".
inline Vyrobek vyrobek(qint64 id, const QString& jmeno, std::optional<qint64> cislo = std::nullopt,
                       qint64 cena = 1000) {
    return Vyrobek(VyrobekFields{.id = id,
                                 .cislo = cislo,
                                 .jmeno = jmeno,
                                 .obsah_baleni = QStringLiteral("1 ks"),
                                 .ks_ktn = QStringLiteral("6"),
                                 .cena = cena});
}

// An order of the catalogue with these goods (present, also when empty) and custom products.
inline Objednavka objednavka(const TObjed& to, Zbozi zbozi = {}, std::optional<QList<Vyrobek>> ostatni = {},
                             qint64 stav = 0) {
    return Objednavka(ObjednavkaFields{.to = to,
                                       .zbozi = std::move(zbozi),
                                       .ostatni = std::move(ostatni),
                                       .date_zavozu = QStringLiteral("2024-05-02"),
                                       .stav = stav});
}

} // namespace test
