/*
 * Turns an order into the header tiles' label, value, optional subtitle and highlight flag. Each
 * function is pure and reads only the order, and the delivery tile also today's date. The
 * discounted price is computed once and shared by the price tile's value and subtitle.
 */
#include "ui/order_editor/head_tiles.h"

#include "core/misc/dates.h"
#include "core/misc/money.h"

namespace ui {

QString verzeZ(const TObjed& to, bool longForm) {
    return QStringLiteral("verze z ") +
           (longForm ? misc::fmtUnix1970(to.time()) : misc::fmtUnix1970Short(to.time()));
}

qint64 cenaPoSleve(const Objednavka& order) {
    // Multiplying before dividing keeps the cents: a price of 1999 with a discount of 15 gives 85
    // × 1999 = 169915, then 169915 / 100 = 1699 by integer division.
    return (100 - order.sleva()) * order.cena() / 100;
}

HeadTile zavozTile(const Objednavka& order, QDate today) {
    const std::optional<QDateTime> date = misc::parseDate(order.date_zavozu());
    // Today counts as due, and an unreadable date is highlighted as well; its value shows the
    // placeholder text.
    const bool highlight = !date || date->date() <= today;
    return HeadTile{.label = QStringLiteral("Závoz:"),
                    .value = misc::fmtCsLongDate(date).value_or(QStringLiteral(u"Neurčeno")),
                    .highlight = highlight};
}

std::optional<HeadTile> navstevaTile(const Objednavka& opened) {
    // Only confirmed orders (stav 1) show the visit; a visit time that cannot be formatted also
    // gives no tile.
    if (opened.stav() != 1)
        return std::nullopt;
    const std::optional<QString> value = misc::fmtCsLongDate(opened.navsteva());
    if (!value)
        return std::nullopt;
    return HeadTile{.label = QStringLiteral(u"Návštěva:"), .value = *value};
}

HeadTile toTile(const Objednavka& order) {
    return HeadTile{.label = QStringLiteral("TO:"),
                    .value = order.to().jmeno().trimmed() + QStringLiteral(" (") + verzeZ(order.to(), false) +
                             QStringLiteral(")")};
}

HeadTile voTile(const Objednavka& order) {
    return HeadTile{.label = QStringLiteral("VO:"), .value = order.velkoobchod().jmeno()};
}

HeadTile poznamkaTile(const Objednavka& order) {
    // No label; an empty note shows a placeholder instead of a blank tile.
    return HeadTile{.value =
                        order.poznamka().isEmpty() ? QStringLiteral(u"(bez poznámky)") : order.poznamka()};
}

HeadTile cenaTile(const Objednavka& order) {
    const qint64 after = cenaPoSleve(order);
    HeadTile tile{.label = QStringLiteral("Cena:"),
                  .value = misc::fmtCena(after) + QStringLiteral("   (sleva ") +
                           QString::number(order.sleva()) + QStringLiteral("%)")};
    // The subtitle appears only with a discount. With 1999 at 15 %, it shows the amount 300 off
    // and the amount 1999 before the discount.
    if (order.sleva() != 0)
        tile.subtitle = QStringLiteral("sleva: ") + misc::fmtCena(order.cena() - after) +
                        QStringLiteral(u", před slevou: ") + misc::fmtCena(order.cena());
    return tile;
}

} // namespace ui
