#pragma once

#include "core/sqlite/sql.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

namespace db {

struct JournalRow {
    qint64 idErr = 0;
    QString msg;
    friend bool operator==(const JournalRow&, const JournalRow&) = default;
};

// "2024-05-01T12:30:05.123" (plus three digits of microseconds when they are not zero), a line
// break, then the message.
QString journalText(const QDateTime& localTime, int microsWithinMilli, const QString& message);

void pushIntoJournal(Sql& sql, const QString& message, qint64 nowMicros);
std::vector<JournalRow> bugJournalRows(Sql& sql);
// Deletes the rows up to and including `lastId`; every row when absent.
void flushJournal(Sql& sql, std::optional<qint64> lastId);

// The upload lease: true when no upload was claimed in the last 60 s (or the stored claim lies in
// the future, after the clock was set back); the claim is then stored.
bool claimBugreportUpload(Sql& sql, qint64 nowMillis);

} // namespace db
