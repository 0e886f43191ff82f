/*
 * Bridges the kit's column maths to QML. Columns travel as lists of variant maps, and each
 * invokable method converts them back to KartaCol and calls the plain function. The values list
 * does not cross, so columns coming from QML carry none.
 */
#include "ui/table/karta_table_qml.h"

#include <QVariantMap>

namespace ui {

QVariantList kartaColsToVariant(const QList<KartaCol>& cols) {
    QVariantList list;
    for (const KartaCol& col : cols) {
        QVariantMap map{{QStringLiteral("header"), col.header},
                        {QStringLiteral("numeric"), col.numeric},
                        {QStringLiteral("minWidth"), col.minWidth}};
        // Only a fixed column gets a width key; its absence marks the column as flexible on the
        // way back.
        if (col.width)
            map.insert(QStringLiteral("width"), *col.width);
        list.append(map);
    }
    return list;
}

QList<KartaCol> kartaColsFromVariant(const QVariantList& cols) {
    QList<KartaCol> list;
    for (const QVariant& v : cols) {
        const QVariantMap map = v.toMap();
        KartaCol col{.header = map.value(QStringLiteral("header")).toString(),
                     .numeric = map.value(QStringLiteral("numeric")).toBool(),
                     .minWidth = map.value(QStringLiteral("minWidth")).toDouble()};
        const QVariant width = map.value(QStringLiteral("width"));
        // A missing or null width leaves the column flexible; a missing minWidth or numeric reads
        // as 0 or false.
        if (width.isValid() && !width.isNull())
            col.width = width.toDouble();
        list.append(col);
    }
    return list;
}

QVariantList KartaTableLogic::widths(const QVariantList& cols, double rowWidth) const {
    QVariantList list;
    for (const double w : kartaColumnWidths(kartaColsFromVariant(cols), rowWidth))
        list.append(w);
    return list;
}

double KartaTableLogic::minWidth(const QVariantList& cols) const {
    return kartaTableMinWidth(kartaColsFromVariant(cols));
}

bool KartaTableLogic::showTable(bool preferTables, double availableWidth, double threshold,
                                const QVariantList& fittedCols) const {
    return showKartaTable(preferTables, availableWidth, threshold, kartaColsFromVariant(fittedCols));
}

} // namespace ui
