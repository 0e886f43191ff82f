/*
 * Exercises the fold and materialise steps of the operation log. Small builders assemble
 * operations as maps of kind, gid, etype, the kind's own keys, origin and ts. fold replays them in
 * list order into a FoldState through applyOp, and only materialises a single entity from that
 * state. The tests check stamp order and last-writer-wins registers, and that results do not
 * depend on the order or repetition of operations. They also cover canonical forms of fields, line
 * keys and snapshots, epoch-scoped order lines, confirmation state, rejection of malformed
 * operations, and which entities the store keeps.
 */
#include "core/oplog/canon.h"
#include "core/oplog/fold.h"
#include "core/oplog/materialise.h"

#include "support/coro.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

using namespace synchro;

namespace {

// Two origins; kB sorts after kA as text, so at an equal ts a stamp from kB is the greater one in
// the tests below.
const QString kA = QStringLiteral("c_aaaaaaaaaaaaaaaa");
const QString kB = QStringLiteral("c_bbbbbbbbbbbbbbbb");
// Fixed gids for one card, one reminder and one order; orderNew links the order to kCard.
const QString kCard = QStringLiteral("g_000000000000ca01");
const QString kPozn = QStringLiteral("g_000000000000b001");
const QString kOrder = QStringLiteral("g_000000000000o001");

// An operation: kind, gid, etype, the kind's own keys, then its stamp.
Op op(const char* kind, const QString& gid, const char* etype, std::initializer_list<Map::Entry> body,
      double ts, const QString& origin) {
    // The three identifying keys come first, then the body entries; origin and ts are set after
    // the body.
    Op o{{"kind", kind}, {"gid", gid}, {"etype", etype}};
    for (const Map::Entry& e : body)
        o.set(e.first, e.second);
    o.set(QStringLiteral("origin"), origin);
    o.set(QStringLiteral("ts"), ts);
    return o;
}

// Every card operation targets kCard with a fields map; the origin defaults to kA.
Op kartaEdit(const char* kind, Map fields, double ts, const QString& origin = kA) {
    return op(kind, kCard, "karta", {{"fields", std::move(fields)}}, ts, origin);
}

// The order starts on catalogue idTo, links to kCard and a velkoobchod gid, and has three header
// fields; those fields and karta make up the snapshot compared in ConfirmationStateOfAnOrder.
Op orderNew(qint64 idTo, double ts, const QString& origin = kA) {
    return op("order.new", kOrder, "order",
              {{"fields", Map{{"poznamka", "první"}, {"obch_zastupce", "Novák"}, {"cena", 1000}}},
               {"id_to", idTo},
               {"karta", kCard},
               {"velkoobchod", "g_00000000000000v1"}},
              ts, origin);
}

// A line.set carries the line key and the epoch tuple of the catalogue write it belongs to; a null
// qty leaves the qty key out entirely, which LineRemovalAndMissingQuantity relies on.
Op lineSet(Value key, Value qty, Tup epoch, double ts, const QString& origin = kA) {
    Op o = op("line.set", kOrder, "order", {{"linekey", std::move(key)}, {"epoch", std::move(epoch)}}, ts,
              origin);
    if (!qty.isNull())
        o.set(QStringLiteral("qty"), std::move(qty));
    return o;
}

// Applies operations in list order to a fresh state; tests that permute the list check that the
// order makes no difference.
FoldState fold(const std::vector<Op>& ops) {
    FoldState state;
    for (const Op& o : ops)
        applyOp(state, o);
    return state;
}

// Throws when no operation named gid, so a missing entity fails the test instead of being
// dereferenced.
MaterialisedEntity only(const std::vector<Op>& ops, const QString& gid) {
    const FoldState state = fold(ops);
    const Ent* ent = state.find(gid);
    if (!ent)
        throw std::runtime_error("no entity");
    return materialiseEntity(*ent);
}

// Turns the lines into a list of (key, qty) tuples so deepEq can compare them with a literal.
Value linesOf(const MaterialisedEntity& m) {
    List out;
    for (const auto& [key, qty] : m.lines)
        out.push_back(tup(key, qty));
    return out;
}

} // namespace

// Stamps compare by ts first, then by origin; a NaN ts is expected to make neither side greater.
TEST(Merge, StampOrder) {
    const double nan = std::nan("");
    struct Case {
        Stamp a, b;
        bool greater;
    };
    const std::vector<Case> cases = {
        {{2, kA}, {1, kB}, true},    {{1, kB}, {2, kA}, false}, {{1, kB}, {1, kA}, true},
        {{1, kA}, {1, kB}, false},   {{1, kA}, {1, kA}, false}, {{nan, kB}, {1, kA}, false},
        {{1, kB}, {nan, kA}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a.ts << "/" << c.a.origin.toStdString() << " vs " << c.b.ts
                                        << "/" << c.b.origin.toStdString());
        EXPECT_EQ(stampGt(c.a, c.b), c.greater);
    }
}

TEST(Merge, RegisterKeepsTheGreaterStampAndIgnoresAnEqualOne) {
    Lww r;
    EXPECT_FALSE(r.stamp());
    const QString& a = kA;
    const QString& b = kB;
    // write returns true only when the new stamp is strictly greater, so repeating the same stamp
    // keeps the first value.
    EXPECT_TRUE(r.write(Cell::text("first"), a, 5));
    EXPECT_FALSE(r.write(Cell::text("same stamp"), a, 5));
    EXPECT_FALSE(r.write(Cell::text("older"), b, 4));
    EXPECT_TRUE(deepEq(r.value(), "first"));
    // Same ts, but kB sorts after kA, so this write wins.
    EXPECT_TRUE(r.write(Cell::text("same ts, greater origin"), b, 5));
    EXPECT_EQ(r.stamp(), (Stamp{5, kB}));
}

// An empty origin, null or not, is a set stamp, the least at its time.
TEST(Merge, AnEmptyOriginIsASetStamp) {
    Lww r;
    // A null QString origin still counts as written: the register is set and its stored origin is
    // not null, so it compares equal to the empty literal written next.
    EXPECT_TRUE(r.write(Cell::integer(1), QString(), 5));
    EXPECT_TRUE(r.isSet());
    EXPECT_FALSE(r.origin().isNull());
    // Same ts and an equal, empty origin: not greater, so it is rejected.
    EXPECT_FALSE(r.write(Cell::integer(2), QStringLiteral(""), 5));
    // At equal ts an empty origin is the least, so any named device beats it.
    EXPECT_TRUE(stampGt(0, kA, 0, QString()));
    EXPECT_FALSE(stampGt(0, QString(), 0, kA));
    // A set register is newer than a default one.
    EXPECT_TRUE(r.isNewerThan(Lww()));
}

TEST(Merge, EqualTimestampsFromTwoDevicesPickTheGreaterDeviceInAnyOrder) {
    const Op fromA = kartaEdit("karta.edit", Map{{"jmeno", "od A"}}, 10, kA);
    const Op fromB = kartaEdit("karta.edit", Map{{"jmeno", "od B"}}, 10, kB);
    // Both arrival orders of two equal-ts edits must end with kB's value.
    for (const auto& ops : {std::vector<Op>{fromA, fromB}, std::vector<Op>{fromB, fromA}})
        EXPECT_TRUE(deepEq(only(ops, kCard).fields.get(u"jmeno"), "od B"));
}

// Decoded operations may carry identifiers that no text can: a lone surrogate is told apart from the
// character that stands for it in UTF-8.
TEST(Merge, DevicesAreToldApartByTheirWholeText) {
    const QString lone(QChar(0xd800));
    const QString replacement(QChar(0xfffd));
    // Each pair is (lesser, greater) by comparing UTF-16 units: 0xd800 is below 0xfffd, and the
    // null string is below any non-empty text.
    const std::pair<QString, QString> cases[] = {{kA, kB}, {lone, replacement}, {QString(), lone}};
    for (const auto& [lesser, greater] : cases) {
        SCOPED_TRACE(lesser.toStdString() + " < " + greater.toStdString());
        const Op fromLesser = kartaEdit("karta.edit", Map{{"jmeno", "lesser"}}, 10, lesser);
        const Op fromGreater = kartaEdit("karta.edit", Map{{"jmeno", "greater"}}, 10, greater);
        for (const auto& ops :
             {std::vector<Op>{fromLesser, fromGreater}, std::vector<Op>{fromGreater, fromLesser}}) {
            EXPECT_TRUE(deepEq(only(ops, kCard).fields.get(u"jmeno"), "greater"));
            // latestStamp must report the winning origin as it was written.
            EXPECT_EQ(fold(ops).find(kCard)->latestStamp(), (Stamp{10, greater}));
        }
    }
}

TEST(Merge, ReplayingAnOperationChangesNothing) {
    const std::vector<Op> ops = {kartaEdit("karta.new", Map{{"jmeno", "A"}}, 1),
                                 kartaEdit("karta.edit", Map{{"jmeno", "B"}}, 2),
                                 op("karta.delete", kCard, "karta", {}, 3, kA)};
    // The whole list twice, plus the edit a third time. Registers ignore equal stamps, so both the
    // result and latestStamp must match a single pass.
    std::vector<Op> replayed = ops;
    replayed.insert(replayed.end(), ops.begin(), ops.end());
    replayed.push_back(ops[1]);
    EXPECT_TRUE(deepEq(only(replayed, kCard), only(ops, kCard)));
    EXPECT_EQ(fold(replayed).find(kCard)->latestStamp(), fold(ops).find(kCard)->latestStamp());
}

TEST(Merge, DeleteAndRevivalFollowTheNewestOperation) {
    const Op created = kartaEdit("karta.new", Map{{"jmeno", "A"}}, 1);
    const Op deleted = op("karta.delete", kCard, "karta", {}, 2, kA);
    const Op editedLater = kartaEdit("karta.edit", Map{{"jmeno", "B"}}, 3, kB);
    const Op editedEarlier = kartaEdit("karta.edit", Map{{"jmeno", "B"}}, 1.5, kB);
    // The expected results follow the newest stamp among the create at 1, the delete at 2 and an
    // edit at 3 or 1.5.
    EXPECT_FALSE(only({created, deleted}, kCard).live);
    // The edit at 3 outranks the delete at 2 and revives the card, in either order.
    EXPECT_TRUE(only({created, deleted, editedLater}, kCard).live);
    EXPECT_TRUE(only({editedLater, deleted, created}, kCard).live);
    // The edit at 1.5 is older than the delete at 2, so the card stays deleted.
    EXPECT_FALSE(only({created, editedEarlier, deleted}, kCard).live);
    EXPECT_FALSE(only({deleted, editedEarlier, created}, kCard).live);
}

TEST(Merge, CanonicalFieldValues) {
    struct Case {
        const char* etype;
        const char* name;
        Value in;
        Value out;
    };
    // canonField turns null into empty text for the fields that are text for their etype, and
    // empty text into null for every other field. Other values pass through, and an unknown or
    // empty etype has no text fields.
    const std::vector<Case> cases = {
        {"karta", "jmeno", nullptr, ""},
        {"karta", "flags", "", nullptr},
        {"karta", "flags", 0, 0},
        {"karta", "ico", "", ""},
        {"order", "obch_zastupce", nullptr, ""},
        {"order", "sleva", "", nullptr},
        {"pozn", "poznamka", nullptr, ""},
        {"pozn", "date_final", "", nullptr},
        {"velkoobchod", "mail", nullptr, ""},
        {"velkoobchod", "jmeno", "x", "x"},
        {"", "jmeno", "", nullptr},
        {"other", "jmeno", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.etype) + "." + c.name);
        const Value got = canonField(QString::fromLatin1(c.etype), QString::fromLatin1(c.name), c.in);
        EXPECT_TRUE(deepEq(got, c.out)) << toText(got).toStdString();
        // Null-ness is checked on its own as well, so a null and an empty text never pass for one
        // another.
        EXPECT_EQ(got.isNull(), c.out.isNull());
    }
    // Both forms of "no value" materialise as an absent field.
    const MaterialisedEntity m =
        only({kartaEdit("karta.new", Map{{"jmeno", nullptr}, {"ico", "1"}, {"flags", ""}, {"tel1", "5"}}, 1)},
             kCard);
    // jmeno null became empty text and flags empty became null; neither survives materialising,
    // which leaves only ico and tel1.
    EXPECT_TRUE(deepEq(Value(m.fields), Value(Map{{"ico", "1"}, {"tel1", "5"}})));
}

TEST(Merge, OnlyLinesOfTheCurrentEpochCount) {
    const Tup epoch1 = tup(1.0, kA);
    const Tup epoch2 = tup(5.0, kB);
    const Op setTo = op("order.set_to", kOrder, "order", {{"id_to", 8}}, 5, kB);
    // The set_to at ts 5 from kB starts epoch (5, kB), so the two lines of epoch (1, kA) drop out
    // and only cat 3 remains; id_to then reads 8.
    const std::vector<Op> ops = {orderNew(7, 1), lineSet(tup("cat", 1), 2, epoch1, 2),
                                 lineSet(tup("cat", 2), 3, epoch1, 3), setTo,
                                 lineSet(tup("cat", 3), 4, epoch2, 6)};
    const MaterialisedEntity m = only(ops, kOrder);
    EXPECT_TRUE(deepEq(linesOf(m), List{tup(tup("cat", 3), 4)})) << toText(linesOf(m)).toStdString();
    EXPECT_TRUE(deepEq(m.fields.get(u"id_to"), 8));
    // A whole-number ts in the epoch (as read back from JSON) still names the epoch.
    const MaterialisedEntity first = only({orderNew(7, 1), lineSet(tup("cat", 1), 2, tup(1, kA), 2)}, kOrder);
    EXPECT_TRUE(deepEq(linesOf(first), List{tup(tup("cat", 1), 2)}));
    // Lines under an epoch that matches no catalogue write never count.
    const MaterialisedEntity stale =
        only({orderNew(7, 1), lineSet(tup("cat", 1), 2, tup(1.0, kB), 2)}, kOrder);
    EXPECT_TRUE(stale.lines.empty());
}

TEST(Merge, LineRemovalAndMissingQuantity) {
    const Tup epoch = tup(1.0, kA);
    const Op removeUnknown =
        op("line.remove", kOrder, "order", {{"linekey", tup("cat", 9)}, {"epoch", epoch}}, 2, kA);
    // Removing a line that was never set leaves nothing to show.
    EXPECT_TRUE(only({orderNew(7, 1), removeUnknown}, kOrder).lines.empty());

    const MaterialisedEntity noQty =
        only({orderNew(7, 1), lineSet(tup("cat", 4), nullptr, epoch, 2)}, kOrder);
    // A line.set without qty still shows the line, with a null quantity.
    EXPECT_TRUE(deepEq(linesOf(noQty), List{tup(tup("cat", 4), nullptr)}));

    // Removed, then set again later: present with the newest quantity; removal keeps the quantity.
    const Op remove4 =
        op("line.remove", kOrder, "order", {{"linekey", tup("cat", 4)}, {"epoch", epoch}}, 3, kA);
    // The removal at 3 is newer than the set at 2, so the line is gone.
    EXPECT_TRUE(only({orderNew(7, 1), lineSet(tup("cat", 4), 2, epoch, 2), remove4}, kOrder).lines.empty());
    // Arrival order is scrambled: the set at 4 beats the removal at 3, and its qty 5 beats the qty
    // 2 written at 2.
    const MaterialisedEntity back = only(
        {remove4, lineSet(tup("cat", 4), 5, epoch, 4), orderNew(7, 1), lineSet(tup("cat", 4), 2, epoch, 2)},
        kOrder);
    EXPECT_TRUE(deepEq(linesOf(back), List{tup(tup("cat", 4), 5)}));
}

TEST(Merge, ConfirmationStateOfAnOrder) {
    const Tup epoch = tup(1.0, kA);
    const std::vector<Op> base = {orderNew(7, 1), lineSet(tup("cat", 1), 2, epoch, 2)};
    // The snapshot is the materialised content as of ts 2, so a confirm at 3 is clean until that
    // content changes.
    const Value snapshot = contentOf(only(base, kOrder));
    const Op confirm = op("order.confirm", kOrder, "order", {{"snapshot", snapshot}}, 3, kA);
    const Op open = op("order.open", kOrder, "order", {}, 4, kB);
    const Op openEarlier = op("order.open", kOrder, "order", {}, 2.5, kB);
    // Header edits in these cases always come from kB.
    auto header = [](Map fields, double ts) {
        return op("order.header.set", kOrder, "order", {{"fields", std::move(fields)}}, ts, kB);
    };
    struct Case {
        const char* name;
        std::vector<Op> extra;
        const char* stav;
        std::optional<QString> via;
    };
    // via gives the reason: open when an order.open is newer than the confirm, clean when the
    // content equals the snapshot, and diverged otherwise. obch_zastupce and time_navstevy are
    // outside the content, so editing them keeps the order confirmed. An open at 2.5 is older than
    // the confirm at 3 and does not count.
    const std::vector<Case> cases = {
        {"never confirmed", {}, "unconfirmed", std::nullopt},
        {"reopened, never confirmed", {open}, "unconfirmed", QStringLiteral("open")},
        {"confirmed as is", {confirm}, "confirmed", QStringLiteral("clean")},
        {"note edited after",
         {confirm, header(Map{{"poznamka", "jiná"}}, 5)},
         "unconfirmed",
         QStringLiteral("diverged")},
        {"representative and visit time edited",
         {confirm, header(Map{{"obch_zastupce", "Dvořák"}, {"time_navstevy", 99.5}}, 5)},
         "confirmed",
         QStringLiteral("clean")},
        {"quantity changed",
         {confirm, lineSet(tup("cat", 1), 3, epoch, 5)},
         "unconfirmed",
         QStringLiteral("diverged")},
        {"catalogue changed",
         {confirm, op("order.set_to", kOrder, "order", {{"id_to", 8}}, 5, kB)},
         "unconfirmed",
         QStringLiteral("diverged")},
        {"reopened later", {confirm, open}, "unconfirmed", QStringLiteral("open")},
        {"reopened earlier", {openEarlier, confirm}, "confirmed", QStringLiteral("clean")},
        {"edited back to the snapshot",
         {confirm, header(Map{{"poznamka", "jiná"}}, 5), header(Map{{"poznamka", "první"}}, 6)},
         "confirmed",
         QStringLiteral("clean")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Op> ops = base;
        ops.insert(ops.end(), c.extra.begin(), c.extra.end());
        const MaterialisedEntity m = only(ops, kOrder);
        EXPECT_EQ(m.stav, QString::fromLatin1(c.stav));
        EXPECT_EQ(m.via, c.via);
        // velkoobchod comes through in every case.
        EXPECT_TRUE(deepEq(m.velkoobchod, "g_00000000000000v1"));
    }
}

TEST(Merge, CanonicalLineKeysAndContent) {
    // Builds an ost line key: the tag and a tuple of five (name, value) pairs.
    auto ost = [](Value cislo, Value jmeno, Value obsah, Value ks, Value cena) {
        return Value(tup("ost", tup(tup("cislo", cislo), tup("jmeno", jmeno), tup("obsah_baleni", obsah),
                                    tup("ks_ktn", ks), tup("cena", cena))));
    };
    // jmeno, obsah_baleni and ks_ktn are text parts, so null becomes empty text; cislo and cena
    // are not, so empty text becomes null.
    EXPECT_TRUE(
        deepEq(canonLinekey(ost("", nullptr, nullptr, nullptr, "")), ost(nullptr, "", "", "", nullptr)));
    EXPECT_TRUE(deepEq(canonLinekey(ost("A1", "x", "1 l", "6", 1250)), ost("A1", "x", "1 l", "6", 1250)));
    // Keys that are not a two-item tuple of ost and a tuple pass through unchanged.
    for (const Value& untouched :
         {Value(tup("cat", "")), Value(tup("ost")), Value(tup("ost", "x")), Value("ost")})
        EXPECT_TRUE(deepEq(canonLinekey(untouched), untouched)) << toText(untouched).toStdString();
    // Parts that are not named pairs, such as odd and (5, ""), stay as they are; only the cena
    // pair changes.
    EXPECT_TRUE(deepEq(canonLinekey(tup("ost", tup(tup("cena", ""), "odd", tup(5, "")))),
                       tup("ost", tup(tup("cena", nullptr), "odd", tup(5, "")))));

    // Snapshot content is (karta, velkoobchod, field set, line set): fields with null or empty
    // values are dropped and line keys are canonicalised.
    const Value raw = tup("g_k", nullptr, fset(tup("poznamka", ""), tup("cena", nullptr), tup("sleva", 2)),
                          fset(tup(ost("", "P", "", "", 5), 1)));
    EXPECT_TRUE(deepEq(canonContent(raw), tup("g_k", nullptr, fset(tup("sleva", 2)),
                                              fset(tup(ost(nullptr, "P", "", "", 5), 1)))));
    // A tuple that is not four items long is returned as it is.
    EXPECT_TRUE(deepEq(canonContent(tup(1, 2, 3)), tup(1, 2, 3)));
    // A four-item tuple whose last two items are not both sets is a TypeError.
    EXPECT_THROW(canonContent(tup(1, 2, tup(), fset())), TypeError);
    EXPECT_THROW(canonContent(tup(1, 2, fset(), List{})), TypeError);

    MaterialisedEntity m;
    m.karta = "g_k";
    m.fields = Map{{"obch_zastupce", "N"}, {"time_navstevy", 5.5}, {"poznamka", "p"}, {"id_to", 7}};
    m.lines.set(ost("", "P", "", "", 5), 2);
    // contentOf leaves out obch_zastupce and time_navstevy but keeps id_to and the other fields.
    EXPECT_TRUE(deepEq(contentOf(m), tup("g_k", nullptr, fset(tup("id_to", 7), tup("poznamka", "p")),
                                         fset(tup(ost(nullptr, "P", "", "", 5), 2)))));
}

TEST(Merge, MalformedOperationsRaiseTypeErrorsAndChangeNothing) {
    const Op good = kartaEdit("karta.new", Map{{"jmeno", "A"}}, 1);
    struct Case {
        const char* name;
        Op op;
    };
    auto with = [&good](const char* key, Value v) {
        Op o = good;
        o.set(QString::fromLatin1(key), std::move(v));
        return o;
    };
    auto without = [&good](const char* key) {
        Op o;
        for (const auto& [k, v] : good)
            if (k != QLatin1String(key))
                o.append(k, v);
        return o;
    };
    const std::vector<Case> cases = {
        {"gid a number", with("gid", 5)},
        {"gid missing", without("gid")},
        {"origin null", with("origin", nullptr)},
        {"kind a list", with("kind", List{})},
        {"ts a text", with("ts", "1")},
        {"ts missing", without("ts")},
        {"snapshot parts not sets",
         op("order.confirm", kOrder, "order", {{"snapshot", tup(1, 2, 3, 4)}}, 5, kA)},
    };
    // Each bad operation must throw while leaving the state empty.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FoldState state;
        EXPECT_THROW(applyOp(state, c.op), TypeError);
        EXPECT_TRUE(state.empty());
    }
    FoldState state;
    // An integer ts is accepted and read as 1.0.
    applyOp(state, with("ts", 1));
    EXPECT_EQ(state.find(kCard)->latestStamp(), (Stamp{1.0, kA}));
}

TEST(Merge, LatestStampCoversEveryRegister) {
    // An entity with no register written has no latest stamp.
    EXPECT_FALSE(Ent{}.latestStamp());
    const Tup epoch = tup(1.0, kA);
    const FoldState state =
        fold({orderNew(7, 1), lineSet(tup("cat", 1), 2, epoch, 9, kB),
              op("order.header.set", kOrder, "order", {{"fields", Map{{"cena", 5}}}}, 4, kA)});
    // The line.set at 9 from kB is the newest, though it is neither first nor last in the list.
    EXPECT_EQ(state.find(kOrder)->latestStamp(), (Stamp{9, kB}));
}

TEST(Merge, StoreRevivesCardsAndLeavesOrphansOut) {
    const Op card = kartaEdit("karta.new", Map{{"jmeno", "K"}}, 1);
    const Op cardDeleted = op("karta.delete", kCard, "karta", {}, 5, kA);
    auto pozn = [](double ts, const QString& gid, Value karta) {
        return op("pozn.edit", gid, "pozn", {{"fields", Map{{"poznamka", "p"}}}, {"karta", std::move(karta)}},
                  ts, kB);
    };
    const QString other = QStringLiteral("g_000000000000b002");
    const QString loose = QStringLiteral("g_000000000000b003");
    const QString stray = QStringLiteral("g_000000000000b004");

    struct Case {
        const char* name;
        std::vector<Op> ops;
        QStringList gids;
    };
    // A deleted card revives when a live child that points to it carries a stamp newer than the
    // deletion. Children whose karta names no live card are dropped, while a child with a null
    // karta stays. Each expected list follows the order in which the gids first appear in the
    // operations.
    const std::vector<Case> cases = {
        {"reminder older than the card's deletion", {card, pozn(2, kPozn, kCard), cardDeleted}, {}},
        {"reminder edited after the deletion revives the card",
         {card, pozn(2, kPozn, kCard), cardDeleted, pozn(6, kPozn, kCard)},
         {kCard, kPozn}},
        {"a deleted reminder revives nothing",
         {card, pozn(2, kPozn, kCard), cardDeleted, op("pozn.delete", kPozn, "pozn", {}, 7, kB)},
         {}},
        {"one late child keeps its older sibling",
         {card, pozn(2, kPozn, kCard), pozn(8, other, kCard), cardDeleted},
         {kCard, kPozn, other}},
        {"reminders without a card stay, of an unknown card go",
         {pozn(2, loose, nullptr), pozn(3, stray, "g_missing")},
         {loose}},
        {"reminder pointing to a non-card entity goes", {pozn(2, stray, kOrder), orderNew(7, 1)}, {}},
        {"live card with its reminder", {pozn(2, kPozn, kCard), card}, {kPozn, kCard}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const FoldState state = fold(c.ops);
        const EntityMap result = materialiseStoreNow(state);
        QStringList gids;
        for (const auto& [gid, m] : result) {
            gids << gid;
            EXPECT_TRUE(m.live);
        }
        EXPECT_EQ(gids, c.gids);
    }
    // An empty state gives an empty store.
    EXPECT_TRUE(materialiseStoreNow(FoldState{}).empty());
}
