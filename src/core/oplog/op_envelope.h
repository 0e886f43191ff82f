#pragma once

#include "core/oplog/cell.h"

#include <QString>
#include <QStringView>

#include <optional>
#include <span>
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

struct OpParts;

// One top-level key of an operation: its name, its enumeration, its kind and the part it fills.
struct EnvelopeKey {
    std::string_view name;
    OpKey key;
    PartKind kind;
    const QString* OpParts::*text = nullptr;
    Cell OpParts::*cell = nullptr;
    std::optional<Cell> OpParts::*presentCell = nullptr;
};

// Every key the merge knows, described once (op_envelope.cpp).
std::span<const EnvelopeKey> envelopeKeys();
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
