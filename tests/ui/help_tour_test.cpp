// The steps of the guided tours.
#include "ui/tour/help_keys.h"

#include <gtest/gtest.h>

TEST(HelpTours, EachTabTourListsItsStepsByWhatTheTabShows) {
    using namespace ui::help_keys;
    // With no flags, tab 0 has three steps; hasVisibleKarty adds the first-card step at the end.
    EXPECT_EQ(ui::tabTourKeys(0, {}), (QStringList{p0_seznam_karet_icon, p0_search_bar, p0_seznam_karet}));
    EXPECT_EQ(ui::tabTourKeys(0, {.hasVisibleKarty = true}).last(), p0_prvni_karta);
    EXPECT_EQ(ui::tabTourKeys(1, {}).size(), 4);
    // hasPoznForDay takes tab 1 from four steps to these six.
    EXPECT_EQ(ui::tabTourKeys(1, {.hasPoznForDay = true}),
              (QStringList{p1_planovac_icon, p1_calendar, p1_seznam_pozn, p1_prvni_pozn, p1_prvni_pozn_karta,
                           p1_float_pozn}));
    EXPECT_EQ(ui::tabTourKeys(2, {}).size(), 5);
    EXPECT_EQ(ui::tabTourKeys(3, {}).size(), 6);
    // Tabs 0 and 2 scroll to the top before their tour; tab 3 does not.
    EXPECT_TRUE(ui::tabTourScrollsTop(0));
    EXPECT_TRUE(ui::tabTourScrollsTop(2));
    EXPECT_FALSE(ui::tabTourScrollsTop(3));
    EXPECT_EQ(ui::firstTourKeys(), (QStringList{navigace, drawer, float_help_button}));
    // The tab-3 icon key has a help text, and the search-bar key gives an empty string.
    EXPECT_EQ(ui::homeHelpText(p3_vykaz_icon), "Nyní je otevřen panel Výkaz.");
    EXPECT_EQ(ui::homeHelpText(p0_search_bar), QString());
}
