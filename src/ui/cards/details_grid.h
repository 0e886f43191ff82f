#pragma once

#include "core/data_models/karta.h"
#include "ui/text/text_measurer.h"

#include <QList>
#include <QString>
#include <QUrl>

namespace ui {

// One line of the card's details: a field that is not empty.
struct DetailLine {
    QString key{};  // the field's column name
    QString icon{}; // Material icon name; empty for a line that shows its label instead
    QString text{}; // as shown
    QString tooltip{};
    QUrl link{};         // a telephone or map link; empty for a line without a tap
    bool inGrid = false; // a short field of the grid; long fields stand below it at full width
    double natural = 0;  // grid lines: the width of the text plus the icon and its gap
    friend bool operator==(const DetailLine&, const DetailLine&) = default;
};

// The details of a card in the order they are shown, without its name and without empty fields.
// Grid lines get their natural width from `measurer` in the medium body style.
QList<DetailLine> detailLines(const Karta& karta, const TextMeasurer& measurer);

// The width one grid column wants: the widest IČO or telephone line (of all grid lines when none of
// those is shown) plus 24; 0 without grid lines.
double detailsGridBase(const QList<DetailLine>& lines);

struct DetailsGridLayout {
    int columns = 1;
    double columnWidth = 0;
    QList<double> boxWidths; // one per grid line, in order
    friend bool operator==(const DetailsGridLayout&, const DetailsGridLayout&) = default;
};

// The grid `width` wide: as many columns of the base width as fit (at least one); with several,
// columns of the base width or an even share of the width, at most 280; each line takes as many
// columns as its text needs, at most all of them.
DetailsGridLayout detailsGridLayout(double width, double base, const QList<double>& naturals);

} // namespace ui
