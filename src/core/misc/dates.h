#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace misc {

// A date pattern of the common pattern letters, fixed at construction:
// d, dd day; M, MM month number; MMMM month name (format form); LLLL month name (stand-alone form);
// EEEE day name; yyyy year; HH hour 00-23; hh hour 01-12 (no day-half marker); mm minutes; ss seconds.
// Other letters are rejected; any other character, and text in single quotes, is copied.
class DateFormat {
public:
    enum class Names { None, Czech };

    explicit DateFormat(const QString& pattern, Names names = Names::None);

    // "" for an invalid date-time. Formats the date-time's own fields (local, UTC or offset).
    QString format(const QDateTime& at) const;

private:
    enum class Field {
        Literal,
        Day,
        Month,
        MonthName,
        MonthStandalone,
        DayName,
        Year,
        Hour24,
        Hour12,
        Minute,
        Second
    };
    struct Token {
        Field field;
        int width;
        QString literal;
    };
    QList<Token> m_tokens;
    Names m_names;
};

const DateFormat& dbFormat();       // yyyy-MM-dd
const DateFormat& csShortFormat();  // d. M. yyyy
const DateFormat& csNumFormat();    // d. M. yyyy, hh:mm
const DateFormat& csMediumFormat(); // d. MMMM yyyy
const DateFormat& csLongFormat();   // EEEE, d. MMMM yyyy
const DateFormat& csMonthFormat();  // MMMM yyyy

// The date-time an ISO-8601 text spells, in local time (a bare date is local midnight);
// nothing for an absent or unreadable text.
std::optional<QDateTime> parseDate(const std::optional<QString>& text);

// The local date-time of seconds since 1970, taken as whole milliseconds (truncated toward zero).
// Invalid for a value that is not finite or lies outside the range of dates.
QDateTime fromUnix1970(double seconds);

QString fmtDbDate(const QDateTime& at);
std::optional<QString> fmtCsShortDate(const std::optional<QDateTime>& at);
std::optional<QString> fmtCsMediumDate(const std::optional<QDateTime>& at);
std::optional<QString> fmtCsLongDate(const std::optional<QDateTime>& at);
QString fmtCsMonthDate(const QDateTime& at);
std::optional<QString> fmtDateOr(const DateFormat& format, const std::optional<QDateTime>& at);

QString fmtUnix1970Short(double seconds);
QString fmtUnix1970(double seconds);

} // namespace misc
