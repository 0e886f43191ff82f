/*
 * Sizes a row of floating buttons. fabExtendedWidth gives a labelled button's wide form.
 * fabRowLayout adds the button widths and the gaps between them to decide whether the whole row
 * turns icon-only. fabRowOverflows makes the same sum for a row that keeps its labels.
 */
#include "ui/controls/fab_layout.h"

#include "ui/text/table_fit.h"

#include <algorithm>
#include <cmath>

namespace ui {

double fabExtendedWidth(const TextMeasurer& measurer, const QString& label) {
    return std::max(std::ceil(textWidth(measurer, label, typeRole(TypeRole::labelLarge))) + 68, 80.0);
}

FabRowLayout fabRowLayout(double maxWidth, double reserve, std::optional<double> leadingWidth,
                          const QList<std::optional<double>>& itemWidths) {
    // Example: maxWidth 400, reserve 50 and leading 40 give width 368 and room 278. The clamp
    // keeps width at zero or more, but room can still go negative.
    const double width = std::max(maxWidth - 32, 0.0);
    const double room = width - reserve - leadingWidth.value_or(0);
    // n buttons have n-1 gaps, and the max keeps an empty list at zero rather than -16. Example:
    // widths 100, none and 120 give 32 + 100 + 200 + 120 = 452, which is more than 278, so the row
    // is compact.
    double need = fabGap * double(std::max<qsizetype>(itemWidths.size() - 1, 0));
    for (const std::optional<double>& w : itemWidths)
        need += w.value_or(fabOtherButtonWidth);
    return {width, room, need, need > room};
}

bool fabRowOverflows(double room, const QList<double>& itemWidths) {
    double need = fabGap * double(std::max<qsizetype>(itemWidths.size() - 1, 0));
    for (const double w : itemWidths)
        need += w;
    return need > room;
}

} // namespace ui
