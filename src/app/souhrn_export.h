#pragma once

#include "core/data_models/historie.h"
#include "core/remote/xml_rpc_value.h"

namespace app {

// The goods summary as generate_souhrn_unpickled takes it: a list of one map {month, year, vo, to,
// table_export}, the table with the header "Č. výrobku", "Kategorie", "Název", "Cena", "Kumulativně"
// and one row per product in the summary's order; prices with fmtCena on orange.
remote::XmlRpcValue souhrnExport(const Souhrn& souhrn);

} // namespace app
