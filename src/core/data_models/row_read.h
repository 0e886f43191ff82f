#pragma once

#include "core/data_models/row.h"

#include <QString>

// Reading record fields from table rows.
namespace data {

// A readable text of the whole row for diagnostics.
QString rowText(const Row& row);

// The column as an integer / real / text; throws RecordError (naming the record) when the column
// is missing, NULL or of another kind.
qint64 requireInteger(const Row& row, QStringView column, QStringView record);
double requireReal(const Row& row, QStringView column, QStringView record);
QString requireText(const Row& row, QStringView column, QStringView record);

// The column's value, or the fallback when it is missing or NULL; a value of another kind throws
// RecordError like the required reads.
QString textOr(const Row& row, QStringView column, const QString& fallback, QStringView record);
qint64 integerOr(const Row& row, QStringView column, qint64 fallback, QStringView record);
double realOr(const Row& row, QStringView column, double fallback, QStringView record);

} // namespace data
