#pragma once

#include "ui/text/text_measurer.h"

#include <QList>
#include <QString>
#include <optional>

namespace ui {

// Width of the extended form of a floating button: the label in labelLarge, rounded up, plus the
// icon and paddings (68); at least 80.
double fabExtendedWidth(const TextMeasurer& measurer, const QString& label);

// Gaps between neighbouring floating buttons; the room that counts for a button that is not a FabItem.
inline constexpr double fabGap = 16;
inline constexpr double fabOtherButtonWidth = 200;

struct FabRowLayout {
    double width; // the row's box
    double room;  // what is left for the buttons (may be negative)
    double need;  // what the buttons need in their extended form
    bool compact; // every FabItem icon-only
    friend bool operator==(const FabRowLayout&, const FabRowLayout&) = default;
};

// The row of floating buttons for the width `maxWidth` offered to it: 16 free on either side, then
// `reserve` and the leading control's width kept empty on the left. `itemWidths` holds each button's
// extended width, or nothing for a button without a FabItem (counted as 200). The buttons turn
// icon-only together, when they need strictly more than the room.
FabRowLayout fabRowLayout(double maxWidth, double reserve, std::optional<double> leadingWidth,
                          const QList<std::optional<double>>& itemWidths);

// A row that does not collapse stands in one line when its buttons (their own widths) fit the room,
// else one button per line.
bool fabRowOverflows(double room, const QList<double>& itemWidths);

} // namespace ui
