#pragma once

#include "core/oplog/cell.h"
#include "core/oplog/op_parts.h"

#include <QString>
#include <QStringView>

#include <cstddef>
#include <iterator>
#include <optional>
#include <string_view>

namespace synchro {

// The keys of an operation that the merge reads. "__t" and "__s" are the tags of a Tup or FSet
// written as a map: a text holding one is a tagged value, not an operation.
enum class OpKey {
    None,
    Opid,
    Kind,
    Gid,
    Etype,
    Ts,
    Origin,
    Fields,
    Karta,
    Velkoobchod,
    IdTo,
    Linekey,
    Qty,
    Epoch,
    Snapshot,
    TupTag,
    FSetTag,
};

// How the value of a key goes into the parts of an operation (OpParts).
enum class PartKind {
    Skipped, // "opid" and every key the merge does not read
    Tag,     // "__t", "__s": holding a list, it makes the text a tagged value
    Text,    // a text, mostly a known one: into text
    Gid,
    Origin,
    Ts,
    Fields,
    Cell,        // a value as a register holds it: into cell, null when missing
    PresentCell, // the same into presentCell, which tells a null value from a missing key
    Linekey,
    Epoch,
    Snapshot,
};

// One top-level key of an operation: its name, its enumeration, its kind and the part it fills.
struct EnvelopeKey {
    std::string_view name;
    OpKey key;
    PartKind kind;
    const QString* OpParts::*text = nullptr;
    Cell OpParts::*cell = nullptr;
    std::optional<Cell> OpParts::*presentCell = nullptr;
    // The part is one of a text's longest: the reader of texts asks for the lists of the text read
    // before after it, by when that text's entity has come into the cache.
    bool prefetchesPrevious = false;
};

// Every key the merge knows, described once. A constant, so that the reader of texts dispatches on
// each key's kind and part as the compiler sees them.
inline constexpr EnvelopeKey kEnvelopeKeys[] = {
    {.name = "opid", .key = OpKey::Opid, .kind = PartKind::Skipped},
    {.name = "kind", .key = OpKey::Kind, .kind = PartKind::Text, .text = &OpParts::kind},
    {.name = "gid", .key = OpKey::Gid, .kind = PartKind::Gid},
    {.name = "etype", .key = OpKey::Etype, .kind = PartKind::Text, .text = &OpParts::etype},
    {.name = "ts", .key = OpKey::Ts, .kind = PartKind::Ts},
    {.name = "origin", .key = OpKey::Origin, .kind = PartKind::Origin},
    {.name = "fields", .key = OpKey::Fields, .kind = PartKind::Fields, .prefetchesPrevious = true},
    {.name = "karta", .key = OpKey::Karta, .kind = PartKind::PresentCell, .presentCell = &OpParts::karta},
    {.name = "velkoobchod",
     .key = OpKey::Velkoobchod,
     .kind = PartKind::PresentCell,
     .presentCell = &OpParts::velkoobchod},
    {.name = "id_to", .key = OpKey::IdTo, .kind = PartKind::Cell, .cell = &OpParts::idTo},
    {.name = "linekey", .key = OpKey::Linekey, .kind = PartKind::Linekey, .prefetchesPrevious = true},
    {.name = "qty", .key = OpKey::Qty, .kind = PartKind::Cell, .cell = &OpParts::qty},
    {.name = "epoch", .key = OpKey::Epoch, .kind = PartKind::Epoch},
    {.name = "snapshot", .key = OpKey::Snapshot, .kind = PartKind::Snapshot},
    {.name = "__t", .key = OpKey::TupTag, .kind = PartKind::Tag},
    {.name = "__s", .key = OpKey::FSetTag, .kind = PartKind::Tag},
};
inline constexpr std::size_t kEnvelopeKeyCount = std::size(kEnvelopeKeys);

// The position of a key in kEnvelopeKeys; kEnvelopeKeyCount for any other key.
std::size_t envelopeIndex(std::string_view name);
// The description of a key; a Skipped one of OpKey::None for any other key.
const EnvelopeKey& envelopeKey(std::string_view name);
// The same for a decoded key.
const EnvelopeKey& envelopeKey(QStringView name);

inline OpKey opKeyOf(std::string_view name) {
    return envelopeKey(name).key;
}

// Throws the WireError of a text whose top level is not an operation.
[[noreturn]] void throwNotAnObject();

} // namespace synchro
