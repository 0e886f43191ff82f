/*
 * Reads an open database into comparable text tables and lists the differences between two such
 * table sets. snapshot maps each row's local key to its global identifier through sync_gid and
 * writes every value through normText, so integer and real columns give the same text. Order lines
 * are folded into one sorted "key=quantity" text, with custom products (negative ids) keyed by
 * their fields in the same "ost:" form that lineKeyText builds from an operation's line key. This
 * lets lines read from the tables be matched against lines taken from the log. differences walks
 * the union of sections and keys and reports mismatches up to a limit.
 */
#include "convergence_tables.h"

#include <QHash>
#include <QSet>

namespace conv {

namespace {

// Fixed notation with six decimals, so qint64 5 and double 5.0 both give "5.000000"; this is what
// lets integer and real columns compare equal.
QString number(double d) {
    return QString::number(d, 'f', 6);
}

// std::map iterates in key order, so the result does not depend on insertion order:
// {"cat:2.000000": "1.000000", "cat:9.000000": "3.000000"} gives
// "cat:2.000000=1.000000;cat:9.000000=3.000000". An empty map gives the empty text.
QString joinLines(const std::map<QString, QString>& lines) {
    QStringList parts;
    for (const auto& [key, qty] : lines)
        parts << key + QLatin1Char('=') + qty;
    return parts.join(QLatin1Char(';'));
}

// Local key -> gid of one entity type; keys bound to several gids are left out and reported.
QHash<qint64, QString> bindings(db::Sql& sql, const QString& etype, QStringList& anomalies) {
    // When a local key appears twice, insert keeps the gid of the later row and the key is noted
    // in `ambiguous`.
    QHash<qint64, QString> out;
    QSet<qint64> ambiguous;
    for (const data::Row& row :
         sql.select(QStringLiteral("SELECT local_id, gid FROM sync_gid WHERE etype = ?"), {etype})) {
        // A NULL local_id counts as key 0.
        const qint64 key = row.integer(u"local_id").value_or(0);
        if (out.contains(key))
            ambiguous.insert(key);
        out.insert(key, row.text(u"gid").value_or(QString()));
    }
    // `ambiguous` is a set, so a key bound three times still yields one anomaly line.
    for (const qint64 key : ambiguous)
        anomalies << QStringLiteral("%1 key %2 is bound to several identifiers").arg(etype).arg(key);
    return out;
}

} // namespace

// NULL and any alternative not handled below fall through to the empty text, so NULL and ''
// compare equal. Blobs are read as UTF-8.
QString normText(const data::SqlValue& v) {
    if (const auto* i = std::get_if<qint64>(&v))
        return number(double(*i));
    if (const auto* d = std::get_if<double>(&v))
        return number(*d);
    if (const auto* s = std::get_if<QString>(&v))
        return *s;
    if (const auto* b = std::get_if<QByteArray>(&v))
        return QString::fromUtf8(*b);
    return QString();
}

// Numbers are tried first, so a numeric operation value matches an integer or real table column.
// Tuples, maps and other values fall back to synchro::toText.
QString normText(const synchro::Value& v) {
    double d = 0;
    if (v.toDouble(d))
        return number(d);
    if (const QString* s = v.text())
        return *s;
    if (v.isNull())
        return QString();
    return synchro::toText(v);
}

// The key is a two-item tuple. With "cat" first it names a catalogue product: ("cat", 7) gives
// "cat:7.000000". Otherwise the second item is a tuple of (name, value) pairs. A malformed key
// gives "?" plus its text, which never equals a key built by snapshot.
QString lineKeyText(const synchro::Value& lineKey) {
    const synchro::Tup* key = lineKey.tup();
    if (!key || key->items.size() != 2)
        return QStringLiteral("?") + synchro::toText(lineKey);
    if (key->items[0].isText(u"cat"))
        return QStringLiteral("cat:") + normText(key->items[1]);
    QStringList parts;
    const synchro::Tup* pairs = key->items[1].tup();
    // This order must match the column order in snapshot's customProducts, with cislo there read
    // from cislo_vyrobku; otherwise the same product would get two different keys. A field with no
    // pair stays an empty part.
    for (const char* name : {"cislo", "jmeno", "obsah_baleni", "ks_ktn", "cena"}) {
        QString value;
        // If several pairs carry the same name, the last one wins.
        if (pairs)
            for (const synchro::Value& pair : pairs->items)
                if (const synchro::Tup* p = pair.tup();
                    p && p->items.size() == 2 && p->items[0].isText(QString::fromLatin1(name)))
                    value = normText(p->items[1]);
        parts << value;
    }
    return QStringLiteral("ost:") + parts.join(QLatin1Char('|'));
}

// snapshot dereferences row.find for each listed name without a check, so every name is expected
// to be a column of the table. expectEdit in the world uses the same lists to decide which fields
// an edit changed.
const QStringList& kartaColumns() {
    static const QStringList c{"jmeno",   "ico",     "tel1",     "tel2",  "tel3",         "fak_adr",
                               "dod_adr", "vedouci", "poznamka", "flags", "time_upraveno"};
    return c;
}
const QStringList& poznColumns() {
    static const QStringList c{"poznamka", "time_zadano", "date_final", "stav"};
    return c;
}
const QStringList& orderColumns() {
    static const QStringList c{"date_zavozu", "poznamka", "sleva", "cena", "obch_zastupce", "time_navstevy"};
    return c;
}
const QStringList& voColumns() {
    static const QStringList c{"jmeno", "priorita", "enabled", "mail", "marze", "output_flags", "tyden"};
    return c;
}

Snapshot snapshot(db::Sql& sql) {
    Snapshot out;
    // Wholesalers get no binding: they are keyed by name below, because the projection merges
    // wholesalers of one name.
    const QHash<qint64, QString> karty = bindings(sql, QStringLiteral("karta"), out.anomalies);
    const QHash<qint64, QString> pozn = bindings(sql, QStringLiteral("pozn"), out.anomalies);
    const QHash<qint64, QString> orders = bindings(sql, QStringLiteral("order"), out.anomalies);
    // A NULL id_karty (a reminder or order without a card) gives the empty text. A key with no
    // binding gives an "unbound N" text, which then differs from any expected gid.
    auto kartaGid = [&](const data::Row& row) {
        const auto key = row.integer(u"id_karty");
        return key ? karty.value(*key, QStringLiteral("unbound %1").arg(*key)) : QString();
    };
    // A row whose key has no binding is reported, and the empty result tells the caller to skip
    // it.
    auto keyed = [&](const QString& etype, const QHash<qint64, QString>& bound, const data::Row& row,
                     QStringView keyColumn) -> QString {
        const qint64 key = row.integer(keyColumn).value_or(0);
        if (!bound.contains(key)) {
            out.anomalies << QStringLiteral("%1 row %2 has no identifier").arg(etype).arg(key);
            return QString();
        }
        return bound.value(key);
    };

    for (const data::Row& row : sql.select(QStringLiteral("SELECT * FROM karta"))) {
        const QString gid = keyed(QStringLiteral("karta"), karty, row, u"id_karty");
        if (gid.isEmpty())
            continue;
        Columns& c = out.tables[QStringLiteral("karta")][gid];
        for (const QString& column : kartaColumns())
            c[column] = normText(*row.find(column));
    }
    for (const data::Row& row : sql.select(QStringLiteral("SELECT * FROM poznamka"))) {
        const QString gid = keyed(QStringLiteral("pozn"), pozn, row, u"id_pozn");
        if (gid.isEmpty())
            continue;
        Columns& c = out.tables[QStringLiteral("pozn")][gid];
        for (const QString& column : poznColumns())
            c[column] = normText(*row.find(column));
        c[QStringLiteral("karta")] = kartaGid(row);
    }

    // Custom products have negative ids; each is mapped to its "ost:" key so that order lines can
    // refer to it by content rather than by id.
    QHash<qint64, QString> customProducts;
    for (const data::Row& row : sql.select(QStringLiteral("SELECT * FROM vyrobek WHERE id_vyrobku < 0"))) {
        QStringList parts;
        for (const char* column : {"cislo_vyrobku", "jmeno", "obsah_baleni", "ks_ktn", "cena"})
            parts << normText(*row.find(QString::fromLatin1(column)));
        customProducts.insert(row.integer(u"id_vyrobku").value_or(0),
                              QStringLiteral("ost:") + parts.join(QLatin1Char('|')));
    }
    // LEFT JOIN keeps an order whose wholesaler row is missing; vo_jmeno is then NULL and reads as
    // empty. The wholesaler is referenced by name, matching the way velkoobchod rows are keyed.
    for (const data::Row& row :
         sql.select(QStringLiteral("SELECT o.*, v.jmeno AS vo_jmeno FROM objednavka o LEFT JOIN velkoobchod "
                                   "v USING (id_velkoobchod)"))) {
        const QString gid = keyed(QStringLiteral("order"), orders, row, u"id_objed");
        if (gid.isEmpty())
            continue;
        Columns& c = out.tables[QStringLiteral("order")][gid];
        for (const QString& column : orderColumns())
            c[column] = normText(*row.find(column));
        // id_to, the card, the wholesaler and stav are added on top of orderColumns; the
        // expected-table comparison in the world ignores stav.
        c[QStringLiteral("id_to")] = normText(*row.find(u"id_to"));
        c[QStringLiteral("karta")] = kartaGid(row);
        c[QStringLiteral("velkoobchod")] = normText(*row.find(u"vo_jmeno"));
        c[QStringLiteral("stav")] = normText(*row.find(u"stav"));
        std::map<QString, QString> lines;
        for (const data::Row& line :
             sql.select(QStringLiteral("SELECT id_vyrobku, mnozstvi FROM objed_zbozi WHERE id_objed = ?"),
                        {row.integer(u"id_objed").value_or(0)})) {
            const qint64 product = line.integer(u"id_vyrobku").value_or(0);
            // A catalogue product 42 gives "cat:42.000000", the same text lineKeyText makes from
            // ("cat", 42). An unknown negative id gives "missing -3" instead.
            const QString key =
                product > 0 ? QStringLiteral("cat:") + number(double(product))
                            : customProducts.value(product, QStringLiteral("missing %1").arg(product));
            // Two lines mapping to one key are reported, and the later quantity is kept.
            if (lines.count(key))
                out.anomalies << QStringLiteral("order %1 has two lines of %2").arg(gid, key);
            lines[key] = normText(*line.find(u"mnozstvi"));
        }
        c[QStringLiteral("lines")] = joinLines(lines);
    }
    for (const data::Row& row : sql.select(QStringLiteral("SELECT * FROM velkoobchod"))) {
        Columns c;
        for (const QString& column : voColumns())
            c[column] = normText(*row.find(column));
        // Rows are keyed by jmeno, so a second row of the same name overwrites the first without
        // an anomaly.
        out.tables[QStringLiteral("velkoobchod")][c[QStringLiteral("jmeno")]] = c;
    }
    return out;
}

// Columns are taken from the first set only, so a column present only in the second is not
// reported. ignoredColumns likewise applies to names found in the first.
QStringList differences(const Tables& a, const Tables& b, const std::set<QString>& ignoredColumns,
                        int limit) {
    QStringList out;
    auto note = [&](const QString& line) {
        if (out.size() < limit)
            out << line;
    };
    std::set<QString> sections;
    for (const auto& [s, _] : a)
        sections.insert(s);
    for (const auto& [s, _] : b)
        sections.insert(s);
    // A section missing from one set is compared against this empty map, so all of its keys are
    // reported as "only in" the other set.
    static const std::map<QString, Columns> none;
    for (const QString& section : sections) {
        const auto& ea = a.count(section) ? a.at(section) : none;
        const auto& eb = b.count(section) ? b.at(section) : none;
        for (const auto& [key, ca] : ea) {
            const auto it = eb.find(key);
            if (it == eb.end()) {
                note(QStringLiteral("%1 %2: only in the first").arg(section, key));
                continue;
            }
            for (const auto& [column, va] : ca) {
                if (ignoredColumns.count(column))
                    continue;
                const auto vb = it->second.find(column);
                // A column the second set lacks is shown as "<missing>", which differs even from
                // an empty first value.
                const QString other = vb == it->second.end() ? QStringLiteral("<missing>") : vb->second;
                if (other != va)
                    note(QStringLiteral("%1 %2: %3 \"%4\" vs \"%5\"").arg(section, key, column, va, other));
            }
        }
        for (const auto& [key, _] : eb)
            if (!ea.count(key))
                note(QStringLiteral("%1 %2: only in the second").arg(section, key));
    }
    return out;
}

} // namespace conv
