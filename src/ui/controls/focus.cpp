/*
 * Moves keyboard focus from its current holder onto a given keeper item in the keeper's window.
 */
#include "ui/controls/focus.h"

#include <QQuickItem>
#include <QQuickWindow>

namespace ui {

void dropKeyboardFocus(QQuickItem* keeper) {
    // Nothing happens without a keeper or a window. The keeper itself is never unfocused before it
    // takes the focus.
    if (!keeper || !keeper->window())
        return;
    QQuickItem* holder = keeper->window()->activeFocusItem();
    if (holder && holder != keeper)
        holder->setFocus(false);
    keeper->forceActiveFocus();
}

} // namespace ui
