#pragma once

#include "core/sqlite/sql.h"

#include <QString>

#include <optional>
#include <utility>
#include <vector>

namespace db {

// Option pairs in the order the caller gives them.
using OptionMap = std::vector<std::pair<QString, QString>>;

// The option keys read together at start-up, in this order.
const QStringList& startupOptionKeys();

// The form an option value takes in the debug log: the password digest shortened to four characters.
QString optionForLog(const QString& key, const std::optional<QString>& value);

// Options on an executor, for use inside a caller's transaction. A missing row and a NULL value both
// read as absent.
std::optional<QString> getOption(Sql& sql, const QString& key);
void setOption(Sql& sql, const QString& key, const QString& value);
void setOptions(Sql& sql, const OptionMap& options);
void deleteOption(Sql& sql, const QString& key);

// Typed reads: a value that does not parse counts as absent.
std::optional<qint64> optionInt(Sql& sql, const QString& key);
std::optional<double> optionDouble(Sql& sql, const QString& key);

// Lower-case hexadecimal SHA-512 of the UTF-8 password.
QString hashPassword(const QString& password);

} // namespace db
