#include "core/sqlite/local_ops_revision.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace db {

LocalOpsRevision::LocalOpsRevision() {
    if (const QCoreApplication* app = QCoreApplication::instance())
        moveToThread(app->thread());
}

void LocalOpsRevision::bump() {
    const qint64 revision = ++m_value;
    // A delivery still queued when the revision goes is dropped with it.
    QMetaObject::invokeMethod(
        this, [this, revision] { emit changed(revision); }, Qt::QueuedConnection);
}

} // namespace db
