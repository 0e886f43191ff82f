/*
 * Property tests for the operation log. Generated operations, some of them round-tripped through
 * the wire form, are folded in many shuffled orders, and each result must deep-equal the in-order
 * fold. outcomeOf folds one order into a fresh FoldState and materialises every entity, its latest
 * stamp and the live store; difference reports the first mismatch. A second test checks that the
 * generator reaches every operation kind, every via value and cards that are revived.
 */
#include "core/oplog/fold.h"
#include "core/oplog/materialise.h"
#include "core/oplog/wire.h"

#include "support/op_generator.h"

#include <gtest/gtest.h>

#include <QSet>
#include <algorithm>

#include <random>

using namespace synchro;

namespace {

// Everything a fold stands for: each entity materialised (deleted ones included) with its latest
// stamp, and the live result of the whole store.
struct Outcome {
    EntityMap entities;
    // Parallel to entities: element i is the latest stamp of entities.at(i), since both are filled
    // in the same loop.
    std::vector<std::optional<Stamp>> latest;
    EntityMap store;
};

// Applies ops in the index order given, where order is a permutation of the positions in ops.
Outcome outcomeOf(const std::vector<Op>& ops, const std::vector<std::size_t>& order) {
    FoldState state;
    for (const std::size_t i : order)
        applyOp(state, ops[i]);
    Outcome o;
    for (const auto& [gid, ent] : state) {
        o.entities.insert(gid, materialiseEntity(ent));
        o.latest.push_back(ent.latestStamp());
    }
    o.store = materialiseStoreNow(state);
    return o;
}

// Same gids with deep-equal entities, whatever the order of the maps; the first difference.
std::optional<std::string> difference(const EntityMap& expected, const EntityMap& actual) {
    // Checking sizes first means that finding every expected gid in actual makes the two key sets
    // equal.
    if (expected.size() != actual.size())
        return "sizes " + std::to_string(expected.size()) + " and " + std::to_string(actual.size());
    for (const auto& [gid, m] : expected) {
        const MaterialisedEntity* other = actual.find(gid);
        if (!other)
            return "missing " + gid.toStdString();
        if (!deepEq(m, *other))
            return gid.toStdString() + ":\n  " + toText(m).toStdString() + "\n  " +
                   toText(*other).toStdString();
    }
    return std::nullopt;
}

} // namespace

// Folding the same operations in any order gives deep-equal entities and the same live store.
TEST(Convergence, AnyOrderOfTheSameOperationsGivesTheSameState) {
    constexpr int kSeeds = 40;
    constexpr int kOrders = 12;
    constexpr std::size_t kOps = 250;
    for (int s = 0; s < kSeeds; ++s) {
        // Fixed seeds make any failure repeatable from the seed shown in the trace.
        const std::uint64_t seed = 0x5eed0000 + std::uint64_t(s);
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        std::vector<Op> ops = testgen::concurrentOps(kOps, seed);
        // Half the operations as another device reads them: through the wire form.
        for (std::size_t i = 0; i < ops.size(); i += 2)
            ops[i] = loadsOp(dumpsOp(ops[i]));

        // The identity order gives the reference outcome that every shuffle must match.
        std::vector<std::size_t> order(ops.size());
        for (std::size_t i = 0; i < order.size(); ++i)
            order[i] = i;
        const Outcome reference = outcomeOf(ops, order);
        // With an empty store the comparisons would prove nothing.
        ASSERT_FALSE(reference.store.empty());

        // The shuffler uses the same seed, so a failing seed also reproduces its orders.
        std::mt19937_64 shuffler(seed);
        for (int k = 0; k < kOrders; ++k) {
            std::shuffle(order.begin(), order.end(), shuffler);
            const Outcome o = outcomeOf(ops, order);
            if (const auto diff = difference(reference.entities, o.entities))
                FAIL() << "order " << k << ", entity " << *diff;
            if (const auto diff = difference(reference.store, o.store))
                FAIL() << "order " << k << ", store " << *diff;
            // The two maps may list gids in different orders, so each latest stamp is matched by
            // gid through indexOf rather than by position.
            for (std::size_t i = 0; i < reference.entities.size(); ++i) {
                const qsizetype j = o.entities.indexOf(reference.entities.at(i).first);
                EXPECT_EQ(reference.latest[i], o.latest[std::size_t(j)]) << "order " << k;
            }
        }
    }
}

// The generated mix reaches the states the property is about, so a pass means something.
TEST(Convergence, GeneratedOperationsCoverEveryKindAndState) {
    QSet<QString> kinds;
    QSet<QString> vias;
    int revived = 0;
    for (int s = 0; s < 10; ++s) {
        const std::vector<Op> ops = testgen::concurrentOps(250, 0x5eed0000 + std::uint64_t(s));
        FoldState state;
        for (const Op& op : ops) {
            // Records the kind field of each generated op before it is folded.
            kinds.insert(*op.get(u"kind").text());
            applyOp(state, op);
        }
        const EntityMap store = materialiseStoreNow(state);
        for (const auto& [gid, ent] : state) {
            const MaterialisedEntity m = materialiseEntity(ent);
            if (m.via)
                vias.insert(*m.via);
            // A card whose own entity is not live but which still appears in the store counts as
            // revived.
            if (m.isType(u"karta") && !m.live && store.contains(gid))
                ++revived;
        }
    }
    for (const char* kind :
         {"karta.new", "karta.edit", "karta.delete", "pozn.new", "pozn.edit", "pozn.delete",
          "velkoobchod.new", "velkoobchod.edit", "velkoobchod.delete", "order.new", "order.header.set",
          "order.set_to", "line.set", "line.remove", "order.confirm", "order.open", "order.delete"})
        EXPECT_TRUE(kinds.contains(QString::fromLatin1(kind))) << kind;
    // via must take exactly these three values across the seeds.
    EXPECT_EQ(vias, QSet<QString>({"clean", "diverged", "open"}));
    EXPECT_GT(revived, 0);
}
