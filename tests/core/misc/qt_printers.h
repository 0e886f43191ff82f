/*
 * Gives gtest PrintTo overloads so that failing assertions show QStrings in quotes and dates in
 * ISO form.
 */
#pragma once

#include <QDateTime>
#include <QString>

#include <optional>
#include <ostream>

// Readable gtest output for Qt values.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}
inline void PrintTo(const QDateTime& dt, std::ostream* os) {
    *os << dt.toString(Qt::ISODateWithMs).toStdString();
}
inline void PrintTo(const QDate& d, std::ostream* os) {
    *os << d.toString(Qt::ISODate).toStdString();
}
