#pragma once

#include "core/data_models/vypis.h"
#include "ui/report/vykaz_table.h"
#include "ui/theme/my_colors.h"

#include <optional>

namespace ui {

// A wholesaler with its discount: the name, and " (5%)" after it when the discount is not 0.
QString voSlevaLabel(const VoSleva& key);
// "5. 3." of a date, "" for none.
QString vykazDay(const std::optional<QDateTime>& at);

// The week's orders for a table `available` wide: the basic columns always, then the wholesaler
// pair, the row numbers and the wholesaler-and-discount matrix, each group when the width left by
// the groups shown before it holds it. What a hidden group showed moves into the card's tooltip.
VykazTable buildWeekTable(const TextMeasurer& measurer, const Vypis& vypis, int week, const MyColors& colors,
                          double available);

// The month's turnover per wholesaler and discount (rows) and week (columns).
VykazTable buildSumTable(const Vypis& vypis, const MyColors& colors);

// The commission per margin and discount; without a statement only its header and totals.
VykazTable buildVyuctovaniTable(const std::optional<Vypis>& vypis, const MyColors& colors);

} // namespace ui
