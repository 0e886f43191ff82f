#pragma once

#include <QObject>

#include <atomic>

namespace synchro {

// The count of operations recorded on this device since start. It changes on the database thread
// once the recording has committed (a recording that rolls back does not count); `changed` reaches
// listeners on the main thread as a queued signal, so a listener's query sees the recorded rows.
class LocalOpsRevision : public QObject {
    Q_OBJECT

public:
    // The one instance; it lives on the application's main thread.
    static LocalOpsRevision& instance();
    static qint64 value() { return s_value.load(); }

    // Counts one committed operation and queues `changed` with the new value.
    static void bump();

signals:
    void changed(qint64 revision);

private:
    LocalOpsRevision() = default;

    static std::atomic<qint64> s_value;
};

} // namespace synchro
