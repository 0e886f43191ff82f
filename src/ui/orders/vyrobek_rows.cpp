/*
 * Turns an order's state into the rows of one product list in two steps. vyrobekListFor chooses
 * the ids, headings, usual quantities and numbering for a category. vyrobekRows then walks those
 * ids against the order: it resolves each id to a product, puts heading rows before the ids they
 * are keyed to, and fills in each row's quantity, usual quantity and counter editability.
 */
#include "ui/orders/vyrobek_rows.h"

#include "app/objednavka_state.h"
#include "ui/orders/vyr_table.h"

#include <algorithm>

namespace ui {

namespace {

// Keys of heading rows lie above every product id.
constexpr qint64 kHeadingKeyBase = qint64(1) << 48;

// The product as the order names it: a custom line for a negative id, else the catalogue's.
std::optional<Vyrobek> findVyrobek(const Objednavka& o, qint64 id) {
    // Negative ids are looked up among the order's custom products first. If none matches, the
    // lookup falls through to the catalogue map.
    if (id < 0 && o.ostatni()) {
        const auto found = std::find_if(o.ostatni()->cbegin(), o.ostatni()->cend(),
                                        [id](const Vyrobek& v) { return v.id() == id; });
        if (found != o.ostatni()->cend())
            return *found;
    }
    // Either map may be absent. A missing map or id yields nullopt, and vyrobekRows then skips the
    // row.
    const Vyrobek* v = o.to().vyrid2vyrobek() ? o.to().vyrid2vyrobek()->find(id) : nullptr;
    return v ? std::optional<Vyrobek>(*v) : std::nullopt;
}

} // namespace

VyrobekListSource vyrobekListFor(const ObjednavkaState& state, qint64 katId, VyrSort sort) {
    const Objednavka& o = state.objednavka;
    VyrobekListSource source;
    // The history brings its own ids, headings and usual counts. Without loaded history data the
    // list is empty, but `usual` is still set to an empty map, so history() stays true.
    if (katId == app::kKatHistorie) {
        if (state.historieData) {
            source.identifiers = state.historieData->vyrids;
            source.separators = state.historieData->vyrid2nadpis;
            source.usual = state.historieData->vyrid2obvykle;
        } else {
            source.usual.emplace();
        }
    } else if (katId == app::kKatPrehled) {
        // The overview takes the ids with an entry in the goods and orders them by the chosen
        // sort. stable_sort keeps the key order for ids the comparator ranks equal (compare
        // returns 0).
        source.identifiers = o.zbozi() ? o.zbozi()->keys() : QList<qint64>();
        const Objednavka::VyrComparator compare = o.vyrComparator(sort);
        std::stable_sort(source.identifiers.begin(), source.identifiers.end(),
                         [&compare](qint64 a, qint64 b) { return compare(a, b) < 0; });
        source.numbered = true;
    } else if (katId >= 0 || katId == app::kKatOstatni) {
        source.identifiers = o.getVyrobkyFor(katId, sort);
    }
    return source;
}

QList<VyrobekRow> vyrobekRows(const Objednavka& objednavka, const VyrobekListSource& source) {
    QList<VyrobekRow> rows;
    rows.reserve(source.identifiers.size() + source.separators.size());
    // Order state 1 reaches counterEditable as searchOnly, and counterEditable decides each row's
    // editability with it.
    const bool searchOnly = objednavka.stav() == 1;
    int position = 0;
    for (qsizetype index = 0; index < source.identifiers.size(); ++index) {
        const qint64 id = source.identifiers[index];
        // A heading restarts position at 0, so striping starts afresh in each section. Its key is
        // the base plus the id's index, e.g. index 5 gives 2^48 + 5, which is unique within the
        // list.
        if (const QString* nadpis = source.separators.find(id)) {
            rows.append(VyrobekRow{.key = kHeadingKeyBase + index, .heading = true, .nadpis = *nadpis});
            position = 0;
        }
        std::optional<Vyrobek> vyrobek = findVyrobek(objednavka, id);
        // Only the row is dropped: a heading already appended for this id stays, position does not
        // advance, and index still counts the skipped id.
        if (!vyrobek)
            continue; // a list made for the catalogue before a change
        VyrobekRow row{
            .key = id, .vyrId = id, .position = position++, .index = int(index), .vyrobek = *vyrobek};
        // The quantity is 0 when the order has no goods map or no entry for the id.
        row.count = objednavka.zbozi() ? objednavka.zbozi()->value(id, 0) : 0;
        if (source.usual)
            if (const qint64* usual = source.usual->find(id))
                row.usual = *usual;
        row.editable = counterEditable(row.vyrobek, row.count, searchOnly);
        rows.append(std::move(row));
    }
    return rows;
}

} // namespace ui
