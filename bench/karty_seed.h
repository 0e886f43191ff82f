/*
 * Holds shared name parts and a helper that writes cards 1 to n into the karta table, each with a
 * karta_search row. All rows are written in one transaction on the database DB currently uses. The
 * caller supplies the function from id to name.
 */
#pragma once
// Cards with Czech names for the benchmarks, written straight into the program's tables.
#include "core/db/db.h"
#include "core/misc/text.h"

#include "support/coro.h"

#include <QString>

#include <array>

namespace bench {

inline constexpr std::array<const char*, 12> kDruh = {
    "Potraviny", "Drogerie",    "Smíšené zboží", "Večerka",     "Pekařství", "Lékárna",
    "Květiny",   "Papírnictví", "Řeznictví",     "Samoobsluha", "Trafika",   "Železářství"};
inline constexpr std::array<const char*, 16> kObec = {
    "Brno",     "Ostrava", "Olomouc",   "Zlín",   "Jihlava", "Třebíč",  "Znojmo",       "Hodonín",
    "Kroměříž", "Přerov",  "Prostějov", "Vyškov", "Blansko", "Břeclav", "Uherský Brod", "Žďár nad Sázavou"};

// Inserts the cards 1 to n, each named jmeno(id), with their search texts.
template <typename Jmeno> void insertKarty(qint64 n, Jmeno jmeno) {
    test::run(DB::transaction([n, &jmeno](db::Sql& tx) {
        db::Statement karta = tx.prepare(QStringLiteral(
            "INSERT INTO karta (id_karty, jmeno, ico, tel1, fak_adr, dod_adr, time_upraveno, flags) VALUES "
            "(?, ?, '12345678', '+420 600 000 000', 'Hlavní 1, Brno', 'Hlavní 1, Brno', 1714557600, 1)"));
        db::Statement search =
            tx.prepare(QStringLiteral("INSERT INTO karta_search (id_karty, search_coll) VALUES (?, ?)"));
        // Each card and its search row share the same id, so the two tables stay one-to-one.
        for (qint64 id = 1; id <= n; ++id) {
            const QString name = jmeno(id);
            karta.run({id, name});
            // The search text is the name with diacritics removed by misc::removeDiacritics.
            search.run({id, misc::removeDiacritics(name)});
        }
    }));
}

} // namespace bench
