/*
 * Maps tour keys to the home screen's bubble texts and builds the step lists for the first-run
 * tour and for each home tab's tour. The tab lists depend on TabTourFacts, so steps whose control
 * would not exist (a first card, a first reminder) are left out instead of making TourScope end
 * the tour early.
 */
#include "ui/tour/help_keys.h"

#include <QHash>

namespace ui {

QString homeHelpText(const QString& key) {
    using namespace help_keys;
    // The table is built once, on the first call; keys not in it, such as the tabs' own controls,
    // give an empty string through value().
    static const QHash<QString, QString> texts{
        {navigace, QStringLiteral("Toto je panel navigace, zde můžete vybrat ze 4 hlavních panelů:\n\n"
                                  "Karty - seznam karet\n\nPlánovač - upomínky a plánování návštěv\n\n"
                                  "Odesílání - odesílání objednávek\n\nVýkaz - měsíční přehledy")},
        {drawer, QStringLiteral("Tímto tlačítkem otevřete menu.\n\nTam můžete například vytvořit novou "
                                "kartu, upravit velkoobchody, slevy a přihlašovací údaje, nebo změnit "
                                "vzhled programu (Nastavení vzhledu).")},
        {float_help_button, QStringLiteral("Důležité tlačítko v programu je také nápověda. Po klepnutí se "
                                           "otevře nápověda pro právě otevřenou stránku.")},
        {p0_seznam_karet_icon, QStringLiteral("Nyní je otevřen panel Seznam Karet.")},
        {p1_planovac_icon, QStringLiteral("Nyní je otevřen panel Plánovač.")},
        {p2_odesilani_icon, QStringLiteral("Nyní je otevřen panel Odesílání objednávek.")},
        {p3_vykaz_icon, QStringLiteral("Nyní je otevřen panel Výkaz.")},
    };
    return texts.value(key);
}

QStringList firstTourKeys() {
    return {help_keys::navigace, help_keys::drawer, help_keys::float_help_button};
}

// For example, tab 1 with hasPoznForDay false yields four keys: the icon, the calendar, the list
// and the floating button. With it true, the two first-reminder keys come before the button, six
// in all. A tab outside 0 to 3 gives an empty list, which TourScope::start ignores.
QStringList tabTourKeys(int tab, TabTourFacts facts) {
    using namespace help_keys;
    switch (tab) {
    case 0: {
        QStringList keys{p0_seznam_karet_icon, p0_search_bar, p0_seznam_karet};
        if (facts.hasVisibleKarty)
            keys << p0_prvni_karta;
        return keys;
    }
    case 1: {
        QStringList keys{p1_planovac_icon, p1_calendar, p1_seznam_pozn};
        if (facts.hasPoznForDay)
            keys << p1_prvni_pozn << p1_prvni_pozn_karta;
        keys << p1_float_pozn;
        return keys;
    }
    case 2:
        return {p2_odesilani_icon, p2_seznam_neodeslanych_objed, p2_oznaceni, p2_float_send,
                p2_float_confirm};
    case 3:
        return {p3_vykaz_icon, p3_tabs_bar, p3_tabs, p3_float_date, p3_float_send, p3_float_souhrn};
    default:
        return {};
    }
}

// Tabs 0, 1 and 2 scroll to the top; tab 3 and any other value do not.
bool tabTourScrollsTop(int tab) {
    return tab >= 0 && tab <= 2;
}

} // namespace ui
