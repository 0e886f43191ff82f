#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

namespace ui {

struct DisplayArea {
    QRect geometry;  // visible position with the full size: decides which display holds the cursor
    QRect available; // usable area; empty when the display reports none
};

// Top-left corner that centres a window of `window` size on the usable area of the first display
// whose geometry contains `cursor`, or of the primary display when none does.
QPoint centredWindowPosition(QSize window, const QList<DisplayArea>& displays, int primaryIndex,
                             QPoint cursor);

} // namespace ui
