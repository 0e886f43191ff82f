/*
 * Builders for test records that fill only the fields a test passes and leave every other field at
 * the Fields struct's default. catalogue always uses id 7 by default, time 1.5e9 and name "Jaro".
 * order wraps a given TObjed in order 3 with one fixed card and one fixed wholesaler, so tests
 * usually build a catalogue first and then an order over it.
 */
#pragma once

#include "core/data_models/objednavka.h"

#include <QString>

#include <optional>

// Small records for the tests, built with only the fields a test cares about.
namespace fixture {

inline Vyrobek vyrobek(qint64 id, const QString& jmeno, std::optional<qint64> cislo = std::nullopt,
                       qint64 cena = 0) {
    return Vyrobek(VyrobekFields{.id = id, .cislo = cislo, .jmeno = jmeno, .cena = cena});
}

inline TObjed catalogue(const Polozky& polozky, qint64 ostatniSize = 0, qint64 id = 7) {
    return TObjed(
        TObjedFields{.id_to = id, .time = 1.5e9, .jmeno = "Jaro", .enabled = 1, .ostatni_size = ostatniSize},
        polozky);
}

// zbozi and ostatni stay optional, so a test can pass std::nullopt to model an order whose goods
// or custom products were not loaded.
inline Objednavka order(const TObjed& to, std::optional<Zbozi> zbozi,
                        std::optional<QList<Vyrobek>> ostatni = {}, qint64 stav = 0) {
    return Objednavka(ObjednavkaFields{
        .id_objed = 3,
        .karta = Karta(KartaFields{.id_karty = 1, .jmeno = "Pekárna"}),
        .to = to,
        .velkoobchod = Velkoobchod(VelkoobchodFields{.id = 1, .jmeno = "Morvane", .output_flags = 1}),
        .zbozi = std::move(zbozi),
        .ostatni = std::move(ostatni),
        .stav = stav,
    });
}

} // namespace fixture
