/*
 * Exposes the reorder helpers of vos_rules.h to QML as a singleton; a negative taken row shifts
 * nothing.
 */
#include "ui/wholesalers/reorder_rules_qml.h"

#include "ui/wholesalers/vos_rules.h"

namespace ui {

int ReorderRules::dropRow(int taken, double offset, double pitch, int count) const {
    return int(ui::dropRow(taken, offset, pitch, count));
}

int ReorderRules::shiftOf(int row, int taken, int dropped) const {
    return taken < 0 ? 0 : ui::shiftOf(row, taken, dropped);
}

} // namespace ui
