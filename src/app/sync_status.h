#pragma once

#include <QMetaType>
#include <QObject>
#include <QString>
#include <QVariant>

#include <optional>

// The text and progress of a running synchronisation or onboarding step; no progress means an
// indeterminate bar.
class SyncStatus {
    Q_GADGET
    Q_PROPERTY(QString text READ text CONSTANT)
    Q_PROPERTY(QVariant progress READ progressValue CONSTANT) // empty (undefined in QML) when unknown

public:
    SyncStatus() = default;
    explicit SyncStatus(QString text, std::optional<double> progress = std::nullopt)
        : m_text(std::move(text))
        , m_progress(progress) {}

    const QString& text() const { return m_text; }
    const std::optional<double>& progress() const { return m_progress; }
    QVariant progressValue() const { return m_progress ? QVariant(*m_progress) : QVariant(); }

    // "SyncStatus<text, progress>"; an unknown progress shows as "null".
    QString toString() const;

    friend bool operator==(const SyncStatus&, const SyncStatus&) = default;

private:
    QString m_text;
    std::optional<double> m_progress;
};

Q_DECLARE_METATYPE(SyncStatus)

// The status text while the catalogue of transfer orders downloads.
const QString& catalogueSyncLabel();
