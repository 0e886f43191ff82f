/*
 * Stateless rules of the order editor, each derived only from its arguments. They give the page
 * title, whether the user changed anything, what saving asks about the delivery date, the date
 * picker's bounds and which entries a catalogue change would drop. They also choose the body and
 * pane layout by width and which category the list layout shows.
 */
#include "ui/order_editor/editor_rules.h"

#include "core/misc/dates.h"

#include <algorithm>

namespace ui {

namespace {

// The goods without their entries of 0.
Objednavka withoutZeroLines(const Objednavka& order) {
    // Without a goods map there is nothing to strip, so the order is returned as it is.
    if (!order.zbozi())
        return order;
    Zbozi lines;
    for (const auto& [id, mnozstvi] : *order.zbozi())
        if (mnozstvi != 0)
            lines.insert(id, mnozstvi);
    // Only the goods are replaced; every other field is copied as is, so the comparison still sees
    // them.
    ObjednavkaFields f = order.fields();
    f.zbozi = std::move(lines);
    return Objednavka(std::move(f));
}

} // namespace

QString objednavkaTitle(const Objednavka& opened, const Objednavka& edited) {
    // The confirmed state is checked first, so a confirmed order gets the viewing title even when
    // it is new.
    if (edited.stav() == 1)
        return QStringLiteral(u"Prohlédnout Objednávku");
    if (opened.id_objed() == -1)
        return QStringLiteral(u"Nová Objednávka");
    return QStringLiteral(u"Upravit Objednávku");
}

bool userChangedStuff(const Objednavka& opened, const Objednavka& edited) {
    // Both sides are stripped. If the opened order has no entry for product 5 and the edited one
    // sets it to 2 and back to 0, the orders compare equal and count as unchanged.
    return !(withoutZeroLines(opened) == withoutZeroLines(edited));
}

ZavozQuestion zavozQuestion(const QString& dateZavozu, QDate today) {
    const std::optional<QDateTime> date = misc::parseDate(dateZavozu);
    // An unreadable date falls into past together with real past dates.
    if (!date || date->date() < today)
        return ZavozQuestion::past;
    if (date->date() == today)
        return ZavozQuestion::today;
    return ZavozQuestion::none;
}

ZavozPicker zavozPicker(const QDateTime& now, const QString& dateZavozu) {
    // 63,072,000 seconds: 730 days.
    const QDate first = now.date();
    const QDate last = now.addSecs(63'072'000).date();
    const std::optional<QDateTime> current = misc::parseDate(dateZavozu);
    // With today being 10 March, an order dated 5 March opens on 10 March; one dated three years
    // ahead is clamped to the last day.
    QDate initial = current && current->date() >= first ? current->date() : first;
    initial = std::min(initial, last);
    return ZavozPicker{first, last, initial};
}

bool isTypedOstatni(const Vyrobek& vyrobek) {
    // A line is typed when it differs anywhere from a line that has only the same id and every
    // other field at its default.
    return !(vyrobek == Vyrobek(VyrobekFields{.id = vyrobek.id()}));
}

ToChangeLoss toChangeLoss(const Objednavka& current, const TObjed& chosen) {
    if (chosen.id_to() == current.to().id_to())
        return {};
    ToChangeLoss loss;
    loss.zbozi = !current.empty();
    if (const auto& ostatni = current.ostatni()) {
        for (qsizetype i = std::max<qint64>(chosen.ostatni_size(), 0); i < ostatni->size(); ++i)
            loss.ostatni = loss.ostatni || isTypedOstatni(ostatni->at(i));
    }
    return loss;
}

bool useKategorieList(vzhled::ObjedLayout layout) {
    return layout != vzhled::ObjedLayout::karty;
}

ObjedBody objedBodyFor(double width, vzhled::ObjedLayout layout) {
    // Below 900 px the layout setting is ignored.
    if (width < 900)
        return ObjedBody::tabs;
    return useKategorieList(layout) ? ObjedBody::list : ObjedBody::karty;
}

bool headPanesSideBySide(double width) {
    return width >= 550;
}

double kartyOverviewWidth(double width) {
    // 800 px gives 320; 1500 px gives 600, capped at 450.
    return std::min(0.4 * width, 450.0);
}

qint64 shownKategorieFor(qint64 chosen, const TObjed& to) {
    // Negative ids are pseudo categories and pass through unchecked; a catalogue without a
    // category map also falls back to -3.
    if (chosen < 0)
        return chosen;
    const auto* kategorie = to.katid2kat();
    return kategorie && kategorie->contains(chosen) ? chosen : -3;
}

} // namespace ui
