#pragma once

#include "core/data_models/objednavka.h"
#include "core/data_models/poznamka.h"
#include "ui/table/karta_col.h"
#include "ui/text/text_measurer.h"

#include <QList>
#include <QString>

namespace ui {

// A card's orders and reminders show as a table only from this width on (and when the columns fit).
inline constexpr double kCardListTableThreshold = 656;

// The share of a tile's width its swipe pane takes for that many actions: a sixth each, at most a
// third.
double swipePaneFraction(int actions);

// The order tile's title and subtitle.
QString objedTileTitle(const Objednavka& order);
QString objedTileSubtitle(const Objednavka& order);
// The reminder tile's title: the due date in full, empty when it does not parse.
QString poznTileTitle(const Poznamka& poznamka);
// The due date of the reminder table, empty when it does not parse.
QString poznShortDate(const Poznamka& poznamka);

// The tour bubbles of the first order and reminder, in tile or table form.
QString firstObjedTourText(qint64 stav, bool table);
QString firstPoznTourText(qint64 stav, bool table);

// The columns of the card's order table `width` wide: number, actions, state and the order columns.
QList<KartaCol> objedCols(const TextMeasurer& measurer, const QList<Objednavka>& orders, double width);
// The columns of the card's reminder table: number, actions, state, date and text, fitted.
QList<KartaCol> poznCols(const TextMeasurer& measurer, const QList<Poznamka>& poznamky);

} // namespace ui
