/*
 * Sends the rows of one table as multi-row INSERT statements. add() appends a row's values to one
 * flat list and flushes once 64 rows are pending. flush() works out the row count from the list's
 * size and runs the statement for that many rows with all pending values. The 64-row statement
 * text is built once and cached; a shorter remainder is rebuilt on each flush.
 */
#include "core/sync/batch_insert.h"

#include <stdexcept>

namespace synchro {

namespace {

constexpr qsizetype kRowsPerStatement = 64;

// For 2 rows of 3 columns this gives "(?,?,?),(?,?,?)".
QString valuesOf(qsizetype rows, qsizetype columns) {
    const QString row = QLatin1Char('(') + QStringList(columns, QStringLiteral("?")).join(QLatin1Char(',')) +
                        QLatin1Char(')');
    return QStringList(rows, row).join(QLatin1Char(','));
}

} // namespace

BatchInsert::BatchInsert(db::Sql& tx, const QString& head, const QStringList& columns)
    : m_tx(tx)
    , m_head(head + QStringLiteral(" (") + columns.join(QStringLiteral(", ")) + QStringLiteral(") VALUES "))
    , m_columns(columns.size()) {
    m_pending.reserve(std::size_t(kRowsPerStatement * m_columns));
}

void BatchInsert::add(const db::Params& row) {
    if (qsizetype(row.size()) != m_columns)
        throw std::invalid_argument(
            ("batch insert: " + QString::number(m_columns) + " values a row expected").toStdString());
    m_pending.insert(m_pending.end(), row.begin(), row.end());
    if (qsizetype(m_pending.size()) >= kRowsPerStatement * m_columns)
        flush();
}

void BatchInsert::flush() {
    if (m_pending.empty())
        return;
    const qsizetype rows = qsizetype(m_pending.size()) / m_columns;
    try {
        m_tx.prepare(statementFor(rows)).run(m_pending);
    } catch (...) {
        // The failed rows are dropped before rethrowing, so a later flush does not send them
        // again.
        m_pending.clear();
        throw;
    }
    m_pending.clear();
}

const QString& BatchInsert::statementFor(qsizetype rows) {
    if (rows == kRowsPerStatement) {
        if (m_full.isEmpty())
            m_full = m_head + valuesOf(rows, m_columns);
        return m_full;
    }
    m_rest = m_head + valuesOf(rows, m_columns);
    return m_rest;
}

} // namespace synchro
