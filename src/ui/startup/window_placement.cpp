/*
 * Picks the top-left corner that centres a window on one display, working from a plain list of
 * display areas rather than from real screens.
 */
#include "ui/startup/window_placement.h"

namespace ui {

QPoint centredWindowPosition(QSize window, const QList<DisplayArea>& displays, int primaryIndex,
                             QPoint cursor) {
    if (displays.isEmpty())
        return {0, 0};
    const DisplayArea* target = nullptr;
    for (const DisplayArea& d : displays) {
        if (d.geometry.contains(cursor)) {
            target = &d;
            break;
        }
    }
    // An out-of-range primaryIndex, such as -1, is clamped to the first or last display.
    if (!target)
        target = &displays.at(qBound(0, primaryIndex, int(displays.size()) - 1));
    const QRect usable = target->available.isEmpty() ? target->geometry : target->available;
    // A window bigger than the area gets a negative offset: 1200 wide on a 1000-wide area at left
    // 0 gives x = -100.
    return {usable.left() + (usable.width() - window.width()) / 2,
            usable.top() + (usable.height() - window.height()) / 2};
}

} // namespace ui
