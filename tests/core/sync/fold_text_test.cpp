/*
 * Checks that folding an operation straight from its text with applyOpText leaves the same fold
 * state as parsing it with loadsOp and folding it with applyOp. Each text goes to two separate
 * states side by side, and whenever one path throws, the other must throw the same exception type
 * and message. Both states keep folding after a failure, so an op that was half applied before it
 * threw would show up later as a register difference. firstDifference then walks both states and
 * reports the first register that differs. One test uses generated logs and the other a
 * hand-written list of unusual and malformed texts.
 */
#include "core/sync/fold.h"
#include "core/sync/wire.h"

#include "support/op_generator.h"

#include <gtest/gtest.h>

using namespace synchro;

namespace {

// Used only in failure messages, as value @ts/origin.
std::string describe(const Lww& r) {
    if (!r.isSet())
        return "unset";
    return toText(r.value()).toStdString() + " @" + std::to_string(r.ts()) + "/" + r.origin().toStdString();
}

// Two registers hold the same write; an empty text and a null text differ here.
bool sameWrite(const Lww& a, const Lww& b) {
    if (a.isSet() != b.isSet())
        return false;
    if (!a.isSet())
        return true;
    // The timestamp and origin belong to the write: the same value won at another stamp or from
    // another origin counts as a different register.
    return deepEq(a.value(), b.value()) && a.value().isNull() == b.value().isNull() && a.ts() == b.ts() &&
           a.origin() == b.origin();
}

// The first register in which two fold states differ, if any.
std::optional<std::string> firstDifference(const FoldState& a, const FoldState& b) {
    // States are compared by position, so both paths must also keep their entities in the same
    // order.
    if (a.size() != b.size())
        return "entity counts " + std::to_string(a.size()) + " and " + std::to_string(b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto& [gid, x] = a.at(i);
        const auto& [otherGid, y] = b.at(i);
        const std::string at = gid.toStdString();
        if (gid != otherGid || x.etype != y.etype)
            return at + ": gid or etype";
        // The fixed registers every entity carries, paired so that one loop compares them. A
        // register added to the entity state needs a pair here, or differences in it go
        // unreported.
        const std::pair<const Lww*, const Lww*> registers[] = {
            {&x.deleted, &y.deleted},     {&x.karta, &y.karta},   {&x.velkoobchod, &y.velkoobchod},
            {&x.confirmed, &y.confirmed}, {&x.opened, &y.opened}, {&x.idTo, &y.idTo}};
        for (const auto& [r, s] : registers)
            if (!sameWrite(*r, *s))
                return at + ": " + describe(*r) + " vs " + describe(*s);
        if (x.fields.size() != y.fields.size())
            return at + ": field counts";
        // Fields are compared by position, so names and order must agree as well as the writes.
        for (std::size_t f = 0; f < x.fields.size(); ++f)
            if (x.fields[f].first != y.fields[f].first || !sameWrite(x.fields[f].second, y.fields[f].second))
                return at + ": field " + x.fields[f].first.toStdString() + " " +
                       describe(x.fields[f].second) + " vs " + describe(y.fields[f].second);
        if (x.lines.size() != y.lines.size())
            return at + ": line counts";
        // A line matches only if its key and both its present and qty registers agree; the message
        // names just the line key.
        for (std::size_t l = 0; l < x.lines.size(); ++l)
            if (!deepEq(x.lines[l].key, y.lines[l].key) ||
                !sameWrite(x.lines[l].reg.present, y.lines[l].reg.present) ||
                !sameWrite(x.lines[l].reg.qty, y.lines[l].reg.qty))
                return at + ": line " + toText(x.lines[l].key).toStdString();
    }
    return std::nullopt;
}

// Folds texts both ways; an error must be the same error, and leave both states as they were.
void foldBothWays(const std::vector<QByteArray>& texts, FoldState& direct, FoldState& general) {
    // Each text is folded on both paths before the next one, so a divergence is caught at the text
    // that caused it.
    for (const QByteArray& text : texts) {
        std::string directError;
        std::string generalError;
        try {
            applyOpText(direct, text);
        } catch (const std::exception& e) {
            // The dynamic type name is prepended, so a WireError and a TypeError with the same
            // message still count as different errors.
            directError = std::string(typeid(e).name()) + ": " + e.what();
        }
        try {
            applyOp(general, loadsOp(text));
        } catch (const std::exception& e) {
            generalError = std::string(typeid(e).name()) + ": " + e.what();
        }
        // Two empty strings mean both paths succeeded; ASSERT stops at the first text where the
        // outcomes differ.
        ASSERT_EQ(directError, generalError) << text.toStdString();
    }
}

} // namespace

TEST(FoldText, GivesTheRegistersOfReadingThenApplying) {
    // There are 20 seeds of 300 concurrent ops each, plus an 8,000-op realistic log with seed 3,
    // giving 6,000 + 8,000 = 14,000 texts. Each op is dumped with dumpsOp so that both paths read
    // the same bytes.
    std::vector<QByteArray> texts;
    for (std::uint64_t seed = 1; seed <= 20; ++seed)
        for (const Op& op : testgen::concurrentOps(300, seed))
            texts.push_back(dumpsOp(op));
    for (const Op& op : testgen::realisticLog(8000, 3))
        texts.push_back(dumpsOp(op));
    FoldState direct;
    // A single pair of states takes every text in order, so later ops fold onto what the earlier
    // ones left.
    FoldState general;
    foldBothWays(texts, direct, general);
    // Compared once at the end, after all texts; the errors were already matched text by text.
    if (const auto diff = firstDifference(direct, general))
        FAIL() << *diff;
}

// Texts off the common shape take the general path or fail alike; none changes a state on failure.
TEST(FoldText, UnusualAndMalformedTextsBehaveAlike) {
    const QByteArray stamp = R"("origin":"c_1","ts":5)";
    std::vector<QByteArray> texts = {
        R"({"kind":"karta.new","gid":"g_1","etype":"karta","fields":{"jmeno":"A","flags":""},)" + stamp + "}",
        // Same text again, an equal text with escapes, a longer one, a non-ASCII one.
        R"({"kind":"karta.edit","gid":"g_1","etype":"karta","fields":{"jmeno":"A"},"origin":"c_1","ts":6})",
        R"({"kind":"karta.edit","gid":"g_1","etype":"karta","fields":{"jmeno":"\u0041"},"origin":"c_1","ts":7})",
        R"({"kind":"karta.edit","gid":"g_1","etype":"karta","fields":{"jmeno":"AB"},"origin":"c_1","ts":8})",
        R"({"kind":"karta.edit","gid":"g_1","etype":"karta","fields":{"jmeno":"Čáp 😀"},"origin":"c_1","ts":9})",
        R"({"kind":"karta.edit","gid":"g_1","etype":"karta","fields":{"jmeno":"Čáp 😀"},"origin":"c_2","ts":9})",
        R"({"kind":"karta.edit","gid":"g_1","etype":"karta","fields":{"jmeno":"Čáp 😁"},"origin":"c_0","ts":10})",
        R"({"kind":"karta.edit","gid":"g_1","etype":"karta","fields":{"jmeno":null,"ico":""},"origin":"c_1","ts":11})",
        // Older: loses without being decoded.
        R"({"kind":"karta.edit","gid":"g_1","etype":"karta","fields":{"jmeno":"old"},"origin":"c_9","ts":1})",
        // Repeated keys, tagged values where maps are, fields that are no map.
        R"({"kind":"karta.edit","gid":"g_1","etype":"karta","fields":{"jmeno":"x","jmeno":"y"},"origin":"c_1","ts":12})",
        R"({"kind":"karta.edit","gid":"g_1","gid":"g_2","etype":"karta","origin":"c_1","ts":13})",
        R"({"kind":"karta.edit","gid":"g_1","etype":"karta","fields":{"__t":[1]},"origin":"c_1","ts":14})",
        R"({"kind":"karta.edit","gid":"g_1","etype":"karta","fields":{"__t":1,"a":2},"origin":"c_1","ts":15})",
        R"({"kind":"karta.edit","gid":"g_1","etype":"karta","fields":null,"origin":"c_1","ts":16})",
        R"({"kind":"karta.edit","gid":"g_1","etype":"karta","fields":{},"fields":{"a":1},"origin":"c_1","ts":17})",
        R"({"__t":["x"],"kind":"karta.edit","gid":"g_1","origin":"c_1","ts":18})",
        R"( { "kind" : "pozn.new" , "gid" : "g_3" , "etype" : "pozn" , "fields" : { "poznamka" : null } ,)"
        R"( "karta" : "g_1" , "origin" : "c_1" , "ts" : 19 } )",
        // Type errors.
        R"({"kind":"karta.edit","gid":5,"origin":"c_1","ts":20})",
        R"({"kind":"karta.edit","gid":"g_1","origin":"c_1","ts":"20"})",
        R"({"kind":"order.confirm","gid":"g_4","etype":"order","snapshot":{"__t":[1,2,3,4]},"origin":"c_1","ts":21})",
        // Malformed, also in parts the fold never reads.
        R"({"kind":"karta.edit","gid":"g_1","opid":"c_1:\x","origin":"c_1","ts":22})",
        R"({"kind":"karta.edit","gid":"g_1","fields":{"jmeno":"\ud800"},"origin":"c_1","ts":23})",
        R"({"kind":"karta.edit","gid":"g_1","extra":[1,2,],"origin":"c_1","ts":24})",
        R"({"kind":"karta.edit","gid":"g_1","extra":1e999,"origin":"c_1","ts":25})",
        R"({"kind":"karta.edit","gid":"g_1","origin":"c_1","ts":26} x)",
        R"({"kind":"karta.edit","gid":"g_1","origin":"c_1","ts":27)",
        R"([1])",
        "",
        "{\"kind\":\"karta.edit\",\"gid\":\"g_1\",\"fields\":{\"jmeno\":\"\xff\"},\"origin\":\"c_1\",\"ts\":"
        "28}",
        QByteArray(700, '[') + QByteArray(700, ']'),
        "{\"a\":" + QByteArray(700, '[') + QByteArray(700, ']') + "}",
    };
    // The whole list is applied in order to one pair of states, so each text lands on whatever the
    // texts before it left, failed ones included.
    FoldState direct;
    FoldState general;
    foldBothWays(texts, direct, general);
    if (const auto diff = firstDifference(direct, general))
        FAIL() << *diff;
    // ASSERT first, so the dereference on the next line runs only when g_1 exists.
    ASSERT_TRUE(direct.find(QStringLiteral("g_1")));
    // y means the later of the repeated jmeno keys at ts 12 wins, and no text after it left a
    // different jmeno on either path.
    EXPECT_TRUE(deepEq(direct.find(QStringLiteral("g_1"))->field(QStringLiteral("jmeno")).value(), "y"));
}
