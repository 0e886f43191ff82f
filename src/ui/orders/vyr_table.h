#pragma once

#include "app/view_settings.h"
#include "core/data_models/vyrobek.h"
#include "ui/text/text_measurer.h"
#include "ui/theme/text_style.h"

#include <QList>
#include <QString>

#include <optional>

namespace ui {

// Widths of the product table's columns in logical pixels; the name column takes what is left and
// needs at least nazevMin.
struct VyrTableWidths {
    double number = 32;
    double cislo = 40;
    double baleni = 44;
    double ksKtn = 42;
    double cena = 64;
    double celkem = 72;
    double obvykle = 56;
    double pocet = 106;
    double nazevMin = 100;

    friend bool operator==(const VyrTableWidths&, const VyrTableWidths&) = default;
};

// The product table's header texts: the theme's small body text, 13 px, italic.
TextStyle vyrHeaderStyle();
// The product table's cells.
TextStyle vyrBodyStyle();

// Each column fitted to its values (the row number to the count of products) and at least to its
// header; the name column's minimum scaled by the text scale.
VyrTableWidths measureVyrTable(const TextMeasurer& measurer, const QList<Vyrobek>& vyrobky, int count,
                               double textScale = 1.0);

// The width a row of the table needs: every column, the name's minimum and the row's own padding.
double vyrTableNeeded(const VyrTableWidths& widths, bool history);

// A table when tables are preferred and the width holds the columns and at least 550 px (606 px with
// the history's column); tiles otherwise.
bool showVyrTable(ListStyle style, double availableWidth, const VyrTableWidths& widths, bool history);

// The price of the quantity, "" below one piece.
QString celkemText(qint64 cena, qint64 count);
// The product's name, "(bez názvu)" when it has none.
QString nazevText(const Vyrobek& vyrobek);
// The tile's title: the number (when present) and the name, joined with ", ".
QString tileTitle(const Vyrobek& vyrobek);
// The tile's details: contents, "Ks/ktn: …" and "Cena: …", those present joined with two spaces.
QString tileDetails(const Vyrobek& vyrobek);

// Whether the counter of a row takes changes: never in a confirmed order; an empty custom line (no
// name, no number) only once it has been named or numbered, or while it still holds a quantity, so
// that a quantity can always be taken back.
bool counterEditable(const Vyrobek& vyrobek, qint64 count, bool searchOnly);

} // namespace ui
