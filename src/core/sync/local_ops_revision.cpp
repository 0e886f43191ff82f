#include "core/sync/local_ops_revision.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace synchro {

std::atomic<qint64> LocalOpsRevision::s_value{0};

LocalOpsRevision& LocalOpsRevision::instance() {
    // Never destroyed: recording may still run on the database thread while the program ends.
    static LocalOpsRevision* const one = [] {
        auto* revision = new LocalOpsRevision;
        if (const QCoreApplication* app = QCoreApplication::instance())
            revision->moveToThread(app->thread());
        return revision;
    }();
    return *one;
}

void LocalOpsRevision::bump() {
    const qint64 revision = ++s_value;
    LocalOpsRevision* target = &instance();
    QMetaObject::invokeMethod(
        target, [target, revision] { emit target->changed(revision); }, Qt::QueuedConnection);
}

} // namespace synchro
