#pragma once

#include "core/oplog/entity_tables.h"
#include "core/oplog/materialise.h"
#include "core/sqlite/sql.h"
#include "core/sync/projection_rows.h"

#include <QString>

#include <functional>
#include <unordered_map>
#include <vector>

namespace synchro {

// The one writer of projected rows, shared by the full rebuild (into emptied tables) and the delta
// (over the rows already there). Writes rows of materialised entities, the goods lines of orders
// with their custom products, and the search rows of cards, inside the caller's open transaction,
// on the database thread. Local keys are the caller's: the writer asks it for the keys of
// references.
class ProjectionWriter {
public:
    // The local key of the entity `ref` names in the reference register `gid`, or NULL when the row
    // is to name none.
    using RefKey = std::function<data::SqlValue(const EntityRef& ref, const Value& gid)>;

    // Custom products: all new ones (the rebuild has deleted them), or an equal stored one reused.
    enum class Products { New, Reuse };

    enum class Write {
        Insert,
        InsertOrReplace,
        InsertOrIgnore,
        InPlace, // an update of the row with the key, an insert when there is none
    };

    ProjectionWriter(db::Sql& tx, RefKey refKey, Products products);

    // The row of `table` for the entity under `key`, its references resolved.
    db::Params row(const EntityTable& table, qint64 key, const MaterialisedEntity& m);
    void write(const EntityTable& table, qint64 key, const MaterialisedEntity& m, Write how);
    // A row of a table with a guard time (Insert or InPlace), the time moved on collisions.
    void writeGuarded(const EntityTable& table, const db::Params& row, Write how);
    // Rows of a table with a guard time, inserted as they are. When two collide, `collisionLine` is
    // logged and all of them are inserted again, each through the guard.
    void insertAll(const EntityTable& table, const std::vector<db::Params>& rows,
                   const QString& collisionLine);

    // A goods line's row (product key, order key, quantity); a new custom product is written at once.
    db::Params lineRow(qint64 orderKey, const Value& lineKey, const Value& qty);
    void writeLine(qint64 orderKey, const Value& lineKey, const Value& qty);
    void writeLines(qint64 orderKey, const MaterialisedEntity& m);
    // The goods lines of an order over the stored ones: left as they are when they already hold the
    // same products and quantities in the same order, else deleted and written again.
    void replaceLines(qint64 orderKey, const MaterialisedEntity& m);
    // The card's row in karta_search (key, search text), from its name as the card's row holds it
    // (NULL for none): the card's row must be written first.
    db::Params searchRow(qint64 kartaKey, const MaterialisedEntity& m);
    void writeSearchRow(qint64 kartaKey, const MaterialisedEntity& m);

    void deleteRow(const EntityTable& table, qint64 key);
    void deleteLines(qint64 orderKey);
    // Every row the projection writes: goods lines, custom products, the entities' rows and the
    // cards' search rows.
    void deleteAll();
    // The custom products no goods line uses.
    void deleteUnusedProducts();

    // The product key of a line key: a catalogue product's id, or a custom product's key.
    qint64 productKey(const Value& lineKey);

private:
    // Statements stay prepared for the writer's life; the texts are made once, so their address names them.
    db::Statement& statement(const QString& sql);

    db::Sql& m_tx;
    RefKey m_refKey;
    Products m_products;
    std::unordered_map<Value, qint64, projection::ValueHash> m_customKeys; // line key -> product key
    qint64 m_lastCustomKey = 0; // the lowest custom product key handed out so far
    std::unordered_map<const QString*, db::Statement> m_statements;
};

} // namespace synchro
