/*
 * Reads past orders for the history and summary pages, loads them in full, builds the page's model
 * and journals any products that could not be found. Both loaders query the stored orders first
 * and then await loadAllFullObjed, so the models are built from full orders.
 */
#include "app/historie_load.h"

#include "app/app_log.h"
#include "app/spawn.h"
#include "core/db/db.h"

#include <QHash>

#include <algorithm>

namespace app {

namespace {

// Writes the line to the debug log and hands the journal write to spawn under the name `what`; an
// empty list does nothing.
void journalUnknown(const QString& what, const QList<UnknownVyrobek>& unknown) {
    if (unknown.isEmpty())
        return;
    const QString line = unknownVyrobkyLine(what, unknown);
    qCDebug(lcApp).noquote() << line;
    spawn(DB::pushIntoJournal(line), what);
}

} // namespace

QString unknownVyrobkyLine(const QString& what, const QList<UnknownVyrobek>& unknown) {
    QStringList lines;
    lines.reserve(unknown.size());
    // Each unknown product becomes "product <id> of order <id>", and the entries are joined by
    // commas after the page name.
    for (const UnknownVyrobek& u : unknown)
        lines << QStringLiteral("product %1 of order %2").arg(u.id_vyrobku).arg(u.id_objed);
    return what + QStringLiteral(": products not found, shown as unknown: ") +
           lines.join(QStringLiteral(", "));
}

QCoro::Task<Historie> loadHistorie(Karta karta, qsizetype count) {
    db::ObjednavkyQuery query{.karta = std::move(karta), .newFirst = true, .stav = 1};
    auto read = DB::getObjednavky(std::move(query));
    QList<Objednavka> latest = co_await std::move(read);
    // The list is trimmed only when it holds more than count; a negative count keeps none.
    if (latest.size() > count)
        latest.resize(std::max<qsizetype>(count, 0));
    auto load = DB::loadAllFullObjed(std::move(latest));
    QList<Objednavka> full = co_await std::move(load);
    const qsizetype used = full.size();
    // used is the number of orders actually loaded, which can be fewer than count.
    Historie historie(std::move(full), used);
    journalUnknown(QStringLiteral("HistoriePage"), historie.unknown());
    co_return historie;
}

QCoro::Task<Souhrn> loadSouhrn(QList<qint64> ids, int year, int month, QString voJmeno, QString toJmeno) {
    db::ObjednavkyQuery query{.ids = ids};
    auto read = DB::getObjednavky(std::move(query));
    QList<Objednavka> stored = co_await std::move(read);
    // In the order the opener named them: the summary lists products in the order first met.
    QHash<qint64, qsizetype> position;
    // A repeated id keeps its last position; orders whose positions are equal keep their stored
    // order under stable_sort.
    for (qsizetype i = 0; i < ids.size(); ++i)
        position.insert(ids[i], i);
    std::stable_sort(stored.begin(), stored.end(), [&](const Objednavka& a, const Objednavka& b) {
        return position.value(a.id_objed()) < position.value(b.id_objed());
    });
    auto load = DB::loadAllFullObjed(std::move(stored));
    QList<Objednavka> full = co_await std::move(load);
    Souhrn souhrn(std::move(full), year, month, std::move(voJmeno), std::move(toJmeno));
    journalUnknown(QStringLiteral("SouhrnPage"), souhrn.unknown());
    co_return souhrn;
}

} // namespace app
