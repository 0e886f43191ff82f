/*
 * Compiles a date pattern once, at construction, into a list of tokens: runs of copied text, and
 * numeric or name fields with their widths. Formatting walks those tokens over the date-time's own
 * date and time fields. Month and day names come from one Czech QLocale that every format shares.
 * The program's fixed formats are function-local statics built on first use, and the fmt helpers
 * pass date-times through them; an absent input gives nothing and an invalid date-time gives an
 * empty text.
 */
#include "core/misc/dates.h"

#include <QLocale>

#include <cmath>
#include <stdexcept>

namespace misc {

namespace {

// Built on the first call and shared by every format afterwards.
const QLocale& czech() {
    static const QLocale locale(QLocale::Czech, QLocale::CzechRepublic);
    return locale;
}

// Zero-pads to the width but never cuts: number(7, 2) gives "07", number(123, 2) gives "123", and
// width 1 leaves the digits as they are.
QString number(int value, int width) {
    return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0'));
}

} // namespace

DateFormat::DateFormat(const QString& pattern, Names names)
    : m_names(names) {
    // The name branches below call this through the comma operator, so a name field in a pattern
    // built with Names::None throws before any token is added.
    const auto needsNames = [&] {
        if (m_names == Names::None)
            throw std::invalid_argument("DateFormat: names need a locale: " + pattern.toStdString());
    };
    qsizetype i = 0;
    while (i < pattern.size()) {
        const QChar c = pattern[i];
        if (c == QLatin1Char('\'')) {
            // Quoted text; '' inside or alone stands for one quote.
            QString text;
            ++i;
            // An empty quote pair straight after the opening quote: the pattern "''" gives one "'"
            // token.
            if (i < pattern.size() && pattern[i] == QLatin1Char('\'')) {
                m_tokens.append({Field::Literal, 0, QStringLiteral("'")});
                ++i;
                continue;
            }
            // Copies up to the closing quote, taking a doubled quote as one quote: "'o''clock'"
            // gives "o'clock". With no closing quote, the rest of the pattern is copied.
            while (i < pattern.size()) {
                if (pattern[i] == QLatin1Char('\'')) {
                    if (i + 1 < pattern.size() && pattern[i + 1] == QLatin1Char('\'')) {
                        text += QLatin1Char('\'');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                text += pattern[i++];
            }
            m_tokens.append({Field::Literal, 0, text});
            continue;
        }
        // Non-letters and non-ASCII letters are copied and appended to the last token when that
        // token is already text, so "d. M." becomes day, ". ", month, ".".
        if (!c.isLetter() || c.unicode() > 0x7f) {
            if (!m_tokens.isEmpty() && m_tokens.back().field == Field::Literal)
                m_tokens.back().literal += c;
            else
                m_tokens.append({Field::Literal, 0, QString(c)});
            ++i;
            continue;
        }
        // The length of a run of one letter sets the width: "dd" gives Day of width 2, while "MMM"
        // or "yy" match no branch and throw.
        qsizetype run = 1;
        while (i + run < pattern.size() && pattern[i + run] == c)
            ++run;
        const int width = int(run);
        const char letter = char(c.unicode());
        Field field{};
        if (letter == 'd' && width <= 2)
            field = Field::Day;
        else if (letter == 'M' && width <= 2)
            field = Field::Month;
        else if (letter == 'M' && width == 4)
            field = (needsNames(), Field::MonthName);
        else if (letter == 'L' && width == 4)
            field = (needsNames(), Field::MonthStandalone);
        else if (letter == 'E' && width == 4)
            field = (needsNames(), Field::DayName);
        else if (letter == 'y' && width == 4)
            field = Field::Year;
        else if (letter == 'H' && width <= 2)
            field = Field::Hour24;
        else if (letter == 'h' && width <= 2)
            field = Field::Hour12;
        else if (letter == 'm' && width <= 2)
            field = Field::Minute;
        else if (letter == 's' && width <= 2)
            field = Field::Second;
        else
            throw std::invalid_argument("DateFormat: unsupported pattern: " + pattern.toStdString());
        // The width pads the numeric fields; the name fields ignore it.
        m_tokens.append({field, width, {}});
        i += run;
    }
}

QString DateFormat::format(const QDateTime& at) const {
    if (!at.isValid())
        return {};
    const QDate date = at.date();
    const QTime time = at.time();
    QString out;
    for (const Token& t : m_tokens) {
        switch (t.field) {
        case Field::Literal:
            out += t.literal;
            break;
        case Field::Day:
            out += number(date.day(), t.width);
            break;
        case Field::Month:
            out += number(date.month(), t.width);
            break;
        case Field::MonthName:
            // The form used inside a date; LLLL below takes the form used on its own.
            out += czech().monthName(date.month(), QLocale::LongFormat);
            break;
        case Field::MonthStandalone:
            out += czech().standaloneMonthName(date.month(), QLocale::LongFormat);
            break;
        case Field::DayName:
            out += czech().dayName(date.dayOfWeek(), QLocale::LongFormat);
            break;
        case Field::Year:
            out += number(date.year(), t.width);
            break;
        case Field::Hour24:
            out += number(time.hour(), t.width);
            break;
        case Field::Hour12: {
            // Hours 0 and 12 both print as 12, and hours 13 to 23 print as 1 to 11: hour 0 gives
            // "12" and hour 13 gives "01" with hh.
            const int h = time.hour() % 12;
            out += number(h == 0 ? 12 : h, t.width);
            break;
        }
        case Field::Minute:
            out += number(time.minute(), t.width);
            break;
        case Field::Second:
            out += number(time.second(), t.width);
            break;
        }
    }
    return out;
}

const DateFormat& dbFormat() {
    static const DateFormat f(QStringLiteral("yyyy-MM-dd"));
    return f;
}
const DateFormat& csShortFormat() {
    static const DateFormat f(QStringLiteral("d. M. yyyy"));
    return f;
}
const DateFormat& csNumFormat() {
    static const DateFormat f(QStringLiteral("d. M. yyyy, hh:mm"));
    return f;
}
const DateFormat& csMediumFormat() {
    // MMMM needs Names::Czech; with the default, the constructor throws.
    static const DateFormat f(QStringLiteral("d. MMMM yyyy"), DateFormat::Names::Czech);
    return f;
}
const DateFormat& csLongFormat() {
    static const DateFormat f(QStringLiteral("EEEE, d. MMMM yyyy"), DateFormat::Names::Czech);
    return f;
}
const DateFormat& csMonthFormat() {
    static const DateFormat f(QStringLiteral("MMMM yyyy"), DateFormat::Names::Czech);
    return f;
}

std::optional<QDateTime> parseDate(const std::optional<QString>& text) {
    if (!text)
        return std::nullopt;
    const QDateTime parsed = QDateTime::fromString(*text, Qt::ISODateWithMs);
    if (!parsed.isValid())
        return std::nullopt;
    // A date-time read with a UTC or offset marker is moved to local time; one read without a
    // marker is already local.
    return parsed.timeSpec() == Qt::LocalTime ? parsed : parsed.toLocalTime();
}

QDateTime fromUnix1970(double seconds) {
    // Far beyond any calendar date the program shows, and well inside the range of qint64.
    constexpr double limitMs = 8.64e15;
    // Truncated toward zero: 1.9999 s gives 1999 ms and -0.5 s gives -500 ms. NaN, infinities and
    // values past the limit are caught before the conversion to qint64.
    const double ms = std::trunc(seconds * 1000.0);
    if (!std::isfinite(ms) || std::fabs(ms) > limitMs)
        return {};
    return QDateTime::fromMSecsSinceEpoch(qint64(ms));
}

QString fmtDbDate(const QDateTime& at) {
    return dbFormat().format(at);
}

std::optional<QString> fmtDateOr(const DateFormat& format, const std::optional<QDateTime>& at) {
    if (!at)
        return std::nullopt;
    // A present but invalid date-time gives an empty text, not nothing.
    return format.format(*at);
}

std::optional<QString> fmtCsShortDate(const std::optional<QDateTime>& at) {
    return fmtDateOr(csShortFormat(), at);
}
std::optional<QString> fmtCsMediumDate(const std::optional<QDateTime>& at) {
    return fmtDateOr(csMediumFormat(), at);
}
std::optional<QString> fmtCsLongDate(const std::optional<QDateTime>& at) {
    return fmtDateOr(csLongFormat(), at);
}

QString fmtCsMonthDate(const QDateTime& at) {
    return csMonthFormat().format(at);
}

QString fmtUnix1970Short(double seconds) {
    // A value that fromUnix1970 rejects gives an invalid date-time, and so an empty text.
    return csShortFormat().format(fromUnix1970(seconds));
}
QString fmtUnix1970(double seconds) {
    return csNumFormat().format(fromUnix1970(seconds));
}

} // namespace misc
