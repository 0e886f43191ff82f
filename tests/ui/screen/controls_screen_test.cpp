/*
 * Screen tests of single controls: each test loads a test QML page into the fixture's 1200×700
 * screen, finds items by object name, drives them by click, typing, navigation or resizing, and
 * checks their properties. The floating-button test works out from fabExtendedWidth the narrowest
 * window where the buttons stay extended, and checks that one pixel less makes every button
 * compact. The count tests cover stepping, clamping a typed number, and a dialog that outlives its
 * page. The last test checks badges, an empty list's text and screenshots in both themes.
 */
#include "ui/controls/fab_layout.h"
#include "ui/navigation/navigator.h"
#include "ui/screen/screen.h"
#include "ui/text/font_measurer.h"

#include <QPointer>
#include <QQuickItem>
#include <gtest/gtest.h>

using namespace ui;

namespace {

class ControlsScreen : public ::testing::Test {
protected:
    // Each test gets a fresh screen; at 1200 wide the first test expects all three buttons
    // extended.
    test::Screen screen{{.width = 1200, .height = 700}};
};

TEST_F(ControlsScreen, FloatingButtonsTurnCompactTogetherWhenTheyDoNotFit) {
    QQuickItem* page = screen.showPage(test::testQml("FabPage.qml"));
    ASSERT_TRUE(page);
    const QStringList names{"fabObjednavka", "fabUpominka", "fabHistorie"};
    // need adds two fabGap to each button's extended width, as reckoned by the same rule the
    // layout is checked against.
    double need = 2 * fabGap;
    for (const QString& name : names) {
        QQuickItem* fab = screen.waitFor(name);
        ASSERT_TRUE(fab);
        const QString label = fab->property("label").toString();
        const double rule = fabExtendedWidth(fontMeasurer(), label);
        need += rule;
        // The extended button is exactly as wide as the rule reckons, and its label fits in it.
        EXPECT_FALSE(fab->property("compact").toBool()) << name.toStdString();
        EXPECT_EQ(fab->width(), rule) << name.toStdString();
        QQuickItem* text = nullptr;
        for (QQuickItem* child : fab->findChildren<QQuickItem*>())
            if (child->objectName() == "fabLabel")
                text = child;
        ASSERT_TRUE(text);
        // The label's implicit width lies in (rule − 69, rule − 68], so the button adds 68 pixels
        // to its label with less than one pixel to spare.
        EXPECT_LE(text->implicitWidth(), rule - 68) << name.toStdString();
        EXPECT_GT(text->implicitWidth(), rule - 69) << name.toStdString();
    }
    // The failure message lists every control that has no object name.
    EXPECT_TRUE(screen.unnamedControls().isEmpty()) << screen.unnamedControls().join(", ").toStdString();
    screen.screenshot("fab_extended_light_1200");
    screen.click(screen.waitFor("fabObjednavka"));
    // A click on the first button raises the page's pressed counter to 1.
    EXPECT_EQ(page->property("pressed").toInt(), 1);

    // Room = width − 32 − reserve 72 − leading 56: compact one pixel below the need.
    const int fits = int(std::ceil(need)) + 32 + 72 + 56;
    // For example, a need of 500.2 rounds up to 501 and gives fits = 661: at 661 the buttons stay
    // extended, and at 660 all three turn compact at 56 wide.
    screen.resize(fits, 700);
    EXPECT_FALSE(screen.waitFor("fabUpominka")->property("compact").toBool());
    screen.resize(fits - 1, 700);
    for (const QString& name : names) {
        EXPECT_TRUE(screen.waitFor(name)->property("compact").toBool()) << name.toStdString();
        EXPECT_EQ(screen.waitFor(name)->width(), 56) << name.toStdString();
    }
    screen.screenshot("fab_compact_light_narrow");
    screen.resize(1200, 700); // widening restores the labels
    EXPECT_FALSE(screen.waitFor("fabHistorie")->property("compact").toBool());
}

TEST_F(ControlsScreen, CountWidgetStepsAndClampsTheEnteredNumber) {
    QQuickItem* page = screen.showPage(test::testQml("ControlsPage.qml"));
    ASSERT_TRUE(page);
    QQuickItem* plus = screen.waitFor("countPlus");
    QQuickItem* minus = screen.waitFor("countMinus");
    ASSERT_TRUE(plus && minus);
    EXPECT_FALSE(minus->isEnabled()); // at 0
    screen.click(plus);
    screen.click(plus);
    EXPECT_EQ(page->property("count").toInt(), 2);
    screen.click(minus);
    EXPECT_EQ(page->property("count").toInt(), 1);

    // Clicking the value opens a number dialog, and typing goes in only once its field holds
    // focus.
    screen.click(screen.waitFor("countValue"));
    QQuickItem* field = screen.waitFor("editNumberField");
    ASSERT_TRUE(field);
    EXPECT_TRUE(screen.waitUntil([&] { return field->hasActiveFocus(); }));
    // This number is larger than a 32-bit int can hold, yet the count must end at 9999, where plus
    // turns disabled.
    screen.type(QStringLiteral("3000000000"));
    screen.click(screen.waitFor("dialogOk"));
    EXPECT_TRUE(screen.waitUntil([&] { return page->property("count").toInt() == 9999; }));
    EXPECT_FALSE(plus->isEnabled());

    // A read-only count: nothing works.
    for (QQuickItem* part : screen.waitFor("readOnlyCount")->childItems()) {
        // Only the button children are checked, and other parts of the read-only count are
        // skipped.
        if (part->inherits("QQuickAbstractButton")) {
            EXPECT_FALSE(part->isEnabled());
        }
    }
}

TEST_F(ControlsScreen, ACountWhosePageClosedWhileItsDialogWaitedChangesNothing) {
    // The QPointer turns null if the popped page is destroyed, so the count below is read only
    // when the page still exists.
    QPointer<QQuickItem> page = screen.showPage(test::testQml("ControlsPage.qml"));
    ASSERT_TRUE(page);
    screen.click(screen.waitFor("countValue"));
    QQuickItem* field = screen.waitFor("editNumberField");
    ASSERT_TRUE(field);
    screen.navigator().pop(); // the page leaves while the dialog is open
    screen.waitForPages();
    EXPECT_EQ(screen.pageDepth(), 1);
    // The dialog stays open after the pop, so the typing and OK still reach it, and the old page's
    // count must stay 0.
    screen.type(QStringLiteral("5"));
    screen.click(screen.waitFor("dialogOk"));
    screen.settle();
    if (page) {
        EXPECT_EQ(page->property("count").toInt(), 0);
    }
}

TEST_F(ControlsScreen, BadgesPricesAndEmptyLists) {
    ASSERT_TRUE(screen.showPage(test::testQml("ControlsPage.qml")));
    // Looks only among the direct children of the named item and gives nullptr when none is named
    // tabBadge.
    const auto badge = [&](const char* icon) -> QQuickItem* {
        for (QQuickItem* child : screen.waitFor(icon)->childItems())
            if (child->objectName() == "tabBadge")
                return child;
        return nullptr;
    };
    EXPECT_FALSE(badge("badge0")->isVisible());
    EXPECT_TRUE(badge("badge7")->isVisible());
    EXPECT_EQ(badge("badge7")->property("text").toString(), "7");
    // 150 is shown as 99+, while the tooltip keeps the exact count.
    EXPECT_EQ(badge("badge150")->property("text").toString(), "99+");
    EXPECT_EQ(screen.waitFor("badge150")->property("countTooltip").toString(),
              QStringLiteral(u"Neodeslané objednávky: 150"));
    // A count of 0 gives an empty tooltip and, as checked above, a hidden badge.
    EXPECT_EQ(screen.waitFor("badge0")->property("countTooltip").toString(), QString());

    QQuickItem* empty = screen.waitFor("buildListEmpty");
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->property("text").toString(), QStringLiteral(u"Žádné upomínky pro tuto kartu"));
    // While the empty text is shown, the list view is hidden.
    EXPECT_FALSE(screen.find("buildListView")->isVisible());
    EXPECT_TRUE(screen.unnamedControls().isEmpty()) << screen.unnamedControls().join(", ").toStdString();
    screen.screenshot("controls_light");
    screen.setAppTheme(1);
    screen.screenshot("controls_dark");
}

} // namespace
