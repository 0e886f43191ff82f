#pragma once

#include <QString>
#include <QStringList>

namespace ui {

// The names of the controls a guided tour highlights; each is worn by one control while it is on
// screen (TourTarget).
namespace help_keys {
inline const QString navigace = QStringLiteral("navigace");
inline const QString drawer = QStringLiteral("drawer");
inline const QString float_help_button = QStringLiteral("float_help_button");
inline const QString p0_seznam_karet_icon = QStringLiteral("p0_seznam_karet_icon");
inline const QString p0_search_bar = QStringLiteral("p0_search_bar");
inline const QString p0_seznam_karet = QStringLiteral("p0_seznam_karet");
inline const QString p0_prvni_karta = QStringLiteral("p0_prvni_karta");
inline const QString p1_planovac_icon = QStringLiteral("p1_planovac_icon");
inline const QString p1_calendar = QStringLiteral("p1_calendar");
inline const QString p1_seznam_pozn = QStringLiteral("p1_seznam_pozn");
inline const QString p1_prvni_pozn = QStringLiteral("p1_prvni_pozn");
inline const QString p1_prvni_pozn_karta = QStringLiteral("p1_prvni_pozn_karta");
inline const QString p1_float_pozn = QStringLiteral("p1_float_pozn");
inline const QString p2_odesilani_icon = QStringLiteral("p2_odesilani_icon");
inline const QString p2_seznam_neodeslanych_objed = QStringLiteral("p2_seznam_neodeslanych_objed");
inline const QString p2_oznaceni = QStringLiteral("p2_oznaceni");
inline const QString p2_float_send = QStringLiteral("p2_float_send");
inline const QString p2_float_confirm = QStringLiteral("p2_float_confirm");
inline const QString p3_vykaz_icon = QStringLiteral("p3_vykaz_icon");
inline const QString p3_tabs_bar = QStringLiteral("p3_tabs_bar");
inline const QString p3_tabs = QStringLiteral("p3_tabs");
inline const QString p3_float_date = QStringLiteral("p3_float_date");
inline const QString p3_float_send = QStringLiteral("p3_float_send");
inline const QString p3_float_souhrn = QStringLiteral("p3_float_souhrn");
} // namespace help_keys

// The bubble text of a control of the home screen; empty for the keys of the tabs' own controls,
// whose screens give their texts.
QString homeHelpText(const QString& key);

// The first-run tour of the navigation.
QStringList firstTourKeys();

// What the tour of a home tab needs to know of the state at the press of the help button.
struct TabTourFacts {
    bool hasVisibleKarty = false; // the card list is not empty
    bool hasPoznForDay = false;   // the planner's selected day has reminders
};
// The steps of the tour of tab `tab` (0 to 3).
QStringList tabTourKeys(int tab, TabTourFacts facts);
// Whether the tab's list is scrolled to its top before its tour.
bool tabTourScrollsTop(int tab);

} // namespace ui
