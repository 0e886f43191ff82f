/*
 * Formats the count badge and the tooltip of a tab icon.
 */
#include "ui/controls/tab_count_icon.h"

namespace ui {

QString tabBadgeText(qint64 count) {
    // 99 shows "99" and 100 shows "99+". Negative counts are printed as they are.
    return count < 100 ? QString::number(count) : QStringLiteral("99+");
}

QString tabCountTooltip(const QString& tooltip, qint64 count) {
    // Only a count of exactly zero gives no tooltip.
    if (count == 0)
        return QString();
    return tooltip + QStringLiteral(": ") + QString::number(count);
}

} // namespace ui
