/*
 * Helpers for the catalogue panes. They resolve a pane's category id, pseudo or real, count
 * ordered products per category for the badges, set the drag step that closes a category page and
 * choose the number of tile columns.
 */
#include "ui/orders/katalog_panes.h"

#include "app/objednavka_state.h"

#include <QtMath>

namespace ui {

namespace {

constexpr double kMaxTileWidth = 280;
constexpr double kBackSwipeStep = 8;

} // namespace

std::optional<Kategorie> kategorieById(const ObjednavkaState& state, qint64 katId) {
    // Pseudo ids are answered before the catalogue is consulted, so they resolve even without a
    // category map.
    switch (katId) {
    case app::kKatOstatni:
        return Kategorie::ostatni();
    case app::kKatHistorie:
        return Kategorie(app::kKatHistorie, app::kKatHistorie, QStringLiteral("Z historie"));
    case app::kKatPrehled:
        return Kategorie(app::kKatPrehled, app::kKatPrehled, QStringLiteral(u"Přehled zboží"));
    default:
        break;
    }
    const auto* katid2kat = state.objednavka.to().katid2kat();
    const Kategorie* found = katid2kat ? katid2kat->find(katId) : nullptr;
    return found ? std::optional<Kategorie>(*found) : std::nullopt;
}

misc::OrderedMap<qint64, qint64> orderedCounts(const ObjednavkaState& state) {
    misc::OrderedMap<qint64, qint64> counts;
    const auto& zbozi = state.objednavka.zbozi();
    if (!zbozi)
        return counts;
    const auto* vyrid2katid = state.objednavka.to().vyrid2katid();
    for (const auto& [vyrId, mnozstvi] : *zbozi) {
        // Entries of 0 or below are not counted.
        if (mnozstvi <= 0)
            continue;
        // Negative product ids skip the lookup and, like products the catalogue does not place,
        // count under -1.
        const qint64* katId = vyrId >= 0 && vyrid2katid ? vyrid2katid->find(vyrId) : nullptr;
        ++counts[katId ? *katId : app::kKatOstatni];
        ++counts[app::kKatPrehled];
    }
    return counts;
}

bool closesByBackSwipe(double movementX) {
    return movementX > kBackSwipeStep;
}

int kategorieGridColumns(double width) {
    // Widths of 280 or less, and NaN, give one column; 600 px gives ceil(2.14) = 3 columns of 200
    // px.
    if (!(width > kMaxTileWidth))
        return 1;
    return int(qCeil(width / kMaxTileWidth));
}

} // namespace ui
