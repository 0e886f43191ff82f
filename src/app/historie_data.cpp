/*
 * Builds the order editor's history by matching past orders' goods into the current catalogue,
 * grouping them into category sections and ordering them for display. loadHistorieData reads the
 * card's newest confirmed orders, cuts them to the wanted count, loads them in full and hands them
 * to historieFrom. historieFrom collects the quantities per current product id, builds and sorts
 * sections and their products, and then fills the four maps of HistorieData.
 */
#include "app/historie_data.h"

#include "app/app_log.h"
#include "core/db/db.h"
#include "core/misc/collation.h"

#include <QHash>

#include <algorithm>
#include <vector>

namespace app {

namespace {

// The quantities collected for one product of the catalogue.
struct Matched {
    qint64 vyrId;
    QList<qint64> quantities;
    qint64 total = 0;
};

// A section of the history: the products of one category of the catalogue, or those of none (-1).
struct Section {
    qint64 katId;
    qint64 order;    // kategorie_order, 0 when the catalogue does not know the category
    QString name;    // as stored, "" when unknown
    QString collKey; // collation key of the name
    QString heading; // the name, "Ostatní" when unknown
    std::vector<const Matched*> products;
};

} // namespace

std::optional<HistorieData> historieFrom(const TObjed& to, const QList<Objednavka>& objednavky) {
    const auto* current = to.vyrid2vyrobek();
    QHash<qint64, qint64> byCislo; // product number to product id; a later product takes the number
    if (current)
        for (const auto& [id, vyrobek] : *current)
            if (vyrobek.cislo())
                byCislo.insert(*vyrobek.cislo(), id);

    std::vector<Matched> matched; // in the order first recorded
    QHash<qint64, std::size_t> matchedAt;
    // Adds one recorded quantity to the product's entry, creating the entry on first sight;
    // matchedAt holds its index, so entries keep first-recorded order.
    const auto collect = [&](qint64 vyrId, qint64 quantity) {
        auto at = matchedAt.constFind(vyrId);
        if (at == matchedAt.cend()) {
            at = matchedAt.insert(vyrId, matched.size());
            matched.push_back({vyrId, {}});
        }
        Matched& m = matched[*at];
        m.quantities << quantity;
        m.total += quantity;
    };
    for (const Objednavka& objednavka : objednavky) {
        if (!objednavka.zbozi())
            continue;
        const auto* own = objednavka.to().vyrid2vyrobek();
        for (const auto& [vyrId, quantity] : *objednavka.zbozi()) {
            // Zero or negative quantities and negative product ids never count.
            if (quantity <= 0 || vyrId < 0)
                continue;
            if (current && current->contains(vyrId)) {
                collect(vyrId, quantity);
                continue;
            }
            // A product the current catalogue lacks is matched through the past order's own
            // catalogue by its product number; with no number, or no current product holding it,
            // the quantity is dropped.
            const Vyrobek* past = own ? own->find(vyrId) : nullptr;
            if (!past || !past->cislo())
                continue;
            const auto same = byCislo.constFind(*past->cislo());
            if (same != byCislo.cend())
                collect(*same, quantity);
        }
    }
    // Every match comes from current, directly or through byCislo, so below this point current is
    // non-null and at() finds each matched id.
    if (matched.empty())
        return std::nullopt;

    std::vector<Section> sections;
    QHash<qint64, std::size_t> sectionAt;
    for (const Matched& m : matched) {
        const std::optional<Kategorie> kat = to.vyrid2kat(m.vyrId);
        const qint64 katId = kat ? kat->id_kategorie() : -1;
        // Sections are created in the order their first product was met; a product without a
        // category joins section -1.
        auto at = sectionAt.constFind(katId);
        if (at == sectionAt.cend()) {
            at = sectionAt.insert(katId, sections.size());
            const QString name = kat ? kat->jmeno() : QString();
            sections.push_back({katId,
                                kat ? kat->kategorie_order() : 0,
                                name,
                                misc::collStr(name),
                                kat ? name : QStringLiteral("Ostatní"),
                                {}});
        }
        sections[*at].products.push_back(&m);
    }
    // Sections go by kategorie_order, then by the collated name; an unknown category sorts as
    // order 0 with the collation key of an empty name.
    std::stable_sort(sections.begin(), sections.end(), [](const Section& a, const Section& b) {
        return a.order != b.order ? a.order < b.order : a.collKey < b.collKey;
    });

    HistorieData data;
    for (Section& section : sections) {
        // Products with more recorded quantities come first, ties go to the larger total, and
        // remaining ties keep first-recorded order.
        std::stable_sort(section.products.begin(), section.products.end(),
                         [](const Matched* a, const Matched* b) {
                             return a->quantities.size() != b->quantities.size()
                                        ? a->quantities.size() > b->quantities.size()
                                        : a->total > b->total;
                         });
        data.vyrid2nadpis.insert(section.products.front()->vyrId, section.heading);
        for (const Matched* m : section.products) {
            QList<qint64> sorted = m->quantities;
            std::sort(sorted.begin(), sorted.end());
            data.vyrids << m->vyrId;
            // The usual quantity is the upper median: 5, 2, 8, 3 sorts to 2, 3, 5, 8, and index 4
            // / 2 = 2 gives 5.
            data.vyrid2obvykle.insert(m->vyrId, sorted[sorted.size() / 2]);
            // The stored record is always the current catalogue's, even for a product matched by
            // number from an older catalogue.
            data.vyrid2vyrobek.insert(m->vyrId, current->at(m->vyrId));
        }
    }
    return data;
}

QCoro::Task<std::optional<HistorieData>> loadHistorieData(TObjed to, qint64 historySize, Karta karta) {
    qCDebug(lcApp).noquote() << QStringLiteral(
                                    "loadHistorieData: karta=%1, to=%2, historySize=%3, matchByCislo=true")
                                    .arg(karta.id_karty())
                                    .arg(to.id_to())
                                    .arg(historySize);
    // Tasks are made first and awaited by name (see db::Database::call).
    auto confirmed = DB::getObjednavky(db::ObjednavkyQuery{.karta = karta, .newFirst = true, .stav = 1});
    QList<Objednavka> objednavky = co_await std::move(confirmed);
    if (objednavky.isEmpty()) {
        qCDebug(lcApp) << "loadHistorieData: no orders found";
        co_return std::nullopt;
    }
    // A negative historySize keeps no orders, and one past the count keeps them all; since the
    // list is newest first, the newest are kept.
    objednavky = objednavky.mid(0, std::clamp<qint64>(historySize, 0, objednavky.size()));
    qCDebug(lcApp).noquote()
        << QStringLiteral("loadHistorieData: processing %1 orders").arg(objednavky.size());
    auto loadFull = DB::loadAllFullObjed(std::move(objednavky));
    const QList<Objednavka> full = co_await std::move(loadFull);
    // historieFrom reads the goods and each order's own catalogue, so it needs the orders loaded
    // in full.
    std::optional<HistorieData> data = historieFrom(to, full);
    if (data)
        qCDebug(lcApp).noquote()
            << QStringLiteral("loadHistorieData: found %1 matching products").arg(data->vyrids.size());
    else
        qCDebug(lcApp) << "loadHistorieData: no matching products found";
    co_return data;
}

} // namespace app
