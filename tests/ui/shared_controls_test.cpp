/*
 * Checks pure layout and text helpers of shared controls against fixed numbers, with no window
 * made. The helpers decide when a row of floating buttons turns compact or wraps, find the FabItem
 * behind wrappers, and size an extended button from a measurer giving a fixed width per character.
 * They also give the tab's count badge and tooltip, and the price on an order tile.
 */
#include "core/misc/qt_printers.h"
#include "ui/controls/fab_layout.h"
#include "ui/controls/misc_widgets.h"
#include "ui/controls/tab_count_icon.h"
#include "ui/controls/widget_logic.h"
#include "ui/fakes/fixed_measurer.h"

#include <gtest/gtest.h>

using namespace ui;

// Every case fits a rule where the row needs the buttons, 16 px gaps and the reserve plus 32. With
// reserve 72, 506 fits 402 + 72 + 32 exactly and 505 is short. With no reserve, 397 is one short
// of 366 + 32.
TEST(FabGroup, CompactWhenTheButtonsNeedMoreThanTheRoom) {
    const QList<std::optional<double>> three{150, 120, 100}; // 370 + two gaps: 402
    struct Case {
        const char* name;
        double maxWidth;
        double reserve;
        std::optional<double> leading;
        QList<std::optional<double>> items;
        bool compact;
    };
    const Case cases[] = {
        {"exactly enough room", 506, 72, std::nullopt, three, false},
        {"one pixel short", 505, 72, std::nullopt, three, true},
        {"wide window", 1200, 72, std::nullopt, three, false},
        {"a leading control takes room", 506, 72, 56, three, true},
        {"a button without a FabItem counts 200", 506, 0, std::nullopt, {150, std::nullopt}, false}, // 366 <
                                                                                                     // 474
        {"... and turns the row compact when short", 397, 0, std::nullopt, {150, std::nullopt}, true},
        {"reserve and leading wider than the row", 100, 72, 56, {90}, true},
        {"nothing offered", 0, 0, std::nullopt, {80}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fabRowLayout(c.maxWidth, c.reserve, c.leading, c.items).compact, c.compact) << c.name;

    const FabRowLayout row = fabRowLayout(506, 72, std::nullopt, three);
    EXPECT_EQ(row, (FabRowLayout{474, 402, 402, false}));
    // A maxWidth smaller than the margin gives width 0, not a negative width.
    EXPECT_EQ(fabRowLayout(10, 0, std::nullopt, three).width, 0);
}

TEST(FabGroup, ARowThatDoesNotCollapseWrapsWhenItsButtonsDoNotFit) {
    // 402 holds the three buttons and their two 16 px gaps exactly, and 401 overflows; an empty
    // row never overflows.
    EXPECT_FALSE(fabRowOverflows(402, {150, 120, 100}));
    EXPECT_TRUE(fabRowOverflows(401, {150, 120, 100}));
    EXPECT_FALSE(fabRowOverflows(0, {}));
}

TEST(FabGroup, TheFabItemOfAnItemIsFoundThroughAnyNumberOfWrappers) {
    // fabItemIn follows wrappedFab properties through two levels to the object marked isFabItem; a
    // plain object or null gives null.
    QObject fab, wrapper, outer, plain;
    fab.setProperty("isFabItem", true);
    wrapper.setProperty("wrappedFab", QVariant::fromValue(&fab));
    outer.setProperty("wrappedFab", QVariant::fromValue(&wrapper));
    const WidgetLogic widgets;
    EXPECT_EQ(widgets.fabItemIn(&fab), &fab);
    EXPECT_EQ(widgets.fabItemIn(&outer), &fab);
    EXPECT_EQ(widgets.fabItemIn(&plain), nullptr);
    EXPECT_EQ(widgets.fabItemIn(nullptr), nullptr);
}

TEST(FabGroup, ExtendedWidthIsTheLabelPlus68AtLeast80) {
    const test::FixedMeasurer measurer; // labelLarge is 14 px: 7 px per character
    // "Nová objednávka" is 15 characters, so 105 + 68 = 173. "A" gives 7 + 68 = 75, which is
    // raised to the floor of 80.
    EXPECT_EQ(fabExtendedWidth(measurer, QStringLiteral(u"Nová objednávka")), 15 * 7 + 68);
    EXPECT_EQ(fabExtendedWidth(measurer, QStringLiteral("A")), 80);
    EXPECT_EQ(fabExtendedWidth(measurer, QString()), 80);
    const test::FixedMeasurer fractional(0.55);                                   // 7.7 px per character
    EXPECT_EQ(fabExtendedWidth(fractional, QStringLiteral("Historie")), 62 + 68); // 61.6 rounded up
}

// The badge caps at "99+" from 100, while the tooltip keeps the exact count; at zero the tooltip
// is empty but the badge still shows "0".
TEST(TabCountIcon, BadgeAndTooltip) {
    struct Case {
        qint64 count;
        QString badge;
        QString tooltip;
    };
    const Case cases[] = {
        {0, "0", ""},
        {7, "7", QStringLiteral(u"Neodeslané objednávky: 7")},
        {99, "99", QStringLiteral(u"Neodeslané objednávky: 99")},
        {100, "99+", QStringLiteral(u"Neodeslané objednávky: 100")},
        {150, "99+", QStringLiteral(u"Neodeslané objednávky: 150")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(tabBadgeText(c.count), c.badge) << c.count;
        EXPECT_EQ(tabCountTooltip(QStringLiteral(u"Neodeslané objednávky"), c.count), c.tooltip) << c.count;
    }
}

TEST(SharedControls, TilePrice) {
    // 10001 hundredths at 10% off is expected as "90" and not "90.01"; at -5% it is "105.01". The
    // note is empty at 0% and keeps the sign of a negative discount. The amount and "Kč" are
    // joined by a no-break space.
    EXPECT_EQ(objedTilePrice(10001, 10), (ObjedTilePrice{QStringLiteral(u"90\u00A0Kč"), "(sleva 10%)"}));
    EXPECT_EQ(objedTilePrice(10001, -5), (ObjedTilePrice{QStringLiteral(u"105.01\u00A0Kč"), "(sleva -5%)"}));
    EXPECT_EQ(objedTilePrice(12345, 0), (ObjedTilePrice{QStringLiteral(u"123.45\u00A0Kč"), ""}));
}
