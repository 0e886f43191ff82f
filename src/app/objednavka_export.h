#pragma once

#include "core/db/objednavky.h"
#include "core/remote/xml_rpc_value.h"

#include <QList>

namespace app {

// The order export as confirm_OBJED takes it: zbozi_mnozstvi, objed_header, ostatni_vyrobky.
remote::XmlRpcValue toXmlRpc(const db::ObjednavkaExport& order);
remote::XmlRpcValue toXmlRpc(const QList<db::ObjednavkaExport>& orders);

// The orders among `ids` that are still unsent, as stored now and in the order of `ids`, with their
// exports.
struct PreparedSend {
    QList<qint64> ids;
    QList<db::ObjednavkaExport> exports;
};
PreparedSend prepareSend(db::Sql& sql, const QList<qint64>& ids);

} // namespace app
