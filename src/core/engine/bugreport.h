#pragma once

#include "core/misc/clock.h"
#include "core/remote/channel.h"

#include <QCoroTask>

#include <memory>

namespace db {
class Database;
}

namespace engine {

// The start-up upload of the error journal of one database, through one server channel, with the
// upload lease read by one clock. The application owns it and keeps it alive while it runs.
class BugreportUpload {
public:
    // The clock must outlive the upload.
    BugreportUpload(std::shared_ptr<db::Database> database, remote::Channel channel,
                    const misc::Clock& clock);

    // Sends the error journal of earlier runs as one bug report (send_bugreport, 60 s) and empties it
    // up to the last row sent; true when that happened. Nothing is sent without rows, or while
    // another upload holds the 60-second lease. A failed upload keeps the journal; one that was not
    // offline is journaled itself. Database errors propagate.
    QCoro::Task<bool> handleBugreport();

private:
    std::shared_ptr<db::Database> m_database;
    remote::Channel m_channel;
    const misc::Clock& m_clock;
};

} // namespace engine
