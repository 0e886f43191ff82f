#include "core/oplog/fold.h"
#include "core/oplog/materialise.h"
#include "core/oplog/op_text_reader.h"
#include "core/oplog/wire.h"

#include "model_fold.h"
#include "support/op_generator.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

using namespace synchro;

namespace {

// The same log with every gid made longer than a gid kept inside the index.
Value withLongGid(const Value& v) {
    static const QRegularExpression gid(QStringLiteral("^g_[0-9a-f]{16}$"));
    if (const QString* t = v.text())
        return gid.match(*t).hasMatch() ? Value(*t + QStringLiteral("_of_a_device_with_long_ids")) : v;
    if (const Tup* t = v.tup()) {
        Tup out;
        for (const Value& item : t->items)
            out.items.push_back(withLongGid(item));
        return out;
    }
    if (const FSet* s = v.fset()) {
        FSet out;
        for (const Value& item : s->items)
            out.items.push_back(withLongGid(item));
        return out;
    }
    if (const Map* m = v.map()) {
        Map out;
        for (const auto& [key, item] : *m)
            out.append(key, withLongGid(item));
        return out;
    }
    return v;
}

std::vector<Op> withLongGids(const std::vector<Op>& ops) {
    std::vector<Op> out;
    for (const Op& op : ops)
        out.push_back(*withLongGid(op).map());
    return out;
}

// Folds the texts of the operations with the reader and the operations with the model: every entity
// materialises the same (deleted ones too) with the same latest stamp, and the stores are the same
// entities in the same order.
void expectFoldsAsTheModel(const std::vector<Op>& ops) {
    model::Fold expected;
    QByteArrayList texts;
    for (const Op& op : ops) {
        model::apply(expected, op);
        texts << dumpsOp(op);
    }
    FoldState state;
    OpTextReader().apply(state, texts);

    ASSERT_EQ(state.size(), expected.entities.size());
    for (std::size_t i = 0; i < state.size(); ++i) {
        const auto& [gid, ent] = state.at(i);
        const auto& [modelGid, modelEnt] = expected.entities[i];
        ASSERT_EQ(gid, modelGid);
        const MaterialisedEntity m = model::materialise(modelEnt);
        EXPECT_EQ(materialiseEntity(ent), m)
            << toText(materialiseEntity(ent)).toStdString() << "\n vs model " << toText(m).toStdString();
        const std::optional<Stamp> latest = ent.latestStamp();
        const auto modelLatest = model::latestStamp(modelEnt);
        EXPECT_EQ(latest.has_value(), modelLatest.has_value()) << gid.toStdString();
        if (latest && modelLatest) {
            EXPECT_EQ(std::make_pair(latest->ts, latest->origin), *modelLatest) << gid.toStdString();
        }
    }

    const EntityMap store = materialiseStoreNow(std::move(state));
    const EntityMap modelStore = model::materialiseStore(expected);
    ASSERT_EQ(store.size(), modelStore.size());
    auto at = modelStore.begin();
    for (const auto& [gid, m] : store) {
        EXPECT_EQ(gid, at->first);
        EXPECT_EQ(m, at->second) << gid.toStdString();
        ++at;
    }
}

} // namespace

TEST(ModelFold, ConcurrentDevicesFoldAsTheModel) {
    for (std::uint64_t seed = 0; seed < 30; ++seed) {
        SCOPED_TRACE(seed);
        const std::vector<Op> ops = testgen::concurrentOps(400, 0x30de1 + seed);
        expectFoldsAsTheModel(ops);
        expectFoldsAsTheModel(withLongGids(ops));
    }
}

// 15,000 entities: the index of gids grows from its first size many times over.
TEST(ModelFold, LargeRealisticLogsFoldAsTheModel) {
    const std::vector<Op> ops = testgen::realisticLog(100000, 11);
    expectFoldsAsTheModel(ops);
    expectFoldsAsTheModel(withLongGids(testgen::realisticLog(30000, 12)));
}
