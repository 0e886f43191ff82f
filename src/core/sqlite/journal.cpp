/*
 * Keeps the bug-report journal in the bugreport_journal table: stamped text goes in, rows come out
 * in id order and are deleted up to an id. The upload lease is stored as a row of options.
 */
#include "core/sqlite/journal.h"

namespace db {

QString journalText(const QDateTime& localTime, int microsWithinMilli, const QString& message) {
    QString stamp = localTime.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
    // The microseconds are padded to three digits, so 7 gives 007 and .123 becomes .123007.
    if (microsWithinMilli != 0)
        stamp += QStringLiteral("%1").arg(microsWithinMilli, 3, 10, QLatin1Char('0'));
    return stamp + QLatin1Char('\n') + message;
}

void pushIntoJournal(Sql& sql, const QString& message, qint64 nowMicros) {
    // Rounds down toward negative infinity so that micros stays in 0..999; for example, -1500 µs
    // gives -2 ms and 500 µs.
    const qint64 millis = nowMicros >= 0 ? nowMicros / 1000 : -((-nowMicros + 999) / 1000);
    const QDateTime local = QDateTime::fromMSecsSinceEpoch(millis, Qt::LocalTime);
    const int micros = int(nowMicros - millis * 1000);
    sql.execute(QStringLiteral("INSERT INTO bugreport_journal (msg) VALUES (?)"),
                {journalText(local, micros, message)});
}

std::vector<JournalRow> bugJournalRows(Sql& sql) {
    std::vector<JournalRow> rows;
    for (const Row& row :
         sql.select(QStringLiteral("SELECT id_err, msg FROM bugreport_journal ORDER BY id_err ASC")))
        rows.push_back({row.integer(u"id_err").value_or(0), row.text(u"msg").value_or(QString())});
    return rows;
}

void flushJournal(Sql& sql, std::optional<qint64> lastId) {
    if (lastId)
        sql.execute(QStringLiteral("DELETE FROM bugreport_journal WHERE id_err <= ?"), {*lastId});
    else
        sql.execute(QStringLiteral("DELETE FROM bugreport_journal"));
}

bool claimBugreportUpload(Sql& sql, qint64 nowMillis) {
    const QString key = QStringLiteral("BugreportUploadStarted");
    // Creates the lease row with '0' when it is absent, so the UPDATE always has a row to test.
    sql.execute(QStringLiteral("INSERT OR IGNORE INTO options (nazev, hodnota) VALUES (?, '0')"), {key});
    // With now at 100000, a stored 30000 is claimed, 50000 is not, and 200000 (ahead of the clock)
    // is claimed.
    const int changed = sql.execute(
        QStringLiteral("UPDATE options SET hodnota = ? WHERE nazev = ? AND (CAST(hodnota AS INTEGER) <= ? OR "
                       "CAST(hodnota AS INTEGER) > ?)"),
        {QString::number(nowMillis), key, nowMillis - 60000, nowMillis});
    return changed == 1;
}

} // namespace db
