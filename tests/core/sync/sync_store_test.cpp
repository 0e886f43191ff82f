/*
 * Tests a store that records local sync operations into the sync_oplog table and ingests pages of
 * pulled operation texts into the same table. Recording stamps each operation with this device's
 * origin, a strictly increasing timestamp and a per-device opid, keeping counters in options such
 * as SyncOpSeq and SyncLastLocalTs. Ingesting keeps texts verbatim, skips repeats and unreadable
 * texts, and journals conflicts with unpushed local writes. Each test runs its body on the
 * fixture's database through onDb or inTransaction and then inspects rows, options, the bug
 * journal or captured log lines. Several tests check that the local-operations revision counter
 * rises only when a local recording commits, counts per database and signals on the main thread.
 */
#include "store_fixture.h"

#include "core/oplog/canon.h"
#include "core/oplog/op_text_reader.h"
#include "core/oplog/type_error.h"
#include "core/sqlite/journal.h"
#include "core/sqlite/local_ops_revision.h"
#include "core/sync/projection_rows.h"
#include "support/log_capture.h"
#include "support/op_generator.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QThread>

#include <sqlite3.h>

#include <iterator>
#include <memory>
#include <random>
#include <string>

using namespace synchro;
using test::kindsOf;
using test::loggedOps;
using test::optionText;

namespace {

// Adds nothing to StoreTest and only gives these tests a suite name of their own; the database,
// onDb, inTransaction, dir and the device ids come from the fixture.
class SyncStoreTest : public test::StoreTest {};

// Records made with the default clock get exactly this ts, and SyncLastLocalTs then holds it as
// the text 1714557600.0.
constexpr double kNoon = 1'714'557'600.0; // the fixture's pinned clock

// Builds an unstamped card edit whose keys come in the order kind, gid, etype, fields; the record
// test expects the stamp keys to follow these in that order.
Op cardEdit(const QString& gid, Map fields) {
    return Op{{"kind", "karta.edit"}, {"gid", gid}, {"etype", "karta"}, {"fields", std::move(fields)}};
}

// The JSON text of a foreign operation with its stamp.
QString remoteText(Op op, double ts, const QString& origin, const QString& opid) {
    // The operation is taken by value, so the caller's copy stays unstamped and can be stamped
    // again with other values.
    op.set(QStringLiteral("origin"), origin);
    op.set(QStringLiteral("ts"), ts);
    op.set(QStringLiteral("opid"), opid);
    // dumpsOp yields UTF-8 bytes, so the text keeps any non-ASCII field values intact.
    return QString::fromUtf8(dumpsOp(op));
}

// Inserts `count` log rows of one card directly, for paging.
void fillLog(db::Sql& sql, int count) {
    // All rows go in under one transaction with pushed = 1 and gid g_1, as if they had been
    // pulled; callers that first clear sqlite_sequence get seq values 1 to count.
    sql.transaction([count](db::Sql& tx) {
        db::Statement insert = tx.prepare(
            QStringLiteral("INSERT INTO sync_oplog (opid, op_json, pushed, gid) VALUES (?, ?, 1, 'g_1')"));
        // Counting from 1 gives opids c_x:1, c_x:2 and so on and a ts equal to the row number, so
        // no two rows share an opid.
        for (int i = 1; i <= count; ++i) {
            const QString opid = QStringLiteral("c_x:%1").arg(i);
            const QString json = remoteText(cardEdit(QStringLiteral("g_1"), {{"jmeno", i}}), i, "c_x", opid);
            // The statement is prepared once and rerun for each row; a count of 0 inserts nothing.
            insert.run({opid, json});
        }
    });
}

// A clock that reads the given seconds one after the other, then stays at the last.
class SequenceClock final : public misc::Clock {
public:
    // The list must hold at least one value: with an empty list the clamp index size() - 1 wraps
    // around.
    explicit SequenceClock(std::vector<double> seconds)
        : m_seconds(std::move(seconds)) {}
    // Each call takes the next value and then sticks at the last one: for {kNoon, kNoon + 1.5} the
    // reads give kNoon, kNoon + 1.5, kNoon + 1.5 and so on. Seconds become whole microseconds by
    // rounding, so kNoon reads as 1714557600000000.
    qint64 nowMicros() const override {
        const double s = m_seconds[std::min(m_next++, m_seconds.size() - 1)];
        return qint64(std::llround(s * 1'000'000.0));
    }

private:
    std::vector<double> m_seconds;
    // Mutable because nowMicros is const yet must move on to the next value on every call.
    mutable std::size_t m_next = 0;
};

// Pumps the event loop in slices of up to 10 ms until the condition holds or 30 seconds have
// passed; it does not fail by itself on timeout, the expectations that follow do.
void waitUntil(const std::function<bool()>& condition) {
    QElapsedTimer timer;
    timer.start();
    while (!condition() && timer.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

} // namespace

// Recording the same input twice shows that record returns a stamped copy, leaves its argument
// alone and stores both operations under consecutive opids.
TEST_F(SyncStoreTest, RecordStampsTheCopyAndAppendsItToTheLog) {
    const auto [recorded, logged, seqOption] = onDb([](db::Sql& sql) {
        SyncStore store(sql);
        const Op input = cardEdit(QStringLiteral("g_1"), {{"jmeno", "Jana"}});
        const Op first = store.record(input);
        // The input is still unstamped here, so this second copy gets a fresh stamp and opid :2
        // rather than being taken as a repeat.
        store.record(input);
        return std::make_tuple(first, loggedOps(sql), optionText(sql, "SyncOpSeq"));
    });
    QStringList keys;
    for (const auto& [key, value] : recorded)
        keys << key;
    // Iterating the map yields keys in insertion order, so this checks that the stamps are
    // appended after the original keys.
    EXPECT_EQ(keys, QStringList({"kind", "gid", "etype", "fields", "origin", "ts", "opid"}));
    EXPECT_EQ(recorded.get(u"origin"), Value(kDevice));
    EXPECT_EQ(recorded.get(u"ts"), Value(kNoon));
    // Opids are the device id, a colon and the counter, which starts at 1.
    EXPECT_EQ(recorded.get(u"opid"), Value(kDevice + ":1"));
    ASSERT_EQ(logged.size(), 2u);
    EXPECT_EQ(logged[0], recorded);
    EXPECT_EQ(logged[1].get(u"opid"), Value(kDevice + ":2"));
    // The counter persists as text in the options table, so a new store continues from 2.
    EXPECT_EQ(seqOption, QStringLiteral("2"));

    // The gid column follows the operation, and the rows wait to be pushed.
    const auto rows = onDb([](db::Sql& sql) {
        return sql.select(QStringLiteral("SELECT gid, pushed FROM sync_oplog ORDER BY seq"));
    });
    EXPECT_EQ(rows[0].text(u"gid"), QStringLiteral("g_1"));
    // Locally recorded rows start with pushed = 0; ingested rows start with 1.
    EXPECT_EQ(rows[0].integer(u"pushed"), 0);
}

// Each case starts from its own stored last stamp and a scripted clock, then records as many
// operations as it expects stamps.
TEST_F(SyncStoreTest, LocalTimestampsStrictlyIncrease) {
    struct Case {
        const char* name;
        std::optional<QString> storedLast;
        std::vector<double> clock;
        std::vector<double> expected;
    };
    // The rule the cases trace: a stamp is the clock reading unless that is not above the last
    // stamp, in which case it is last + 1 µs. With the clock set back an hour, the second stamp is
    // kNoon + 0.000001. A stored stamp ahead of the clock wins as well (…200.25 becomes
    // …200.250001), while a stored text that does not parse as a number is ignored and the clock
    // reading stands.
    const Case cases[] = {
        {"clock moves on", {}, {kNoon, kNoon + 1.5}, {kNoon, kNoon + 1.5}},
        {"same microsecond", {}, {kNoon, kNoon, kNoon}, {kNoon, kNoon + 0.000001, kNoon + 0.000002}},
        {"clock set back", {}, {kNoon, kNoon - 3600}, {kNoon, kNoon + 0.000001}},
        {"stored stamp ahead of the clock", QStringLiteral("1714561200.25"), {kNoon}, {1'714'561'200.250001}},
        {"unparsable stored stamp", QStringLiteral("x"), {kNoon}, {kNoon}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SequenceClock clock(c.clock);
        const auto [stamps, stored] = onDb([&c, &clock](db::Sql& sql) {
            // Clears the last stamp left by earlier tests or cases, so only the case's storedLast
            // is in play.
            sql.execute(QStringLiteral("DELETE FROM options WHERE nazev = 'SyncLastLocalTs'"));
            if (c.storedLast)
                db::setOption(sql, QStringLiteral("SyncLastLocalTs"), *c.storedLast);
            SyncStore store(sql, clock);
            std::vector<double> ts;
            for (std::size_t i = 0; i < c.expected.size(); ++i)
                ts.push_back(*store.record(cardEdit(QStringLiteral("g_1"), {})).get(u"ts").real());
            return std::make_pair(ts, db::optionDouble(sql, QStringLiteral("SyncLastLocalTs")));
        });
        ASSERT_EQ(stamps.size(), c.expected.size());
        for (std::size_t i = 0; i < stamps.size(); ++i) {
            // Near 1.7e9 adjacent doubles are 2^-22 ≈ 2.4e-7 apart, so a 1 µs step cannot be
            // compared exactly; 3e-7 allows one rounding step but stays far below the 1e-6 step
            // between stamps.
            EXPECT_NEAR(stamps[i], c.expected[i], 3e-7) << "operation " << i;
            if (i > 0) {
                // Strict increase is the rule the stamps keep, whatever the tolerance above
                // allows.
                EXPECT_GT(stamps[i], stamps[i - 1]);
            }
        }
        // The option is written as text and must parse back to the very double that was handed
        // out.
        EXPECT_EQ(stored, stamps.back()); // stored text reads back as the same number
    }
}

// A caller-supplied ts is neither replaced nor bumped, and it does not move SyncLastLocalTs, so a
// low explicit stamp cannot pull later local stamps back.
TEST_F(SyncStoreTest, AGivenTimestampStaysAndLeavesTheLastStampAlone) {
    const auto [ts, stored] = onDb([](db::Sql& sql) {
        Op op = cardEdit(QStringLiteral("g_1"), {});
        op.set(QStringLiteral("ts"), 5.0);
        const Op recorded = SyncStore(sql).record(op);
        return std::make_pair(recorded.get(u"ts"), optionText(sql, "SyncLastLocalTs"));
    });
    EXPECT_EQ(ts, Value(5.0));
    // optionText reports a missing option as <absent>, so no row was written at all.
    EXPECT_EQ(stored, QStringLiteral("<absent>"));
}

// The materialized position follows a new recording only when it already stood at the log's end; a
// lagging or never-built projection stays where it was and still needs reprojecting.
TEST_F(SyncStoreTest, RecordingKeepsACurrentProjectionCurrentOnly) {
    struct Case {
        const char* name;
        // With 3 rows in the log, the recording gets seq 4; only a projection at 3 can move to 4.
        qint64 materializedBefore; // the log holds 3 rows
        qint64 materializedAfter;
    };
    const Case cases[] = {{"current", 3, 4}, {"behind", 2, 2}, {"never projected", 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto after = onDb([&c](db::Sql& sql) {
            sql.execute(QStringLiteral("DELETE FROM sync_oplog"));
            // Resetting sqlite_sequence makes fillLog's rows take seq 1 to 3 again, so the new
            // recording gets seq 4 in every case.
            sql.execute(QStringLiteral("DELETE FROM sqlite_sequence"));
            fillLog(sql, 3);
            SyncStore store(sql);
            store.setMaterializedSeq(c.materializedBefore);
            store.record(cardEdit(QStringLiteral("g_1"), {}));
            return std::make_pair(store.materializedSeq(), store.needsReproject());
        });
        EXPECT_EQ(after.first, c.materializedAfter);
        // needsReproject holds exactly when the materialized position is below the log's last seq,
        // here 4.
        EXPECT_EQ(after.second, c.materializedAfter < 4);
    }
}

// When the insert of a recording is ignored because its opid already exists, neither the log
// position, the materialized position nor the revision moves, yet the counter and the last stamp
// are still written.
TEST_F(SyncStoreTest, AnIgnoredInsertChangesNeitherPositionNorRevision) {
    const qint64 revisionBefore = DB::localOpsRevision().value();
    const auto [maxSeq, materialized, opSeq, lastTs] = onDb([](db::Sql& sql) {
        // A row with the opid the next local operation will get (a counter that restarted).
        sql.execute(QStringLiteral("INSERT INTO sync_oplog (opid, op_json, pushed) VALUES (?, '{}', 1)"),
                    {kDevice + ":1"});
        SyncStore store(sql);
        // The projection is current at seq 1, so a stored recording would have advanced it to 2.
        store.setMaterializedSeq(1);
        store.record(cardEdit(QStringLiteral("g_1"), {}));
        return std::make_tuple(store.maxOplogSeq(), store.materializedSeq(), optionText(sql, "SyncOpSeq"),
                               optionText(sql, "SyncLastLocalTs"));
    });
    EXPECT_EQ(maxSeq, 1);
    EXPECT_EQ(materialized, 1);
    EXPECT_EQ(DB::localOpsRevision().value(), revisionBefore);
    // The opid counter and the last stamp are written even though the row itself was not stored.
    EXPECT_EQ(opSeq, QStringLiteral("1"));
    EXPECT_EQ(lastTs, QStringLiteral("1714557600.0"));
}

// The fixture's device id is read back as is; an empty stored id is replaced by a freshly minted
// one that is written back to the options.
TEST_F(SyncStoreTest, DeviceIdIsMintedOnceAndAgainWhenEmpty) {
    const auto ids = onDb([](db::Sql& sql) {
        SyncStore store(sql);
        const QString fixed = store.deviceId();
        db::setOption(sql, QStringLiteral("SyncDeviceId"), QString());
        const QString minted = store.deviceId();
        // A second store finds the minted id, so it was persisted rather than only kept in the
        // first store.
        return std::make_tuple(fixed, minted, SyncStore(sql).deviceId());
    });
    EXPECT_EQ(std::get<0>(ids), kDevice);
    // Minted ids are c_ followed by 16 lowercase hex digits.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^c_[0-9a-f]{16}$")).match(std::get<1>(ids)).hasMatch());
    EXPECT_EQ(std::get<2>(ids), std::get<1>(ids));
}

// Bindings are keyed per entity type: minting is idempotent, lookups in either direction return
// nullopt when nothing is bound, and rebinding a gid moves it to the new local row.
TEST_F(SyncStoreTest, BindingsMapLocalRowsToGids) {
    const auto result = onDb([](db::Sql& sql) {
        SyncStore store(sql);
        const QString minted = store.ensureGid(QStringLiteral("karta"), 7);
        const QString again = store.ensureGid(QStringLiteral("karta"), 7);
        store.bind(QStringLiteral("pozn"), 7, QStringLiteral("g_p"));
        store.bind(QStringLiteral("pozn"), 8, QStringLiteral("g_p")); // same gid: replaces the row
        return std::make_tuple(minted, again, store.localForGid(QStringLiteral("karta"), minted),
                               store.gidForLocal(QStringLiteral("pozn"), 7),
                               store.localForGid(QStringLiteral("pozn"), QStringLiteral("g_p")),
                               store.gidForLocal(QStringLiteral("order"), 7));
    });
    const auto& [minted, again, cardLocal, poznOf7, poznLocal, orderGid] = result;
    // Minted gids are g_ followed by 16 lowercase hex digits.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^g_[0-9a-f]{16}$")).match(minted).hasMatch());
    EXPECT_EQ(again, minted);
    EXPECT_EQ(cardLocal, 7);
    // Row 7 lost its pozn binding when g_p was bound to row 8.
    EXPECT_EQ(poznOf7, std::nullopt);
    EXPECT_EQ(poznLocal, 8);
    // A type with no bindings gives nullopt rather than another type's gid for the same row id.
    EXPECT_EQ(orderGid, std::nullopt);
}

// Pages hold at most 10000 rows and a page is last only when it comes back short, so a log of
// exactly 10000 rows needs a second, empty page to end.
TEST_F(SyncStoreTest, OplogPagesEndAtTheFirstShortPage) {
    struct Case {
        int rows;
        // One tuple per expected page: the number of texts, whether it is the last page, and the
        // seq it ends at.
        std::vector<std::tuple<int, bool, qint64>> pages; // texts, last, lastSeq
    };
    // An empty page reports the seq it started after as its lastSeq: 0 for an empty log, 10000
    // after a full first page.
    const Case cases[] = {
        {0, {{0, true, 0}}},
        {9999, {{9999, true, 9999}}},
        {10000, {{10000, false, 10000}, {0, true, 10000}}},
        {10001, {{10000, false, 10000}, {1, true, 10001}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows);
        const auto pages = onDb([&c](db::Sql& sql) {
            sql.execute(QStringLiteral("DELETE FROM sync_oplog"));
            // Resetting the sequence makes the rows take seq 1 to c.rows, so lastSeq can be
            // compared with row counts.
            sql.execute(QStringLiteral("DELETE FROM sqlite_sequence"));
            fillLog(sql, c.rows);
            std::vector<OplogPage> out;
            // Paging starts after seq 0 and each request continues from the previous page's
            // lastSeq.
            qint64 after = 0;
            for (std::size_t i = 0; i < c.pages.size(); ++i) {
                // A fresh store for each page shows that paging depends only on the after
                // argument.
                out.push_back(SyncStore(sql).oplogPage(after));
                after = out.back().lastSeq;
            }
            return out;
        });
        for (std::size_t i = 0; i < c.pages.size(); ++i) {
            const auto& [texts, last, lastSeq] = c.pages[i];
            EXPECT_EQ(pages[i].jsons.size(), texts) << "page " << i;
            EXPECT_EQ(pages[i].last, last) << "page " << i;
            EXPECT_EQ(pages[i].lastSeq, lastSeq) << "page " << i;
        }
    }
}

// The fold merges every logged operation of one gid in log order: g_1 gets jmeno from its first
// edit and ico from its third, g_2's edit is left out, and a gid with no operations folds to an
// empty result.
TEST_F(SyncStoreTest, FoldEntityFoldsOnlyThatGid) {
    const auto [card, missing] = onDb([](db::Sql& sql) {
        SyncStore store(sql);
        store.record(cardEdit(QStringLiteral("g_1"), {{"jmeno", "Jana"}}));
        store.record(cardEdit(QStringLiteral("g_2"), {{"jmeno", "Petr"}}));
        store.record(cardEdit(QStringLiteral("g_1"), {{"ico", "123"}}));
        return std::make_pair(store.foldEntity(QStringLiteral("g_1")),
                              store.foldEntity(QStringLiteral("g_3")));
    });
    ASSERT_TRUE(card);
    EXPECT_EQ(card->etype, QStringLiteral("karta"));
    EXPECT_EQ(card->findField(u"jmeno")->value(), Value("Jana"));
    EXPECT_EQ(card->findField(u"ico")->value(), Value("123"));
    EXPECT_FALSE(missing);
}

// 1201 recordings are made unpushed; the last opid is kept back so exactly 1200 are marked, which
// at 500 per statement takes 500 + 500 + 200, that is three UPDATE statements.
TEST_F(SyncStoreTest, MarkPushedBindsAtMost500IdentifiersPerStatement) {
    const auto [statements, left, unchanged] = onDb([](db::Sql& sql) {
        SyncStore store(sql);
        sql.transaction([&](db::Sql&) {
            for (int i = 0; i < 1201; ++i)
                store.record(cardEdit(QStringLiteral("g_1"), {}));
        });
        UnpushedOps all = store.unpushed();
        const QString lastOpid = all.opids.takeLast();
        int updates = 0;
        // The trace callback counts each statement whose prepared SQL starts with UPDATE
        // sync_oplog; its return value is not used by SQLite.
        sqlite3_trace_v2(
            sql.handle(), SQLITE_TRACE_STMT,
            [](unsigned, void* counter, void* stmt, void*) {
                if (QByteArray(sqlite3_sql(static_cast<sqlite3_stmt*>(stmt))).startsWith("UPDATE sync_oplog"))
                    ++*static_cast<int*>(counter);
                return 0;
            },
            &updates);
        store.markPushed(all.opids);
        // An empty list must issue no statement, so the count stays at 3.
        store.markPushed({});
        // The trace is removed while the counter it points to is still alive, and before unpushed
        // runs.
        sqlite3_trace_v2(sql.handle(), 0, nullptr, nullptr);
        const UnpushedOps rest = store.unpushed();
        return std::make_tuple(updates, rest.opids, lastOpid);
    });
    EXPECT_EQ(statements, 3);
    // Only the opid kept back is still unpushed.
    EXPECT_EQ(left, QStringList({unchanged}));
}

// unpushed lists only rows recorded here, in seq order, with their stored texts; the pulled row
// between them is skipped.
TEST_F(SyncStoreTest, UnpushedListsLocalOperationsInLogOrder) {
    const auto [unpushed, texts] = onDb([](db::Sql& sql) {
        SyncStore store(sql);
        store.record(cardEdit(QStringLiteral("g_1"), {}));
        store.ingestPulled({remoteText(cardEdit(QStringLiteral("g_9"), {}), 1.0, kOther, kOther + ":1")});
        store.record(cardEdit(QStringLiteral("g_2"), {}));
        QStringList all;
        for (const data::Row& row : sql.select(QStringLiteral("SELECT op_json FROM sync_oplog ORDER BY seq")))
            all << *row.text(u"op_json");
        return std::make_pair(store.unpushed(), all);
    });
    EXPECT_EQ(unpushed.opids, QStringList({kDevice + ":1", kDevice + ":2"}));
    // The texts are the third and first stored rows, so unpushed returns stored texts and not
    // re-serialised ones.
    EXPECT_EQ(unpushed.jsons, QStringList({texts[0], texts[2]}));
}

// A pulled text is stored byte for byte, spacing included; repeats of an opid are stored once; the
// row counts as pushed and takes its gid from the operation. The pulled stamp also raises the
// floor for the next local stamp.
TEST_F(SyncStoreTest, IngestStoresPulledTextsVerbatimAndRatchetsTheClock) {
    const qint64 revisionBefore = DB::localOpsRevision().value();
    const QString spaced = QStringLiteral(R"({ "kind": "karta.new", "gid": "g_5", "etype": "karta", )"
                                          R"("fields": {}, "origin": "c_00000000000000bb", )"
                                          R"("ts": 1714561200.5, "opid": "c_00000000000000bb:1" })");
    const auto [count, rows, materialized, next] = onDb([&spaced](db::Sql& sql) {
        SyncStore store(sql);
        store.record(cardEdit(QStringLiteral("g_1"), {}));
        store.setMaterializedSeq(1);
        // Both copies count in the result, though only the first is stored.
        const int n = store.ingestPulled({spaced, spaced});
        const auto stored =
            sql.select(QStringLiteral("SELECT op_json, pushed, gid FROM sync_oplog WHERE seq > 1"));
        const qint64 m = store.materializedSeq();
        const Op after = store.record(cardEdit(QStringLiteral("g_1"), {}));
        return std::make_tuple(n, stored, m, after.get(u"ts"));
    });
    EXPECT_EQ(count, 2);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].text(u"op_json"), spaced);
    EXPECT_EQ(rows[0].integer(u"pushed"), 1);
    EXPECT_EQ(rows[0].text(u"gid"), QStringLiteral("g_5"));
    // Ingesting does not move the materialized position, even though the log grew past it.
    EXPECT_EQ(materialized, 1);
    EXPECT_EQ(DB::localOpsRevision().value(), revisionBefore + 2); // the two local records only
    double ts = 0;
    ASSERT_TRUE(next.toDouble(ts));
    // The pulled ts 1714561200.5 is ahead of the pinned clock, so the next local stamp is that
    // value plus 1 µs, that is 1714561200.500001.
    EXPECT_NEAR(ts, 1'714'561'200.500001, 3e-7);
    EXPECT_GT(ts, 1'714'561'200.5);
}

// A page is written several rows to a statement: order, repeats across statements, a text left out
// (it has no gid) and texts beyond ASCII come out as if each row were inserted alone.
TEST_F(SyncStoreTest, ALongPageIsStoredInPageOrderWithRepeatsLeftOut) {
    QStringList page;
    QStringList expected;
    QList<QVariant> gids;
    // Text 70 has no gid: it is on the page but not expected in the log; the other 149 are
    // expected in page order.
    for (int i = 1; i <= 150; ++i) {
        const QString gid = QStringLiteral("g_%1").arg(i);
        // Field values beyond ASCII check that batched binding stores the same text as a single
        // insert would.
        Map fields{{"jmeno", QStringLiteral("Řeznictví č. %1 — „U Lípy“").arg(i)}};
        Op op = i == 70 ? Op{{"kind", "karta.edit"}, {"etype", "karta"}, {"fields", std::move(fields)}}
                        : cardEdit(gid, std::move(fields));
        const QString text =
            remoteText(std::move(op), kNoon + i, kOther, kOther + QStringLiteral(":%1").arg(i));
        page << text;
        if (i == 70)
            continue;
        expected << text;
        gids << QVariant(gid);
    }
    page.insert(100, page[3]); // a repeat of a row the first statement wrote
    page << page[120];         // and of one of the same statement
    const auto [count, texts, storedGids, pushed] = onDb([&page](db::Sql& sql) {
        const int n = SyncStore(sql).ingestPulled(page);
        QStringList t;
        QList<QVariant> g;
        qint64 p = 0;
        for (const data::Row& row :
             sql.select(QStringLiteral("SELECT op_json, gid, pushed FROM sync_oplog ORDER BY seq"))) {
            t << *row.text(u"op_json");
            const std::optional<QString> gid = row.text(u"gid");
            g << (gid ? QVariant(*gid) : QVariant());
            p += row.integer(u"pushed").value_or(0);
        }
        return std::make_tuple(n, t, g, p);
    });
    // The count covers every text on the page, 150 plus 2 repeats, whether stored or not.
    EXPECT_EQ(count, 152);
    EXPECT_EQ(texts, expected);
    EXPECT_EQ(storedGids, gids);
    // Each of the 149 stored rows has pushed = 1.
    EXPECT_EQ(pushed, 149);
}

// Pulling back this device's own pushed operations counts them but adds no rows, because their
// opids are already in the log.
TEST_F(SyncStoreTest, IngestOfOurOwnPushedOperationsStoresNothingNew) {
    const auto [count, before, after] = onDb([](db::Sql& sql) {
        SyncStore store(sql);
        store.record(cardEdit(QStringLiteral("g_1"), {{"jmeno", "A"}}));
        store.record(cardEdit(QStringLiteral("g_1"), {{"jmeno", "B"}}));
        const UnpushedOps mine = store.unpushed();
        store.markPushed(mine.opids);
        const qint64 maxBefore = store.maxOplogSeq();
        return std::make_tuple(store.ingestPulled(mine.jsons), maxBefore, store.maxOplogSeq());
    });
    EXPECT_EQ(count, 2);
    EXPECT_EQ(after, before);
}

TEST_F(SyncStoreTest, AnUnreadablePulledTextIsJournaledOnceAndTheRestOfThePageStored) {
    // Wraps the given key–value parts with an origin, a ts of kNoon + 0.5 and opid c_bb:2, so
    // these texts are stamped and fail only on the parts given.
    const auto stamped = [](const char* parts) {
        return QStringLiteral(R"({%1,"origin":"c_00000000000000bb","ts":1714557600.5,"opid":"c_bb:2"})")
            .arg(QLatin1StringView(parts));
    };
    // The texts around the bad one are stamped kNoon + 7200 and kNoon + 60, so the greatest
    // readable stamp, 1714564800.0, comes from the first and beats the bad texts' kNoon + 0.5.
    const QString before =
        remoteText(cardEdit(QStringLiteral("g_5"), {}), kNoon + 7200, kOther, kOther + ":1");
    const QString after = remoteText(cardEdit(QStringLiteral("g_7"), {}), kNoon + 60, kOther, kOther + ":3");
    struct Case {
        const char* name;
        QString bad;
        const char* why;
    };
    // The first six texts fail to read at all; the rest read but the fold refuses them. In "the
    // last kind counts" the key appears twice, and the later null value is the one checked.
    const Case cases[] = {
        {"not JSON", QStringLiteral("{\"kind\":"), "malformed operation text"},
        {"not an object", QStringLiteral("[1,2]"), "the top level is not a JSON object"},
        {"ts a text", QStringLiteral(R"({"kind":"karta.edit","gid":"g_6","ts":"soon","opid":"c_bb:2"})"),
         "\"ts\" is not a number"},
        {"ts out of range", QStringLiteral(R"({"kind":"karta.edit","gid":"g_6","ts":1e999,"opid":"c_bb:2"})"),
         "number out of range"},
        {"NaN", QStringLiteral(R"({"kind":"karta.edit","gid":"g_6","ts":NaN,"opid":"c_bb:2"})"),
         "unexpected character"},
        {"lone surrogate escape",
         QStringLiteral(R"({"kind":"karta.edit","gid":"g_6","fields":{"jmeno":"\ud800"},"opid":"c_bb:2"})"),
         "unpaired surrogate"},
        // Texts that read but that the fold of the log cannot take.
        {"gid a number", stamped(R"("kind":"karta.edit","gid":6)"), "\"gid\" is missing or not a text"},
        {"gid missing", stamped(R"("kind":"karta.edit","etype":"karta")"),
         "\"gid\" is missing or not a text"},
        {"origin a number",
         QStringLiteral(R"({"kind":"karta.edit","gid":"g_6","origin":6,"ts":1.5,"opid":"c_bb:2"})"),
         "\"origin\" is missing or not a text"},
        {"kind a list", stamped(R"("kind":["karta.edit"],"gid":"g_6")"), "\"kind\" is missing or not a text"},
        {"the last kind counts", stamped(R"("kind":"karta.edit","gid":"g_6","kind":null)"),
         "\"kind\" is missing or not a text"},
        {"ts missing", QStringLiteral(R"({"kind":"karta.edit","gid":"g_6","origin":"c_bb","opid":"c_bb:2"})"),
         "\"ts\" is missing or null"},
        {"ts null",
         QStringLiteral(R"({"kind":"karta.edit","gid":"g_6","origin":"c_bb","ts":null,"opid":"c_bb:2"})"),
         "\"ts\" is missing or null"},
        {"a snapshot whose parts are not sets",
         stamped(
             R"("kind":"order.confirm","gid":"g_6","etype":"order","snapshot":{"__t":[null,null,[],[]]})"),
         "must be sets"},
        {"a line key naming no product",
         stamped(R"("kind":"line.set","gid":"g_6","etype":"order","linekey":{"__t":["cat","x"]},"qty":1)"),
         "catalogue line key without a product id"},
        {"a line without a key", stamped(R"("kind":"line.set","gid":"g_6","etype":"order","qty":1)"),
         "neither a catalogue nor a custom product"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::LogCapture log;
        const auto [count, stored, lastTs, journaled] = onDb([&](db::Sql& sql) {
            // Each case starts with an empty log, an empty journal and no last stamp, so the
            // counts and the stamp come from this page alone.
            sql.exec(QStringLiteral("DELETE FROM sync_oplog; DELETE FROM bugreport_journal;"
                                    "DELETE FROM options WHERE nazev = 'SyncLastLocalTs';"));
            const int n = SyncStore(sql).ingestPulled({before, c.bad, after});
            QStringList texts;
            for (const data::Row& row :
                 sql.select(QStringLiteral("SELECT op_json FROM sync_oplog ORDER BY seq")))
                texts << *row.text(u"op_json");
            QStringList lines;
            for (const db::JournalRow& row : db::bugJournalRows(sql))
                lines << row.msg.section(QLatin1Char('\n'), 1);
            return std::make_tuple(n, texts, optionText(sql, "SyncLastLocalTs"), lines);
        });
        // The bad text is counted like the others even though it is not stored.
        EXPECT_EQ(count, 3);
        EXPECT_EQ(stored, QStringList({before, after}));
        EXPECT_EQ(lastTs, QStringLiteral("1714564800.0")); // the greatest readable stamp
        ASSERT_EQ(journaled.size(), 1);
        EXPECT_TRUE(journaled[0].startsWith(QStringLiteral("unreadable operation skipped (")))
            << journaled[0].toStdString();
        EXPECT_TRUE(journaled[0].contains(QString::fromUtf8(c.why))) << journaled[0].toStdString();
        // The whole bad text follows the reason, so the journal keeps what was skipped.
        EXPECT_TRUE(journaled[0].endsWith(QStringLiteral("): ") + c.bad)) << journaled[0].toStdString();
        // The skip is also logged exactly once under sync.pull.
        EXPECT_EQ(log.lines().filter(QStringLiteral("sync.pull: unreadable operation skipped")).size(), 1);
    }
}

// Whatever the ingest stores, the fold of the log takes and the tables can hold; what it leaves out,
// the fold would refuse or the tables could not hold.
TEST_F(SyncStoreTest, TheIngestStoresExactlyTheTextsTheRebuildCanTake) {
    // Generated operations, each under an opid of its own, damaged a byte or two, with one of the
    // parts the fold reads given another kind of value, or left as they are.
    const char damage[] = {'"', '\\', '{', '}', '[', ']', ',', ':', '0', '9', 'e', '-', 'n', '1'};
    // Each retyping is inserted right after a key's colon and ends in ,"x":, so the old value
    // becomes the value of "x": "gid":"g_1" turns into "gid":7,"x":"g_1".
    const char* parts[] = {
        "\"gid\":", "\"origin\":", "\"kind\":", "\"ts\":", "\"snapshot\":", "\"linekey\":"};
    const char* retyped[] = {"7,\"x\":", "null,\"x\":", "[1],\"x\":", "{\"__t\":[1,2,[],[]]},\"x\":"};
    // A fixed seed makes the page the same on every run, so the bounds on refused texts below hold
    // steadily.
    std::mt19937_64 rng(5);
    QStringList page;
    int n = 0;
    for (Op op : testgen::concurrentOps(400, 3)) {
        // Opids are zero-padded to six digits, c_test:000001 and so on, so no two texts share one
        // and the ingest's dedup cannot hide a refusal.
        op.set(QStringLiteral("opid"), QStringLiteral("c_test:%1").arg(++n, 6, 10, QLatin1Char('0')));
        std::string text = dumpsOp(op).toStdString();
        // About a third of the texts are damaged, a third retyped and a third left whole.
        switch (rng() % 3) {
        case 0: // not in the opid, which the ingest takes once: a damaged copy of another would go unseen
            for (int k = 0; k < 2; ++k)
                text[rng() % text.rfind("\"opid\":")] = damage[rng() % sizeof damage];
            break;
        case 1:
            if (const std::size_t at = text.find(parts[rng() % std::size(parts)]); at != std::string::npos)
                text.insert(text.find(':', at) + 1, retyped[rng() % std::size(retyped)]);
            break;
        default:
            break;
        }
        // Overwriting one byte of a multi-byte character leaves invalid UTF-8, which fromUtf8
        // replaces; the round-trip check drops such texts.
        const QString valid = QString::fromUtf8(text.data(), qsizetype(text.size()));
        if (valid.toUtf8() == QByteArray::fromStdString(text)) // what can travel as a text at all
            page << valid;
    }
    // Refusal is judged independently of the store: a text counts as taken only if a fresh fold
    // state accepts it and, for line.set, its canonical line key yields a catalogue product id.
    // Exceptions other than WireError and TypeError propagate and fail the test.
    const auto foldTakes = [](const QByteArray& utf8) {
        FoldState state;
        try {
            OpTextReader().apply(state, utf8);
            // A present line's key goes into the tables.
            const Op op = loadsOp(utf8);
            if (op.get(u"kind").isText(u"line.set"))
                projection::catalogueProductId(canonLinekey(op.get(u"linekey")));
            return true;
        } catch (const WireError&) {
            return false;
        } catch (const TypeError&) {
            return false;
        }
    };
    qsizetype refused = 0;
    for (const QString& text : page)
        refused += foldTakes(text.toUtf8()) ? 0 : 1;
    // The bounds require both outcomes in bulk: more than 50 refused texts and at least 100 taken
    // ones.
    ASSERT_GT(refused, 50);
    ASSERT_LT(refused, page.size() - 100);

    const auto [stored, journaled] = onDb([&page](db::Sql& sql) {
        SyncStore(sql).ingestPulled(page);
        std::vector<QByteArray> texts;
        for (const data::Row& row :
             sql.select(QStringLiteral("SELECT CAST(op_json AS BLOB) AS t FROM sync_oplog ORDER BY seq")))
            texts.push_back(std::get<QByteArray>(*row.find(u"t")));
        return std::make_pair(texts, qsizetype(db::bugJournalRows(sql).size()));
    });
    // Each refused text leaves one journal row and no log row.
    EXPECT_EQ(journaled, refused);
    EXPECT_EQ(qsizetype(stored.size()), page.size() - refused);
    // All stored texts are folded into one state in log order, as a rebuild would.
    FoldState whole;
    OpTextReader reader;
    for (const QByteArray& text : stored)
        EXPECT_NO_THROW(reader.apply(whole, text)) << text.toStdString();
}

// A conflict line is written for each register that a pulled operation from another device, new to
// the log, writes while an unpushed local write of the same entity holds it. The line names the
// losing side by comparing ts and then origin.
TEST_F(SyncStoreTest, ConflictLinesNameEveryRegisterAnUnpushedLocalWriteShares) {
    const QString card = QStringLiteral("g_c");
    // The line register's name joins this epoch tuple with the line key, as the expected order
    // line shows.
    const Tup epoch = tup(kNoon - 60, kDevice);
    const auto lineOp = [&](qint64 qty) {
        return Op{{"kind", "line.set"},        {"gid", card}, {"etype", "order"},
                  {"linekey", tup("cat", 17)}, {"qty", qty},  {"epoch", epoch}};
    };
    struct Case {
        const char* name;
        std::vector<Op> local;
        bool pushLocal;
        std::vector<QString> pulled;
        bool pulledTwice; // lines of the second ingest only
        QStringList expected;
    };
    // Local A is stamped kNoon and remote B kNoon + 100.5, so the remote value wins and the local
    // one is reported lost.
    const QString jmenoLine =
        QStringLiteral("LWW-CONFLICT karta gid=g_c field:jmeno: concurrent edit — local \"A\" "
                       "@1714557600.0/c_00000000000000aa vs remote \"B\" @1714557700.5/c_00000000000000bb "
                       "→ LOCAL value lost (LWW)");
    // Only fields written on both sides produce lines: tel1 and ico alone do not. With two local
    // writes of jmeno the later one counts, stamped kNoon + 1 µs because the pinned clock did not
    // move. A pushed local write, a pulled operation of this device, a repeat of one already in
    // the log and another entity give no line.
    const Case cases[] = {
        {"newer remote edit of a shared field",
         {cardEdit(card, {{"jmeno", "A"}, {"tel1", "1"}})},
         false,
         {remoteText(cardEdit(card, {{"jmeno", "B"}, {"ico", "9"}}), kNoon + 100.5, kOther, kOther + ":1")},
         false,
         {jmenoLine}},
        {"older remote edit loses",
         {cardEdit(card, {{"jmeno", "A"}})},
         false,
         {remoteText(cardEdit(card, {{"jmeno", "B"}}), kNoon - 1, kOther, kOther + ":1")},
         false,
         {QStringLiteral("LWW-CONFLICT karta gid=g_c field:jmeno: concurrent edit — local \"A\" "
                         "@1714557600.0/c_00000000000000aa vs remote \"B\" @1714557599.0/c_00000000000000bb "
                         "→ REMOTE value lost (LWW)")}},
        {"equal stamps: the greater origin wins",
         {cardEdit(card, {{"jmeno", "A"}})},
         false,
         {remoteText(cardEdit(card, {{"jmeno", "B"}}), kNoon, kOther, kOther + ":1")},
         false,
         {QStringLiteral("LWW-CONFLICT karta gid=g_c field:jmeno: concurrent edit — local \"A\" "
                         "@1714557600.0/c_00000000000000aa vs remote \"B\" @1714557600.0/c_00000000000000bb "
                         "→ LOCAL value lost (LWW)")}},
        {"the latest local write of a field counts",
         {cardEdit(card, {{"jmeno", "A0"}}), cardEdit(card, {{"jmeno", "A"}})},
         false,
         {remoteText(cardEdit(card, {{"jmeno", "B"}}), kNoon + 100.5, kOther, kOther + ":1")},
         false,
         {QStringLiteral(
             "LWW-CONFLICT karta gid=g_c field:jmeno: concurrent edit — local \"A\" "
             "@1714557600.000001/c_00000000000000aa vs remote \"B\" @1714557700.5/c_00000000000000bb "
             "→ LOCAL value lost (LWW)")}},
        {"two shared fields",
         {cardEdit(card, {{"jmeno", "A"}, {"ico", "1"}})},
         false,
         {remoteText(cardEdit(card, {{"ico", "2"}, {"jmeno", "B"}}), kNoon + 100.5, kOther, kOther + ":1")},
         false,
         {QStringLiteral("LWW-CONFLICT karta gid=g_c field:ico: concurrent edit — local \"1\" "
                         "@1714557600.0/c_00000000000000aa vs remote \"2\" @1714557700.5/c_00000000000000bb "
                         "→ LOCAL value lost (LWW)"),
          jmenoLine}},
        {"the same order line",
         {lineOp(3)},
         false,
         {remoteText(lineOp(5), kNoon + 1, kOther, kOther + ":1")},
         false,
         {QStringLiteral(
             "LWW-CONFLICT order gid=g_c line:Tup(1714557540.0, c_00000000000000aa)|Tup(cat, 17): "
             "concurrent edit — local \"3\" @1714557600.0/c_00000000000000aa vs remote \"5\" "
             "@1714557601.0/c_00000000000000bb → LOCAL value lost (LWW)")}},
        {"local write already pushed",
         {cardEdit(card, {{"jmeno", "A"}})},
         true,
         {remoteText(cardEdit(card, {{"jmeno", "B"}}), kNoon + 1, kOther, kOther + ":1")},
         false,
         {}},
        {"pulled operation of this device",
         {cardEdit(card, {{"jmeno", "A"}})},
         false,
         {remoteText(cardEdit(card, {{"jmeno", "B"}}), kNoon + 1, kDevice, kDevice + ":99")},
         false,
         {}},
        {"pulled operation already in the log",
         {cardEdit(card, {{"jmeno", "A"}})},
         false,
         {remoteText(cardEdit(card, {{"jmeno", "B"}}), kNoon + 1, kOther, kOther + ":1")},
         true,
         {}},
        {"another entity",
         {cardEdit(card, {{"jmeno", "A"}})},
         false,
         {remoteText(cardEdit(QStringLiteral("g_d"), {{"jmeno", "B"}}), kNoon + 1, kOther, kOther + ":1")},
         false,
         {}},
        // More entities with unpushed local writes than one statement asks about, edited remotely in
        // other fields; the shared field comes last.
        {"among many entities",
         [&] {
             // One entity with the shared field plus 600 more with unpushed local writes, more
             // than one statement asks about.
             std::vector<Op> local{cardEdit(card, {{"jmeno", "A"}})};
             for (int i = 0; i < 600; ++i)
                 local.push_back(cardEdit(QStringLiteral("g_e%1").arg(i), {{"tel1", "1"}}));
             return local;
         }(),
         false,
         [] {
             std::vector<QString> pulled;
             for (int i = 0; i < 600; ++i)
                 pulled.push_back(remoteText(cardEdit(QStringLiteral("g_e%1").arg(i), {{"ico", "2"}}),
                                             kNoon + 1, kOther, kOther + QStringLiteral(":%1").arg(i + 2)));
             pulled.push_back(remoteText(cardEdit(QStringLiteral("g_c"), {{"jmeno", "B"}}), kNoon + 100.5,
                                         kOther, kOther + ":1"));
             return pulled;
         }(),
         false,
         {jmenoLine}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::LogCapture log;
        const QStringList journaled = onDb([&c](db::Sql& sql) {
            sql.exec(QStringLiteral("DELETE FROM sync_oplog; DELETE FROM bugreport_journal;"
                                    "DELETE FROM options WHERE nazev IN ('SyncLastLocalTs', 'SyncOpSeq');"));
            SyncStore store(sql);
            // The local writes go in under one transaction.
            sql.transaction([&](db::Sql&) {
                for (const Op& op : c.local)
                    store.record(op);
            });
            if (c.pushLocal)
                store.markPushed(store.unpushed().opids);
            if (c.pulledTwice) {
                store.ingestPulled(QStringList(c.pulled.begin(), c.pulled.end()));
                // After this flush, bugJournalRows no longer returns the first ingest's lines, so
                // only the second ingest is compared.
                db::flushJournal(sql, std::nullopt);
            }
            store.ingestPulled(QStringList(c.pulled.begin(), c.pulled.end()));
            QStringList lines;
            for (const db::JournalRow& row : db::bugJournalRows(sql))
                lines << row.msg.section(QLatin1Char('\n'), 1);
            return lines;
        });
        EXPECT_EQ(journaled, c.expected);
        QStringList logged = log.lines().filter(QStringLiteral("sync.conflict: "));
        if (c.pulledTwice)
            logged.clear(); // the first ingest's lines
        QStringList expectedLog;
        for (const QString& line : c.expected)
            expectedLog << QStringLiteral("sync.conflict: ") + line;
        EXPECT_EQ(logged, expectedLog);
    }
}

// The journal line is written by the ingest itself, stamped by the store's clock, and commits or
// rolls back with the page.
TEST_F(SyncStoreTest, AConflictLineIsJournaledWithThePageByTheStoresClock) {
    const misc::ManualClock storeClock(1'714'561'200'250'000); // 2024-05-01 13:00:00.250 in Prague
    const QString pulled =
        remoteText(cardEdit(QStringLiteral("g_c"), {{"jmeno", "B"}}), kNoon + 1, kOther, kOther + ":1");
    // The local edit is committed first, unpushed, so the pulled edit of jmeno conflicts with it.
    onDb([](db::Sql& sql) { SyncStore(sql).record(cardEdit(QStringLiteral("g_c"), {{"jmeno", "A"}})); });

    // Throwing after the ingest rolls back the whole transaction, and the journal row with it.
    EXPECT_ANY_THROW(inTransaction([&](db::Sql& tx) {
        SyncStore(tx, storeClock).ingestPulled({pulled});
        throw std::runtime_error("the page fails after the ingest");
    }));
    const auto nothing = onDb([](db::Sql& sql) { return db::bugJournalRows(sql); });
    EXPECT_TRUE(nothing.empty());

    const auto rows = onDb([&](db::Sql& sql) {
        SyncStore(sql, storeClock).ingestPulled({pulled});
        return db::bugJournalRows(sql);
    });
    ASSERT_EQ(rows.size(), 1u);
    // The message begins with the store clock's reading as local time with milliseconds, then a
    // newline, then the conflict line.
    EXPECT_TRUE(rows[0].msg.startsWith(QStringLiteral("2024-05-01T13:00:00.250\nLWW-CONFLICT karta gid=g_c "
                                                      "field:jmeno:")))
        << rows[0].msg.toStdString();
}

TEST_F(SyncStoreTest, RevisionChangeReachesTheMainThreadAfterTheRecordingCommits) {
    db::LocalOpsRevision& revision = DB::localOpsRevision();
    // The revision object lives on the main thread, so queued signals from the database thread are
    // delivered there.
    EXPECT_EQ(revision.thread(), QCoreApplication::instance()->thread());
    const qint64 before = DB::localOpsRevision().value();

    struct Seen {
        qint64 revision = 0;
        bool onMainThread = false;
        std::optional<qsizetype> unpushedSeenByListener;
    };
    // Shared ownership lets the listener and its coroutine fill the same record.
    auto seen = std::make_shared<Seen>();
    // Keeps the listener's query tasks for the rest of the test.
    std::vector<QCoro::Task<void>> queries;
    // The connection is bound to this object, so it is dropped when the test ends.
    QObject context;
    QObject::connect(&revision, &db::LocalOpsRevision::changed, &context, [seen, &queries](qint64 r) {
        seen->revision = r;
        seen->onMainThread = QThread::currentThread() == QCoreApplication::instance()->thread();
        // The listener queries the database right away; if the signal came before the commit, the
        // query would not count the new row.
        queries.push_back([](std::shared_ptr<Seen> into) -> QCoro::Task<void> {
            into->unpushedSeenByListener =
                co_await DB::run([](db::Sql& sql) { return SyncStore(sql).unpushed().opids.size(); });
        }(seen));
    });
    inTransaction([](db::Sql& sql) {
        SyncStore(sql).record(cardEdit(QStringLiteral("g_1"), {}));
        // A bounded window for a listener told too early: its query still waits for the commit.
        QThread::msleep(200);
    });
    waitUntil([&] { return seen->unpushedSeenByListener.has_value(); });
    EXPECT_EQ(seen->revision, before + 1);
    EXPECT_TRUE(seen->onMainThread);
    // The query saw exactly the committed recording.
    EXPECT_EQ(seen->unpushedSeenByListener, 1);
}

// The revision rises once per committed recording, never inside a transaction and never for work
// that rolled back, and each committed rise is signalled in order.
TEST_F(SyncStoreTest, ARecordingCountsOnlyOnceItHasCommitted) {
    const qint64 before = DB::localOpsRevision().value();
    auto seen = std::make_shared<std::vector<qint64>>();
    QObject context;
    QObject::connect(&DB::localOpsRevision(), &db::LocalOpsRevision::changed, &context,
                     [seen](qint64 r) { seen->push_back(r); });
    const auto record = [](db::Sql& sql) { SyncStore(sql).record(cardEdit(QStringLiteral("g_1"), {})); };

    // Read inside the transaction, before commit, so the new recording is not counted yet.
    const qint64 during = inTransaction([&](db::Sql& tx) {
        record(tx);
        return DB::localOpsRevision().value();
    });
    EXPECT_EQ(during, before);
    EXPECT_EQ(DB::localOpsRevision().value(), before + 1);

    // A transaction that throws after recording leaves the revision unchanged.
    EXPECT_ANY_THROW(inTransaction([&](db::Sql& tx) {
        record(tx);
        throw std::runtime_error("rolled back");
    }));
    // A savepoint that rolls back inside a transaction that commits drops only its own recording.
    const bool savepointFailed = inTransaction([&](db::Sql& tx) {
        record(tx);
        try {
            tx.savepoint([&](db::Sql& sp) {
                record(sp);
                throw std::runtime_error("rolled back");
            });
        } catch (const std::runtime_error&) {
            return true;
        }
        return false;
    });
    EXPECT_TRUE(savepointFailed);
    // One rise for the first commit and one for the outer recording of the savepoint test; the two
    // rolled-back recordings add nothing.
    EXPECT_EQ(DB::localOpsRevision().value(), before + 2);
    // The rows agree with the revision: the two committed recordings are the only unpushed ones.
    EXPECT_EQ(onDb([](db::Sql& sql) { return SyncStore(sql).unpushed().opids.size(); }), 2);

    waitUntil([&] { return seen->size() >= 2; });
    // One more pass of the event loop lets any extra, wrong signal arrive before the list is
    // compared.
    QCoreApplication::processEvents();
    EXPECT_EQ(*seen, (std::vector<qint64>{before + 1, before + 2}));
}

// Each database keeps its own revision counter: recordings in the second database leave the main
// one alone and the other way round.
TEST_F(SyncStoreTest, ARecordingCountsInItsOwnDatabaseOnly) {
    const std::shared_ptr<db::Database> other = DB::openAt(dir.filePath(QStringLiteral("other.db")));
    const qint64 before = DB::localOpsRevision().value();
    auto record = [](db::Sql& sql) { SyncStore(sql).record(cardEdit(QStringLiteral("g_1"), {})); };
    test::run(other->run(record));
    test::run(other->run(record));
    // A freshly opened database starts its counter at 0, so two recordings give 2.
    EXPECT_EQ(other->localOpsRevision().value(), 2);
    EXPECT_EQ(DB::localOpsRevision().value(), before);
    onDb(record);
    EXPECT_EQ(DB::localOpsRevision().value(), before + 1);
    EXPECT_EQ(other->localOpsRevision().value(), 2);
}
