#pragma once

#include <QString>

namespace ui {

// The price of an order after its discount, truncated toward zero.
inline qint64 cenaPoSleve(qint64 cena, qint64 sleva) {
    return cena * (100 - sleva) / 100;
}

// The price of an order tile: the price after discount, and under it "(sleva N%)" when there is a
// discount.
struct ObjedTilePrice {
    QString price;
    QString discount; // the second line; empty without a discount
    friend bool operator==(const ObjedTilePrice&, const ObjedTilePrice&) = default;
};
ObjedTilePrice objedTilePrice(qint64 cena, qint64 sleva);

} // namespace ui
