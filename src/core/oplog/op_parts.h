#pragma once

#include "core/oplog/cell.h"
#include "core/oplog/fold.h"
#include "core/oplog/kept_origins.h"
#include "core/oplog/value.h"
#include "core/oplog/written_forms.h"

#include <QString>

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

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

// Picks the key by its length and first letter, then compares the whole key once.
inline OpKey opKeyOf(std::string_view key) {
    switch (key.size()) {
    case 2:
        return key == "ts" ? OpKey::Ts : OpKey::None;
    case 3:
        if (key == "gid")
            return OpKey::Gid;
        if (key == "qty")
            return OpKey::Qty;
        if (key == "__t")
            return OpKey::TupTag;
        return key == "__s" ? OpKey::FSetTag : OpKey::None;
    case 4:
        return key == "kind" ? OpKey::Kind : key == "opid" ? OpKey::Opid : OpKey::None;
    case 5:
        switch (key.front()) {
        case 'e':
            return key == "etype" ? OpKey::Etype : key == "epoch" ? OpKey::Epoch : OpKey::None;
        case 'k':
            return key == "karta" ? OpKey::Karta : OpKey::None;
        case 'i':
            return key == "id_to" ? OpKey::IdTo : OpKey::None;
        default:
            return OpKey::None;
        }
    case 6:
        return key == "origin" ? OpKey::Origin : key == "fields" ? OpKey::Fields : OpKey::None;
    case 7:
        return key == "linekey" ? OpKey::Linekey : OpKey::None;
    case 8:
        return key == "snapshot" ? OpKey::Snapshot : OpKey::None;
    case 11:
        return key == "velkoobchod" ? OpKey::Velkoobchod : OpKey::None;
    default:
        return OpKey::None;
    }
}

// The same for a decoded key: only ASCII keys of up to 11 units can be one of them.
inline OpKey opKeyOf(QStringView key) {
    constexpr qsizetype kLongest = 11;
    if (key.size() > kLongest)
        return OpKey::None;
    char ascii[kLongest];
    for (qsizetype i = 0; i < key.size(); ++i) {
        const char16_t c = key[i].unicode();
        if (c >= 0x80)
            return OpKey::None;
        ascii[i] = char(c);
    }
    return opKeyOf(std::string_view(ascii, std::size_t(key.size())));
}

// The parts of one operation that the merge reads, as its two readers hand them over: applyOp takes
// them from a decoded operation, OpTextReader straight from the text. The texts point into the
// reader's storage; a part that is missing or of the wrong kind is null.
struct OpParts {
    const QString* gid = nullptr;
    std::optional<std::string_view> gidUtf8; // instead of gid, from the reader of texts
    std::uint64_t gidHash = 0;               // of gidUtf8, as FoldState::prefetchUtf8 gave it
    KeptOrigin origin;
    const QString* kind = nullptr;
    const QString* etype = nullptr;
    std::optional<double> ts; // none: missing or not a number

    bool fieldsIsMap = false; // "fields" is a map (not a Tup, FSet or other value)
    // Its entries in order, each name once; the names are the reader's shared texts or the keys of
    // the decoded operation, which outlive the parts.
    std::vector<std::pair<const QString*, Cell>> fields;
    std::optional<Cell> karta; // present, also with a null value
    std::optional<Cell> velkoobchod;
    Cell idTo; // null when missing
    Cell qty;
    Value epoch;
    Value linekey;
    Value snapshot;

    // What the reader of texts gives instead of a value when it is in the form this program writes; the
    // value is null then. The epoch Tup(epochTs, epochOrigin) and the canonical line key as their
    // fingerprints (see appendFingerprint) and parts, from which the value is made for a new line
    // register only; a snapshot that is a Tup of four items whose last two are FSets as its text, made
    // canonical when it is compared.
    std::string epochForm;
    Cell epochTs;
    KeptOrigin epochOrigin;
    std::string linekeyForm;
    const written::Linekey* writtenLinekey = nullptr;
    std::string_view snapshotText;
    std::string lineForm; // room for the line key's fingerprint

    Cell checkedSnapshot; // a confirmation's, made by checkParts

    // Empties every part, keeping the capacity of the field list.
    void clear() {
        gid = kind = etype = nullptr;
        origin = KeptOrigin();
        gidUtf8.reset();
        ts.reset();
        fieldsIsMap = false;
        fields.clear();
        karta.reset();
        velkoobchod.reset();
        // Most parts are null already: only those that are not are assigned.
        for (Cell* cell : {&idTo, &qty, &checkedSnapshot})
            if (!cell->isNull())
                *cell = Cell();
        for (Value* value : {&epoch, &linekey, &snapshot})
            if (!value->isNull())
                *value = Value();
        epochForm.clear();
        linekeyForm.clear();
        snapshotText = {};
    }
};

// Applies the parts with the operation's stamp ("ts", "origin"), consuming them. Throws TypeError,
// changing nothing, when "gid", "origin" or "kind" is not a text, "ts" is not a number or the
// snapshot of a confirmation is not of the shape canonContent needs.
void applyParts(FoldState& state, OpParts& parts);
// The same in two steps: the check, which throws those errors and makes a confirmation's snapshot,
// and the application of checked parts, which fails no more.
void checkParts(OpParts& parts);
void applyCheckedParts(FoldState& state, OpParts& parts);

} // namespace synchro
