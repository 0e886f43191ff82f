/*
 * Tests the DB front end on the DbTest fixture, blocking on each task with test::run. Work given
 * to DB::run runs on one separate database thread in the order it was started. A throwing
 * transaction is rolled back and its DbError reaches the caller, while a savepoint undoes only its
 * own writes. Further tests cover select rows (values, null versus absent, repeated column names),
 * parameter count checks, reopening the connection and the SQLite library check.
 */
#include "core/db/db_fixture.h"

#include <QCoroTimer>
#include <QThread>

using test::run;

namespace {

class DatabaseTest : public test::DbTest {};

// Starts n requests before awaiting any. Each appends its index to order, which lives in this
// coroutine's frame and is returned only after all tasks have finished.
QCoro::Task<std::vector<int>> startMany(int n) {
    std::vector<int> order;
    std::vector<QCoro::Task<void>> tasks;
    for (int i = 0; i < n; ++i)
        tasks.push_back(DB::run([i, &order](db::Sql&) { order.push_back(i); }));
    for (auto& t : tasks)
        co_await t;
    co_return order;
}

} // namespace

TEST_F(DatabaseTest, RequestsRunOnOneThreadInArrivalOrder) {
    const std::vector<int> order = run(startMany(50));
    std::vector<int> expected(50);
    std::iota(expected.begin(), expected.end(), 0);
    EXPECT_EQ(order, expected);
    // The database thread differs from the test thread and is the same one on a second request.
    QThread* dbThread = run(DB::run([](db::Sql&) { return QThread::currentThread(); }));
    EXPECT_NE(dbThread, QThread::currentThread());
    EXPECT_EQ(dbThread, run(DB::run([](db::Sql&) { return QThread::currentThread(); })));
}

TEST_F(DatabaseTest, FailingTransactionRollsBackAndTheErrorReachesTheCaller) {
    // The option write succeeds, then the insert into a missing table throws. The whole
    // transaction, option included, must be undone.
    auto failing = DB::transaction([](db::Sql& sql) {
        db::setOption(sql, QStringLiteral("Username"), QStringLiteral("jana"));
        sql.execute(QStringLiteral("INSERT INTO neexistuje VALUES (1)"));
    });
    EXPECT_THROW(run(std::move(failing)), db::DbError);
    EXPECT_EQ(run(DB::getOption(QStringLiteral("Username"))), std::nullopt);
    // The connection is still usable and not left inside a transaction.
    EXPECT_FALSE(run(DB::run([](db::Sql& sql) { return sql.inTransaction(); })));
}

TEST_F(DatabaseTest, SavepointRollsBackOnlyItsOwnWrites) {
    run(DB::transaction([](db::Sql& sql) {
        db::setOption(sql, QStringLiteral("A"), QStringLiteral("1"));
        // Inside the savepoint, B is written and then an insert the fixture's schema rejects
        // throws. Only B is undone, and A commits with the outer transaction.
        EXPECT_THROW(sql.savepoint([](db::Sql& inner) {
            db::setOption(inner, QStringLiteral("B"), QStringLiteral("2"));
            inner.execute(QStringLiteral("INSERT INTO objed_zbozi (mnozstvi) VALUES (-1)"));
        }),
                     db::DbError);
    }));
    EXPECT_EQ(run(DB::getOption(QStringLiteral("A"))), QStringLiteral("1"));
    EXPECT_EQ(run(DB::getOption(QStringLiteral("B"))), std::nullopt);
}

// A bound monostate comes back as a present column holding null, while an unselected name gives
// nullptr from find. 1 << 40 checks that 64-bit integers survive, and the blob contains a zero
// byte.
TEST_F(DatabaseTest, ValuesRoundTripWithNullDistinctFromAbsent) {
    const auto row = run(DB::run([](db::Sql& sql) {
        return *sql.selectOne(QStringLiteral("SELECT ? a, ? b, ? c, ? d, ? e"),
                              {std::monostate{}, qint64(1) << 40, 0.1, QStringLiteral("Žluťoučký kůň"),
                               QByteArray("\0\1\2", 3)});
    }));
    ASSERT_EQ(row.size(), 5u);
    EXPECT_TRUE(data::isNull(*row.find(u"a")));
    EXPECT_EQ(row.find(u"z"), nullptr);
    EXPECT_EQ(row.integer(u"b"), qint64(1) << 40);
    EXPECT_EQ(row.real(u"c"), 0.1);
    EXPECT_EQ(row.text(u"d"), QStringLiteral("Žluťoučký kůň"));
    EXPECT_EQ(std::get<QByteArray>(*row.find(u"e")), QByteArray("\0\1\2", 3));
    EXPECT_EQ(row.columns()[3].first, QStringLiteral("d"));
}

TEST_F(DatabaseTest, EveryRowOfASelectHasItsColumnsOnceAndItsOwnValues) {
    // The second query names a twice. Its rows still have two entries, and a holds the later
    // column, v + 10: 12 on the row where v is 2.
    const auto [plain, repeated] = run(DB::run([](db::Sql& sql) {
        const QString values = QStringLiteral(" FROM (SELECT 1 AS v UNION ALL SELECT 2) ORDER BY v");
        return std::pair(sql.select(QStringLiteral("SELECT v AS a, 'x' || v AS b") + values),
                         sql.select(QStringLiteral("SELECT v AS a, 'x' || v AS b, v + 10 AS a") + values));
    }));
    ASSERT_EQ(plain.size(), 2u);
    for (const std::vector<data::Row>& rows : {plain, repeated})
        for (const data::Row& row : rows)
            EXPECT_EQ(row.size(), 2u);
    EXPECT_EQ(plain[0],
              (data::Row{{QStringLiteral("a"), qint64(1)}, {QStringLiteral("b"), QStringLiteral("x1")}}));
    EXPECT_EQ(plain[1],
              (data::Row{{QStringLiteral("a"), qint64(2)}, {QStringLiteral("b"), QStringLiteral("x2")}}));
    // A name given twice keeps its last column's value.
    EXPECT_EQ(repeated[1].integer(u"a"), 12);
    EXPECT_EQ(repeated[1].text(u"b"), QStringLiteral("x2"));
}

TEST_F(DatabaseTest, WrongParameterCountIsAnError) {
    EXPECT_THROW(run(DB::run([](db::Sql& sql) { sql.execute(QStringLiteral("SELECT ?"), {}); })),
                 db::DbError);
}

TEST_F(DatabaseTest, ReopenGivesAFreshConnectionToTheSameFile) {
    run(DB::setOption(QStringLiteral("Username"), QStringLiteral("jana")));
    // The option written before reopen must still be read through the new connection.
    run(DB::_database().reopen());
    EXPECT_EQ(run(DB::getOption(QStringLiteral("Username"))), QStringLiteral("jana"));
}

// Runs without the database fixture.
TEST(DatabaseLibrary, InMemoryCheckPasses) {
    EXPECT_NO_THROW(DB::checkSqliteLibrary());
}
