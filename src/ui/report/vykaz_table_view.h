#pragma once

#include "ui/report/vykaz_table.h"
#include "ui/theme/my_colors.h"

#include <QVariantMap>

namespace ui {

// What VykazTableView.qml draws of a table in the width available: {width, scrolls, header,
// rows, footer}; a header cell {text, width, numeric, background}, a row {background, cells}, a
// body cell {text, tip, width, numeric, background, color}, a footer cell {text, width, numeric,
// color}. An absent colour is undefined in QML (the style's own colour, no background).
QVariantMap vykazTableView(const TextMeasurer& measurer, const VykazTable& table, const MyColors& colors,
                           bool dark, double available);

} // namespace ui
