/*
 * Opens the appearance route on a Screen over the fixture's cubit, and drives its segments and
 * switches by mouse and keys. The tests check that each choice reaches the cubit and the stored
 * options, that the preset segment follows four other settings, and how the layout of the groups
 * answers to width. changedOptions compares options() after a settle with a snapshot, so a test
 * takes the snapshot first and then acts. open() makes a cubit only if none exists, so a test can
 * make one earlier and change it directly.
 */
#include "app_fixture.h"
#include "ui/navigation/navigator.h"
#include "ui/screen/screen.h"
#include "ui/theme/theme.h"

#include <QQuickItem>
#include <gtest/gtest.h>

namespace {

// The appearance page over a holder of a fresh database.
class VzhledScreen : public test::AppTest {
protected:
    std::unique_ptr<test::Screen> screen;

    QQuickItem* open(int width, int height) {
        if (!cubit)
            makeCubit();
        screen = std::make_unique<test::Screen>(
            test::ScreenOptions{.width = width, .height = height, .cubit = cubit.get()});
        return screen->openRoute(ui::route::nastaveniVzhledu);
    }
    void click(const QString& objectName) { screen->click(screen->waitFor(objectName)); }
    int selected(const QString& segments) {
        QQuickItem* item = screen->waitFor(segments);
        // -2 lies outside the indexes the page uses, where -1 already means that no preset
        // matches.
        return item ? item->property("selectedIndex").toInt() : -2;
    }
    // The options that differ from `before`.
    QStringList changedOptions(const QStringList& before) {
        // The settle lets writes from the last click reach the options before they are compared.
        // Entries are "key=value" lines, so a changed value shows up as its new line; an option
        // that disappears from options() is not reported.
        test::settle();
        QStringList changed;
        for (const QString& option : options())
            if (!before.contains(option))
                changed.append(option);
        return changed;
    }
    void TearDown() override {
        // Drops the screen, which holds a raw cubit pointer, before the base teardown.
        screen.reset();
        AppTest::TearDown();
    }
};

TEST_F(VzhledScreen, SwitchingToDarkRedrawsDarkAndWritesOnlyTheTheme) {
    QQuickItem* page = open(1200, 800);
    ASSERT_TRUE(page);
    // Light is index 0 and dark is index 1.
    EXPECT_EQ(selected("themeSegments"), 0);
    EXPECT_TRUE(screen->unnamedControls().isEmpty()) << screen->unnamedControls().join(", ").toStdString();
    screen->screenshot("vzhled_light_1200");
    const QStringList before = options();

    click(QStringLiteral(u"segment_Tmavý"));
    EXPECT_TRUE(screen->waitUntil([&] { return screen->theme().dark(); }));
    EXPECT_EQ(cubit->appTheme(), AppThemeEnum::dark);
    EXPECT_EQ(selected("themeSegments"), 1);
    // Only the theme key is written, with dark stored as 1.
    EXPECT_EQ(changedOptions(before), QStringList{"Tarvik2AppTheme=1"});
    screen->screenshot("vzhled_dark_1200");

    click(QStringLiteral(u"segment_Světlý"));
    EXPECT_TRUE(screen->waitUntil([&] { return !screen->theme().dark(); }));
    EXPECT_EQ(changedOptions(before), QStringList{"Tarvik2AppTheme=0"}); // stored now, absent before
}

TEST_F(VzhledScreen, PresetsFollowTheirFourSettings) {
    open(1200, 800);
    EXPECT_EQ(selected("presetSegments"), 1); // the defaults are "Tarvik2"

    click(QStringLiteral(u"segment_Číslo výrobku"));
    EXPECT_EQ(cubit->vyrSort(), VyrSort::cislo);
    // Choosing one of the preset's settings by hand leaves no preset matching, so nothing is
    // selected.
    EXPECT_EQ(selected("presetSegments"), -1);

    QStringList before = options();
    click(QStringLiteral(u"segment_Starý program"));
    EXPECT_EQ(selected("presetSegments"), 0);
    EXPECT_EQ(selected("objedLayoutSegments"), 2);
    EXPECT_EQ(selected("kartaActionsSegments"), 1);
    EXPECT_EQ(selected("katSortSegments"), 1);
    EXPECT_EQ(selected("vyrSortSegments"), 2);
    // Sorted, so the check does not depend on the order in which options() lists them.
    QStringList changed = changedOptions(before);
    changed.sort();
    // One key for each of the four settings the preset sets. The product sort that was chosen by
    // hand earlier goes back to poradiTO.
    EXPECT_EQ(changed, (QStringList{"ObjednavkaOrderAlphabetKategorie=0", "Tarvik2KartaActions=vZahlavi",
                                    "Tarvik2ObjedLayout=seznam", "Tarvik2VyrSort=poradiTO"}));

    // Pressing the selected preset again deselects nothing and changes nothing.
    before = options();
    click(QStringLiteral(u"segment_Starý program"));
    EXPECT_EQ(selected("presetSegments"), 0);
    EXPECT_EQ(changedOptions(before), QStringList{});

    // A switch, by the keyboard: its tile takes the focus and Space toggles it.
    QQuickItem* help = screen->waitFor("showHelpIcon");
    ASSERT_TRUE(help);
    help->forceActiveFocus();
    screen->key(Qt::Key_Space);
    // The help icon starts on; Space turns it off, and it is stored as 0.
    EXPECT_FALSE(cubit->showHelpIcon());
    EXPECT_EQ(changedOptions(before), QStringList{"Tarvik2ShowHelp=0"});
    click("showQuickPoznamka");
    EXPECT_TRUE(cubit->showQuickPoznamka());
}

// At 899 there is one column 650 wide, with group B stacked below. At 900 there are two columns,
// with group B starting at 450. At 1600 the width is capped at 1300 and centred: x = (1600 - 1300)
// / 2 = 150.
TEST_F(VzhledScreen, TwoColumnsFrom900) {
    open(899, 800);
    QQuickItem* groups = screen->waitFor("vzhledGroups");
    QQuickItem* groupB = screen->waitFor("vzhledGroupB");
    ASSERT_TRUE(groups && groupB);
    EXPECT_EQ(groups->property("columns").toInt(), 1);
    EXPECT_EQ(groups->width(), 650);
    EXPECT_GT(groupB->y(), 0);
    screen->resize(900, 800);
    EXPECT_EQ(groups->property("columns").toInt(), 2);
    EXPECT_EQ(groups->width(), 900);
    EXPECT_EQ(groupB->x(), 450);
    EXPECT_EQ(groupB->y(), 0);
    screen->resize(1600, 900);
    EXPECT_EQ(groups->width(), 1300);
    EXPECT_EQ(groups->x(), 150);
}

TEST_F(VzhledScreen, NarrowWindowInBothThemes) {
    // Made before open(), so open() keeps this cubit and the theme can be set on it directly.
    makeCubit();
    open(750, 900);
    screen->screenshot("vzhled_light_750");
    cubit->setAppTheme(AppThemeEnum::dark);
    screen->settle();
    screen->screenshot("vzhled_dark_750");
    // The body scrolls: the last choice can be reached.
    QQuickItem* vyrSort = screen->waitFor("vyrSort");
    ASSERT_TRUE(vyrSort);
    // The bottom of the last choice lies below the 900 px window, so it can only be reached by
    // scrolling.
    EXPECT_GT(vyrSort->mapToScene({0, 0}).y() + vyrSort->height(), 900);
}

} // namespace
