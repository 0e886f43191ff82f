#pragma once

#include "core/data_models/row.h"
#include "core/oplog/materialise.h"
#include "core/oplog/value.h"
#include "core/sqlite/sql.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace synchro {

class SyncStore;

// Records local writes of cards, reminders, wholesalers and orders as operations. Every function
// runs inside the caller's open transaction, after the caller has written the rows: it reads the
// rows back through it and records through a store over it, so rows and operations commit or roll
// back together. Any failure throws and fails the caller's transaction.
class SyncOps {
public:
    // Column lists of each entity type, in the order of its "fields" map.
    static const QStringList& kartaFields();
    static const QStringList& poznFields();
    static const QStringList& orderFields();
    static const QStringList& velkoobchodFields();

    // A card's new or edit operation (table `karta`, key `id_karty`).
    static void karta(db::Sql& tx, qint64 idKarty);
    // A reminder's new or edit operation with its card (table `poznamka`, key `id_pozn`).
    static void pozn(db::Sql& tx, qint64 idPozn);
    // The generic upsert recorder; `table`, `keyColumn` and `kartaRefColumn` are the program's own
    // names. The wholesaler save calls it with "velkoobchod", "velkoobchod", "id_velkoobchod",
    // velkoobchodFields(). Records nothing when the row does not exist.
    static void _upsert(db::Sql& tx, const QString& etype, const QString& table, const QString& keyColumn,
                        qint64 key, const QStringList& fieldList,
                        const std::optional<QString>& kartaRefColumn = std::nullopt);
    // The deletion of a row that has a global identifier; nothing for one that never had.
    static void deleteEntity(db::Sql& tx, const QString& etype, qint64 key);
    // A new order, or the header, catalogue and line changes of a known one against its merged state.
    static void saveOrder(db::Sql& tx, qint64 idObjed);
    // stav 1 confirms with a snapshot of the order's content; any other value reopens. Nothing for
    // an order without a global identifier; a confirmation of a missing order row throws.
    static void orderStav(db::Sql& tx, qint64 idObjed, qint64 stav);

    // Parts of the recording, for the callers above.
    static Map _pick(const data::Row& row, const QStringList& fieldList, QStringView etype);
    // The gid of a card or wholesaler, recording its ".new" operation first when it was stored
    // before it ever took part in synchronisation; none without a key or row.
    static std::optional<QString> _ensureRefTracked(db::Sql& tx, SyncStore& store, const QString& etype,
                                                    std::optional<qint64> key);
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
