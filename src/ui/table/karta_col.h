#pragma once

#include "ui/text/text_measurer.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace ui {

// One column of a kit table. A column with a width is fixed at exactly that width; one without is
// flexible and shares the width the fixed columns leave with the other flexible ones.
struct KartaCol {
    QString header;
    std::optional<double> width{};
    bool numeric = false; // right-aligned header and texts
    QStringList values{}; // the cell texts the column must fit (used by fitting only)
    double minWidth = 0;  // lower bound of a flexible column for the minimum table width

    friend bool operator==(const KartaCol&, const KartaCol&) = default;
};

// Free pixels at the right end of every header and row; padding on either side of every cell.
inline constexpr double kartaRowEndGap = 12;
inline constexpr double kartaCellPadding = 4;

KartaCol kartaColStav();
KartaCol kartaColAkceObjed(); // the order list of the customer card
KartaCol kartaColAkcePozn();  // the reminder list of the customer card
KartaCol kartaColAkcePlan();  // the planner
KartaCol kartaColCheck();     // the check boxes of the send tab
KartaCol kartaColPoznamka();  // notes of order tables
KartaCol kartaColUpominka();  // texts of reminder tables

// The row-number column "#", wide enough for `count` once fitted.
KartaCol kartaColNumber(int count);

// 12 plus each column's width, or its minimum width when it is flexible.
double kartaTableMinWidth(const QList<KartaCol>& cols);

// The columns fitted to their texts: a flexible column's minWidth to its header, a fixed column's
// width to its header and its values. Fitting only widens.
QList<KartaCol> fitKartaCols(const TextMeasurer& measurer, QList<KartaCol> cols);

// The width of each column in a row `rowWidth` wide: fixed columns their width, flexible ones an
// equal share of what is left after the fixed columns and the gap at the row's end (never negative).
QList<double> kartaColumnWidths(const QList<KartaCol>& cols, double rowWidth);

} // namespace ui

namespace ui {

// Whether a list shows as a table: the user prefers tables and the width holds both the list's
// threshold and the fitted columns' minimum width; otherwise the list shows tiles.
bool showKartaTable(bool preferTables, double availableWidth, double threshold,
                    const QList<KartaCol>& fitted);

} // namespace ui
