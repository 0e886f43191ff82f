#pragma once

#include "core/db/katalog.h"
#include "core/remote/xml_rpc_value.h"

namespace app {

// The catalogue batch of a get_TOS answer as the data layer stores it: the members "tobjed",
// "vyrobek", "kategorie" and "to_kategorie", each a list of rows of plain values. Other members are
// left out; a missing member is left to DB::updateTOS, which refuses the batch. Throws XmlRpcError
// when the answer is not a struct, a member or a row is not a list, or a value is not one a table
// column can hold.
db::TosBatch readTosBatch(const remote::XmlRpcValue& answer);

} // namespace app
