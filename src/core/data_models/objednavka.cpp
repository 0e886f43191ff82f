/*
 * Builds orders from table rows and writes them back, derives changed copies, and answers product
 * questions about an order's goods. A product id resolves through two sources: the order's own
 * custom products, which carry negative ids, and the catalogue held by its TObjed. findVyrobek and
 * getVyrobek do that lookup, and the name and number sorting and the pricing go through them. No
 * method here modifies an order: each change copies the fields into a new ObjednavkaFields and
 * builds a new Objednavka from it.
 */
#include "core/data_models/objednavka.h"

#include "core/data_models/record_error.h"
#include "core/data_models/row_read.h"
#include "core/misc/collation.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// Record name passed to the row readers; it heads the RecordError message when a column cannot be
// read.
constexpr QStringView kObjednavkaRecord = u"Objednavka";

// Position given to a product the catalogue does not place.
constexpr qint64 kNoPoradi = 0x40000000;

int compare3(qint64 a, qint64 b) {
    return a < b ? -1 : (a > b ? 1 : 0);
}

// Products are looked up only when the comparison needs them, so positions alone can order ids.
int compareVyrobky(const Objednavka& o, VyrSort sort, qint64 a, qint64 b) {
    // A negative id is a custom product, and any custom product sorts before any catalogue
    // product: a = -2, b = 5 gives -1.
    const bool aOstatni = a < 0;
    const bool bOstatni = b < 0;
    if (aOstatni != bOstatni)
        return aOstatni ? -1 : 1;
    // Two custom products skip the key comparison and are ordered by name alone.
    if (!aOstatni) {
        int byKey = 0;
        switch (sort) {
        case VyrSort::poradiTO: {
            const auto* poradi = o.to().vyrid2poradi();
            // A missing position map or an unplaced id takes kNoPoradi, so unplaced products
            // follow placed ones with smaller positions, and two unplaced products tie and fall
            // through to the name.
            const qint64 pa = poradi ? poradi->value(a, kNoPoradi) : kNoPoradi;
            const qint64 pb = poradi ? poradi->value(b, kNoPoradi) : kNoPoradi;
            byKey = compare3(pa, pb);
            break;
        }
        case VyrSort::cislo: {
            const std::optional<qint64> ca = o.getVyrobek(a).cislo();
            const std::optional<qint64> cb = o.getVyrobek(b).cislo();
            // A product with a number sorts before one without; two without tie and go on to the
            // name.
            if (ca && cb)
                byKey = compare3(*ca, *cb);
            else if (ca || cb)
                byKey = ca ? -1 : 1;
            break;
        }
        // Leaves byKey at 0, so the name decides.
        case VyrSort::jmeno:
            break;
        }
        if (byKey != 0)
            return byKey;
    }
    // getVyrobek throws RecordError for an id neither source knows, so a comparison can throw in
    // the middle of a sort.
    return misc::cmpColl(o.getVyrobek(a).jmeno(), o.getVyrobek(b).jmeno());
}

} // namespace

Objednavka Objednavka::fromMap(Karta karta, TObjed to, Velkoobchod velkoobchod, const data::Row& row) {
    // zbozi and ostatni stay absent here; they are set later through fromPartial or copyWith.
    ObjednavkaFields f;
    f.id_objed = data::requireInteger(row, u"id_objed", kObjednavkaRecord);
    f.karta = std::move(karta);
    f.to = std::move(to);
    f.velkoobchod = std::move(velkoobchod);
    f.time_navstevy = data::realOr(row, u"time_navstevy", 0, kObjednavkaRecord);
    f.date_zavozu = data::textOr(row, u"date_zavozu", QString(), kObjednavkaRecord);
    f.obch_zastupce = data::textOr(row, u"obch_zastupce", QString(), kObjednavkaRecord);
    f.poznamka = data::textOr(row, u"poznamka", QString(), kObjednavkaRecord);
    f.stav = data::requireInteger(row, u"stav", kObjednavkaRecord);
    f.sleva = data::integerOr(row, u"sleva", 0, kObjednavkaRecord);
    f.cena = data::integerOr(row, u"cena", 0, kObjednavkaRecord);
    return Objednavka(std::move(f));
}

data::Row Objednavka::toMap(ToMapOptions options) const {
    data::Row row;
    // Leaving out the key lets the database assign it.
    if (!options.dropId)
        row.set(QStringLiteral("id_objed"), m_f.id_objed);
    // Referenced records are written by their ids only; goods and custom products are not part of
    // this row.
    row.set(QStringLiteral("id_karty"), m_f.karta.id_karty());
    row.set(QStringLiteral("id_to"), m_f.to.id_to());
    row.set(QStringLiteral("id_velkoobchod"), m_f.velkoobchod.id());
    row.set(QStringLiteral("time_navstevy"), m_f.time_navstevy);
    row.set(QStringLiteral("date_zavozu"), m_f.date_zavozu);
    row.set(QStringLiteral("obch_zastupce"), m_f.obch_zastupce);
    row.set(QStringLiteral("poznamka"), m_f.poznamka);
    row.set(QStringLiteral("stav"), m_f.stav);
    row.set(QStringLiteral("sleva"), m_f.sleva);
    row.set(QStringLiteral("cena"), m_f.cena);
    return row;
}

Objednavka Objednavka::copyWith(const ObjednavkaChanges& c) const {
    ObjednavkaFields f = m_f;
    if (c.to)
        f.to = *c.to;
    if (c.velkoobchod)
        f.velkoobchod = *c.velkoobchod;
    // Changes can replace goods and custom products but never make them absent again; fromPartial
    // can.
    if (c.zbozi)
        f.zbozi = c.zbozi;
    if (c.ostatni)
        f.ostatni = c.ostatni;
    f.time_navstevy = c.time_navstevy.value_or(f.time_navstevy);
    f.date_zavozu = c.date_zavozu.value_or(f.date_zavozu);
    f.poznamka = c.poznamka.value_or(f.poznamka);
    f.sleva = c.sleva.value_or(f.sleva);
    f.cena = c.cena.value_or(f.cena);
    return Objednavka(std::move(f));
}

Objednavka Objednavka::fromPartial(const Objednavka& order, TObjed to, std::optional<Zbozi> zbozi,
                                   std::optional<QList<Vyrobek>> ostatni) {
    ObjednavkaFields f = order.m_f;
    f.to = std::move(to);
    // Unlike copyWith, an absent argument here clears the field.
    f.zbozi = std::move(zbozi);
    f.ostatni = std::move(ostatni);
    return Objednavka(std::move(f));
}

std::optional<QDateTime> Objednavka::navsteva() const {
    // The negated test also rejects NaN, which fails every comparison.
    if (!(m_f.time_navstevy > 0))
        return std::nullopt;
    // Seconds become whole milliseconds: 1.0005 s gives 1000.5 and rounds to 1001.
    const double ms = std::round(m_f.time_navstevy * 1000.0); // halves away from zero
    constexpr double limitMs = 8.64e15;
    // An infinite or too large value yields nothing instead of a date-time.
    if (!std::isfinite(ms) || ms > limitMs)
        return std::nullopt;
    return QDateTime::fromMSecsSinceEpoch(qint64(ms));
}

Objednavka Objednavka::stampedNavsteva(double seconds) const {
    // Only stav 0 takes the stamp; a confirmed order keeps its recorded visit.
    if (m_f.stav != 0)
        return *this;
    ObjednavkaFields f = m_f;
    f.time_navstevy = seconds;
    return Objednavka(std::move(f));
}

bool Objednavka::empty() const {
    // Goods that were never loaded count as empty, just like a loaded empty map.
    return !m_f.zbozi || m_f.zbozi->isEmpty();
}

const Vyrobek* Objednavka::findVyrobek(qint64 vyrId) const {
    // The custom list is searched only for negative ids; with duplicate ids the first match wins,
    // and an id missing there still falls through to the catalogue.
    if (vyrId < 0 && m_f.ostatni) {
        for (const Vyrobek& v : *m_f.ostatni)
            if (v.id() == vyrId)
                return &v;
    }
    if (const auto* catalogue = m_f.to.vyrid2vyrobek())
        return catalogue->find(vyrId);
    return nullptr;
}

Vyrobek Objednavka::getVyrobek(qint64 vyrId) const {
    // Returns a copy, so the result stays valid after this order is gone, unlike findVyrobek's
    // pointer.
    if (const Vyrobek* v = findVyrobek(vyrId))
        return *v;
    throw RecordError(
        QStringLiteral("Objednavka.getVyrobek: no product %1 in order %2").arg(vyrId).arg(m_f.id_objed));
}

QList<qint64> Objednavka::getVyrobkyFor(qint64 katId, VyrSort sort) const {
    QList<qint64> ids;
    // Custom products come in their stored order; the sort argument is not used for them.
    if (katId < 0) {
        if (m_f.ostatni)
            for (const Vyrobek& v : *m_f.ostatni)
                ids.append(v.id());
        return ids;
    }
    const auto* katid2vyrobky = m_f.to.katid2vyrobky();
    const QList<OrderedVyrobek>* vyrobky = katid2vyrobky ? katid2vyrobky->find(katId) : nullptr;
    // An unknown category, or a catalogue without the map, gives an empty list.
    if (!vyrobky)
        return ids;
    for (const OrderedVyrobek& ov : *vyrobky)
        ids.append(ov.vyrobek().id());
    // stable_sort keeps the catalogue's order among ids that compare equal, meaning the same key
    // and the same name.
    std::stable_sort(ids.begin(), ids.end(),
                     [&](qint64 a, qint64 b) { return compareVyrobky(*this, sort, a, b) < 0; });
    return ids;
}

Objednavka::VyrComparator Objednavka::vyrComparator(VyrSort sort) const {
    // The comparator captures a shared copy of the order, so it can outlive this object and stays
    // cheap to copy as a std::function.
    auto self = std::make_shared<const Objednavka>(*this);
    return [self, sort](qint64 a, qint64 b) { return compareVyrobky(*self, sort, a, b); };
}

Objednavka Objednavka::withRefreshedCena() const {
    if (!m_f.zbozi)
        return *this;
    qint64 cena = 0;
    // Prices are in hundredths: 3 × 1250 + 2 × 400 gives cena 4550. An unknown product id throws
    // through getVyrobek.
    for (const auto& [vyrId, mnozstvi] : *m_f.zbozi)
        cena += mnozstvi * getVyrobek(vyrId).cena();
    return copyWith({.cena = cena});
}

Objednavka Objednavka::withOstatniFixedUp() const {
    QList<Vyrobek> ostatni;
    misc::OrderedMap<qint64, qint64> oldToNew;
    if (m_f.ostatni) {
        for (const Vyrobek& v : *m_f.ostatni) {
            // The new id depends on the position only: custom ids [-5, -2, -5] become -1, -2, -3.
            const qint64 newId = -(ostatni.size() + 1);
            // A repeated id keeps the first product, as getVyrobek resolves it.
            if (!oldToNew.contains(v.id()))
                oldToNew.insert(v.id(), newId);
            ostatni.append(v.copyWith({.id = newId}));
        }
    }

    std::optional<Zbozi> zbozi;
    if (m_f.zbozi) {
        zbozi.emplace();
        for (const auto& [vyrId, mnozstvi] : *m_f.zbozi) {
            // Catalogue goods keep their ids and their place in the goods order.
            if (vyrId >= 0) {
                zbozi->insert(vyrId, mnozstvi);
                continue;
            }
            const qint64* newId = oldToNew.find(vyrId);
            // Goods on a negative id missing from the custom list cannot be moved and stop the
            // whole renumbering.
            if (!newId)
                throw RecordError(
                    QStringLiteral("Objednavka.withOstatniFixedUp: goods of unknown custom product %1 in "
                                   "order %2")
                        .arg(vyrId)
                        .arg(m_f.id_objed));
            // Distinct old ids map to distinct new ids, so no two goods entries merge here.
            zbozi->insert(*newId, mnozstvi);
        }
    }

    // Padding continues the numbering: with two products and an ostatni_size of 4, blank products
    // -3 and -4 are added.
    while (ostatni.size() < m_f.to.ostatni_size())
        ostatni.append(Vyrobek(VyrobekFields{.id = -(ostatni.size() + 1)}));

    ObjednavkaFields f = m_f;
    f.zbozi = std::move(zbozi);
    f.ostatni = std::move(ostatni);
    return Objednavka(std::move(f));
}

bool operator==(const Objednavka& a, const Objednavka& b) {
    const ObjednavkaFields& x = a.m_f;
    const ObjednavkaFields& y = b.m_f;
    return x.id_objed == y.id_objed && x.karta == y.karta && x.to == y.to && x.velkoobchod == y.velkoobchod &&
           x.zbozi == y.zbozi && x.ostatni == y.ostatni && x.time_navstevy == y.time_navstevy &&
           x.date_zavozu == y.date_zavozu && x.obch_zastupce == y.obch_zastupce && x.poznamka == y.poznamka &&
           x.stav == y.stav && x.sleva == y.sleva && x.cena == y.cena;
}

size_t qHash(const Objednavka& o, size_t seed) noexcept {
    const ObjednavkaFields& f = o.fields();
    // An absent map contributes the constant 1 in place of the container's hash.
    const size_t zbozi = f.zbozi ? qHash(*f.zbozi) : 1;
    const size_t ostatni = f.ostatni ? qHash(*f.ostatni) : 1;
    return qHashMulti(seed, f.id_objed, f.karta, f.to, f.velkoobchod, zbozi, ostatni, f.time_navstevy,
                      f.date_zavozu, f.obch_zastupce, f.poznamka, f.stav, f.sleva, f.cena);
}
