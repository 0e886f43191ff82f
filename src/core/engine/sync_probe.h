#pragma once

#include <QString>

namespace engine {

// What the version check tells the server about this device's log.
struct SyncProbe {
    QString deviceId;    // minted and stored on first use
    qint64 sinceSeq = 0; // the stored server watermark (SyncSinceSeq)

    friend bool operator==(const SyncProbe&, const SyncProbe&) = default;
};

} // namespace engine
