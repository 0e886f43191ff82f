/*
 * Checks centredWindowPosition, which picks a display containing the cursor, or the one at the
 * primary index when none does. It centres the window on that display's usable area, or on the
 * full geometry when no usable area is reported. A window larger than the display gets a negative
 * offset.
 */
#include "ui/startup/window_placement.h"

#include <gtest/gtest.h>

using ui::DisplayArea;

namespace {

const DisplayArea left{{0, 0, 1920, 1080}, {0, 0, 1920, 1040}};
const DisplayArea right{{1920, 0, 2560, 1440}, {1920, 30, 2560, 1410}};
const DisplayArea noUsableArea{{0, 0, 1600, 900}, {}};
const DisplayArea smallerThanTheWindow{{0, 0, 1000, 700}, {}};

struct Case {
    const char* name;
    QList<DisplayArea> displays;
    int primary;
    QPoint cursor;
    QPoint expected;
};

} // namespace

TEST(WindowPlacement, CentresOnTheUsableAreaOfTheDisplayUnderTheCursor) {
    const QSize window(1200, 800);
    // For left: (1920 − 1200) / 2 = 360 and (1040 − 800) / 2 = 120. For right, the origin (1920,
    // 30) is added to 680, 305.
    const Case cases[] = {
        {"cursor on the primary display", {left, right}, 0, {100, 100}, {360, 120}},
        {"cursor on the secondary display", {left, right}, 0, {2000, 500}, {1920 + 680, 30 + 305}},
        {"cursor outside every display: primary", {left, right}, 1, {-50, -50}, {1920 + 680, 30 + 305}},
        {"no usable area reported: full size", {noUsableArea}, 0, {10, 10}, {200, 50}},
        {"window larger than the display: negative offset", {smallerThanTheWindow}, 0, {1, 1}, {-100, -50}},
        {"first display containing the cursor wins", {left, left}, 1, {5, 5}, {360, 120}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ui::centredWindowPosition(window, c.displays, c.primary, c.cursor), c.expected) << c.name;
}
