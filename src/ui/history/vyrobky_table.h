#pragma once

#include "core/data_models/historie.h"
#include "core/misc/money.h"

#include <QList>
#include <QString>
#include <QVariantList>

namespace ui {

// One product line of the order history and of the goods summary, as the table shows it.
struct VyrobkyTableRow {
    QString cislo;     // the product number, or ""
    QString kategorie; // the category's name, or "Ostatní"
    QString jmeno;
    QString cena;  // the unit price, whole crowns with ",-"
    QString pocet; // the summed quantity and " ks"

    friend bool operator==(const VyrobkyTableRow&, const VyrobkyTableRow&) = default;
};

VyrobkyTableRow vyrobekRow(qint64 id, const Vyrobek* vyrobek, const QString* kategorie, qint64 mnozstvi);

// The rows of `totals` (a Historie or a Souhrn), in its product order.
template <typename Totals> QList<VyrobkyTableRow> vyrobkyRows(const Totals& totals) {
    QList<VyrobkyTableRow> rows;
    rows.reserve(totals.vyrids().size());
    for (const qint64 id : totals.vyrids())
        rows.append(vyrobekRow(id, totals.vyrid2vyrobek().find(id), totals.vyrid2katstr().find(id),
                               totals.vyrid2mnozstvi().value(id, 0)));
    return rows;
}

// A column of the product table: its header and its share of the width.
struct VyrobkyCol {
    QString header;
    int flex = 1;
    bool numeric = false;

    friend bool operator==(const VyrobkyCol&, const VyrobkyCol&) = default;
};

// Wide: "Č. Výr.", "Kategorie" (2), "Název", "Cena", "Počet"; narrow: price and quantity in one
// column "Cena\nPočet".
QList<VyrobkyCol> historieTableHeader(bool wide);

// The cells of a row for the layout: five wide, four narrow (price, a line break, the quantity).
QStringList vyrobekCells(const VyrobkyTableRow& row, bool wide);

// For QML: the columns as maps {header, flex, numeric}; each row as the list of its cells.
QVariantList toVariant(const QList<VyrobkyCol>& cols);
QVariantList cellsToVariant(const QList<VyrobkyTableRow>& rows, bool wide);

// The history's subtitle: "Načítám..." while loading, then "Posledních N objednávek".
QString historieSubtitle(bool loading, qsizetype used);

} // namespace ui
