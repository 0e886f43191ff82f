#pragma once

#include "core/data_models/row.h"
#include "core/oplog/entity_tables.h"
#include "core/oplog/materialise.h"
#include "core/oplog/value.h"
#include "core/sqlite/sql.h"

#include <QString>

#include <optional>

namespace synchro {

class SyncStore;

// Records local writes of cards, reminders, wholesalers and orders as operations. Every function
// runs inside the caller's open transaction, after the caller has written the rows: it reads the
// rows back through it and records through a store over it, so rows and operations commit or roll
// back together. Any failure throws and fails the caller's transaction.
//
// A save hands in the entity's row as it was before the save wrote (`before`, read with rowBefore
// inside the same transaction; none for a new row). A new entity is recorded whole; an edit records
// only the fields and references whose value differs from `before`, a cleared non-text field as an
// explicit null, so that edits of other fields made on other devices stay.
class SyncOps {
public:
    // The entity's stored row, read by a save before it writes; none when there is none.
    static std::optional<data::Row> rowBefore(db::Sql& tx, const EntityTable& table, qint64 key);

    // The new or edit operation of a card (with its fields), a reminder (and its card) or a
    // wholesaler. Record nothing when the row does not exist.
    static void karta(db::Sql& tx, qint64 idKarty, const std::optional<data::Row>& before);
    static void pozn(db::Sql& tx, qint64 idPozn, const std::optional<data::Row>& before);
    static void velkoobchod(db::Sql& tx, qint64 idVelkoobchod, const std::optional<data::Row>& before);
    // The generic upsert recorder behind the three above.
    static void _upsert(db::Sql& tx, const EntityTable& table, qint64 key,
                        const std::optional<data::Row>& before);
    // The deletion of a row that has a global identifier; nothing for one that never had.
    static void deleteEntity(db::Sql& tx, const QString& etype, qint64 key);
    // A new order, or a known one: its header as it differs from `before`, and its catalogue and
    // line changes against its merged state.
    static void saveOrder(db::Sql& tx, qint64 idObjed, const std::optional<data::Row>& before);
    // stav 1 confirms with a snapshot of the order's content; any other value reopens. Nothing for
    // an order without a global identifier; a confirmation of a missing order row throws.
    static void orderStav(db::Sql& tx, qint64 idObjed, qint64 stav);

    // Parts of the recording, for the callers above.
    // The "fields" of a row: text fields always, other fields when they have a value.
    static Map _pick(const data::Row& row, const EntityTable& table);
    // The "fields" of an edit: those whose canonical value differs from `before`, a cleared non-text
    // field as null; all of _pick without a row before.
    static Map _changed(const data::Row& row, const std::optional<data::Row>& before,
                        const EntityTable& table);
    // The gid of a card or wholesaler, recording its ".new" operation first when it was stored
    // before it ever took part in synchronisation; none without a key or row. Of the wholesalers a
    // row stands for, the one `named` (what the referring entity's merged state names), else the
    // one the row shows.
    static std::optional<QString> _ensureRefTracked(db::Sql& tx, SyncStore& store, const QString& etype,
                                                    std::optional<qint64> key, const Value& named = {});
    static Tup _stampOf(const Op& recorded);
    static LineMap _orderLines(db::Sql& tx, qint64 idObjed);
    static Value _lineKey(db::Sql& tx, qint64 idVyrobku);
    static Value _orderSnapshot(db::Sql& tx, SyncStore& store, qint64 idObjed);
    // Lookup only: the bound gid, or none.
    static std::optional<QString> _refGid(SyncStore& store, const QString& etype, std::optional<qint64> key);
};

// An SQL value as an operation value (a blob reads as UTF-8 text).
Value valueOf(const data::SqlValue& v);

} // namespace synchro
