#pragma once

#include <QString>

namespace ui {

// The badge of a tab icon: the count below 100, else "99+".
QString tabBadgeText(qint64 count);
// The tooltip of a tab icon with a count: "<tooltip>: <count>", the exact count; none for 0.
QString tabCountTooltip(const QString& tooltip, qint64 count);

} // namespace ui
