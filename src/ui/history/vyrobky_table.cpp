/*
 * Turns product totals into table rows and hands rows and columns to QML. vyrobekRow formats one
 * product. historieTableHeader and vyrobekCells give matching columns and cells for the wide or
 * narrow layout. toVariant and cellsToVariant convert both to variant lists. The two layouts must
 * stay in step: five columns and five cells when wide, four and four when narrow.
 */
#include "ui/history/vyrobky_table.h"

#include <QVariantMap>

namespace ui {

VyrobkyTableRow vyrobekRow(qint64 id, const Vyrobek* vyrobek, const QString* kategorie, qint64 mnozstvi) {
    // A product missing from the totals' product map is shown as unknownVyrobek for its id.
    const Vyrobek product = vyrobek ? *vyrobek : unknownVyrobek(id);
    // For example, mnozstvi 3 gives pocet "3 ks"; a product without a number gets an empty cislo.
    return VyrobkyTableRow{
        .cislo = product.cislo() ? QString::number(*product.cislo()) : QString(),
        .kategorie = kategorie ? *kategorie : QStringLiteral("Ostatní"),
        .jmeno = product.jmeno(),
        .cena = misc::fmtCenaShort(product.cena()),
        .pocet = QString::number(mnozstvi) + QStringLiteral(" ks"),
    };
}

QList<VyrobkyCol> historieTableHeader(bool wide) {
    // Kategorie takes twice the width share of the others; numeric marks the price and quantity
    // columns.
    if (wide)
        return {{QStringLiteral("Č. Výr."), 1},
                {QStringLiteral("Kategorie"), 2},
                {QStringLiteral("Název"), 1},
                {QStringLiteral("Cena"), 1, true},
                {QStringLiteral("Počet"), 1, true}};
    return {{QStringLiteral("Č. Výr."), 1},
            {QStringLiteral("Kategorie"), 2},
            {QStringLiteral("Název"), 1},
            {QStringLiteral("Cena\nPočet"), 1, true}};
}

QStringList vyrobekCells(const VyrobkyTableRow& row, bool wide) {
    if (wide)
        return {row.cislo, row.kategorie, row.jmeno, row.cena, row.pocet};
    // Narrow layout: cena "120,-" and pocet "3 ks" become the single cell "120,-\n3 ks", matching
    // the header "Cena\nPočet".
    return {row.cislo, row.kategorie, row.jmeno, row.cena + QLatin1Char('\n') + row.pocet};
}

QVariantList toVariant(const QList<VyrobkyCol>& cols) {
    QVariantList out;
    for (const VyrobkyCol& c : cols)
        out.append(QVariantMap{{QStringLiteral("header"), c.header},
                               {QStringLiteral("flex"), c.flex},
                               {QStringLiteral("numeric"), c.numeric}});
    return out;
}

QVariantList cellsToVariant(const QList<VyrobkyTableRow>& rows, bool wide) {
    QVariantList out;
    // Each row becomes one list of cells, so the output has exactly as many entries as rows.
    out.reserve(rows.size());
    for (const VyrobkyTableRow& r : rows)
        out.append(vyrobekCells(r, wide));
    return out;
}

QString historieSubtitle(bool loading, qsizetype used) {
    // For example, used 5 gives "Posledních 5 objednávek".
    return loading ? QStringLiteral("Načítám...") : QStringLiteral("Posledních %1 objednávek").arg(used);
}

} // namespace ui
