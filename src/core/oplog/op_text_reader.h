#pragma once

#include "core/oplog/fold.h"

#include <QByteArrayList>
#include <QByteArrayView>

#include <limits>
#include <memory>

namespace synchro {

// Applies operation texts (JSON, UTF-8) to a fold, reading each one straight into the registers
// instead of decoding it into an operation first: the same as applyOp(state, loadsOp(text)), with
// the same errors. Keeps its buffers and the names it has seen between texts, so a fold should use
// one reader for all of its texts.
class OpTextReader {
public:
    OpTextReader();
    ~OpTextReader();
    OpTextReader(const OpTextReader&) = delete;
    OpTextReader& operator=(const OpTextReader&) = delete;

    // Throws WireError when the text does not read and TypeError when its parts are not of the kind
    // the merge needs; the state then has every text before it and nothing of this one.
    void apply(FoldState& state, QByteArrayView utf8);
    // Applies texts[from, from + count) in order (fewer at the end of the list) and gives the
    // position after the last one, for a fold that pauses between runs. Each text fails as apply
    // fails, the state then having every text before it.
    qsizetype apply(FoldState& state, const QByteArrayList& texts, qsizetype from = 0,
                    qsizetype count = std::numeric_limits<qsizetype>::max());

private:
    class Impl;
    // Two readers in turn: a text is applied once the next one has been read, so that its entity has
    // come into the cache by then, and its parts stay as they were read meanwhile.
    std::unique_ptr<Impl> m_impls[2];
};

} // namespace synchro
