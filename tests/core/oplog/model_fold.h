#pragma once

#include "core/oplog/materialise.h"
#include "core/oplog/value.h"

#include <QString>

#include <map>
#include <optional>
#include <utility>
#include <vector>

// A plain model of the merge over decoded operations, written from its rules with standard
// containers and nothing of the program's fold: what the fold's result is compared with.
namespace model {

struct Reg {
    bool set = false;
    synchro::Value value;
    double ts = 0;
    QString origin;
};

struct Entity {
    std::optional<QString> etype;
    Reg deleted, karta, velkoobchod, confirmed, opened, idTo;
    std::vector<std::pair<QString, Reg>> fields;                       // in order of first write
    std::vector<std::pair<synchro::Value, std::pair<Reg, Reg>>> lines; // Tup(epoch, key) -> present, qty
};

struct Fold {
    std::vector<std::pair<QString, Entity>> entities; // in order of each gid's first operation
    std::map<QString, std::size_t> positions;
};

// Throws std::invalid_argument for an operation the merge refuses.
void apply(Fold& fold, const synchro::Op& op);

synchro::MaterialisedEntity materialise(const Entity& e);
// The greatest stamp over the set registers, as (ts, origin).
std::optional<std::pair<double, QString>> latestStamp(const Entity& e);
// The live entities with the revived cards, in fold order.
synchro::EntityMap materialiseStore(const Fold& fold);

} // namespace model
