#pragma once

#include "core/data_models/objednavka.h"

#include <QDate>
#include <QString>

#include <optional>

namespace ui {

// One tile of the order's header: a label ("TO:", or none), the value, an optional second line and
// whether the value is shown in red and bold.
struct HeadTile {
    QString label{};
    QString value{};
    QString subtitle{};
    bool highlight = false;

    friend bool operator==(const HeadTile&, const HeadTile&) = default;
};

// "verze z " and the catalogue's release time, with the time of day when `longForm`.
QString verzeZ(const TObjed& to, bool longForm = true);

// The order's price after its discount, rounded toward zero.
qint64 cenaPoSleve(const Objednavka& order);

// The left pane: the delivery date (highlighted when absent, today or before today), the visit of
// a confirmed order (nothing for any other order, or one without a visit time), the catalogue.
HeadTile zavozTile(const Objednavka& order, QDate today);
std::optional<HeadTile> navstevaTile(const Objednavka& opened);
HeadTile toTile(const Objednavka& order);
// The right pane: the wholesaler, the note and the price with its discount.
HeadTile voTile(const Objednavka& order);
HeadTile poznamkaTile(const Objednavka& order);
HeadTile cenaTile(const Objednavka& order);

} // namespace ui
