// List models report the rows that changed, so that views keep the delegates of the others.
#include "app/karty_model.h"

#include "core/misc/clock.h"

#include <QAbstractItemModelTester>
#include <QPersistentModelIndex>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

// Cards with ids 1 to n, named after their id; n = 3 gives keys 1, 2 and 3.
db::KartaMap cards(int n) {
    db::KartaMap map;
    for (int id = 1; id <= n; ++id)
        map.insert(id, Karta(KartaFields{.id_karty = id, .jmeno = QStringLiteral("Karta %1").arg(id)}));
    return map;
}

QList<qint64> ids(std::initializer_list<qint64> list) {
    return QList<qint64>(list);
}

// Reads the order back through data() with IdKartyRole, so the check sees what a view sees rather
// than the model's keys().
QList<qint64> shown(const KartyModel& model) {
    QList<qint64> out;
    for (int row = 0; row < model.rowCount(); ++row)
        out << model.data(model.index(row), KartyModel::IdKartyRole).toLongLong();
    return out;
}

// The cases run in turn on one model, each starting from the list the previous case left; the
// tester aborts at the first inconsistent model signal.
TEST(KartyModel, ChangesAreReportedRowByRowAndKeptRowsKeepTheirIndexes) {
    const db::KartaMap all = cards(12);
    KartyModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.update(all, ids({1, 2, 3, 4, 5, 6, 7, 8}), {});
    struct Case {
        const char* what;
        QList<qint64> next;
        bool reset;
    };
    // A repeated key makes the update a full reset, and so does the next update away from it ({1,
    // 1} to {1, 2}). Only when both lists are unique ({1, 2} to {2, 3}) are rows reported one by
    // one again.
    const Case cases[] = {
        {"narrowed", ids({2, 5, 6}), false},
        {"widened again", ids({1, 2, 3, 5, 6, 7}), false},
        {"one moved", ids({1, 3, 5, 2, 6, 7}), false},
        {"inserted at both ends", ids({9, 1, 3, 5, 2, 6, 7, 10}), false},
        {"everything new", ids({11, 12}), false},
        {"emptied", ids({}), false},
        {"a repeated key", ids({1, 1}), true},
        {"after a repeated key", ids({1, 2}), true},
        {"unique again", ids({2, 3}), false},
    };
    for (const Case& c : cases) {
        // Before the update, persistent indexes are taken for the rows whose key stays. After a
        // row-by-row update each must still be valid and hold the same key, which is what lets a
        // view keep their delegates.
        std::vector<std::pair<qint64, QPersistentModelIndex>> kept;
        for (int row = 0; row < model.rowCount(); ++row)
            if (c.next.contains(model.keys()[row]))
                kept.emplace_back(model.keys()[row], QPersistentModelIndex(model.index(row)));
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        model.update(all, c.next, {});
        EXPECT_EQ(resets.count(), c.reset ? 1 : 0) << c.what;
        // A reset invalidates persistent indexes, so kept rows are checked only when no reset
        // happened.
        if (c.reset)
            continue;
        EXPECT_EQ(shown(model), c.next) << c.what;
        for (const auto& [id, index] : kept) {
            ASSERT_TRUE(index.isValid()) << c.what;
            EXPECT_EQ(index.data(KartyModel::IdKartyRole).toLongLong(), id) << c.what;
        }
    }
}

TEST(KartyModel, RandomChangesEndInTheNewList) {
    const db::KartaMap all = cards(300);
    KartyModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    // A fixed seed gives the same 120 rounds on every run. Each round draws a rate from 0 to 99
    // and keeps each of the 300 ids with that percent chance, so lists range from empty to nearly
    // full.
    QRandomGenerator random(7);
    for (int round = 0; round < 120; ++round) {
        QList<qint64> next;
        const int keep = int(random.bounded(100));
        for (qint64 id = 1; id <= 300; ++id)
            if (int(random.bounded(100)) < keep)
                next << id;
        // In every fifth round with more than two ids, the first id moves to the end, so moves are
        // tested as well as inserts and removals.
        if (round % 5 == 0 && next.size() > 2)
            next.move(0, next.size() - 1);
        model.update(all, next, {});
        ASSERT_EQ(shown(model), next) << "round " << round;
    }
}

TEST(KartyModel, AChangedCardOrStarReportsOnlyItsRow) {
    misc::ManualClock clock(1'714'557'600'000'000);
    misc::ScopedClock clockInUse(clock);
    db::KartaMap all = cards(3);
    KartyModel model;
    // Key 99 has no card in the map, so row 3 shows an empty card.
    model.update(all, ids({1, 2, 3, 99}), {});
    // A key that no card has shows an empty card.
    EXPECT_EQ(model.data(model.index(3), KartyModel::IdKartyRole).toLongLong(), -1);

    // The spy is created after the first update, so only the changes that follow are counted.
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    // Card 2 is replaced by one with lastObjed set, while the list of keys stays the same.
    all.insert(2, Karta(KartaFields{.id_karty = 2,
                                    .jmeno = QStringLiteral("Karta 2"),
                                    .lastObjed = QDateTime(QDate(2024, 5, 2), QTime(0, 0))}));
    model.update(all, ids({1, 2, 3, 99}), {});
    // Exactly one dataChanged is emitted, and its first argument (top left) is row 1, card 2's
    // row, so the other rows are not reported.
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed[0][0].toModelIndex().row(), 1);
    EXPECT_EQ(model.data(model.index(1), KartyModel::LastObjedRole).toDateTime(),
              QDateTime(QDate(2024, 5, 2), QTime(0, 0)));

    changed.clear();
    // Starring card 3 reports row 2 alone, and the third argument of dataChanged, its roles, names
    // StarredRole alone.
    model.update(all, ids({1, 2, 3, 99}), {3});
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed[0][0].toModelIndex().row(), 2);
    EXPECT_EQ(changed[0][2].value<QList<int>>(), QList<int>{KartyModel::StarredRole});
}

} // namespace
