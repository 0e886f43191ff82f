#pragma once

#include "core/oplog/fold.h"

#include <QByteArrayList>
#include <QByteArrayView>

#include <memory>

namespace synchro {

// Applies operation texts (JSON, UTF-8) to a fold, reading each one straight into the registers
// instead of decoding it into an operation first: the same as applyOp(state, loadsOp(text)), with
// the same errors. Keeps its buffers and the device identifiers it has seen between texts, so a fold
// should use one reader for all of its texts.
class OpTextReader {
public:
    OpTextReader();
    ~OpTextReader();
    OpTextReader(const OpTextReader&) = delete;
    OpTextReader& operator=(const OpTextReader&) = delete;

    // Throws WireError when the text does not read and TypeError when its parts are not of the kind
    // the merge needs; the state then has every text before it and nothing of this one.
    void apply(FoldState& state, QByteArrayView utf8);
    // The same for a text that another follows, which is loaded into the cache meanwhile. The text is
    // checked (and fails) at once but applied at the next call, once the next text has been read, so
    // that its entity has come into the cache by then: it must stay alive until that call. The last
    // text is given without a next one.
    void apply(FoldState& state, QByteArrayView utf8, QByteArrayView next);
    // Drops a text given with a next one and not applied yet, for a fold that is given up.
    void forgetPending();

private:
    class Impl;
    void applyPending();

    // Two readers in turn: the parts of the text waiting to be applied stay as they were read.
    std::unique_ptr<Impl> m_impls[2];
    int m_reading = 0;
    FoldState* m_pending = nullptr; // the state of a text read and not yet applied
};

// The text after texts[i], for apply's look-ahead; empty after the last.
inline QByteArrayView nextOf(const QByteArrayList& texts, qsizetype i) {
    return i + 1 < texts.size() ? QByteArrayView(texts[i + 1]) : QByteArrayView();
}

} // namespace synchro
