#pragma once

#include "core/sqlite/sql.h"

#include <QString>
#include <QStringList>

namespace synchro {

// Rows of one table inserted many to a statement, `INSERT INTO t (a, b) VALUES (?, ?), (?, ?), …`,
// which spares SQLite the start and reset of a statement for every row. Rows go in with the
// statement that takes them in, so flush() before anything reads them or refers to them. A failed
// insert throws from add() or flush(); the rows of that statement are then dropped.
class BatchInsert {
public:
    // `head` is the statement up to the column list: "INSERT INTO t" or "INSERT OR REPLACE INTO t".
    BatchInsert(db::Sql& tx, const QString& head, const QStringList& columns);

    void add(const db::Params& row);
    void flush();

private:
    const QString& statementFor(qsizetype rows);

    db::Sql& m_tx;
    QString m_head;
    qsizetype m_columns;
    db::Params m_pending; // the values of the rows not yet inserted, row after row
    QString m_full;       // the statement of a full batch, made once
    QString m_rest;
};

} // namespace synchro
