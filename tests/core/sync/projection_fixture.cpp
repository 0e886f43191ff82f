/*
 * Turns projected tables into text for comparisons and seeds the catalogue that the tests' orders
 * refer to. text and joined render values so that type differences stay visible. dumpProjection
 * lists the tables exactly as stored, local keys included. rowsByGid maps each local key to its
 * global identifier through sync_gid, so databases that minted different keys compare equal.
 */
#include "core/sync/projection_fixture.h"

#include <QHash>

namespace test {

namespace {

// Each type renders distinctly: a real gets 17 significant digits and a trailing 'r', so 5.0 shows
// as "5r" and the integer 5 as "5"; strings are quoted, so an empty string differs from NULL.
QString text(const data::SqlValue& v) {
    if (std::holds_alternative<std::monostate>(v))
        return QStringLiteral("NULL");
    if (const qint64* i = std::get_if<qint64>(&v))
        return QString::number(*i);
    if (const double* d = std::get_if<double>(&v))
        return QString::number(*d, 'g', 17) + QLatin1Char('r');
    if (const QString* s = std::get_if<QString>(&v))
        return QLatin1Char('"') + *s + QLatin1Char('"');
    return QStringLiteral("<blob>");
}

// from skips that many leading columns, in column order; callers use it to drop local key columns.
QString joined(const data::Row& row, int from = 0) {
    QStringList values;
    int i = 0;
    for (const auto& column : row.columns())
        if (i++ >= from)
            values << text(column.second);
    return values.join(QLatin1Char('|'));
}

} // namespace

QStringList dumpRows(db::Sql& sql, const QString& select) {
    QStringList out;
    for (const data::Row& row : sql.select(select))
        out << joined(row);
    return out;
}

// Each block starts with its SELECT text, which projectionState uses to cut the dump where the
// search table begins.
QString dumpProjection(db::Sql& sql) {
    const QStringList selects = {
        QStringLiteral("SELECT * FROM velkoobchod ORDER BY id_velkoobchod"),
        QStringLiteral("SELECT * FROM karta ORDER BY id_karty"),
        QStringLiteral("SELECT * FROM objednavka ORDER BY id_objed"),
        QStringLiteral("SELECT * FROM objed_zbozi ORDER BY id_objed, id_vyrobku"),
        QStringLiteral("SELECT * FROM vyrobek ORDER BY id_vyrobku"),
        QStringLiteral("SELECT * FROM poznamka ORDER BY id_pozn"),
        QStringLiteral("SELECT * FROM sync_gid ORDER BY etype, gid"),
        QStringLiteral("SELECT * FROM karta_search ORDER BY id_karty"),
        QStringLiteral("SELECT hodnota FROM options WHERE nazev = 'SyncMaterializedSeq'"),
    };
    QString out;
    for (const QString& select : selects)
        out += select + QLatin1Char('\n') + dumpRows(sql, select).join(QLatin1Char('\n')) + QLatin1Char('\n');
    return out;
}

std::map<QString, QString> rowsByGid(db::Sql& sql) {
    QHash<QString, QHash<qint64, QString>> gids; // etype -> local id -> gid
    for (const data::Row& row : sql.select(QStringLiteral("SELECT etype, local_id, gid FROM sync_gid")))
        gids[*row.text(u"etype")].insert(*row.integer(u"local_id"), *row.text(u"gid"));
    // A null key gives "NULL"; a key without a binding gives etype#key, e.g. "karta#3", so unbound
    // rows still show up in the comparison.
    auto gidOf = [&gids](const QString& etype, const data::Row& row, QStringView column) {
        const std::optional<qint64> key = row.integer(column);
        if (!key)
            return QStringLiteral("NULL");
        return gids[etype].value(*key, etype + QLatin1Char('#') + QString::number(*key));
    };
    QHash<qint64, QString> voNames;
    for (const data::Row& row : sql.select(QStringLiteral("SELECT id_velkoobchod, jmeno FROM velkoobchod")))
        voNames.insert(*row.integer(u"id_velkoobchod"), row.text(u"jmeno").value_or(QString()));
    QHash<qint64, QString> products;
    // Negative ids are custom products, each identified by its columns after the id, so the local
    // id it was given does not matter.
    for (const data::Row& row : sql.select(QStringLiteral("SELECT * FROM vyrobek WHERE id_vyrobku < 0")))
        products.insert(*row.integer(u"id_vyrobku"), QStringLiteral("ost:") + joined(row, 1));
    QHash<qint64, QStringList> lines;
    for (const data::Row& row :
         sql.select(QStringLiteral("SELECT id_objed, id_vyrobku, mnozstvi FROM objed_zbozi"))) {
        const qint64 product = *row.integer(u"id_vyrobku");
        // Positive ids are catalogue products, kept by number because every database seeds the
        // same catalogue; other ids use the custom description, or "missing" when the product row
        // is absent.
        const QString what = product > 0 ? QStringLiteral("cat:%1").arg(product)
                                         : products.value(product, QStringLiteral("missing %1").arg(product));
        lines[*row.integer(u"id_objed")] << what + QLatin1Char('=') + text(*row.find(u"mnozstvi"));
    }

    std::map<QString, QString> out;
    for (const data::Row& row : sql.select(QStringLiteral("SELECT * FROM velkoobchod"))) {
        const qint64 key = *row.integer(u"id_velkoobchod");
        // Wholesalers are keyed by name; keys 1 and below also keep their number in the key, e.g.
        // " #1".
        const QString builtIn = key <= 1 ? QStringLiteral(" #%1").arg(key) : QString();
        out[QStringLiteral("vo ") + row.text(u"jmeno").value_or(QString()) + builtIn] = joined(row, 1);
    }
    for (const data::Row& row : sql.select(QStringLiteral("SELECT * FROM karta")))
        out[QStringLiteral("karta ") + gidOf(QStringLiteral("karta"), row, u"id_karty")] = joined(row, 1);
    for (const data::Row& row : sql.select(QStringLiteral(
             "SELECT id_pozn, id_karty, poznamka, time_zadano, date_final, stav FROM poznamka")))
        out[QStringLiteral("pozn ") + gidOf(QStringLiteral("pozn"), row, u"id_pozn")] =
            gidOf(QStringLiteral("karta"), row, u"id_karty") + QLatin1Char('|') + joined(row, 2);
    for (const data::Row& row : sql.select(
             QStringLiteral("SELECT id_objed, id_karty, id_velkoobchod, id_to, time_navstevy, date_zavozu, "
                            "obch_zastupce, poznamka, stav, sleva, cena FROM objednavka"))) {
        const qint64 key = *row.integer(u"id_objed");
        const std::optional<qint64> vo = row.integer(u"id_velkoobchod");
        // Sorted, so the order in which line rows were read does not matter.
        QStringList orderLines = lines.value(key);
        orderLines.sort();
        // joined(row, 3) skips id_objed, id_karty and id_velkoobchod, which are already rendered
        // as a gid and a wholesaler name.
        out[QStringLiteral("order ") + gidOf(QStringLiteral("order"), row, u"id_objed")] =
            gidOf(QStringLiteral("karta"), row, u"id_karty") + QStringLiteral("|vo=") +
            (vo ? voNames.value(*vo, QStringLiteral("missing")) : QStringLiteral("NULL")) + QLatin1Char('|') +
            joined(row, 3) + QStringLiteral("|lines=") + orderLines.join(QLatin1Char(','));
    }
    // Adds one '+' per custom product with that description, so two identical products show as
    // "++".
    for (const QString& product : std::as_const(products))
        out[QStringLiteral("vyrobek ") + product] += QLatin1Char('+');
    return out;
}

namespace {

// Catalogues 1–12 and products 1–400; product 5, for example, gets number 1005 and price 50.
void fillCatalogue(db::Sql& sql) {
    db::Statement tobjed = sql.prepare(QStringLiteral(
        "INSERT INTO tobjed (id_to, time, jmeno, enabled, ostatni_size) VALUES (?, ?, ?, 1, 0)"));
    for (qint64 id = 1; id <= 12; ++id)
        tobjed.run({id, double(1700000000 + id), QStringLiteral("Katalog %1").arg(id)});
    db::Statement vyrobek =
        sql.prepare(QStringLiteral("INSERT INTO vyrobek (id_vyrobku, cislo_vyrobku, jmeno, obsah_baleni, "
                                   "ks_ktn, cena) VALUES (?, ?, ?, '1 l', '6', ?)"));
    for (qint64 id = 1; id <= 400; ++id)
        vyrobek.run({id, id + 1000, QStringLiteral("Výrobek %1").arg(id), id * 10});
}

} // namespace

void seedCatalogue(db::Sql& sql) {
    // One transaction, so the 412 inserts commit together.
    sql.transaction([](db::Sql& tx) { fillCatalogue(tx); });
}

} // namespace test
