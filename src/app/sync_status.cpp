/*
 * Renders a status's debug text and holds the catalogue download label, built once on first use.
 */
#include "app/sync_status.h"

QString SyncStatus::toString() const {
    return QStringLiteral("SyncStatus<%1, %2>")
        .arg(m_text, m_progress ? QString::number(*m_progress) : QStringLiteral("null"));
}

const QString& catalogueSyncLabel() {
    static const QString label = QStringLiteral("Stahuji katalog transferových objednávek");
    return label;
}
