#pragma once

#include "core/oplog/lww.h"
#include "core/oplog/materialise.h"
#include "core/sqlite/sql.h"

#include <QString>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

// The wholesaler rows that the merged log makes: one rule for the full rebuild, the delta and the
// recording of local changes, so that the rows depend on the merged log alone, not on the order in
// which a device received the operations nor on what it projected before.
//
// - The live wholesaler entities of one name make one row, as the name column is unique (a missing
//   name counts as the empty text).
// - The row shows the entity with the greatest latest stamp; of equal stamps, the greater gid.
// - A built-in name ("Vlastní závoz", "Morvane") has its built-in key (0, 1); a built-in name that no
//   live entity carries has the built-in row with its preset values. No other name takes a built-in
//   key: a renamed built-in wholesaler is an ordinary one, and the built-in row comes back.
// - Any other name keeps a key bound to one of its entities, the shown one's first. A key that several
//   names could keep goes to the name whose shown entity comes first by the order above; a name left
//   without a key gets a new one.
namespace synchro {

// An entity a row may show, with the greatest stamp over its registers.
struct VoCandidate {
    QString gid;
    std::optional<Stamp> latest;
};

// The row shows `a` rather than `b`.
bool shownBefore(const VoCandidate& a, const VoCandidate& b);

bool isBuiltInVelkoobchodKey(qint64 key);
// A row of this name may stand under this key: a built-in name under its own key, any other name
// under any key but the built-in ones.
bool velkoobchodKeyFits(qint64 key, const QString& name);

// One row: its name, its key and its entities, the shown one first.
struct VoRow {
    QString name;
    qint64 key = 0;
    std::vector<QString> gids;
};

struct VoRowInputs {
    // The latest stamp of an entity; asked only where it decides something.
    std::function<std::optional<Stamp>(const QString& gid)> latest;
    // The key bound to an entity on this device.
    std::function<std::optional<qint64>(const QString& gid)> bound;
    // A key never bound to any wholesaler, and not 0 or 1.
    std::function<qint64()> mint;
};

// The rows of the live wholesaler entities, given as (gid, name) in fold order; the rows come in the
// order of their first entity, and new keys are minted in that order.
std::vector<VoRow> velkoobchodRows(const std::vector<std::pair<QString, QString>>& live,
                                   const VoRowInputs& in);

// The live wholesaler entities bound to `key`, folded from the log: the entities the row under that
// key stands for, the shown one first.
std::vector<std::pair<QString, MaterialisedEntity>> velkoobchodEntities(db::Sql& sql, qint64 key);

} // namespace synchro
