/*
 * Builds, from the entity descriptions, the SQL texts and parameter rows that project materialised
 * entities into the user tables. Each table's insert (abort, replace, ignore), update, delete and
 * existence statements are made once on first use and returned by reference, so their addresses
 * stay stable. Row values follow rowColumns' order, with the guard's time column last so
 * insertGuarded can bump it on a uniqueness violation. Line keys are decoded into catalogue ids or
 * custom product parts, and malformed keys throw TypeError.
 */
#include "core/sync/projection_rows.h"

#include "core/oplog/type_error.h"
#include "core/oplog/wire.h"

#include <array>
#include <stdexcept>
#include <tuple>

namespace synchro::projection {

using data::SqlValue;

SqlValue columnValue(const EntityField& field, const MaterialisedEntity& m) {
    const Value& v = m.fields.get(field.name);
    switch (field.kind) {
    case FieldKind::Text:
        return v.isNull() ? SqlValue(QString()) : sqlValue(v);
    case FieldKind::Time: {
        double d = 0;
        if (v.toDouble(d))
            return d;
        return sqlValue(v);
    }
    case FieldKind::Plain:
        break;
    }
    return sqlValue(v);
}

namespace {

// The guard is the field named by guardTime, none when that name is empty.
const EntityField* guardField(const EntityTable& table) {
    return table.guardTime.isEmpty() ? nullptr : table.field(table.guardTime);
}

// n = 3 gives "?, ?, ?".
QString placeholders(qsizetype n) {
    return QStringList(n, QStringLiteral("?")).join(QStringLiteral(", "));
}

// Example: table t, columns a and b, rule Replace gives INSERT OR REPLACE INTO t (a, b) VALUES (?,
// ?).
QString insertInto(const QString& table, const QStringList& columns, Conflict rule) {
    QString sql = QStringLiteral("INSERT ");
    if (rule == Conflict::Replace)
        sql += QStringLiteral("OR REPLACE ");
    else if (rule == Conflict::Ignore)
        sql += QStringLiteral("OR IGNORE ");
    return sql + QStringLiteral("INTO %1 (%2) VALUES (%3)")
                     .arg(table, columns.join(QStringLiteral(", ")), placeholders(columns.size()));
}

// The key, then the part columns in the order of parts; customProductRow and findProductSql bind
// values in this same order.
QStringList productColumns() {
    const ProductTable& products = customProductTable();
    QStringList columns{products.key};
    for (const ProductPart& part : products.parts)
        columns << part.column;
    return columns;
}

// Accepts only Tup("ost", Tup) and returns the inner tuple. Anything else, catalogue keys
// included, throws TypeError, so callers test for a catalogue key first.
const Tup& customParts(const Value& lineKey) {
    const Tup* key = lineKey.tup();
    if (!key || key->items.size() != 2 || !key->items[0].isText(u"ost") || !key->items[1].tup())
        throw TypeError(
            ("line key is neither a catalogue nor a custom product: " + toText(lineKey)).toStdString());
    return *key->items[1].tup();
}

} // namespace

// The guard field is skipped inside the field loop and appended last, matching projectedRow value
// for value.
QStringList rowColumns(const EntityTable& table) {
    QStringList columns{table.key};
    for (const EntityRef& ref : table.refs)
        columns << ref.column;
    if (!table.catalogue.isEmpty())
        columns << table.catalogue;
    if (!table.state.isEmpty())
        columns << table.state;
    const EntityField* guard = guardField(table);
    for (const EntityField& field : table.fields)
        if (&field != guard)
            columns << field.name;
    if (guard)
        columns << guard->name;
    return columns;
}

namespace {

// Statement texts of one table; insert is indexed by the Conflict's integer value, Abort 0,
// Replace 1, Ignore 2.
struct TableStatements {
    QString insert[3]; // by Conflict
    QString update;
    QString remove;
    QString exists;
};

TableStatements statementsFor(const EntityTable& table) {
    TableStatements out;
    const QStringList columns = rowColumns(table);
    for (const Conflict rule : {Conflict::Abort, Conflict::Replace, Conflict::Ignore})
        out.insert[int(rule)] = insertInto(table.table, columns, rule);
    QStringList assignments;
    // Column i is bound as ?(i+1) and the key as ?1, so an update runs with the same Params as an
    // insert. Example: columns id, a, b give SET a = ?2, b = ?3 WHERE id = ?1.
    for (qsizetype i = 1; i < columns.size(); ++i)
        assignments << QStringLiteral("%1 = ?%2").arg(columns[i]).arg(i + 1);
    out.update = QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?1")
                     .arg(table.table, assignments.join(QStringLiteral(", ")), table.key);
    out.remove = QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(table.table, table.key);
    out.exists = QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? LIMIT 1").arg(table.table, table.key);
    return out;
}

const TableStatements& statementsOf(const EntityTable& table) {
    // Built once for all tables on the first call; the array's size is the tuple size of
    // entityTables()'s type, one slot per table.
    static const auto all = [] {
        std::array<TableStatements, std::tuple_size_v<std::decay_t<decltype(entityTables())>>> made;
        for (std::size_t i = 0; i < made.size(); ++i)
            made[i] = statementsFor(*entityTables()[i]);
        return made;
    }();
    // Tables are matched by address, not by name; a table not in entityTables() throws
    // std::invalid_argument.
    for (std::size_t i = 0; i < all.size(); ++i)
        if (entityTables()[i] == &table)
            return all[i];
    throw std::invalid_argument(("not a synchronised table: " + table.table).toStdString());
}

} // namespace

const QString& insertSql(const EntityTable& table, Conflict rule) {
    return statementsOf(table).insert[int(rule)];
}

const QString& updateSql(const EntityTable& table) {
    return statementsOf(table).update;
}

const QString& deleteSql(const EntityTable& table) {
    return statementsOf(table).remove;
}

const QString& existsSql(const EntityTable& table) {
    return statementsOf(table).exists;
}

// Values that are not null, bool, integer, real or text are stored as dumpsValue's text, so equal
// sets give equal column text.
SqlValue sqlValue(const Value& v) {
    if (v.isNull())
        return std::monostate{};
    if (const bool* b = v.boolean())
        return qint64(*b ? 1 : 0);
    if (const qint64* i = v.integer())
        return *i;
    if (const double* d = v.real())
        return *d;
    if (const QString* s = v.text())
        return *s;
    return QString::fromUtf8(dumpsValue(v));
}

// A reference to the card table reads the karta register; any other etype reads velkoobchod.
const Value& referenceOf(const MaterialisedEntity& m, const EntityRef& ref) {
    return ref.etype == kartaTable().etype ? m.karta : m.velkoobchod;
}

Value& referenceOf(MaterialisedEntity& m, const EntityRef& ref) {
    return ref.etype == kartaTable().etype ? m.karta : m.velkoobchod;
}

std::optional<QString> refGid(const Value& ref) {
    if (const QString* gid = ref.text())
        return *gid;
    return std::nullopt;
}

db::Params projectedRow(const EntityTable& table, qint64 key, const std::vector<SqlValue>& refKeys,
                        const MaterialisedEntity& m) {
    // Precondition: exactly one local key per reference of the table.
    if (refKeys.size() != table.refs.size())
        throw std::invalid_argument(
            ("row of " + table.table + ": one key per reference expected").toStdString());
    db::Params out;
    // Room for the key, the references, catalogue and state, and the fields.
    out.reserve(1 + refKeys.size() + 2 + table.fields.size());
    out.emplace_back(key);
    out.insert(out.end(), refKeys.begin(), refKeys.end());
    if (!table.catalogue.isEmpty())
        out.push_back(sqlValue(m.fields.get(table.catalogue)));
    // The state column holds 1 when the entity is confirmed, else 0.
    if (!table.state.isEmpty())
        out.emplace_back(qint64(m.isConfirmed() ? 1 : 0));
    const EntityField* guard = guardField(table);
    for (const EntityField& field : table.fields)
        if (&field != guard)
            out.push_back(columnValue(field, m));
    if (guard)
        out.push_back(columnValue(*guard, m));
    return out;
}

bool orderHasRow(const MaterialisedEntity& m) {
    return m.fields.contains(orderTable().catalogue) && !m.karta.isNull();
}

std::optional<qint64> builtInVelkoobchodKey(const QString& name) {
    if (name == u"Vlastní závoz")
        return 0;
    if (name == u"Morvane")
        return 1;
    return std::nullopt;
}

// Any key other than 0 gives the Morvane row.
MaterialisedEntity builtInVelkoobchod(qint64 key) {
    MaterialisedEntity m;
    m.type = velkoobchodTable().etype;
    if (key == 0)
        m.fields = Map{{QStringLiteral("jmeno"), QStringLiteral("Vlastní závoz")},
                       {QStringLiteral("priorita"), 0},
                       {QStringLiteral("enabled"), 0},
                       {QStringLiteral("marze"), 19},
                       {QStringLiteral("output_flags"), 0},
                       {QStringLiteral("tyden"), 0}};
    else
        m.fields = Map{{QStringLiteral("jmeno"), QStringLiteral("Morvane")},
                       {QStringLiteral("priorita"), 1},
                       {QStringLiteral("enabled"), 1},
                       {QStringLiteral("marze"), 25},
                       {QStringLiteral("output_flags"), 1},
                       {QStringLiteral("tyden"), 0}};
    return m;
}

QString velkoobchodName(const MaterialisedEntity& m) {
    const Value& name = m.fields.get(velkoobchodTable().name);
    if (const QString* text = name.text())
        return *text;
    // A null name gives the empty text; another non-text name is converted with toText.
    return name.isNull() ? QString() : toText(name);
}

std::optional<qint64> catalogueProductId(const Value& lineKey) {
    // A catalogue id may be an integer or a whole double: 12.0 gives 12, while 12.5 or a
    // non-number throws TypeError.
    if (const Tup* key = lineKey.tup(); key && key->items.size() == 2 && key->items[0].isText(u"cat")) {
        if (const qint64* id = key->items[1].integer())
            return *id;
        double d = 0;
        if (key->items[1].toDouble(d) && d == double(qint64(d)))
            return qint64(d);
        throw TypeError(("catalogue line key without a product id: " + toText(lineKey)).toStdString());
    }
    // Not a catalogue key: it must still pass as a custom key, and then no catalogue id is
    // returned.
    customParts(lineKey); // throws for a key of no kind
    return std::nullopt;
}

db::Params customProductRow(qint64 key, const Value& lineKey) {
    const ProductTable& products = customProductTable();
    // Columns start at their default value. A part missing from the key, or a pair that is not
    // (text, value), leaves its column at that default. A part name the table does not know is
    // skipped.
    db::Params out(1 + products.parts.size());
    out.front() = key;
    for (const Value& pair : customParts(lineKey).items) {
        const Tup* p = pair.tup();
        if (!p || p->items.size() != 2 || !p->items[0].text())
            continue;
        if (const ProductPart* part = products.part(*p->items[0].text()))
            out[std::size_t(1 + (part - products.parts.data()))] = sqlValue(p->items[1]);
    }
    return out;
}

const QString& insertProductSql() {
    static const QString sql = insertInto(customProductTable().table, productColumns(), Conflict::Abort);
    return sql;
}

const QString& findProductSql() {
    static const QString sql = [] {
        const ProductTable& products = customProductTable();
        // Only keys below zero are custom products. IS rather than = lets a NULL part match a NULL
        // column. Example: parts a, b give "SELECT id FROM t WHERE id < 0 AND a IS ? AND b IS ?
        // LIMIT 1".
        QString made = QStringLiteral("SELECT %1 FROM %2 WHERE %1 < 0").arg(products.key, products.table);
        for (const ProductPart& part : products.parts)
            made += QStringLiteral(" AND %1 IS ?").arg(part.column);
        return made + QStringLiteral(" LIMIT 1");
    }();
    return sql;
}

const QString& insertLineSql() {
    static const QString sql = [] {
        const LineTable& lines = *orderTable().lines;
        return insertInto(lines.table, {lines.product, lines.order, lines.quantity}, Conflict::Abort);
    }();
    return sql;
}

// Matched on SQLite's message text, case-insensitively.
bool isUniqueViolation(const std::exception& e) {
    return QString::fromUtf8(e.what()).toLower().contains(QLatin1String("unique constraint failed: "));
}

int insertGuarded(db::Statement& write, db::Params row, const QString& table) {
    // The key is kept only for the final error text.
    const SqlValue key = row.empty() ? SqlValue() : row.front();
    for (int attempt = 0; attempt < 1000; ++attempt) {
        try {
            return write.run(row);
        } catch (const db::DbError& e) {
            if (!isUniqueViolation(e))
                throw;
        }
        // The guard's time is the last value. A real or an integer is bumped by 0.001 s; anything
        // else restarts from 0. Example: 5.0 colliding twice is finally written as 5.002.
        double t = 0;
        if (const double* d = std::get_if<double>(&row.back()))
            t = *d;
        else if (const qint64* i = std::get_if<qint64>(&row.back()))
            t = double(*i);
        row.back() = t + 0.001;
    }
    QString keyText;
    if (const qint64* k = std::get_if<qint64>(&key))
        keyText = QString::number(*k);
    throw std::runtime_error(("coalesce guard exhausted for " + table + " " + keyText).toStdString());
}

} // namespace synchro::projection
