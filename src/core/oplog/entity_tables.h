#pragma once

#include <QString>
#include <QStringView>

#include <array>
#include <optional>
#include <vector>

// The synchronised entities and the tables they live in: the one description that recording,
// projection and the canonical form take their columns from. Names only; no SQL.
namespace synchro {

// How a field is held, in an operation's "fields" and in its column.
enum class FieldKind {
    Text,  // a text that is never null: null reads as ""
    Plain, // a number, a text or null, taken as it is: "" reads as null
    Time,  // seconds since 1970, stored as floating point: "" reads as null
};

struct EntityField {
    QString name; // the column, and the key in an operation's "fields"
    FieldKind kind = FieldKind::Plain;
    bool inContent = true; // orders: part of the content a confirmation takes a snapshot of
};

// A reference to another entity: its etype, which is also the operation key holding its gid, and
// the column holding its local key.
struct EntityRef {
    QString etype;
    QString column;
};

// The goods lines of an order.
struct LineTable {
    QString table;
    QString product;  // the product's key: a catalogue product, or a custom one (negative)
    QString order;    // the order's key
    QString quantity; // the line's quantity
};

// A synchronised entity and its table.
struct EntityTable {
    QString etype;
    QString table;
    QString key;                     // the integer primary key, the entity's local key
    std::vector<EntityField> fields; // in the order of an operation's "fields"
    std::vector<EntityRef> refs;     // in the order an operation names them
    // The field that names the entity: cards are searched by it; wholesalers are merged by it, as
    // their column is UNIQUE. Empty when none.
    QString name;
    // The time field of a table whose UNIQUE constraint leaves out the key: a row equal to another
    // but for its key is stored with this time a thousandth of a second later. Empty when none.
    QString guardTime;
    // Orders only:
    QString catalogue; // the catalogue's key, column and operation key ("id_to")
    QString state;     // 1 when the order shows confirmed, else 0
    std::optional<LineTable> lines;

    const EntityField* field(QStringView name) const;
    // The same, looking first at position hint: operations write fields in the table's order.
    const EntityField* field(QStringView name, std::size_t hint) const;
    const EntityRef* ref(QStringView etype) const;
};

const EntityTable& kartaTable();       // "karta": customer cards
const EntityTable& poznTable();        // "pozn": reminders, table poznamka
const EntityTable& orderTable();       // "order": orders, tables objednavka and objed_zbozi
const EntityTable& velkoobchodTable(); // "velkoobchod": wholesalers

// Every synchronised entity, each after the ones it refers to: velkoobchod, karta, order, pozn.
const std::array<const EntityTable*, 4>& entityTables();
// The table of an etype, or null for any other text.
const EntityTable* entityTable(QStringView etype);

// One part of a custom product's line key, Tup(name, value), and the column that holds it.
struct ProductPart {
    QString name;
    QString column;
    FieldKind kind = FieldKind::Plain;
};

// Custom products of order lines: rows of the product table under negative keys, identified on
// every device by their content, the parts of the line key Tup("ost", Tup(parts...)).
struct ProductTable {
    QString table;
    QString key;
    std::vector<ProductPart> parts; // in the order of the line key

    const ProductPart* part(QStringView name) const;
};

const ProductTable& customProductTable();

} // namespace synchro
