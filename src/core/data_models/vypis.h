#pragma once

#include "core/data_models/objednavka.h"
#include "core/data_models/odmena.h"
#include "core/data_models/velkoobchod.h"
#include "core/misc/ordered_map.h"

#include <QDate>
#include <QHash>
#include <QList>

// An order's sum after its discount, in hundredths: cena × (100 − sleva) / 100, truncated toward zero.
qint64 cenaPoSleve(const Objednavka& objednavka);

// The orders of a statement, with each one's delivery day as the database read it when it selected
// the order for the month (a stored date text may be in any form the database's date() reads).
struct VypisOrders {
    QList<Objednavka> orders;
    QHash<qint64, QDate> days; // id_objed -> delivery day
};

// The monthly statement: one month's confirmed orders grouped by ISO week, summed per wholesaler and
// discount, with the commission per margin, discount and firm. Maps keep their keys in the order first
// met. Equality compares year, month and orders.
class Vypis {
public:
    using VoSums = misc::OrderedMap<VoSleva, qint64>;

    Vypis() = default;
    // Throws RecordError for an order whose delivery date does not parse.
    Vypis(int year, int month, QList<Objednavka> orders);
    // Weeks from the days given; an order without a valid day has its date parsed.
    Vypis(int year, int month, VypisOrders selected);

    int year() const { return m_year; }
    int month() const { return m_month; }
    const QList<Objednavka>& orders() const { return m_orders; }
    // ISO week number (without its year) to the week's orders, by visit time, delivery date, card name.
    const misc::OrderedMap<int, QList<Objednavka>>& iso2os() const { return m_iso2os; }
    const misc::OrderedMap<int, VoSums>& iso2vos2sum() const { return m_iso2vos2sum; }
    const VoSums& vos2sum() const { return m_vos2sum; }
    const misc::OrderedMap<MarzeSlevaMorvane, qint64>& mas2sum() const { return m_mas2sum; }
    const QList<OdmenaRow>& vyuctovani() const { return m_vyuctovani; }
    const OdmenaVersion& marzovnik() const { return m_marzovnik; }
    // The week numbers ascending by number (so at a year's turn not in calendar order).
    const QList<int>& weeks() const { return m_weeks; }
    // The distinct wholesalers of the orders, in the order first met.
    const QList<Velkoobchod>& velkoobchody() const { return m_velkoobchody; }

    // The keys of vos2sum by wholesaler name, then discount.
    QList<VoSleva> vos_order() const;
    int odmenaVersion() const { return m_marzovnik.version; }

    friend bool operator==(const Vypis& a, const Vypis& b) {
        return a.m_year == b.m_year && a.m_month == b.m_month && a.m_orders == b.m_orders;
    }

private:
    int m_year = 0;
    int m_month = 0;
    QList<Objednavka> m_orders;
    misc::OrderedMap<int, QList<Objednavka>> m_iso2os;
    misc::OrderedMap<int, VoSums> m_iso2vos2sum;
    VoSums m_vos2sum;
    misc::OrderedMap<MarzeSlevaMorvane, qint64> m_mas2sum;
    QList<OdmenaRow> m_vyuctovani;
    OdmenaVersion m_marzovnik = ODMENA_DEFAULT;
    QList<int> m_weeks;
    QList<Velkoobchod> m_velkoobchody;
};
