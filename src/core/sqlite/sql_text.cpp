/*
 * Builds SQL text for the db layer: insertRow turns a Row into a parameterised INSERT and runs it
 * on the given Sql, while whereJoin and decimalList only return fragments that callers splice into
 * their own statements.
 */
#include "core/sqlite/sql_text.h"

namespace db {

int insertRow(Sql& sql, const QString& table, const Row& row, OnConflict onConflict) {
    QStringList columns;
    QStringList marks;
    Params values;
    values.reserve(row.size());
    // Names go into the text and values only as ? parameters, in the same order, so each mark
    // lines up with its value.
    for (const auto& [name, value] : row.columns()) {
        columns << name;
        marks << QStringLiteral("?");
        values.push_back(value);
    }
    const QString verb =
        onConflict == OnConflict::Replace ? QStringLiteral("INSERT OR REPLACE") : QStringLiteral("INSERT");
    return sql.execute(
        QStringLiteral("%1 INTO %2 (%3) VALUES (%4)")
            .arg(verb, table, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
        values);
}

QString whereJoin(const QStringList& conditions) {
    if (conditions.isEmpty())
        return QString();
    return QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
}

QString decimalList(const QList<qint64>& numbers) {
    QStringList texts;
    texts.reserve(numbers.size());
    for (const qint64 n : numbers)
        texts << QString::number(n);
    return texts.join(QStringLiteral(", "));
}

} // namespace db
