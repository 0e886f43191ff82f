/*
 * Sums the goods of a list of orders into per-product quantities, products and category names, and
 * wraps those totals for a customer's history and for a monthly summary. VyrobkyTotals::of makes
 * one pass over every goods line. Historie then re-sorts the product list by category and name,
 * while Souhrn keeps the order in which products were first met.
 */
#include "core/data_models/historie.h"

#include <algorithm>

Vyrobek unknownVyrobek(qint64 id) {
    return Vyrobek(VyrobekFields{.id = id, .jmeno = QStringLiteral("Neznámý výrobek")});
}

VyrobkyTotals VyrobkyTotals::of(const QList<Objednavka>& objednavky) {
    VyrobkyTotals t;
    for (const Objednavka& o : objednavky) {
        // Orders without goods are skipped, so they add no products.
        if (!o.zbozi())
            continue;
        for (const auto& [vyrId, mnozstvi] : *o.zbozi()) {
            // Quantities for the same product key add up across orders, so 2 and 3 give 5.
            t.vyrid2mnozstvi[vyrId] += mnozstvi;
            if (const Vyrobek* v = o.findVyrobek(vyrId)) {
                t.vyrid2vyrobek.insert(vyrId, *v);
            } else {
                t.unknown.append({.id_objed = o.id_objed(), .id_vyrobku = vyrId});
                // Every unknown line is listed, even repeats of the same product. The placeholder
                // is set only while no entry exists, and a later order that knows the product
                // replaces it through insert.
                if (!t.vyrid2vyrobek.find(vyrId))
                    t.vyrid2vyrobek.insert(vyrId, unknownVyrobek(vyrId));
            }
            if (const auto kategorie = o.to().vyrid2kat(vyrId))
                t.vyrid2katstr.insert(vyrId, kategorie->jmeno());
        }
    }
    // The product list takes the key order of the quantity map.
    t.vyrids = t.vyrid2mnozstvi.keys();
    return t;
}

Historie::Historie(QList<Objednavka> objednavky, qsizetype count)
    : m_objednavky(std::move(objednavky))
    , m_count(count)
    , m_totals(VyrobkyTotals::of(m_objednavky)) {
    const QString ostatni = QStringLiteral("Ostatní");
    // A product without a category name sorts under "Ostatní", together with any real category of
    // that name.
    const auto katstr = [&](qint64 id) { return m_totals.vyrid2katstr.value(id, ostatni); };
    const auto jmeno = [&](qint64 id) {
        const Vyrobek* v = m_totals.vyrid2vyrobek.find(id);
        return v ? v->jmeno() : QString();
    };
    // Being stable, the sort keeps first-met order among products with the same category and name.
    std::stable_sort(m_totals.vyrids.begin(), m_totals.vyrids.end(), [&](qint64 a, qint64 b) {
        const int byKat = katstr(a).compare(katstr(b));
        if (byKat != 0)
            return byKat < 0;
        return jmeno(a).compare(jmeno(b)) < 0;
    });
}

Souhrn::Souhrn(QList<Objednavka> objednavky, int year, int month, QString voJmeno, QString toJmeno)
    : m_objednavky(std::move(objednavky))
    , m_year(year)
    , m_month(month)
    , m_voJmeno(std::move(voJmeno))
    , m_toJmeno(std::move(toJmeno))
    , m_totals(VyrobkyTotals::of(m_objednavky)) {}
