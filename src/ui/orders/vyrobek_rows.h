#pragma once

#include "core/data_models/objednavka.h"
#include "core/data_models/vyr_sort.h"
#include "core/misc/ordered_map.h"

#include <QList>
#include <QString>

#include <optional>

namespace app {
struct HistorieData;
}
struct ObjednavkaState;

namespace ui {

// What one list of products shows: the products in order, the section headings before some of them,
// their usual quantities, and whether tiles carry running numbers.
struct VyrobekListSource {
    QList<qint64> identifiers;
    misc::OrderedMap<qint64, QString> separators{};
    std::optional<misc::OrderedMap<qint64, qint64>> usual{}; // present for the history
    bool numbered = false;
};

// The list of a category of the editor's panes: a real category's products by the sort, the custom
// products (-1), the history with its headings and usual quantities (-2), or the ordered goods in
// product order, numbered (-3); nothing for any other negative id.
VyrobekListSource vyrobekListFor(const ObjednavkaState& state, qint64 katId, VyrSort sort);

// A row of the list: a section heading, or a product with its place in its section and in the list.
struct VyrobekRow {
    qint64 key = 0; // the product id; headings get keys no product has
    bool heading = false;
    QString nadpis{};
    qint64 vyrId = 0;
    int position = 0; // within the section, from 0; odd positions are striped
    int index = 0;    // within the identifiers, from 0
    Vyrobek vyrobek{};
    qint64 count = 0;
    std::optional<qint64> usual{};
    bool editable = false;

    friend bool operator==(const VyrobekRow&, const VyrobekRow&) = default;
};

// The rows of a list over the order; a product the order does not know is left out.
QList<VyrobekRow> vyrobekRows(const Objednavka& objednavka, const VyrobekListSource& source);

} // namespace ui
