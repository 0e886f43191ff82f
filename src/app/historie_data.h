#pragma once

#include "core/data_models/karta.h"
#include "core/data_models/objednavka.h"
#include "core/data_models/tobjed.h"
#include "core/data_models/vyrobek.h"
#include "core/misc/ordered_map.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace app {

// A customer's recent confirmed orders matched into the catalogue of the order being edited.
struct HistorieData {
    misc::OrderedMap<qint64, Vyrobek> vyrid2vyrobek{}; // every history product, as the current catalogue's
    misc::OrderedMap<qint64, qint64> vyrid2obvykle{};  // usual quantity: the upper median of those ordered
    QList<qint64> vyrids{};                            // the products in display order
    misc::OrderedMap<qint64, QString> vyrid2nadpis{};  // the first product of each section: its heading

    bool isEmpty() const { return vyrid2vyrobek.isEmpty(); }

    friend bool operator==(const HistorieData&, const HistorieData&) = default;
};

using HistoriePtr = std::shared_ptr<const HistorieData>;

// The goods of past orders (loaded in full, newest first) matched into catalogue `to`: a product the
// catalogue holds by its id, another one by its product number through the past order's own catalogue.
// Nothing when no product matches.
std::optional<HistorieData> historieFrom(const TObjed& to, const QList<Objednavka>& objednavky);

// The card's latest `historySize` confirmed orders, read and matched into `to`; nothing when there are
// none or none of their products matches. Database errors propagate.
QCoro::Task<std::optional<HistorieData>> loadHistorieData(TObjed to, qint64 historySize, Karta karta);

} // namespace app
