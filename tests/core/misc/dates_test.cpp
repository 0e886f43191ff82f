/*
 * Tests the Czech date formatters, the DateFormat pattern class, conversion from Unix seconds and
 * ISO parsing. Expected local times assume the Prague time zone. Fixed formats such as
 * csShortFormat, csNumFormat and dbFormat back the fmt helpers, and each helper passes an absent
 * date through as nullopt. DateFormat checks its pattern when it is constructed and throws
 * std::invalid_argument for any pattern it cannot format.
 */
#include "core/misc/dates.h"

#include "core/misc/qt_printers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

namespace {

// Builds a local-time QDateTime; the hour and minute default to midnight.
QDateTime local(int y, int mo, int d, int h = 0, int mi = 0) {
    return QDateTime(QDate(y, mo, d), QTime(h, mi));
}

// Month and weekday names come out in Czech, with months in the genitive form "května", whatever
// the system locale is.
TEST(DateFormats, CzechTextsWhateverTheMachineLocale) {
    const QDateTime may1 = local(2024, 5, 1, 14, 30);
    EXPECT_EQ(misc::fmtDbDate(may1), "2024-05-01");
    EXPECT_EQ(misc::fmtCsShortDate(may1), "1. 5. 2024");
    EXPECT_EQ(misc::fmtCsMediumDate(may1), QStringLiteral(u"1. května 2024"));
    EXPECT_EQ(misc::fmtCsLongDate(may1), QStringLiteral(u"středa, 1. května 2024"));
    EXPECT_EQ(misc::fmtCsMonthDate(may1), QStringLiteral(u"května 2024"));
    EXPECT_EQ(misc::fmtCsLongDate(local(2024, 12, 29)), QStringLiteral(u"neděle, 29. prosince 2024"));
    EXPECT_EQ(misc::fmtCsMediumDate(local(2024, 9, 9)), QStringLiteral(u"9. září 2024"));
}

TEST(DateFormats, StandaloneMonthAndQuotedText) {
    const QDateTime may1 = local(2024, 5, 1);
    // LLLL gives the standalone nominative month "květen", unlike the genitive form used in the
    // full dates above.
    EXPECT_EQ(misc::DateFormat(QStringLiteral("LLLL yyyy"), misc::DateFormat::Names::Czech).format(may1),
              QStringLiteral(u"květen 2024"));
    // Quoted text is copied literally, and a doubled quote inside it yields one apostrophe.
    EXPECT_EQ(
        misc::DateFormat(QStringLiteral("'den' d, 'o''clock' HH:mm:ss")).format(local(2024, 5, 1, 7, 5)),
        "den 1, o'clock 07:05:00");
    EXPECT_THROW(misc::DateFormat(QStringLiteral("MMMM")), std::invalid_argument); // names need the locale
    // A pattern letter that is not supported is rejected at construction, not when formatting.
    EXPECT_THROW(misc::DateFormat(QStringLiteral("yyyy-QQ")), std::invalid_argument);
    // An invalid QDateTime formats as an empty string.
    EXPECT_EQ(misc::dbFormat().format(QDateTime()), "");
}

TEST(DateFormats, HoursOnTheTwelveHourClock) {
    const std::pair<int, QString> cases[] = {
        {0, "12"}, {1, "01"}, {11, "11"}, {12, "12"}, {13, "01"}, {14, "02"}, {23, "11"},
    };
    // Hours 0 and 12 both show as 12; the other hours wrap modulo 12 with a leading zero, so hour
    // 13 shows as 01.
    for (const auto& [hour, text] : cases)
        EXPECT_EQ(misc::csNumFormat().format(local(2024, 5, 1, hour, 30)), "1. 5. 2024, " + text + ":30")
            << hour;
}

TEST(DateFormats, AbsentDatesStayAbsent) {
    EXPECT_EQ(misc::fmtCsShortDate(std::nullopt), std::nullopt);
    EXPECT_EQ(misc::fmtCsMediumDate(std::nullopt), std::nullopt);
    EXPECT_EQ(misc::fmtCsLongDate(std::nullopt), std::nullopt);
    EXPECT_EQ(misc::fmtDateOr(misc::csShortFormat(), std::nullopt), std::nullopt);
}

TEST(FromUnix1970, LocalTimeOfWholeMilliseconds) {
    const QDateTime afternoon = local(2024, 5, 1, 14, 30);
    const double seconds = double(afternoon.toSecsSinceEpoch());
    EXPECT_EQ(misc::fromUnix1970(seconds), afternoon);
    EXPECT_EQ(misc::fmtUnix1970(seconds), "1. 5. 2024, 02:30");
    EXPECT_EQ(misc::fmtUnix1970Short(seconds), "1. 5. 2024");
    // Fractional seconds are truncated toward zero to whole milliseconds: 1.9999 s gives 1999 ms,
    // and -1.9999 s gives -1999, not -2000.
    EXPECT_EQ(misc::fromUnix1970(1.9999).toMSecsSinceEpoch(), 1999);
    EXPECT_EQ(misc::fromUnix1970(-1.9999).toMSecsSinceEpoch(), -1999);
    // Winter time: 12:00 UTC is 13:00 in Prague.
    EXPECT_EQ(misc::fromUnix1970(1705320000).time(), QTime(13, 0));
    // NaN, and values too large for a QDateTime, give an invalid result, which fmtUnix1970 turns
    // into an empty string.
    EXPECT_FALSE(misc::fromUnix1970(NAN).isValid());
    EXPECT_FALSE(misc::fromUnix1970(1e300).isValid());
    EXPECT_EQ(misc::fmtUnix1970(INFINITY), "");
}

TEST(ParseDate, IsoTextsToLocalDateTimes) {
    EXPECT_EQ(misc::parseDate(QStringLiteral("2024-05-01")), local(2024, 5, 1));
    EXPECT_EQ(misc::parseDate(QStringLiteral("2024-05-01T12:30")), local(2024, 5, 1, 12, 30));
    EXPECT_EQ(misc::parseDate(QStringLiteral("2024-05-01 12:30:00")), local(2024, 5, 1, 12, 30));
    // A UTC time is converted to local time: 12:30Z becomes 14:30 in Prague summer time.
    const auto utc = misc::parseDate(QStringLiteral("2024-05-01T12:30:00Z"));
    ASSERT_TRUE(utc);
    EXPECT_EQ(utc->timeSpec(), Qt::LocalTime);
    EXPECT_EQ(utc->time(), QTime(14, 30));

    // Empty text, non-dates, an impossible day (30 February) and Czech-formatted text all give
    // nullopt.
    for (const char* bad : {"", "not a date", "2024-02-30", "1. 5. 2024"})
        EXPECT_EQ(misc::parseDate(QString::fromUtf8(bad)), std::nullopt) << bad;
    EXPECT_EQ(misc::parseDate(std::nullopt), std::nullopt);
}

} // namespace
