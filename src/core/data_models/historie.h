#pragma once

#include "core/data_models/objednavka.h"
#include "core/data_models/vyrobek.h"
#include "core/misc/ordered_map.h"

#include <QList>
#include <QString>

// Per-product totals over a list of orders loaded in full. Every goods key must resolve through
// its order's getVyrobek (RecordError otherwise).
struct VyrobkyTotals {
    misc::OrderedMap<qint64, qint64> vyrid2mnozstvi; // summed quantities, zeros included
    misc::OrderedMap<qint64, Vyrobek> vyrid2vyrobek; // the last order's product wins
    misc::OrderedMap<qint64, QString> vyrid2katstr;  // category name where the catalogue knows the product
    QList<qint64> vyrids;                            // products in the order first met

    static VyrobkyTotals of(const QList<Objednavka>& objednavky);
};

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

private:
    QList<Objednavka> m_objednavky;
    int m_year;
    int m_month;
    QString m_voJmeno;
    QString m_toJmeno;
    VyrobkyTotals m_totals;
};
