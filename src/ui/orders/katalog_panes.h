#pragma once

#include "core/data_models/kategorie.h"
#include "core/misc/ordered_map.h"

#include <optional>

struct ObjednavkaState;

namespace ui {

// The category of an id of the panes: the pseudo categories -1 "Ostatní", -2 "Z historie" and
// -3 "Přehled zboží", else the order's catalogue's; none for a category the catalogue lacks.
std::optional<Kategorie> kategorieById(const ObjednavkaState& state, qint64 katId);

// The number of ordered products (quantity above 0) per category: a custom product, or one the
// catalogue does not place, under -1; every ordered product also under -3. -2 never has a count.
misc::OrderedMap<qint64, qint64> orderedCounts(const ObjednavkaState& state);

// A category page closes when one movement of a horizontal drag goes more than 8 px to the right.
bool closesByBackSwipe(double movementX);

// The fewest columns of category tiles that keep each tile at most 280 px wide; at least one.
int kategorieGridColumns(double width);

} // namespace ui
