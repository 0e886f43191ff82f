/*
 * Builds one fixed December 2025 for report tests, so every expected cell can be traced back to
 * the same few records. order() fills an Objednavka from a wholesaler, a catalogue, a discount, a
 * price in hundredths, a delivery date and a visit time made by at(). orders() lists the four
 * orders, and vypis() wraps them as the statement for year 2025, month 12.
 */
#pragma once

#include "core/data_models/vypis.h"

#include <QDateTime>
#include <QTimeZone>

namespace test {

// A small December: two wholesalers (the firm's own and one with two discounts), orders in ISO weeks
// 49 and 50 and one late in December that falls in week 1 of the next year.
struct VykazMonth {
    Velkoobchod jitrenka{VelkoobchodFields{.id = 2, .jmeno = QStringLiteral("Jitřenka"), .marze = 10}};
    Velkoobchod morvane{VelkoobchodFields{
        .id = 1, .jmeno = QStringLiteral("Morvane"), .marze = 12, .output_flags = VelkoobchodFlags::Morvane}};
    TObjed napoje{TObjedFields{.id_to = 7, .jmeno = QStringLiteral("Nápoje 2025")}};
    TObjed drogerie{TObjedFields{.id_to = 8, .jmeno = QStringLiteral(" Drogerie ")}};

    // Seconds since the epoch as a double, read in local time because the QDateTime is built
    // without a zone. For example, at(12, 1, 9) is 1 December 2025 at 9:00.
    static double at(int month, int day, int hour) {
        return double(QDateTime(QDate(2025, month, day), QTime(hour, 0)).toSecsSinceEpoch());
    }

    // The card id is ten times the order id, so each order has its own card. Every order has stav
    // 1, sleva is a percentage, and cena is in hundredths, so 20050 is 200.50.
    Objednavka order(qint64 id, const QString& karta, const Velkoobchod& vo, const TObjed& to, qint64 sleva,
                     qint64 cena, const QString& zavoz, double navsteva) const {
        return Objednavka(ObjednavkaFields{.id_objed = id,
                                           .karta = Karta(KartaFields{.id_karty = id * 10, .jmeno = karta}),
                                           .to = to,
                                           .velkoobchod = vo,
                                           .time_navstevy = navsteva,
                                           .date_zavozu = zavoz,
                                           .stav = 1,
                                           .sleva = sleva,
                                           .cena = cena});
    }

    // The discounted orders are 2 and 4. Order 2 is 200.50 less 5%, which is 190.475, and order 4
    // is 300.00 less 5%, which is 285. Morvane has only order 3.
    QList<Objednavka> orders() const {
        return {
            order(1, QStringLiteral("Potraviny Alfa"), jitrenka, napoje, 0, 100000,
                  QStringLiteral("2025-12-02"), at(12, 1, 9)),
            order(2, QStringLiteral("Beta market"), jitrenka, drogerie, 5, 20050,
                  QStringLiteral("2025-12-03"), at(12, 1, 11)),
            order(3, QStringLiteral("Gama"), morvane, napoje, 0, 50000, QStringLiteral("2025-12-10"),
                  at(12, 8, 10)),
            order(4, QStringLiteral("Delta"), jitrenka, napoje, 5, 30000, QStringLiteral("2025-12-30"),
                  at(12, 29, 8)),
        };
    }

    Vypis vypis() const { return Vypis(2025, 12, orders()); }
};

} // namespace test
