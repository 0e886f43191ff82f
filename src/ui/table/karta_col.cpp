/*
 * Defines the table kit's standard columns and the width arithmetic on them. Columns are fitted to
 * measured text, their summed minimum decides between table and tiles, and the final widths split
 * a row between fixed and flexible columns.
 */
#include "ui/table/karta_col.h"

#include "ui/text/table_fit.h"

#include <algorithm>

namespace ui {

KartaCol kartaColStav() {
    return {.header = QStringLiteral("Stav"), .width = 24};
}

KartaCol kartaColAkceObjed() {
    return {.header = QStringLiteral("Akce"), .width = 80};
}

KartaCol kartaColAkcePozn() {
    return {.header = QStringLiteral("Akce"), .width = 116};
}

KartaCol kartaColAkcePlan() {
    return {.header = QStringLiteral("Akce"), .width = 152};
}

KartaCol kartaColCheck() {
    return {.header = QString(), .width = 40};
}

KartaCol kartaColPoznamka() {
    return {.header = QStringLiteral(u"Poznámka"), .minWidth = 72};
}

KartaCol kartaColUpominka() {
    return {.header = QStringLiteral(u"Upomínka"), .minWidth = 72};
}

// With no rows the column has no values and fits to its header and 26 alone; with 120 rows it fits
// to the text "120".
KartaCol kartaColNumber(int count) {
    KartaCol col{.header = QStringLiteral("#"), .width = 26, .numeric = true};
    if (count > 0)
        col.values = {QString::number(count)};
    return col;
}

double kartaTableMinWidth(const QList<KartaCol>& cols) {
    // Starts at the row-end gap: Stav (24) plus a flexible Poznámka (minWidth 72) gives 12 + 24 +
    // 72 = 108.
    double sum = kartaRowEndGap;
    for (const KartaCol& col : cols)
        sum += col.width.value_or(col.minWidth);
    return sum;
}

QList<KartaCol> fitKartaCols(const TextMeasurer& measurer, QList<KartaCol> cols) {
    for (KartaCol& col : cols) {
        // The header is measured in the header style, with the current width or minWidth as a
        // floor, so fitting never narrows a column.
        const double header = fitWidth(
            measurer, {col.header}, {.min = col.width.value_or(col.minWidth), .style = kartaHeaderStyle()});
        if (col.width)
            col.width = fitWidth(measurer, col.values, {.min = header});
        else
            col.minWidth = header;
    }
    return cols;
}

QList<double> kartaColumnWidths(const QList<KartaCol>& cols, double rowWidth) {
    double fixed = 0;
    int flexible = 0;
    for (const KartaCol& col : cols) {
        if (col.width)
            fixed += *col.width;
        else
            ++flexible;
    }
    // A 500-wide row with fixed columns of 24 and 80 and two flexible ones gives each (500 − 12 −
    // 104) / 2 = 192. A row that is too narrow gives 0.
    const double share = flexible ? std::max(rowWidth - kartaRowEndGap - fixed, 0.0) / flexible : 0;
    QList<double> widths;
    widths.reserve(cols.size());
    for (const KartaCol& col : cols)
        widths.append(col.width.value_or(share));
    return widths;
}

} // namespace ui

namespace ui {

bool showKartaTable(bool preferTables, double availableWidth, double threshold,
                    const QList<KartaCol>& fitted) {
    return preferTables && availableWidth >= std::max(threshold, kartaTableMinWidth(fitted));
}

} // namespace ui
