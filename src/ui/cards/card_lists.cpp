/*
 * Texts and layout values for the order and reminder tiles and tables on a card page: tile titles
 * and subtitles, first-row tour bubbles, the swipe pane width and the table columns. The tour
 * texts mark the row's own state with "(tato)" and explain either the Akce column or the swipe
 * panel, depending on the table flag.
 */
#include "ui/cards/card_lists.h"

#include "core/misc/dates.h"
#include "ui/table/objed_table.h"

#include <algorithm>

namespace ui {

double swipePaneFraction(int actions) {
    // Each action takes a sixth of the row, capped at a third: 1 action gives about 0.167, 2 give
    // 0.333, and 3 still give 0.333.
    return std::min(actions / 6.0, 1.0 / 3.0);
}

QString objedTileTitle(const Objednavka& order) {
    return QStringLiteral("Závoz: ") +
           misc::fmtCsLongDate(misc::parseDate(order.date_zavozu())).value_or(QString());
}

QString objedTileSubtitle(const Objednavka& order) {
    QString to = order.to().jmeno();
    qsizetype blanks = 0;
    // Leading whitespace of the TO name is cut off; trailing blanks and the VO name stay as they
    // are.
    while (blanks < to.size() && to.at(blanks).isSpace())
        ++blanks;
    return QStringLiteral("TO: ") + to.mid(blanks) + QStringLiteral("   VO: ") + order.velkoobchod().jmeno();
}

QString poznTileTitle(const Poznamka& poznamka) {
    return misc::fmtCsLongDate(poznamka.parsedDate()).value_or(QString());
}

QString poznShortDate(const Poznamka& poznamka) {
    // Parses date_final directly; a date that does not parse gives an empty string.
    return misc::fmtCsShortDate(misc::parseDate(poznamka.date_final())).value_or(QString());
}

QString firstObjedTourText(qint64 stav, bool table) {
    // stav 1 marks this row among the confirmed orders and 0 among the unsent ones; any other stav
    // gets no marker.
    return QStringLiteral("Klepnutím na objednávku otevřete okno kde můžete objednávku upravit/zobrazit."
                          "\n\nPotvrzené objednávky") +
           (stav == 1 ? QStringLiteral(" (tato)") : QString()) +
           QStringLiteral(" jsou označeny zeleně, neodeslané") +
           (stav == 0 ? QStringLiteral(" (tato)") : QString()) + QStringLiteral(" šedivě.\n\n") +
           (table
                ? QStringLiteral("Tlačítky ve sloupci Akce objednávku zobrazíte, odstraníte nebo stornujete.")
                : QStringLiteral("Zatáhnete-li za tuto objednávku směrem zleva doprava, otevře se panel s "
                                 "dalšími akcemi (odstranění objednávky, storno)."));
}

QString firstPoznTourText(qint64 stav, bool table) {
    // stav 1 marks this row among the done reminders and 0 among the open ones; any other stav
    // gets no marker.
    return QStringLiteral("Klepnutím na upomínku otevřete okno kde ji můžete upravit.\n\nHotové upomínky") +
           (stav == 1 ? QStringLiteral(" (tato)") : QString()) +
           QStringLiteral(" jsou označeny zeleně, otevřené") +
           (stav == 0 ? QStringLiteral(" (tato)") : QString()) + QStringLiteral(" šedivě.\n\n") +
           (table ? QStringLiteral("Tlačítky ve sloupci Akce upomínku upravíte, potvrdíte nebo odstraníte.")
                  : QStringLiteral("Zatáhnete-li za tuto upomínku směrem zleva doprava, otevře se panel s "
                                   "dalšími akcemi (odstranění, potvrzení/zrušení)."));
}

QList<KartaCol> objedCols(const TextMeasurer& measurer, const QList<Objednavka>& orders, double width) {
    // The number column is sized from the row count and comes before the action and state columns;
    // objedTableCols adds the order columns to fit the width.
    const QList<KartaCol> leading{kartaColNumber(int(orders.size())), kartaColAkceObjed(), kartaColStav()};
    return objedTableCols(measurer, orders, leading, width);
}

QList<KartaCol> poznCols(const TextMeasurer& measurer, const QList<Poznamka>& poznamky) {
    // The dates are formatted first so the fitter can measure them; the Datum column starts at
    // width 60.
    QStringList dates;
    for (const Poznamka& poznamka : poznamky)
        dates << poznShortDate(poznamka);
    return fitKartaCols(measurer, {kartaColNumber(int(poznamky.size())), kartaColAkcePozn(), kartaColStav(),
                                   KartaCol{.header = QStringLiteral("Datum"), .width = 60, .values = dates},
                                   kartaColUpominka()});
}

} // namespace ui
