/*
 * Forwards each QML call to the matching free layout function of ui/orders/katalog_panes.h and
 * adds nothing of its own.
 */
#include "ui/orders/katalog_panes_qml.h"

#include "ui/orders/katalog_panes.h"

namespace ui {

bool KatalogPanesQml::closesByBackSwipe(double movementX) const {
    return ui::closesByBackSwipe(movementX);
}

int KatalogPanesQml::gridColumns(double width) const {
    return kategorieGridColumns(width);
}

} // namespace ui
