/*
 * Prepares and inspects the database of the user "ada" for tests that switch logins. seedAda
 * writes the login, an option, a card with a note and an order, and 200 deleted cards.
 * keepPristine then closes the database and copies its file, and openCopy restores that copy
 * before each case, so the calls go seed, keepPristine, then openCopy once per case. stored and
 * expectOldOrNew read counts and options from the open database, while fileHolds searches the raw
 * bytes of the file and its write-ahead log.
 */
#include "switch_fixture.h"

namespace test {

void SwitchTest::SetUp() {
    AppTest::SetUp();
    // The address of the development server, for the tests that log in to it.
    serverUrl = Devserver::url();
}

void SwitchTest::seedAda() {
    run(DB::saveCredentials(QStringLiteral("ada"), QStringLiteral("heslo")));
    // stored() reports this option's presence as onboarded, and expectOldOrNew requires it for the
    // old login.
    run(DB::setOption(QStringLiteral("LastVersionRunning"), QStringLiteral("2.0.0")));
    const qint64 idKarty = addKarta(QString::fromLatin1(cardName));
    run(DB::savePoznamka(Poznamka(PoznamkaFields{.karta = karta(idKarty),
                                                 .poznamka = QStringLiteral("zavolat"),
                                                 .date_final = QStringLiteral("2024-05-03")})));
    run(DB::saveObjednavka(order(idKarty, addKatalog(), *run(DB::getVelkoobchod(1)), "2024-05-02", 5980)));
    // Enough deleted cards to leave whole pages free, which keep their content unless overwritten.
    for (int i = 0; i < 200; ++i) {
        // The tag makes each name unique to this run, so a byte search cannot match an earlier
        // file, and the 60 x's lengthen each row so the deleted rows fill whole pages.
        const qint64 deleted = addKarta(QString::fromLatin1(deletedName) + QStringLiteral(" %1 ").arg(i) +
                                        QString(60, QLatin1Char('x')));
        run(DB::rmKarta(deleted));
    }
}

void SwitchTest::keepPristine() {
    cubit.reset();
    // The database is closed before copying, so the copy is taken from a file no connection is
    // writing.
    DB::useDatabase(nullptr);
    // QFile::copy does not overwrite an existing file, so any earlier copy is removed first.
    QFile::remove(pristine);
    ASSERT_TRUE(QFile::copy(path, pristine));
}

void SwitchTest::openCopy() {
    cubit.reset();
    DB::useDatabase(nullptr);
    QFile::remove(path);
    QFile::remove(path + QStringLiteral("-journal"));
    ASSERT_TRUE(QFile::copy(pristine, path));
    // Each case starts from the same pristine bytes, whatever the previous case wrote.
    DB::useDatabase(DB::openAt(path));
}

SwitchTest::Stored SwitchTest::stored() {
    return onDb([](db::Sql& sql) {
        const auto count = [&sql](const char* table) {
            return sql.selectOne(QStringLiteral("SELECT COUNT(*) n FROM %1").arg(QLatin1String(table)))
                ->integer(u"n")
                .value_or(-1);
        };
        Stored s;
        s.username = db::getOption(sql, QStringLiteral("Username")).value_or(QString());
        s.karty = count("karta");
        s.objednavky = count("objednavka");
        s.poznamky = count("poznamka");
        s.operations = count("sync_oplog");
        s.onboarded = db::getOption(sql, QStringLiteral("LastVersionRunning")).has_value();
        return s;
    });
}

void SwitchTest::expectOldOrNew(const QString& newUser) {
    const Stored s = stored();
    // The stored username picks the branch: the new login must have no rows at all, and any other
    // login must be ada with every seeded row.
    if (s.username == newUser) {
        EXPECT_EQ(s.karty, 0);
        EXPECT_EQ(s.objednavky, 0);
        EXPECT_EQ(s.poznamky, 0);
        EXPECT_EQ(s.operations, 0);
        // Onboarded only by the new login's own onboarding, which follows the switch.
    } else {
        EXPECT_EQ(s.username, "ada");
        EXPECT_EQ(s.karty, 1);
        EXPECT_EQ(s.objednavky, 1);
        EXPECT_EQ(s.poznamky, 1);
        // Seeded changes are recorded and not yet pushed, so the operation log holds at least one
        // row.
        EXPECT_GT(s.operations, 0);
        EXPECT_TRUE(s.onboarded);
    }
}

bool SwitchTest::fileHolds(const QByteArray& text) {
    // The write-ahead log beside the open file is on the disk as well.
    for (const QString& name : {path, path + QStringLiteral("-wal")}) {
        QFile file(name);
        // A file that is absent, such as a -wal that was never created, fails to open and the next
        // name is tried.
        if (file.open(QIODevice::ReadOnly) && file.readAll().contains(text))
            return true;
    }
    return false;
}

} // namespace test
