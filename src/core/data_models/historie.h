#pragma once

#include "core/data_models/objednavka.h"
#include "core/data_models/vyrobek.h"
#include "core/misc/ordered_map.h"

#include <QList>
#include <QString>

// A goods line whose product neither its order nor the order's catalogue knows.
struct UnknownVyrobek {
    qint64 id_objed = 0;
    qint64 id_vyrobku = 0;

    friend bool operator==(const UnknownVyrobek&, const UnknownVyrobek&) = default;
};

// Per-product totals over a list of orders loaded in full. A product no order knows stands as
// unknownVyrobek(id) and its lines are listed in `unknown`.
struct VyrobkyTotals {
    misc::OrderedMap<qint64, qint64> vyrid2mnozstvi; // summed quantities, zeros included
    misc::OrderedMap<qint64, Vyrobek> vyrid2vyrobek; // the last order that knows the product wins
    misc::OrderedMap<qint64, QString> vyrid2katstr;  // category name where the catalogue knows the product
    QList<qint64> vyrids;                            // products in the order first met
    QList<UnknownVyrobek> unknown;                   // in the order met

    static VyrobkyTotals of(const QList<Objednavka>& objednavky);
};

// What a product that cannot be found is shown as: no number, no price, "Neznámý výrobek".
Vyrobek unknownVyrobek(qint64 id);

// A customer's order history; products sorted by category name ("Ostatní" for none), then product
// name, both by code units.
class Historie {
public:
    Historie(QList<Objednavka> objednavky, qsizetype count);

    const QList<Objednavka>& objednavky() const { return m_objednavky; }
    qsizetype count() const { return m_count; }
    const misc::OrderedMap<qint64, qint64>& vyrid2mnozstvi() const { return m_totals.vyrid2mnozstvi; }
    const misc::OrderedMap<qint64, Vyrobek>& vyrid2vyrobek() const { return m_totals.vyrid2vyrobek; }
    const misc::OrderedMap<qint64, QString>& vyrid2katstr() const { return m_totals.vyrid2katstr; }
    const QList<qint64>& vyrids() const { return m_totals.vyrids; }
    const QList<UnknownVyrobek>& unknown() const { return m_totals.unknown; }

private:
    QList<Objednavka> m_objednavky;
    qsizetype m_count;
    VyrobkyTotals m_totals;
};

// One month's goods summary for one wholesaler and one catalogue; products in the order first met.
class Souhrn {
public:
    Souhrn(QList<Objednavka> objednavky, int year, int month, QString voJmeno, QString toJmeno);

    const QList<Objednavka>& objednavky() const { return m_objednavky; }
    int year() const { return m_year; }
    int month() const { return m_month; }
    const QString& voJmeno() const { return m_voJmeno; }
    const QString& toJmeno() const { return m_toJmeno; }
    const misc::OrderedMap<qint64, qint64>& vyrid2mnozstvi() const { return m_totals.vyrid2mnozstvi; }
    const misc::OrderedMap<qint64, Vyrobek>& vyrid2vyrobek() const { return m_totals.vyrid2vyrobek; }
    const misc::OrderedMap<qint64, QString>& vyrid2katstr() const { return m_totals.vyrid2katstr; }
    const QList<qint64>& vyrids() const { return m_totals.vyrids; }
    const QList<UnknownVyrobek>& unknown() const { return m_totals.unknown; }

private:
    QList<Objednavka> m_objednavky;
    int m_year;
    int m_month;
    QString m_voJmeno;
    QString m_toJmeno;
    VyrobkyTotals m_totals;
};
