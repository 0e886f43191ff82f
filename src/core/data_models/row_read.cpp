/*
 * Reads typed column values from a row for record builders, turning a missing or unreadable
 * required column into a RecordError. The message quotes the whole row, built by rowText. The "Or"
 * readers return the fallback for a missing or NULL column but still throw for a value that is
 * present and does not convert.
 */
#include "core/data_models/row_read.h"

#include "core/data_models/record_error.h"

#include <QStringList>

namespace data {

namespace {

QString valueText(const SqlValue& v) {
    return std::visit(
        [](const auto& x) -> QString {
            using T = std::decay_t<decltype(x)>;
            // NULL is spelled out and text is quoted, so a NULL can be told apart from the text
            // 'NULL' in a message.
            if constexpr (std::is_same_v<T, std::monostate>)
                return QStringLiteral("NULL");
            else if constexpr (std::is_same_v<T, qint64>)
                return QString::number(x);
            else if constexpr (std::is_same_v<T, double>)
                return QString::number(x, 'g', 17);
            else if constexpr (std::is_same_v<T, QString>)
                return QLatin1Char('\'') + x + QLatin1Char('\'');
            else
                return QStringLiteral("<blob %1 bytes>").arg(x.size());
        },
        v);
}

// Because this is noreturn, the require functions need no return after calling it.
[[noreturn]] void fail(const Row& row, QStringView column, QStringView record) {
    // For example: "Objednavka: column stav missing or unreadable in {id_objed=1, stav='x'}".
    throw RecordError(
        QStringLiteral("%1: column %2 missing or unreadable in %3").arg(record, column, rowText(row)));
}

} // namespace

QString rowText(const Row& row) {
    QStringList parts;
    for (const auto& [name, value] : row.columns())
        parts.append(name + QLatin1Char('=') + valueText(value));
    // Columns keep row order: {a=1, b='x'}.
    return QLatin1Char('{') + parts.join(QStringLiteral(", ")) + QLatin1Char('}');
}

qint64 requireInteger(const Row& row, QStringView column, QStringView record) {
    if (const auto v = row.integer(column))
        return *v;
    fail(row, column, record);
}

double requireReal(const Row& row, QStringView column, QStringView record) {
    if (const auto v = row.real(column))
        return *v;
    fail(row, column, record);
}

QString requireText(const Row& row, QStringView column, QStringView record) {
    if (const auto v = row.text(column))
        return *v;
    fail(row, column, record);
}

namespace {

bool missingOrNull(const Row& row, QStringView column) {
    const SqlValue* v = row.find(column);
    return !v || isNull(*v);
}

} // namespace

QString textOr(const Row& row, QStringView column, const QString& fallback, QStringView record) {
    // A present but unconvertible value is not replaced by the fallback: stav 'x' throws, while a
    // NULL stav gives 0.
    return missingOrNull(row, column) ? fallback : requireText(row, column, record);
}

qint64 integerOr(const Row& row, QStringView column, qint64 fallback, QStringView record) {
    // The check must come first because the typed read cannot tell a missing column from a bad
    // one; both come back as nothing.
    return missingOrNull(row, column) ? fallback : requireInteger(row, column, record);
}

double realOr(const Row& row, QStringView column, double fallback, QStringView record) {
    return missingOrNull(row, column) ? fallback : requireReal(row, column, record);
}

} // namespace data
