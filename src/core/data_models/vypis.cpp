/*
 * Builds the monthly statement from its orders in one pass: each order gets an ISO week, and its
 * discounted sum is added to the per-week, per-wholesaler-and-discount and per-margin totals.
 * Afterwards the week numbers are sorted, each week's orders are sorted, and commission rows are
 * computed from the margin totals with the commission version of the month. All derived data is
 * computed in the constructor; the accessors only return it.
 */
#include "core/data_models/vypis.h"

#include "core/data_models/record_error.h"
#include "core/misc/dates.h"

#include <QSet>

#include <algorithm>

qint64 cenaPoSleve(const Objednavka& objednavka) {
    // Integer arithmetic: cena 12345 with sleva 15 gives 12345 × 85 = 1049325, divided by 100 is
    // 10493.
    return objednavka.cena() * (100 - objednavka.sleva()) / 100;
}

namespace {

int isoWeekOf(const Objednavka& objednavka, const QHash<qint64, QDate>& days) {
    // QHash::value yields an invalid QDate for an unknown id, which falls through to parsing the
    // stored text.
    if (const QDate day = days.value(objednavka.id_objed()); day.isValid())
        return day.weekNumber();
    const auto date = misc::parseDate(objednavka.date_zavozu());
    if (!date)
        throw RecordError(QStringLiteral("Vypis: order %1 has an unreadable delivery date '%2'")
                              .arg(objednavka.id_objed())
                              .arg(objednavka.date_zavozu()));
    return date->date().weekNumber();
}

bool weekOrderBefore(const Objednavka& a, const Objednavka& b) {
    // Ties go to the delivery date compared as text, not as a date, then to the card name.
    if (a.time_navstevy() != b.time_navstevy())
        return a.time_navstevy() < b.time_navstevy();
    if (const int byDate = a.date_zavozu().compare(b.date_zavozu()); byDate != 0)
        return byDate < 0;
    return a.karta().jmeno().compare(b.karta().jmeno()) < 0;
}

} // namespace

Vypis::Vypis(int year, int month, QList<Objednavka> orders)
    : Vypis(year, month, VypisOrders{std::move(orders), {}}) {}

Vypis::Vypis(int year, int month, VypisOrders selected)
    : m_year(year)
    , m_month(month)
    , m_orders(std::move(selected.orders)) {
    // Collects the distinct wholesalers in first-met order for velkoobchody().
    QSet<Velkoobchod> seen;
    for (const Objednavka& o : std::as_const(m_orders)) {
        const Velkoobchod& vo = o.velkoobchod();
        if (!seen.contains(vo)) {
            seen.insert(vo);
            m_velkoobchody.append(vo);
        }
        const int week = isoWeekOf(o, selected.days);
        m_iso2os[week].append(o);
        const qint64 sum = cenaPoSleve(o);
        const VoSleva voSleva(vo, o.sleva());
        m_iso2vos2sum[week][voSleva] += sum;
        m_vos2sum[voSleva] += sum;
        m_mas2sum[MarzeSlevaMorvane(vo.marze(), o.sleva(), isFirm(vo))] += sum;
    }
    // Week numbers are sorted numerically.
    m_weeks = m_iso2os.keys();
    std::sort(m_weeks.begin(), m_weeks.end());
    for (const int week : std::as_const(m_weeks)) {
        // Copy, sort and reinsert; stable_sort keeps input order for orders equal on all three
        // keys.
        QList<Objednavka> sorted = m_iso2os.at(week);
        std::stable_sort(sorted.begin(), sorted.end(), weekOrderBefore);
        m_iso2os.insert(week, std::move(sorted));
    }
    // The commission rows are computed in the iteration order of m_mas2sum, all with the version
    // picked for this year and month.
    m_marzovnik = odmenaVersionEntryFor(year, month);
    for (const auto& [key, sum] : m_mas2sum)
        m_vyuctovani.append(calcOdmena(key, sum, m_marzovnik.version));
}

QList<VoSleva> Vypis::vos_order() const {
    QList<VoSleva> keys = m_vos2sum.keys();
    std::sort(keys.begin(), keys.end());
    return keys;
}
