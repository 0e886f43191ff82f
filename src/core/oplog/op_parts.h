#pragma once

#include "core/oplog/cell.h"
#include "core/oplog/fold.h"
#include "core/oplog/value.h"
#include "core/oplog/written_forms.h"

#include <QString>

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace synchro {

// The parts of one operation that the merge reads, as its two readers hand them over: applyOp takes
// them from a decoded operation, OpTextReader straight from the text. The texts point into the
// reader's storage; a part that is missing or of the wrong kind is null. applyCheckedParts takes
// origins kept by the state (FoldState::origin), as the reader of texts reads them and applyParts
// keeps them.
struct OpParts {
    const QString* gid = nullptr;
    std::optional<std::string_view> gidUtf8; // instead of gid, from the reader of texts
    std::uint64_t gidHash = 0;               // of gidUtf8, as FoldState::prefetchUtf8 gave it
    const QString* origin = nullptr;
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
    const QString* epochOrigin = nullptr;
    std::string linekeyForm;
    const written::Linekey* writtenLinekey = nullptr;
    std::string_view snapshotText;
    std::string lineForm; // room for the line key's fingerprint

    Cell checkedSnapshot; // a confirmation's, made by checkParts

    // Empties every part, keeping the capacity of the field list.
    void clear() {
        gid = origin = kind = etype = epochOrigin = nullptr;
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
