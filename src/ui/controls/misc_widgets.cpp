/*
 * Builds an order tile's price text after the discount, plus a discount note.
 */
#include "ui/controls/misc_widgets.h"

#include "core/misc/money.h"

namespace ui {

ObjedTilePrice objedTilePrice(qint64 cena, qint64 sleva) {
    // Example: cena 1999 and sleva 15 give 1999 * 85 / 100 = 1699, with the .15 truncated, and the
    // note "(sleva 15%)".
    ObjedTilePrice tile{misc::fmtCena(cenaPoSleve(cena, sleva)), QString()};
    if (sleva != 0)
        tile.discount = QStringLiteral("(sleva %1%)").arg(sleva);
    return tile;
}

} // namespace ui
