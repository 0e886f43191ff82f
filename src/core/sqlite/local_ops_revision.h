#pragma once

#include <QObject>

#include <atomic>

namespace db {

// The count of operations recorded on this device in one database since it was opened, owned by that
// database. It changes on the database thread once the recording has committed (a recording that
// rolls back does not count); `changed` reaches listeners on the main thread as a queued signal, so
// a listener's query sees the recorded rows.
class LocalOpsRevision : public QObject {
    Q_OBJECT

public:
    // Lives on the application's main thread.
    LocalOpsRevision();

    qint64 value() const { return m_value.load(); }

    // Counts one committed operation and queues `changed` with the new value. Any thread.
    void bump();

signals:
    void changed(qint64 revision);

private:
    std::atomic<qint64> m_value{0};
};

} // namespace db
