#pragma once

#include "core/data_models/vypis.h"
#include "core/remote/xml_rpc_value.h"

namespace app {

// The monthly report as the server e-mails it: one table per ISO week, ascending, then the summary
// with the turnover per wholesaler and discount and the settlement. Money in fmtCena.
remote::XmlRpcList getVypisExport(const Vypis& vypis);

} // namespace app
