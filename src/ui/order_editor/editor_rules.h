#pragma once

#include "app/view_settings.h"
#include "core/data_models/objednavka.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>

namespace ui {

// The page's title: viewing a confirmed order, a new order, or editing a stored one.
QString objednavkaTitle(const Objednavka& opened, const Objednavka& edited);

// The edited order differs from the opened one by value. A quantity of 0 counts as no line, so goods
// set and set back to 0 are no change: leaving such a new order stores no empty order.
bool userChangedStuff(const Objednavka& opened, const Objednavka& edited);

// What saving asks first about the delivery date.
enum class ZavozQuestion {
    none,  // a day after today
    today, // "Datum závozu nezměněno"
    past,  // before today, or no readable date: "Datum závozu v minulosti"
};
ZavozQuestion zavozQuestion(const QString& dateZavozu, QDate today);

// The delivery date picker's days: from today to 730 days ahead, opened on the order's date, or on
// today when the order has no date or one before today (and on the last day for one beyond it).
struct ZavozPicker {
    QDate first;
    QDate last;
    QDate initial;
};
ZavozPicker zavozPicker(const QDateTime& now, const QString& dateZavozu);

// A custom line with something typed into it (a name, a number, a content, a count or a price).
bool isTypedOstatni(const Vyrobek& vyrobek);
// Changing to the catalogue would drop something the user entered: the goods (an entry set back to 0
// included), or typed custom lines beyond the lines the new catalogue offers. The same catalogue
// changes nothing and drops nothing.
struct ToChangeLoss {
    bool zbozi = false;
    bool ostatni = false;
    bool any() const { return zbozi || ostatni; }
};
ToChangeLoss toChangeLoss(const Objednavka& current, const TObjed& chosen);

// The body of the editor for a window width and the layout setting.
enum class ObjedBody {
    tabs,  // narrow: "Přehled" and "Zboží" as tabs
    list,  // wide: the category list, the header panes and the shown category
    karty, // wide: the overview beside the category tiles
};
// The category list (not tiles) for `auto` and `seznam`.
bool useKategorieList(vzhled::ObjedLayout layout);
// Wide from 900 px.
ObjedBody objedBodyFor(double width, vzhled::ObjedLayout layout);
// The two header panes side by side in an overview from 550 px wide, else one above the other.
bool headPanesSideBySide(double width);
// The overview's column beside the category tiles: 40 % of the width, at most 450 px.
double kartyOverviewWidth(double width);

// The category the list layout shows: a real category the order's catalogue lacks shows the overview
// (-3) instead; the pseudo categories show as they are.
qint64 shownKategorieFor(qint64 chosen, const TObjed& to);

} // namespace ui
