#pragma once

#include "core/data_models/objednavka.h"
#include "ui/table/karta_col.h"

#include <QList>
#include <QStringList>
#include <utility>

namespace ui {

// The seven texts an order row shows after the caller's own cells: Závoz, Návštěva, TO, VO,
// Cena (after discount), Sleva, Poznámka.
QStringList objedTableCells(const Objednavka& order);

// Widths of the TO and VO columns for `freeWidth`: both fitted to their texts (at least 60); when
// they do not fit together, VO keeps its width unless it needs more than what remains after TO
// (capped at half the free width), and TO takes what VO leaves. Neither falls below 60.
std::pair<double, double> fitToVo(const TextMeasurer& measurer, const QStringList& toTexts,
                                  const QStringList& voTexts, double freeWidth);

// The columns of an order table `availableWidth` wide: the fitted leading columns, the `after`
// columns as given, Závoz, Návštěva, TO, VO, Cena, Sleva and Poznámka.
QList<KartaCol> objedTableCols(const TextMeasurer& measurer, const QList<Objednavka>& orders,
                               const QList<KartaCol>& leading, double availableWidth,
                               const QList<KartaCol>& after = {});

} // namespace ui
