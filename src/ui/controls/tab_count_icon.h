#pragma once

#include <QString>

namespace ui {

// The badge of a tab icon: the count below 100, else "99+"; shown only for counts above 0.
QString tabBadgeText(qint64 count);
inline bool tabBadgeVisible(qint64 count) {
    return count > 0;
}
// The tooltip of a tab icon with a count: "<tooltip>: <count>", the exact count; none for 0.
QString tabCountTooltip(const QString& tooltip, qint64 count);

} // namespace ui
