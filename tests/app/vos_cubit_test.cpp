// The wholesaler list's state and holder, on real database files.
#include "app/vos_cubit.h"

#include "app_fixture.h"

#include <QSignalSpy>

using test::run;
using test::settle;

namespace {

Velkoobchod voRow(qint64 id, const QString& jmeno, qint64 priorita, qint64 enabled = 1) {
    return Velkoobchod(VelkoobchodFields{.id = id, .jmeno = jmeno, .priorita = priorita, .enabled = enabled});
}

QStringList voNames(const QList<Velkoobchod>& list) {
    QStringList out;
    for (const Velkoobchod& v : list)
        out << v.jmeno();
    return out;
}

QList<qint64> voPriority(const QList<Velkoobchod>& list) {
    QList<qint64> out;
    for (const Velkoobchod& v : list)
        out << v.priorita();
    return out;
}

class VosCubitTest : public test::AppTest {
protected:
    // The built-in wholesalers are replaced by exactly these rows.
    void store(const QList<Velkoobchod>& rows) {
        onDb([rows](db::Sql& sql) {
            sql.execute(QStringLiteral("DELETE FROM velkoobchod"));
            db::saveVOS(sql, rows);
        });
    }
    std::unique_ptr<VosCubit> openList(AppCubit* app = nullptr) { return run(VosCubit::open(app)); }
    QList<Velkoobchod> stored() { return run(DB::getVOs()); }
    qint64 operations() { return count(QStringLiteral("sync_oplog")); }
};

// A, B hidden, C, D: the visible are A, C, D.
const QList<Velkoobchod> kVosFour = {voRow(10, "A", 0), voRow(11, "B", 1, 0), voRow(12, "C", 2),
                                     voRow(13, "D", 3)};

TEST_F(VosCubitTest, ReorderTakesTheTargetCountedBeforeTheMovedOneIsTakenOut) {
    struct Case {
        qsizetype oldIndex;
        qsizetype newIndex;
        QStringList all; // the list afterwards
        int written;     // rows that differ from what was stored
    };
    const Case cases[] = {
        {0, 3, {"B", "C", "D", "A"}, 4}, // the first to the end: hidden B keeps its place before C
        {2, 0, {"D", "A", "B", "C"}, 4}, // the last to the front
        {0, 2, {"B", "C", "A", "D"}, 3}, // slot 2 is before D, so A goes between C and D
        {1, 0, {"C", "A", "B", "D"}, 3},
        {1, 1, {"A", "B", "C", "D"}, 0}, // onto itself: nothing moves, nothing is written
        {1, 2, {"A", "B", "C", "D"}, 0}, // the slot right after itself is its own place too
        {0, 4, {"A", "B", "C", "D"}, 0}, // beyond the end: ignored
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.oldIndex << " -> " << c.newIndex);
        store(kVosFour);
        const qint64 before = operations();
        auto list = openList();
        list->reorderVisible(c.oldIndex, c.newIndex);
        settle();
        EXPECT_EQ(voNames(list->state().all), c.all);
        EXPECT_EQ(voNames(stored()), c.all);
        EXPECT_EQ(voPriority(stored()), (QList<qint64>{0, 1, 2, 3}));
        EXPECT_EQ(operations() - before, c.written);
        EXPECT_EQ(list->lastSaved(), list->state());
    }
}

TEST_F(VosCubitTest, StateDerivesTheVisibleListAndItsMaps) {
    const VosState state(kVosFour);
    EXPECT_EQ(voNames(state.visible()), (QStringList{"A", "C", "D"}));
    EXPECT_EQ(state.vis2all(), (QList<qsizetype>{0, 2, 3}));
    EXPECT_EQ(state.all2vis(), (QList<qsizetype>{0, -1, 1, 2}));
    EXPECT_EQ(state.findByJmeno("B"), 1);
    EXPECT_EQ(state.findByJmeno("b"), std::nullopt);
    EXPECT_EQ(state.allOtherVisibleNames(1), (QSet<QString>{"A", "D"}));
    EXPECT_EQ(state.allOtherVisibleNames(-1), (QSet<QString>{"A", "C", "D"}));
    // A rename may take no other name, hidden B's included.
    EXPECT_EQ(state.allOtherNames(1), (QSet<QString>{"A", "B", "D"}));
    EXPECT_TRUE(state.contains(voRow(11, "B", 1, 0)));
    EXPECT_FALSE(state.contains(voRow(11, "B", 1, 1)));
}

TEST_F(VosCubitTest, TheLastVisibleWholesalerIsNeverDisabled) {
    store({voRow(0, "Vlastní závoz", 0, 0), voRow(1, "Morvane", 1), voRow(2, "Skryty", 2, 0)});
    const qint64 before = operations();
    auto list = openList();
    QSignalSpy published(list.get(), &VosCubit::allChanged);
    EXPECT_FALSE(list->disableVisible(0));
    settle();
    EXPECT_EQ(published.count(), 0);
    EXPECT_EQ(list->state().visible().size(), 1);
    EXPECT_EQ(operations(), before);

    // One of two goes hidden, stays stored and keeps its place.
    store(kVosFour);
    list = openList();
    EXPECT_TRUE(list->disableVisible(1));
    EXPECT_TRUE(list->disableVisible(0));
    EXPECT_FALSE(list->disableVisible(0));
    settle();
    EXPECT_EQ(voNames(list->state().visible()), QStringList{"D"});
    EXPECT_EQ(list->visible()->count(), 1);
    EXPECT_EQ(stored(), (QList<Velkoobchod>{voRow(10, "A", 0, 0), voRow(11, "B", 1, 0), voRow(12, "C", 2, 0),
                                            voRow(13, "D", 3)}));
}

TEST_F(VosCubitTest, ANewWholesalerTakesTheNextKeyOrTheRowOfItsName) {
    const Velkoobchod fresh(VelkoobchodFields{
        .id = -1, .jmeno = "Nový", .priorita = -1, .enabled = 1, .mail = "a@b.cz", .marze = 12, .tyden = 3});
    struct Case {
        QList<Velkoobchod> rows;
        QString jmeno;
        Velkoobchod expected; // where it lands, with its key and position
        bool appended;
    };
    const auto expect = [&](qint64 id, const QString& jmeno, qint64 priorita) {
        return fresh.copyWith({.id = id, .jmeno = jmeno, .priorita = priorita});
    };
    const Case cases[] = {
        // The built-in two only (a fresh database): the next key is 2.
        {{voRow(0, "Vlastní závoz", 0, 0), voRow(1, "Morvane", 1)}, "Nový", expect(2, "Nový", 2), true},
        {{voRow(0, "Vlastní závoz", 0, 0), voRow(1, "Morvane", 1), voRow(7, "X", 2)},
         "Nový",
         expect(8, "Nový", 3),
         true},
        // Named like a hidden one: its row, key and place, with the editor's values, enabled.
        {kVosFour, "B", expect(11, "B", 1), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.jmeno.toStdString() + " on " + std::to_string(c.rows.size()) + " rows");
        store(c.rows);
        auto list = openList();
        list->newReturned(fresh.copyWith({.jmeno = c.jmeno}));
        settle();
        EXPECT_EQ(list->state().all.size(), c.rows.size() + (c.appended ? 1 : 0));
        const QList<Velkoobchod> rows = stored();
        ASSERT_TRUE(rows.contains(c.expected)) << list->state().toString().toStdString();
        EXPECT_EQ(rows.indexOf(c.expected), c.expected.priorita());
    }
}

TEST_F(VosCubitTest, ARenameToTheNameOfAHiddenWholesalerIsRefusedAndTheHiddenRowStays) {
    store(kVosFour);
    auto list = openList();
    const qint64 before = operations();
    EXPECT_FALSE(list->replaceVisible(0, voRow(10, "B", 0)));
    EXPECT_FALSE(list->replaceVisible(0, voRow(10, "C", 0)));
    settle();
    EXPECT_EQ(stored(), kVosFour);
    EXPECT_EQ(operations(), before);

    // Its own name and a free one are fine.
    EXPECT_TRUE(list->replaceVisible(0, kVosFour[0].copyWith({.marze = 7})));
    EXPECT_TRUE(list->replaceVisible(1, kVosFour[2].copyWith({.jmeno = "E"})));
    settle();
    EXPECT_EQ(stored(), (QList<Velkoobchod>{kVosFour[0].copyWith({.marze = 7}), kVosFour[1],
                                            kVosFour[2].copyWith({.jmeno = "E"}), kVosFour[3]}));
}

TEST_F(VosCubitTest, AStateCountsAsSavedOnlyOnceItsWriteCommitted) {
    makeCubit();
    store(kVosFour);
    auto list = openList(cubit.get());
    {
        test::DbGate gate;
        list->disableVisible(0);
        QCoreApplication::processEvents(); // the write waits behind the gate
        EXPECT_EQ(list->writesRunning(), 1);
        EXPECT_EQ(list->lastSaved(), VosState(kVosFour));
        EXPECT_EQ(voNames(list->state().visible()), (QStringList{"C", "D"}));
    }
    settle();
    EXPECT_EQ(list->writesRunning(), 0);
    EXPECT_EQ(list->lastSaved(), list->state());
}

TEST_F(VosCubitTest, AFailedWriteShowsAMessageJournalsAndShowsTheStoredListAgain) {
    makeCubit();
    store(kVosFour);
    auto list = openList(cubit.get());
    onDb([](db::Sql& sql) {
        sql.execute(QStringLiteral("CREATE TRIGGER no_vo BEFORE INSERT ON velkoobchod "
                                   "BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
    });
    list->reorderVisible(0, 3);
    EXPECT_EQ(voNames(list->state().visible()), (QStringList{"C", "D", "A"}));
    settle();
    EXPECT_EQ(list->state(), VosState(kVosFour));
    EXPECT_EQ(list->lastSaved(), VosState(kVosFour));
    EXPECT_EQ(list->visible()->count(), 3);
    ASSERT_TRUE(state().snack.has_value());
    EXPECT_TRUE(state().snack->text().startsWith(u"Změny velkoobchodů se nepodařilo uložit."))
        << state().snack->text().toStdString();
    ASSERT_EQ(journal().size(), 1);
    EXPECT_TRUE(journal()[0].contains("disk full"));
    EXPECT_TRUE(journal()[0].contains("VosCubit.save"));
}

TEST_F(VosCubitTest, TheOpenListHoldsTheSynchronisationLane) {
    auto server = std::make_shared<test::FakeServer>();
    cubit = std::make_unique<AppCubit>(startState().copyWith({.username = "ada", .password = "digest"}),
                                       engine, server);
    settle();
    // A run under way: the list waits for it and then reads what the run stored.
    std::optional<SyncLane::Pass> pass = cubit->lane().tryEnter();
    ASSERT_TRUE(pass);
    std::unique_ptr<VosCubit> list;
    const auto opening = [](QPointer<AppCubit> app, std::unique_ptr<VosCubit>* out) -> QCoro::Task<void> {
        *out = co_await VosCubit::open(app);
    };
    app::spawn(opening(cubit.get(), &list), QStringLiteral("open"));
    EXPECT_EQ(cubit->lane().waiting(), 1u);
    EXPECT_FALSE(list);
    addVelkoobchod(5, "Stažený", 10);
    pass.reset();
    settle();
    ASSERT_TRUE(list);
    EXPECT_TRUE(list->holdsLane());
    EXPECT_TRUE(list->state().findByJmeno("Stažený").has_value());

    // While it is open, background runs give up and no other work takes the lane.
    EXPECT_FALSE(cubit->lane().tryEnter());
    run(cubit->autoSync({.background = true}));
    EXPECT_TRUE(server->calls.isEmpty()) << server->calls.join(", ").toStdString();

    list.reset();
    EXPECT_FALSE(cubit->lane().busy());
    run(cubit->autoSync({.background = true}));
    EXPECT_FALSE(server->calls.isEmpty());
}

} // namespace
