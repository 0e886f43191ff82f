/*
 * Writes materialised entities into the user tables inside one transaction. Rows are built with
 * the projection_rows helpers, each reference turned into a local key by the caller's RefKey
 * callback. Prepared statements are cached by SQL string address for the writer's life. Order
 * lines are written after their order's row, with each line's product resolved to a catalogue id
 * or a custom product key. Custom products are created below zero and, under Products::Reuse,
 * matched against stored ones first. The writer also rebuilds a card's search row and clears the
 * tables in an order the foreign keys accept.
 */
#include "core/sync/projection_writer.h"

#include "core/misc/text.h"
#include "core/sync/batch_insert.h"
#include "core/sync/sync_log.h"

#include <algorithm>

namespace synchro {

using namespace projection;
using data::SqlValue;

namespace {

// InPlace falls back to a plain insert when its update touches no row, so it shares Abort with
// Insert.
Conflict conflictOf(ProjectionWriter::Write how) {
    switch (how) {
    case ProjectionWriter::Write::InsertOrReplace:
        return Conflict::Replace;
    case ProjectionWriter::Write::InsertOrIgnore:
        return Conflict::Ignore;
    case ProjectionWriter::Write::Insert:
    case ProjectionWriter::Write::InPlace:
        break;
    }
    return Conflict::Abort;
}

} // namespace

ProjectionWriter::ProjectionWriter(db::Sql& tx, RefKey refKey, Products products)
    : m_tx(tx)
    , m_refKey(std::move(refKey))
    , m_products(products) {
    // Example: stored keys -3 and 5 give MIN -3, so the next custom key is -4; with only positive
    // keys, or none, the start is 0 and the first new key is -1.
    if (m_products == Products::Reuse) {
        // New custom products go below every stored key, -1 when there is none yet.
        const ProductTable& table = customProductTable();
        const std::optional<data::Row> lowest = m_tx.selectOne(
            QStringLiteral("SELECT COALESCE(MIN(%1), 0) m FROM %2").arg(table.key, table.table));
        m_lastCustomKey = std::min<qint64>(0, lowest ? lowest->integer(u"m").value_or(0) : 0);
    }
}

db::Params ProjectionWriter::row(const EntityTable& table, qint64 key, const MaterialisedEntity& m) {
    std::vector<SqlValue> refKeys;
    refKeys.reserve(table.refs.size());
    for (const EntityRef& ref : table.refs)
        refKeys.push_back(m_refKey(ref, referenceOf(m, ref)));
    return projectedRow(table, key, refKeys, m);
}

void ProjectionWriter::write(const EntityTable& table, qint64 key, const MaterialisedEntity& m, Write how) {
    const db::Params values = row(table, key, m);
    // An update of zero rows means no row has the key yet, so the call falls through to an insert.
    if (how == Write::InPlace && statement(updateSql(table)).run(values) > 0)
        return;
    statement(insertSql(table, conflictOf(how))).run(values);
}

void ProjectionWriter::writeGuarded(const EntityTable& table, const db::Params& row, Write how) {
    // insertGuarded bumps the guard's time on a uniqueness violation for the update as well as for
    // the insert.
    if (how == Write::InPlace && insertGuarded(statement(updateSql(table)), row, table.table) > 0)
        return;
    insertGuarded(statement(insertSql(table, conflictOf(how))), row, table.table);
}

void ProjectionWriter::insertAll(const EntityTable& table, const std::vector<db::Params>& rows,
                                 const QString& collisionLine) {
    // The batch insert is tried first. On a uniqueness violation, every row already in the table
    // is deleted, not only this batch's. Then each row is reinserted one by one through
    // insertGuarded, which moves colliding guard times apart.
    try {
        BatchInsert batch(m_tx, QStringLiteral("INSERT INTO ") + table.table, rowColumns(table));
        for (const db::Params& values : rows)
            batch.add(values);
        batch.flush();
    } catch (const db::DbError& e) {
        if (!isUniqueViolation(e))
            throw;
        qCDebug(lcSync).noquote() << collisionLine;
        m_tx.exec(QStringLiteral("DELETE FROM %1").arg(table.table));
        db::Statement& insert = statement(insertSql(table));
        for (const db::Params& values : rows)
            insertGuarded(insert, values, table.table);
    }
}

db::Params ProjectionWriter::lineRow(qint64 orderKey, const Value& lineKey, const Value& qty) {
    const qint64 product = productKey(lineKey);
    return {product, orderKey, sqlValue(qty)};
}

void ProjectionWriter::writeLine(qint64 orderKey, const Value& lineKey, const Value& qty) {
    statement(insertLineSql()).run(lineRow(orderKey, lineKey, qty));
}

void ProjectionWriter::writeLines(qint64 orderKey, const MaterialisedEntity& m) {
    // Inserts every line without looking at stored ones; use replaceLines for an order whose lines
    // may already exist.
    for (const auto& [lineKey, qty] : m.lines)
        writeLine(orderKey, lineKey, qty);
}

void ProjectionWriter::replaceLines(qint64 orderKey, const MaterialisedEntity& m) {
    std::vector<std::pair<qint64, SqlValue>> wanted;
    wanted.reserve(m.lines.size());
    // Product keys are resolved first, which may insert new custom products before any comparison.
    for (const auto& [lineKey, qty] : m.lines)
        wanted.emplace_back(productKey(lineKey), sqlValue(qty));
    static const QString storedSql = [] {
        const LineTable& lines = *orderTable().lines;
        return QStringLiteral("SELECT %1, %2 FROM %3 WHERE %4 = ? ORDER BY rowid")
            .arg(lines.product, lines.quantity, lines.table, lines.order);
    }();
    db::Statement& stored = statement(storedSql);
    stored.reset();
    stored.bind(1, orderKey);
    std::size_t same = 0;
    bool equal = true;
    // Stored lines are compared with the wanted ones position by position, in rowid order. Any
    // difference in product key, quantity or count rewrites all lines of the order. Example:
    // stored (7, 2) against wanted (7, 2), (9, 1) differs by count.
    while (stored.step()) {
        const SqlValue product = stored.column(0);
        const qint64* key = std::get_if<qint64>(&product);
        if (same >= wanted.size() || !key || *key != wanted[same].first ||
            stored.column(1) != wanted[same].second) {
            equal = false;
            break;
        }
        ++same;
    }
    // Resetting ends the read before the same connection deletes and inserts lines.
    stored.reset();
    if (equal && same == wanted.size())
        return;
    deleteLines(orderKey);
    for (const auto& [product, qty] : wanted)
        statement(insertLineSql()).run({product, orderKey, qty});
}

db::Params ProjectionWriter::searchRow(qint64 kartaKey, const MaterialisedEntity& m) {
    // The name as the card's row holds it: a number stored in the text column reads back as text.
    SqlValue name = columnValue(*kartaTable().field(kartaTable().name), m);
    // The card's row must already be written for this read; with no row, the name stays at its
    // default value.
    if (!std::holds_alternative<QString>(name) && !std::holds_alternative<std::monostate>(name)) {
        static const QString stored = QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                                          .arg(kartaTable().name, kartaTable().table, kartaTable().key);
        db::Statement& select = statement(stored);
        select.reset();
        select.bind(1, kartaKey);
        name = select.step() ? select.column(0) : SqlValue();
        select.reset();
    }
    db::Params row(2);
    row[0] = kartaKey;
    // Only a text name is stored, stripped of diacritics; otherwise search_coll keeps its default
    // value.
    if (const QString* text = std::get_if<QString>(&name))
        row[1] = misc::removeDiacritics(*text);
    return row;
}

void ProjectionWriter::writeSearchRow(qint64 kartaKey, const MaterialisedEntity& m) {
    static const QString insert =
        QStringLiteral("INSERT OR REPLACE INTO karta_search (id_karty, search_coll) VALUES (?, ?)");
    statement(insert).run(searchRow(kartaKey, m));
}

// Keyed by the address of the SQL QString, so callers must pass strings that outlive the writer,
// such as the static statements of projection_rows.
db::Statement& ProjectionWriter::statement(const QString& sql) {
    auto it = m_statements.find(&sql);
    if (it == m_statements.end())
        it = m_statements.emplace(&sql, m_tx.prepare(sql)).first;
    return it->second;
}

void ProjectionWriter::deleteRow(const EntityTable& table, qint64 key) {
    statement(deleteSql(table)).run({key});
}

void ProjectionWriter::deleteLines(qint64 orderKey) {
    static const QString sql = [] {
        const LineTable& lines = *orderTable().lines;
        return QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(lines.table, lines.order);
    }();
    statement(sql).run({orderKey});
}

void ProjectionWriter::deleteAll() {
    // Rows that refer to others first: the foreign keys hold after every statement.
    const ProductTable& products = customProductTable();
    // Deletes lines first, then custom products (keys below zero; catalogue products stay), then
    // search rows, then the entity tables in reverse order of entityTables().
    QString batch = QStringLiteral("DELETE FROM %1; DELETE FROM %2 WHERE %3 < 0; DELETE FROM karta_search;")
                        .arg(orderTable().lines->table, products.table, products.key);
    const auto& tables = entityTables();
    for (auto it = tables.rbegin(); it != tables.rend(); ++it)
        batch += QStringLiteral(" DELETE FROM %1;").arg((*it)->table);
    m_tx.exec(batch);
}

void ProjectionWriter::deleteUnusedProducts() {
    const ProductTable& products = customProductTable();
    const LineTable& lines = *orderTable().lines;
    m_tx.execute(QStringLiteral("DELETE FROM %1 WHERE %2 < 0 AND NOT EXISTS "
                                "(SELECT 1 FROM %3 z WHERE z.%4 = %1.%2)")
                     .arg(products.table, products.key, lines.table, lines.product));
}

// A catalogue key returns its id directly. Custom keys are memoised per writer by value, so each
// distinct custom product costs at most one lookup and one insert.
qint64 ProjectionWriter::productKey(const Value& lineKey) {
    if (const std::optional<qint64> catalogue = catalogueProductId(lineKey))
        return *catalogue;
    if (auto it = m_customKeys.find(lineKey); it != m_customKeys.end())
        return it->second;
    db::Params values = customProductRow(0, lineKey);
    std::optional<qint64> key;
    if (m_products == Products::Reuse) {
        const db::Params content(values.begin() + 1, values.end());
        db::Statement& find = statement(findProductSql());
        find.reset();
        find.bindAll(content);
        if (find.step()) {
            const SqlValue stored = find.column(0);
            const qint64* storedKey = std::get_if<qint64>(&stored);
            key = storedKey ? *storedKey : 0;
        }
        find.reset();
    }
    // With no reuse match, the key one below the lowest used so far is taken and the product is
    // inserted under it.
    if (!key) {
        key = --m_lastCustomKey;
        values.front() = *key;
        statement(insertProductSql()).run(values);
    }
    m_customKeys.emplace(lineKey, *key);
    return *key;
}

} // namespace synchro
