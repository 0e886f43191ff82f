#pragma once

#include "core/data_models/karta.h"
#include "core/data_models/objednavka.h"
#include "core/data_models/vyrobek.h"
#include "core/misc/ordered_map.h"
#include "core/sqlite/sql.h"

#include <QList>
#include <QString>

#include <optional>
#include <utility>
#include <variant>
#include <vector>

// Orders with their goods (objed_zbozi) and custom products (vyrobek rows with negative keys), on an
// executor of the database thread. Writes run in one transaction (joining the caller's when one is
// open) and record their operations; they leave the caches to the caller.
namespace db {

struct ObjednavkyQuery {
    std::optional<QList<qint64>> ids{}; // only these orders; an empty list selects none
    std::optional<Karta> karta{};       // only this card's orders, which all get this card
    bool newFirst = true;               // by delivery date descending, else ascending
    std::optional<qint64> stav{};
};

// Orders without goods, with their card, item-less catalogue and wholesaler.
QList<Objednavka> getObjednavky(Sql& sql, const ObjednavkyQuery& query = {});
// The order's stored custom products.
QList<Vyrobek> getOstatni(Sql& sql, qint64 id_objed);
// The order with its full catalogue, goods and custom products (renumbered for the editor when
// fixupOstatni is set).
Objednavka loadFullObjed(Sql& sql, const Objednavka& objednavka, bool fixupOstatni = true);
// Each order as loadFullObjed without the renumbering, in input order; orders of one catalogue share
// one read of its items.
QList<Objednavka> loadAllFullObjed(Sql& sql, const QList<Objednavka>& objednavky);

// The sum after discount of the orders of every state in the catalogues of that (trimmed) name
// delivered in that year, leaving out one order.
qint64 sumCenaTOYear(Sql& sql, const QString& toJmeno, int year, qint64 skipIdObjed);
// The earliest and latest delivery date over all orders; the default for each when there is none.
std::pair<QString, QString> objednavkaRange(Sql& sql, const QString& defaultDate);

// Stores the order (a new key for id_objed -1) with its goods and custom products; returns the key.
qint64 saveObjednavka(Sql& sql, const Objednavka& objednavka);
// Saves a new order, or a stored one only while it is stored unsent (stav 0); nothing when it was
// confirmed or deleted meanwhile, here or on another device.
std::optional<qint64> saveUnsentObjednavka(Sql& sql, const Objednavka& objednavka);
// Stores the custom products that the goods order at least once, reusing an equal stored product;
// returns the map from the editor's product id to the stored id.
misc::OrderedMap<qint64, qint64> saveOstatni(Sql& sql, const QList<Vyrobek>& ostatni, const Zbozi& zbozi);
void saveZbozi(Sql& sql, qint64 id_objed, const Zbozi& zbozi);
void rmZbozi(Sql& sql, qint64 id_objed);
void rmObjednavka(Sql& sql, const Objednavka& objednavka);
// Deletes the order only while it is stored unsent (stav 0); false when it was confirmed or deleted
// meanwhile, here or on another device, and nothing was deleted.
bool rmUnsentObjednavka(Sql& sql, const Objednavka& objednavka);
// Reopens a sent order (stav 0).
void objednavkaStav(Sql& sql, const Objednavka& objednavka);
// Reopens the order only while it is stored confirmed (stav 1); false when it was reopened or deleted
// meanwhile, and nothing was changed.
bool reopenConfirmedObjednavka(Sql& sql, const Objednavka& objednavka);
// Confirms sent orders (stav 1).
void objednavkaStavBatch(Sql& sql, const QList<qint64>& ids);

// The order as the server's confirm_OBJED takes it; members in the order the server expects.
struct ObjedHeader {
    qint64 id_to = 0;
    QString poznamka{};
    qint64 cena = 0; // before discount
    qint64 sleva = 0;
    QString date_zavozu{};
    double time_navstevy = 0;
    QString jmeno{};
    QString ico{};
    QString fak_adr{};
    QString tel1{};
    QString dod_adr{};
    QString velkoobchod{}; // the wholesaler's name
    QString velkoobchod_mail{};
    qint64 velkoobchod_output_flags = 0;

    friend bool operator==(const ObjedHeader&, const ObjedHeader&) = default;
};

struct OstatniVyrobekExport {
    qint64 id_vyrobku = 0;
    std::variant<qint64, QString> cislo_vyrobku{}; // "" for a product without a number
    QString jmeno{};
    QString obsah_baleni{};
    QString ks_ktn{};
    qint64 cena = 0;

    friend bool operator==(const OstatniVyrobekExport&, const OstatniVyrobekExport&) = default;
};

struct ObjednavkaExport {
    std::vector<std::pair<qint64, qint64>> zbozi_mnozstvi{}; // id_vyrobku, mnozstvi as stored
    ObjedHeader objed_header{};
    std::vector<OstatniVyrobekExport> ostatni_vyrobky{};

    friend bool operator==(const ObjednavkaExport&, const ObjednavkaExport&) = default;
};

// The header from the order as given; goods and custom products as stored.
ObjednavkaExport exportObjednavka(Sql& sql, const Objednavka& objednavka);

} // namespace db
