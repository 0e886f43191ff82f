#pragma once

#include "core/data_models/vyrobek.h"

#include <QString>
#include <optional>

namespace ui {

// The highest price the custom product editor takes, in whole crowns: the price in hundredths stays
// within a 32-bit integer, as the server reads it.
inline constexpr qint64 kMaxCenaKc = 21'474'836;

// The price field's first text: the price in whole crowns, rounded toward zero.
QString cenaText(qint64 cena);
// The number field's first text: the number, "" when the product has none.
QString cisloText(const std::optional<qint64>& cislo);

// A product in the debug log's lines.
QString describeVyrobek(const Vyrobek& v);

// The custom product editor's fields over the product it opened with.
struct VyrobekForm {
    Vyrobek opened;
    QString jmeno;
    QString cena;
    QString cislo;
    QString obsah;
    QString ks;

    static VyrobekForm of(const Vyrobek& vyrobek);

    // A Czech message when the field cannot be saved, "" when it can.
    QString cenaError() const;
    QString cisloError() const;
    bool canSave() const { return cenaError().isEmpty() && cisloError().isEmpty(); }

    // The edited product: an empty price is 0, an empty number removes the number, and a price
    // whose text was not touched keeps its hundredths. None while a field is refused.
    std::optional<Vyrobek> current() const;
    // Something was typed: a field's text differs from the one it opened with.
    bool changed() const;
};

} // namespace ui
