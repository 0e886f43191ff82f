#pragma once

#include "core/remote/xml_rpc_value.h"

#include <QStringList>

#include <optional>

namespace synchro {

// One answer of sync_pull.
struct PullPage {
    QStringList ops; // operation texts, exactly as received
    qint64 seq = 0;  // the new watermark
    bool more = false;
};

// Reads an answer of sync_pull: a struct whose "ops" is a list of texts and whose "seq" is a number
// (taken as an integer); "more" counts only when it is true. Throws TypeError otherwise.
PullPage readPullPage(const remote::XmlRpcValue& answer);

// The progress of a pull after a page that ended at `seq`: the way from since0 to the server's head
// (or to seq when the head is unknown or not above since0), clamped to 0…1; 1 when there is no way.
double pullFraction(qint64 since0, qint64 seq, std::optional<qint64> headSeq);

} // namespace synchro
