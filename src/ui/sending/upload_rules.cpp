/*
 * Builds the send tab's fixed Czech texts and its table columns from the unsent orders. Column
 * widths are measured with the given text measurer.
 */
#include "ui/sending/upload_rules.h"

#include "ui/table/objed_table.h"
#include "ui/text/table_fit.h"

#include <algorithm>

namespace ui::upload {

QString oznacenoText(int marked, int total) {
    return QStringLiteral("Označeno %1 / %2").arg(marked).arg(total);
}

// For example, 0 gives an empty suffix and 3 gives " 3 obj.".
QString countSuffix(int marked) {
    return marked == 0 ? QString() : QStringLiteral(" %1 obj.").arg(marked);
}

QString seznamHelp(bool empty) {
    return QStringLiteral("Zde se zobrazuje seznam neodeslaných objednávek.") +
           (empty ? QStringLiteral("\n\nNyní nejsou v databázi žádné neodeslané objednávky, a tak je seznam "
                                   "prázdný.")
                  : QStringLiteral("\n\nJednotlivé objednávky můžete označit k odeslání kliknutím na "
                                   "čtvereček vlevo."));
}

QString sendHelp(int marked) {
    QString text = QStringLiteral("Tímto tlačítkem odešlete a potvrdíte označené objednávky; odeslané "
                                  "objednávky Vám přijdou mailem.");
    // The note that the button is disabled is added only when nothing is marked; confirmHelp
    // follows the same rule.
    if (marked == 0)
        text += QStringLiteral("\n\nNyní je tlačítko neaktivní, protože nemáte označené žádné neodeslané "
                               "objednávky.");
    return text;
}

QString confirmHelp(int marked) {
    QString text = QStringLiteral("Tímto tlačítkem označené objednávky pouze potvrdíte, tzn. žádné "
                                  "objednávky Vám mailem nepřijdou.");
    if (marked == 0)
        text += QStringLiteral("\n\nToto tlačítko je nyní také neaktivní.");
    return text;
}

KartaCol kartaCol(const TextMeasurer& measurer, const QList<Objednavka>& orders) {
    QStringList names;
    names.reserve(orders.size());
    for (const Objednavka& o : orders)
        names << o.karta().jmeno();
    const QString header = QStringLiteral("Karta");
    // The floor is the header's fitted width with a minimum of 80, and the card names are fitted
    // with that floor. A longest name that measures 260 is then capped to 200.
    const double least = fitWidth(measurer, {header}, {.min = 80});
    return KartaCol{.header = header, .width = std::min(fitWidth(measurer, names, {.min = least}), 200.0)};
}

QList<KartaCol> columns(const TextMeasurer& measurer, const QList<Objednavka>& orders,
                        double availableWidth) {
    // The number column is given the order count. The number and mark columns are passed as the
    // leading ones, and the Karta column is passed separately.
    const QList<KartaCol> leading{kartaColNumber(int(orders.size())), kartaColCheck()};
    return objedTableCols(measurer, orders, leading, availableWidth, {kartaCol(measurer, orders)});
}

bool showTable(bool preferTables, double availableWidth, const QList<KartaCol>& cols) {
    // The threshold of 780 belongs to this tab; the decision itself is made by showKartaTable.
    return showKartaTable(preferTables, availableWidth, 780, cols);
}

} // namespace ui::upload
