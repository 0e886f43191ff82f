#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QObject;

namespace synchro {

// Progress of long work: a label and a fraction from 0 to 1, or none for an indeterminate bar.
// Always called on the main thread.
using Progress = std::function<void(const QString& label, std::optional<double> fraction)>;

// Runs functions on the thread that made the relay, in the order they were posted, from any thread:
// the database thread and the fold worker report progress through it. Copies share one target; a
// function posted after the last copy is gone is dropped.
class ThreadRelay {
public:
    ThreadRelay();

    // Runs `fn` at once when called on the relay's thread, else queues it there. An exception
    // thrown by `fn` is logged, never passed on.
    void post(std::function<void()> fn) const;

private:
    std::shared_ptr<QObject> m_context;
};

// The label of every progress report of the projection.
QString projectionLabel();

} // namespace synchro
