#pragma once

#include "core/oplog/ent.h"
#include "core/oplog/fold_state.h"
#include "core/oplog/type_error.h"
#include "core/oplog/value.h"

namespace synchro {

// Applies one decoded operation with its stamp ("ts", "origin"). Throws TypeError, changing
// nothing, when "gid", "origin" or "kind" is not a text or "ts" is not a number.
void applyOp(FoldState& state, Op&& op);
void applyOp(FoldState& state, const Op& op);

} // namespace synchro
