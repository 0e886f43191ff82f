/*
 * Tests the options table helpers, the bug report upload lease and the bug report journal on the
 * DbTest fixture; the lease and journal tests move the fixture's clock by hand. Options are read
 * and written one at a time or as a map, and the startup map returns only certain keys, in a fixed
 * order. The password digest is stored as an option and appears in logs only as its first four
 * characters. Journal messages are stamped with the clock's time and deleted up to a given id.
 */
#include "core/db/db_fixture.h"
#include "support/log_capture.h"

using test::run;

namespace {

class OptionsTest : public test::DbTest {};

// Digest of heslo; the test below checks it has 128 characters and is all lowercase.
const QString kDigest = DB::hashPassword(QStringLiteral("heslo"));

} // namespace

TEST_F(OptionsTest, ReadWriteAndAbsentValues) {
    EXPECT_EQ(run(DB::getOption(QStringLiteral("Username"))), std::nullopt);
    run(DB::setOption(QStringLiteral("Username"), QStringLiteral("jana")));
    run(DB::setOptionMap({{QStringLiteral("Username"), QStringLiteral("petr")},
                          {QStringLiteral("MinSleva"), QStringLiteral("-5")}}));
    EXPECT_EQ(run(DB::getOption(QStringLiteral("Username"))), QStringLiteral("petr"));
    EXPECT_EQ(run(DB::getOption(QStringLiteral("MinSleva"))), QStringLiteral("-5"));
    // A row whose value is NULL reads back as absent, the same as a missing key.
    run(DB::run(
        [](db::Sql& sql) { sql.exec(QStringLiteral("INSERT INTO options VALUES ('Prazdna', NULL)")); }));
    EXPECT_EQ(run(DB::getOption(QStringLiteral("Prazdna"))), std::nullopt);
}

// A fresh database already holds ObjednavkaOrderAlphabetKategorie set to 1, and nothing else
// appears in the startup map.
TEST_F(OptionsTest, StartupMapOfAFreshDatabaseHoldsOnlyTheSeededKey) {
    const db::OptionMap map = run(DB::getOptionMap());
    ASSERT_EQ(map.size(), 1u);
    EXPECT_EQ(map[0],
              std::make_pair(QStringLiteral("ObjednavkaOrderAlphabetKategorie"), QStringLiteral("1")));
}

// The keys are written in another order and come back as Username,
// ObjednavkaOrderAlphabetKategorie, Tarvik2KartaActions. HistorySize is stored but left out of the
// startup map.
TEST_F(OptionsTest, StartupMapKeepsTheFixedKeyOrder) {
    run(DB::setOptionMap({{QStringLiteral("Tarvik2KartaActions"), QStringLiteral("vZahlavi")},
                          {QStringLiteral("Username"), QStringLiteral("jana")},
                          {QStringLiteral("HistorySize"), QStringLiteral("3")}}));
    const db::OptionMap map = run(DB::getOptionMap());
    ASSERT_EQ(map.size(), 3u);
    EXPECT_EQ(map[0].first, QStringLiteral("Username"));
    EXPECT_EQ(map[1].first, QStringLiteral("ObjednavkaOrderAlphabetKategorie"));
    EXPECT_EQ(map[2].first, QStringLiteral("Tarvik2KartaActions"));
}

TEST_F(OptionsTest, CredentialsStoreTheDigestAndTheLogNeverShowsIt) {
    EXPECT_EQ(kDigest.size(), 128);
    EXPECT_EQ(kDigest, kDigest.toLower());
    test::LogCapture log;
    run(DB::saveCredentials(QStringLiteral("jana"), QStringLiteral("heslo")));
    EXPECT_EQ(run(DB::getOption(QStringLiteral("PassSha512"))), kDigest);
    run(DB::getOptionMap());
    run(DB::setOptionMap({{QStringLiteral("PassSha512"), kDigest}}));
    const QString all = log.joined();
    // Characters 4 to 11 of the digest must appear nowhere in the log. A read and a map write each
    // show the first four characters followed by the redaction marker.
    EXPECT_FALSE(all.contains(kDigest.mid(4, 8)));
    EXPECT_FALSE(all.contains(QStringLiteral("heslo")));
    EXPECT_TRUE(all.contains(QStringLiteral("DB.getOption: PassSha512 -> ") + kDigest.left(4) +
                             QStringLiteral("…(redacted)")));
    EXPECT_TRUE(all.contains(QStringLiteral("DB.setOptionMap: {PassSha512: ") + kDigest.left(4) +
                             QStringLiteral("…(redacted)}")));
}

// Four characters are shown whole, five show abcd plus the marker, and an empty value shows as
// empty. A missing key shows as null instead.
TEST_F(OptionsTest, ShortDigestValuesAreLoggedWhole) {
    const struct {
        QString value;
        QString shown;
    } cases[] = {
        {QStringLiteral("abcd"), QStringLiteral("abcd")},
        {QStringLiteral("abcde"), QStringLiteral("abcd…(redacted)")},
        {QString(), QString()},
    };
    for (const auto& c : cases) {
        run(DB::setOption(QStringLiteral("PassSha512"), c.value));
        test::LogCapture log;
        run(DB::getOption(QStringLiteral("PassSha512")));
        EXPECT_EQ(log.lines().value(0), QStringLiteral("DB.getOption: PassSha512 -> ") + c.shown);
    }
    test::LogCapture log;
    run(DB::getOption(QStringLiteral("Chybi")));
    EXPECT_EQ(log.lines().value(0), QStringLiteral("DB.getOption: Chybi -> null"));
}

// Each step moves the clock from the previous one: 0 and 0, then 59 999 ms (still held), then 1 ms
// more, exactly 60 s, so the claim wins and restarts the lease. Finally -5 s puts the stored claim
// 5 s ahead, and it still wins.
TEST_F(OptionsTest, UploadLeaseExpiresAfterSixtySeconds) {
    const struct {
        const char* name;
        qint64 advanceMillis;
        bool wins;
    } steps[] = {
        {"first claim", 0, true},
        {"again at once", 0, false},
        {"59.999 s later", 59'999, false},
        {"60 s after the claim", 1, true},
        {"clock set back: the stored claim lies ahead", -5'000, true},
    };
    for (const auto& s : steps) {
        clock.advanceMillis(s.advanceMillis);
        EXPECT_EQ(run(DB::claimBugreportUpload()), s.wins) << s.name;
    }
    // A claim stored in the future (the clock was set back further) is overwritten and wins.
    run(DB::setOption(QStringLiteral("BugreportUploadStarted"),
                      QString::number(misc::millisNow() + 3'600'000)));
    EXPECT_TRUE(run(DB::claimBugreportUpload()));
    EXPECT_EQ(run(DB::getOption(QStringLiteral("BugreportUploadStarted"))),
              QString::number(misc::millisNow()));
}

TEST_F(OptionsTest, JournalRowsAreStampedAndFlushedUpToTheLastSent) {
    // Moves the clock 123456 µs past the whole second; the stamp keeps all six digits.
    clock.setMicros(clock.nowMicros() + 123'456); // 12:00:00.123456
    run(DB::pushIntoJournal(QStringLiteral("první")));
    // 123456 + 544 lands on .124000, which the stamp prints as .124.
    clock.setMicros(clock.nowMicros() + 1'000 - 456); // .124 exactly
    run(DB::pushIntoJournal(QStringLiteral("druhá")));
    // A NULL message reads back as an empty string.
    run(DB::run(
        [](db::Sql& sql) { sql.exec(QStringLiteral("INSERT INTO bugreport_journal (msg) VALUES (NULL)")); }));
    const auto rows = run(DB::getBugJournalRows());
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].msg, QStringLiteral("2024-05-01T12:00:00.123456\nprvní"));
    EXPECT_EQ(rows[1].msg, QStringLiteral("2024-05-01T12:00:00.124\ndruhá"));
    EXPECT_EQ(rows[2].msg, QString());
    EXPECT_LT(rows[0].idErr, rows[1].idErr);

    // flushJournal removes the rows up to and including the given id; nullopt removes them all.
    run(DB::flushJournal(rows[1].idErr));
    const auto rest = run(DB::getBugJournalRows());
    ASSERT_EQ(rest.size(), 1u);
    EXPECT_EQ(rest[0].idErr, rows[2].idErr);
    run(DB::flushJournal(std::nullopt));
    EXPECT_TRUE(run(DB::getBugJournalRows()).empty());
}

// The version and row counts held by the fixture's database.
TEST_F(OptionsTest, DiagnosticReads) {
    EXPECT_EQ(run(DB::getVersion()), 7);
    EXPECT_EQ(run(DB::getLastOdmenaID()), 1);
    EXPECT_EQ(run(DB::countRows(QStringLiteral("velkoobchod"))), 2);
}
