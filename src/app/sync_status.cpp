#include "app/sync_status.h"

QString SyncStatus::toString() const {
    return QStringLiteral("SyncStatus<%1, %2>")
        .arg(m_text, m_progress ? QString::number(*m_progress) : QStringLiteral("null"));
}
