#pragma once

#include "core/db/objednavky.h"
#include "core/remote/xml_rpc_value.h"

#include <QList>

namespace app {

// The order export as confirm_OBJED takes it: zbozi_mnozstvi, objed_header, ostatni_vyrobky.
remote::XmlRpcValue toXmlRpc(const db::ObjednavkaExport& order);
remote::XmlRpcValue toXmlRpc(const QList<db::ObjednavkaExport>& orders);

} // namespace app
