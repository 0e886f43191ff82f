#include "core/sync/sync_ops.h"

#include "core/oplog/canon.h"
#include "core/sync/builtin_gids.h"
#include "core/sync/projection_rows.h"
#include "core/sync/sync_store.h"
#include "core/sync/velkoobchod_rows.h"

#include <stdexcept>

namespace synchro {

namespace {

std::optional<data::Row> rowOf(db::Sql& tx, const QString& table, const QString& keyColumn, qint64 key) {
    return tx.selectOne(QStringLiteral("SELECT * FROM %1 WHERE %2 = ?").arg(table, keyColumn), {key});
}

std::optional<data::Row> rowOf(db::Sql& tx, const EntityTable& table, qint64 key) {
    return rowOf(tx, table.table, table.key, key);
}

Op opOf(const QString& kind, const QString& gid, const QString& etype) {
    Op op;
    op.reserve(8);
    op.append(QStringLiteral("kind"), kind);
    op.append(QStringLiteral("gid"), gid);
    op.append(QStringLiteral("etype"), etype);
    return op;
}

Value columnValue(const data::Row& row, QStringView column) {
    const data::SqlValue* v = row.find(column);
    return v ? valueOf(*v) : Value();
}

// The column holds what it held before the save.
bool unchanged(const std::optional<data::Row>& before, const data::Row& row, QStringView column) {
    return before && deepEq(columnValue(*before, column), columnValue(row, column));
}

// The gids of the card and wholesaler an order row names, in the order of the references; none for a
// reference without a key or row.
using RefGids = std::vector<std::pair<QString, std::optional<QString>>>;

// The references of an order operation, each only when it was found.
void appendRefs(Op& op, const RefGids& refs) {
    for (const auto& [key, gid] : refs)
        if (gid)
            op.append(key, *gid);
}

// Of the live wholesalers the row under `key` stands for: the one `named` (several wholesalers of one
// name share a row, and what names one of them keeps naming it), else the one the row shows; none
// when none of them is live.
std::optional<QString> rowVelkoobchod(db::Sql& tx, qint64 key, const Value& named) {
    const auto entities = velkoobchodEntities(tx, key);
    for (const auto& [gid, m] : entities)
        if (named.isText(gid))
            return gid;
    if (entities.empty())
        return std::nullopt;
    return entities.front().first;
}

// The merged state of a tracked order; none for an order the log does not hold.
std::optional<MaterialisedEntity> mergedOrder(SyncStore& store, qint64 idObjed) {
    const std::optional<QString> gid = store.gidForLocal(orderTable().etype, idObjed);
    const std::optional<Ent> ent = gid ? store.foldEntity(*gid) : std::nullopt;
    if (!ent)
        return std::nullopt;
    return materialiseEntity(*ent);
}

void recordLineSet(SyncStore& store, const QString& gid, const Value& lineKey, const Value& qty,
                   const Tup& epoch) {
    Op op = opOf(QStringLiteral("line.set"), gid, orderTable().etype);
    op.append(QStringLiteral("linekey"), lineKey);
    op.append(QStringLiteral("qty"), qty);
    op.append(QStringLiteral("epoch"), epoch);
    store.record(op);
}

} // namespace

Value valueOf(const data::SqlValue& v) {
    return std::visit(
        [](const auto& x) -> Value {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, std::monostate>)
                return Value();
            else if constexpr (std::is_same_v<T, QByteArray>)
                return QString::fromUtf8(x);
            else
                return Value(x);
        },
        v);
}

std::optional<data::Row> SyncOps::rowBefore(db::Sql& tx, const EntityTable& table, qint64 key) {
    return rowOf(tx, table, key);
}

void SyncOps::karta(db::Sql& tx, qint64 idKarty, const std::optional<data::Row>& before) {
    _upsert(tx, kartaTable(), idKarty, before);
}

void SyncOps::pozn(db::Sql& tx, qint64 idPozn, const std::optional<data::Row>& before) {
    _upsert(tx, poznTable(), idPozn, before);
}

void SyncOps::velkoobchod(db::Sql& tx, qint64 idVelkoobchod, const std::optional<data::Row>& before) {
    const EntityTable& table = velkoobchodTable();
    SyncStore store(tx);
    const qint64 projected = store.materializedSeq();
    _upsert(tx, table, idVelkoobchod, before);
    // A built-in key holds only its built-in name, and a built-in name only that key: the projection
    // moves such a row (and brings the built-in one back), so until it has run the tables lag the log.
    const std::optional<data::Row> row = rowOf(tx, table, idVelkoobchod);
    if (row && !velkoobchodKeyFits(idVelkoobchod, row->text(table.name).value_or(QString())))
        store.setMaterializedSeq(projected);
}

void SyncOps::_upsert(db::Sql& tx, const EntityTable& table, qint64 key,
                      const std::optional<data::Row>& before) {
    const std::optional<data::Row> row = rowOf(tx, table, key);
    if (!row)
        return;
    SyncStore store(tx);
    // A wholesaler row may stand for several wholesalers of its name: each records the change, the
    // shown one last, so that they stay one row (a rename moves them together) showing the same one.
    std::vector<QString> gids;
    if (&table == &velkoobchodTable())
        for (const auto& [gid, m] : velkoobchodEntities(tx, key))
            gids.insert(gids.begin(), gid);
    const std::optional<QString> existing = gids.empty() ? store.gidForLocal(table.etype, key) : gids.back();
    const std::optional<data::Row> noRow;
    const std::optional<data::Row>& base = existing ? before : noRow;
    const Map fields = _changed(*row, base, table);

    // A reminder without a card says so with null; a reference to a missing card says nothing.
    std::vector<std::pair<QString, Value>> refs;
    for (const EntityRef& ref : table.refs) {
        if (unchanged(base, *row, ref.column))
            continue;
        const data::SqlValue* value = row->find(ref.column);
        if (!value || data::isNull(*value))
            refs.emplace_back(ref.etype, Value());
        else if (std::optional<QString> gid =
                     _ensureRefTracked(tx, store, ref.etype, row->integer(ref.column)))
            refs.emplace_back(ref.etype, *gid);
    }

    if (gids.empty())
        gids.push_back(existing ? *existing : bindNewGid(store, table.etype, key, *row));
    for (const QString& gid : gids) {
        Op op = opOf(table.etype + (existing ? QStringLiteral(".edit") : QStringLiteral(".new")), gid,
                     table.etype);
        op.append(QStringLiteral("fields"), fields);
        for (const auto& [name, value] : refs)
            op.append(name, value);
        store.record(op);
    }
}

void SyncOps::deleteEntity(db::Sql& tx, const QString& etype, qint64 key) {
    SyncStore store(tx);
    if (const std::optional<QString> gid = store.gidForLocal(etype, key))
        store.record(opOf(etype + QStringLiteral(".delete"), *gid, etype));
}

void SyncOps::saveOrder(db::Sql& tx, qint64 idObjed, const std::optional<data::Row>& before) {
    const EntityTable& table = orderTable();
    const std::optional<data::Row> row = rowOf(tx, table, idObjed);
    if (!row)
        return;
    SyncStore store(tx);
    // The merged state before this save: references, catalogue epoch, catalogue and lines.
    const std::optional<QString> known = store.gidForLocal(table.etype, idObjed);
    const std::optional<Ent> ent = known ? store.foldEntity(*known) : std::nullopt;
    std::optional<MaterialisedEntity> current;
    if (ent)
        current = materialiseEntity(*ent);
    const std::optional<data::Row> noRow;
    const std::optional<data::Row>& base = known ? before : noRow;

    // A header names the card and the wholesaler when they changed (a new order always); of the
    // wholesalers a row stands for, the one the order's merged state names.
    RefGids refs;
    for (const EntityRef& ref : table.refs)
        if (!unchanged(base, *row, ref.column))
            refs.emplace_back(ref.etype,
                              _ensureRefTracked(tx, store, ref.etype, row->integer(ref.column),
                                                current ? projection::referenceOf(*current, ref) : Value()));
    const Map fields = _changed(*row, base, table);
    const LineMap lines = _orderLines(tx, idObjed);
    const Value idTo = columnValue(*row, table.catalogue);

    if (!known) {
        const QString gid = store.ensureGid(table.etype, idObjed);
        Op op = opOf(QStringLiteral("order.new"), gid, table.etype);
        op.append(QStringLiteral("fields"), fields);
        op.append(table.catalogue, idTo);
        appendRefs(op, refs);
        const Tup epoch = _stampOf(store.record(op));
        for (const auto& [lineKey, qty] : lines)
            recordLineSet(store, gid, lineKey, qty, epoch);
        return;
    }
    const QString& gid = *known;

    std::optional<Stamp> stamp;
    std::optional<Value> currentTo;
    LineMap currentLines;
    if (ent) {
        stamp = ent->idTo.stamp();
        if (const Value* to = current->fields.find(table.catalogue))
            currentTo = *to;
        currentLines = std::move(current->lines);
    }

    Op header = opOf(QStringLiteral("order.header.set"), gid, table.etype);
    header.append(QStringLiteral("fields"), fields);
    appendRefs(header, refs);
    store.record(header);

    if (!stamp || !currentTo || !deepEq(idTo, *currentTo)) {
        // A new catalogue starts a new epoch; the lines of the old one are left behind.
        Op setTo = opOf(QStringLiteral("order.set_to"), gid, table.etype);
        setTo.append(table.catalogue, idTo);
        const Tup epoch = _stampOf(store.record(setTo));
        for (const auto& [lineKey, qty] : lines)
            recordLineSet(store, gid, lineKey, qty, epoch);
        return;
    }

    const Tup epoch = tup(stamp->ts, stamp->origin);
    for (const auto& [lineKey, qty] : currentLines) {
        if (lines.contains(lineKey))
            continue;
        Op remove = opOf(QStringLiteral("line.remove"), gid, table.etype);
        remove.append(QStringLiteral("linekey"), lineKey);
        remove.append(QStringLiteral("epoch"), epoch);
        store.record(remove);
    }
    for (const auto& [lineKey, qty] : lines) {
        const Value* current = currentLines.find(lineKey);
        if (!current || !deepEq(*current, qty))
            recordLineSet(store, gid, lineKey, qty, epoch);
    }
}

void SyncOps::orderStav(db::Sql& tx, qint64 idObjed, qint64 stav) {
    SyncStore store(tx);
    const QString& etype = orderTable().etype;
    const std::optional<QString> gid = store.gidForLocal(etype, idObjed);
    if (!gid)
        return;
    if (stav == 1) {
        Op op = opOf(QStringLiteral("order.confirm"), *gid, etype);
        op.append(QStringLiteral("snapshot"), _orderSnapshot(tx, store, idObjed));
        store.record(op);
    } else {
        store.record(opOf(QStringLiteral("order.open"), *gid, etype));
    }
}

Map SyncOps::_pick(const data::Row& row, const EntityTable& table) {
    Map fields;
    fields.reserve(table.fields.size());
    for (const EntityField& field : table.fields) {
        Value v = canonValue(field.kind, columnValue(row, field.name));
        if (field.kind == FieldKind::Text || !v.isNull())
            fields.append(field.name, std::move(v));
    }
    return fields;
}

Map SyncOps::_changed(const data::Row& row, const std::optional<data::Row>& before,
                      const EntityTable& table) {
    if (!before)
        return _pick(row, table);
    Map fields;
    for (const EntityField& field : table.fields) {
        Value v = canonValue(field.kind, columnValue(row, field.name));
        if (!deepEq(v, canonValue(field.kind, columnValue(*before, field.name))))
            fields.append(field.name, std::move(v));
    }
    return fields;
}

std::optional<QString> SyncOps::_ensureRefTracked(db::Sql& tx, SyncStore& store, const QString& etype,
                                                  std::optional<qint64> key, const Value& named) {
    if (!key)
        return std::nullopt;
    if (etype == velkoobchodTable().etype) {
        if (std::optional<QString> live = rowVelkoobchod(tx, *key, named))
            return live;
    } else if (std::optional<QString> bound = store.gidForLocal(etype, *key)) {
        return bound;
    }
    const EntityTable* table = entityTable(etype);
    if (!table)
        throw std::invalid_argument(("SyncOps: no table of etype " + etype).toStdString());
    // A wholesaler row none of whose wholesalers is live (a built-in row with its preset values)
    // records one, so that what refers to it names a wholesaler of its row.
    const std::optional<data::Row> row = rowOf(tx, *table, *key);
    if (!row)
        return store.gidForLocal(etype, *key);
    const QString gid = bindNewGid(store, etype, *key, *row);
    Op op = opOf(etype + QStringLiteral(".new"), gid, etype);
    op.append(QStringLiteral("fields"), _pick(*row, *table));
    store.record(op);
    return gid;
}

Tup SyncOps::_stampOf(const Op& recorded) {
    return tup(recorded.get(u"ts"), recorded.get(u"origin"));
}

LineMap SyncOps::_orderLines(db::Sql& tx, qint64 idObjed) {
    LineMap lines;
    const LineTable& table = *orderTable().lines;
    db::Statement select = tx.prepare(QStringLiteral("SELECT %1, %2 FROM %3 WHERE %4 = ?")
                                          .arg(table.product, table.quantity, table.table, table.order));
    select.bind(1, idObjed);
    std::vector<std::pair<qint64, Value>> rows;
    while (select.step()) {
        const data::SqlValue product = select.column(0);
        const auto* id = std::get_if<qint64>(&product);
        rows.emplace_back(id ? *id : 0, valueOf(select.column(1)));
    }
    // Custom products are read only after the lines, so no two statements step at once.
    for (auto& [idVyrobku, qty] : rows)
        lines.set(_lineKey(tx, idVyrobku), std::move(qty));
    return lines;
}

Value SyncOps::_lineKey(db::Sql& tx, qint64 idVyrobku) {
    if (idVyrobku > 0)
        return tup(QStringLiteral("cat"), idVyrobku);
    const ProductTable& products = customProductTable();
    const std::optional<data::Row> product = rowOf(tx, products.table, products.key, idVyrobku);
    if (!product)
        throw std::runtime_error("SyncOps: the custom product " + std::to_string(idVyrobku) +
                                 " of an order line has no row");
    Tup parts;
    parts.items.reserve(products.parts.size());
    for (const ProductPart& part : products.parts)
        parts.items.emplace_back(tup(part.name, columnValue(*product, part.column)));
    return canonLinekey(tup(QStringLiteral("ost"), std::move(parts)));
}

Value SyncOps::_orderSnapshot(db::Sql& tx, SyncStore& store, qint64 idObjed) {
    const EntityTable& table = orderTable();
    const std::optional<data::Row> row = rowOf(tx, table, idObjed);
    if (!row)
        throw std::runtime_error("SyncOps: the confirmed order " + std::to_string(idObjed) + " has no row");
    // Of several wholesalers of one row, the snapshot names the one the order's merged state names,
    // so that the order stays confirmed as it merges.
    const std::optional<MaterialisedEntity> merged = mergedOrder(store, idObjed);
    MaterialisedEntity content;
    for (const EntityRef& ref : table.refs) {
        const std::optional<qint64> key = row->integer(ref.column);
        std::optional<QString> gid;
        if (ref.etype == velkoobchodTable().etype && !key)
            gid = merged ? projection::refGid(merged->velkoobchod) : std::nullopt;
        else if (ref.etype == velkoobchodTable().etype)
            gid = rowVelkoobchod(tx, *key, merged ? merged->velkoobchod : Value());
        if (!gid)
            gid = _refGid(store, ref.etype, key);
        projection::referenceOf(content, ref) = gid ? Value(*gid) : Value();
    }
    content.fields = _pick(*row, table);
    content.fields.append(table.catalogue, columnValue(*row, table.catalogue));
    content.lines = _orderLines(tx, idObjed);
    return contentOf(content);
}

std::optional<QString> SyncOps::_refGid(SyncStore& store, const QString& etype, std::optional<qint64> key) {
    if (!key)
        return std::nullopt;
    return store.gidForLocal(etype, *key);
}

} // namespace synchro
