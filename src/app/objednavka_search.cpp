/*
 * Builds a search text for each category of a catalogue and answers queries against it.
 * getSearchIndex joins each real category's product texts and its name, then normalizes the
 * result. findIn normalizes the query the same way, splits it into words and keeps the categories
 * whose text contains every word, after the pseudo categories. Because both sides are lower-cased
 * and stripped of diacritics, the match ignores case and accents. visibleSorted then orders the
 * chosen ids.
 */
#include "app/objednavka_search.h"

#include "core/misc/collation.h"
#include "core/misc/text.h"

#include <QStringList>

#include <algorithm>
#include <vector>

namespace app {

QString normalize(const QString& text) {
    return misc::removeDiacritics(text.toLower());
}

KatIndex getSearchIndex(const TObjed& to) {
    KatIndex index;
    if (!to.polozky())
        return index;
    for (const auto& [kategorie, vyrobky] : *to.polozky()) {
        // Categories with negative ids are left out of the index; findIn adds the pseudo
        // categories itself.
        if (kategorie.id_kategorie() < 0)
            continue;
        QStringList parts;
        parts.reserve(vyrobky.size() + 1);
        for (const OrderedVyrobek& placed : vyrobky)
            parts << placed.vyrobek().searchText();
        parts << kategorie.jmeno();
        index.insert(kategorie.id_kategorie(), normalize(parts.join(QLatin1Char(' '))));
    }
    return index;
}

QList<qint64> findIn(const KatIndex& index, const QString& query, const TObjed& to, bool hasHistory,
                     bool searchOnly) {
    // An empty or all-space query gives no words, and all_of over no words is true, so every
    // indexed category matches.
    const QStringList words = normalize(query).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QList<qint64> found;
    // The pseudo categories do not depend on the query, so they show for any search.
    if (to.ostatni_size() > 0)
        found << kKatOstatni;
    if (hasHistory && !searchOnly)
        found << kKatHistorie;
    for (const auto& [katId, text] : index) {
        const bool all = std::all_of(words.cbegin(), words.cend(),
                                     [&text](const QString& word) { return text.contains(word); });
        if (all)
            found << katId;
    }
    return found;
}

QList<qint64> visibleSorted(QList<qint64> ids, const TObjed& to, bool katSortByTo) {
    // Each real category's keys are looked up once, not at every comparison.
    struct Key {
        qint64 id;
        const Kategorie* kategorie; // nullptr for a pseudo category or one the catalogue does not know
        QString name;               // collation key of the lower-cased name
    };
    const auto* katid2kat = to.katid2kat();
    std::vector<Key> keys;
    keys.reserve(std::size_t(ids.size()));
    for (const qint64 id : std::as_const(ids)) {
        // A negative id, or a catalogue without a category map, gets no Kategorie and sorts with
        // the unknown ones.
        const Kategorie* k = (id >= 0 && katid2kat) ? katid2kat->find(id) : nullptr;
        // The collation key is computed once per id here, not at every comparison.
        keys.push_back({id, k, k ? misc::collStr(k->jmeno().toLower()) : QString()});
    }
    const auto before = [katSortByTo](const Key& a, const Key& b) {
        // Negative ids come first, the more negative first, so -2 precedes -1. Next come known
        // categories, then unknown ones by id. Known categories go by catalogue order when asked,
        // then by name; stable_sort keeps the input order for equal names.
        if (a.id < 0 || b.id < 0)
            return (a.id < 0 && b.id < 0) ? a.id < b.id : a.id < 0;
        if (!a.kategorie || !b.kategorie)
            return (!a.kategorie && !b.kategorie) ? a.id < b.id : b.kategorie == nullptr;
        if (katSortByTo && a.kategorie->kategorie_order() != b.kategorie->kategorie_order())
            return a.kategorie->kategorie_order() < b.kategorie->kategorie_order();
        return a.name < b.name;
    };
    std::stable_sort(keys.begin(), keys.end(), before);
    // The sorted ids are written back into the list that was passed in by value.
    for (qsizetype i = 0; i < ids.size(); ++i)
        ids[i] = keys[std::size_t(i)].id;
    return ids;
}

} // namespace app
