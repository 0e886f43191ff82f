/*
 * Builds catalogue records from rows and, when items are given, derives every product and category
 * lookup map from them once at construction. The derived maps sit in one Items value held through
 * a shared pointer to const, so copies share them and nothing changes them afterwards. fromMap
 * reads only the five columns and yields an item-less catalogue, and fromSimple attaches items by
 * running the constructor again with the same fields. Equality and hash look at the scalar fields,
 * then at whether items exist, and use the cached items hash as a quick reject before comparing
 * whole lists.
 */
#include "core/data_models/tobjed.h"

#include "core/data_models/row_read.h"

#include <QSet>

#include <algorithm>

namespace {

constexpr QStringView kTObjedRecord = u"TObjed";

} // namespace

misc::OrderedMap<qint64, Vyrobek> polozky2vyrobky(const Polozky& polozky) {
    misc::OrderedMap<qint64, Vyrobek> out;
    for (const auto& [kategorie, vyrobky] : polozky)
        for (const OrderedVyrobek& ov : vyrobky)
            out.insert(ov.vyrobek().id(), ov.vyrobek());
    return out;
}

misc::OrderedMap<qint64, qint64> polozky2vyrid2katid(const Polozky& polozky) {
    misc::OrderedMap<qint64, qint64> out;
    for (const auto& [kategorie, vyrobky] : polozky)
        for (const OrderedVyrobek& ov : vyrobky)
            out.insert(ov.vyrobek().id(), kategorie.id_kategorie());
    return out;
}

misc::OrderedMap<qint64, qint64> polozky2vyrid2poradi(const Polozky& polozky) {
    // Pointers to the entries are sorted instead of the entries, so categories are reordered
    // without copying their product lists; stable_sort keeps catalogue order among equal
    // kategorie_order values.
    QList<const Polozky::Entry*> kategorie;
    for (const Polozky::Entry& e : polozky)
        kategorie.append(&e);
    std::stable_sort(kategorie.begin(), kategorie.end(),
                     [](const Polozky::Entry* a, const Polozky::Entry* b) {
                         return a->first.kategorie_order() < b->first.kategorie_order();
                     });

    misc::OrderedMap<qint64, qint64> out;
    QSet<qint64> seen;
    for (const Polozky::Entry* e : kategorie) {
        // A copy, because the entry is const and sorting must not reorder the catalogue itself.
        QList<OrderedVyrobek> vyrobky = e->second;
        std::stable_sort(vyrobky.begin(), vyrobky.end(),
                         [](const OrderedVyrobek& a, const OrderedVyrobek& b) {
                             return a.vyrobek_order() < b.vyrobek_order();
                         });
        for (const OrderedVyrobek& ov : vyrobky) {
            // seen.size() before the id is added counts the distinct products already numbered;
            // for A, B, A the values passed are 0, 1, then 2 for the second A.
            out.insert(ov.vyrobek().id(), seen.size());
            seen.insert(ov.vyrobek().id());
        }
    }
    return out;
}

TObjed::TObjed(TObjedFields fields, std::optional<Polozky> polozky)
    : m_f(std::move(fields)) {
    // Without items m_items stays null, which is what makes every pointer accessor return nullptr.
    if (!polozky)
        return;
    // Filled while still mutable, then moved into the pointer to const Items.
    auto items = std::make_shared<Items>();
    items->polozky = std::move(*polozky);
    for (const auto& [kategorie, vyrobky] : items->polozky) {
        items->katid2vyrobky.insert(kategorie.id_kategorie(), vyrobky);
        items->katid2kat.insert(kategorie.id_kategorie(), kategorie);
    }
    items->vyrid2vyrobek = polozky2vyrobky(items->polozky);
    items->vyrid2katid = polozky2vyrid2katid(items->polozky);
    items->vyrid2poradi = polozky2vyrid2poradi(items->polozky);
    // Cached so that operator== and qHash need not walk the lists each time.
    items->hash = qHash(items->polozky);
    m_items = std::move(items);
}

std::optional<Kategorie> TObjed::vyrid2kat(qint64 vyrId) const {
    if (!m_items)
        return std::nullopt;
    // Two lookups: product id to category id, then category id to the category.
    const qint64* katId = m_items->vyrid2katid.find(vyrId);
    if (!katId)
        return std::nullopt;
    const Kategorie* kategorie = m_items->katid2kat.find(*katId);
    return kategorie ? std::optional<Kategorie>(*kategorie) : std::nullopt;
}

TObjed TObjed::fromMap(const data::Row& row) {
    // Designated initializers must follow the declaration order of TObjedFields.
    return TObjed(TObjedFields{
        .id_to = data::requireInteger(row, u"id_to", kTObjedRecord),
        .time = data::requireReal(row, u"time", kTObjedRecord),
        .jmeno = data::requireText(row, u"jmeno", kTObjedRecord),
        .enabled = data::requireInteger(row, u"enabled", kTObjedRecord),
        .ostatni_size = data::requireInteger(row, u"ostatni_size", kTObjedRecord),
    });
}

TObjed TObjed::fromSimple(const TObjed& simple, Polozky polozky) {
    // Keeps all fields of simple, ostatni_size included, and derives fresh maps from the new
    // items.
    return TObjed(simple.m_f, std::move(polozky));
}

bool operator==(const TObjed& a, const TObjed& b) {
    if (a.m_f.id_to != b.m_f.id_to || a.m_f.time != b.m_f.time || a.m_f.jmeno != b.m_f.jmeno ||
        a.m_f.enabled != b.m_f.enabled)
        return false;
    // One side with items and one without are unequal; two without are equal.
    if (!a.m_items || !b.m_items)
        return !a.m_items && !b.m_items;
    // Copies that share one Items are equal at once; differing cached hashes reject without
    // comparing the lists.
    return a.m_items == b.m_items ||
           (a.m_items->hash == b.m_items->hash && a.m_items->polozky == b.m_items->polozky);
}

size_t qHash(const TObjed& to, size_t seed) noexcept {
    const TObjedFields& f = to.m_f;
    // The presence flag keeps an item-less catalogue apart from one whose items hash to 0.
    const size_t items = to.m_items ? to.m_items->hash : 0;
    return qHashMulti(seed, f.id_to, f.time, f.jmeno, f.enabled, to.m_items != nullptr, items);
}
