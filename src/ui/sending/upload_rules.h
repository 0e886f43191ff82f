#pragma once

#include "core/data_models/objednavka.h"
#include "ui/table/karta_col.h"
#include "ui/text/text_measurer.h"

#include <QList>
#include <QString>

namespace ui {

// The send tab's texts and columns.
namespace upload {

// "Označeno n / total".
QString oznacenoText(int marked, int total);
// The buttons' suffix: "" for none, else " n obj.".
QString countSuffix(int marked);
// The help bubbles of the order list and of the two buttons.
QString seznamHelp(bool empty);
QString sendHelp(int marked);
QString confirmHelp(int marked);

// The "Karta" column: fixed, as wide as the widest card name but at least as its header (and 80),
// never more than 200.
KartaCol kartaCol(const TextMeasurer& measurer, const QList<Objednavka>& orders);
// "#", the mark box, "Karta", then the order columns.
QList<KartaCol> columns(const TextMeasurer& measurer, const QList<Objednavka>& orders, double availableWidth);
// A table at `availableWidth` when tables are preferred and the width holds 780 and the columns.
bool showTable(bool preferTables, double availableWidth, const QList<KartaCol>& cols);

} // namespace upload

} // namespace ui
