#include "core/oplog/fold.h"
#include "core/oplog/materialise.h"
#include "core/oplog/op_envelope.h"
#include "core/oplog/op_text_reader.h"
#include "core/oplog/wire.h"

#include "support/op_generator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <random>
#include <string>
#include <vector>

using namespace synchro;

namespace {

// How applying one text ended: "" or the error's class and message.
std::string outcomeOf(const std::function<void()>& apply) {
    try {
        apply();
        return {};
    } catch (const WireError& e) {
        return std::string("WireError: ") + e.what();
    } catch (const TypeError& e) {
        return std::string("TypeError: ") + e.what();
    }
}

// Everything a fold stands for: each entity materialised (deleted ones too) with its latest stamp,
// in fold order, and the live result of the whole store.
struct Folded {
    QStringList gids;
    std::vector<MaterialisedEntity> entities;
    std::vector<std::optional<Stamp>> latest;
    EntityMap store;
};

Folded foldedOf(const FoldState& state) {
    Folded f;
    for (const auto& [gid, ent] : state) {
        f.gids << gid;
        f.entities.push_back(materialiseEntity(ent));
        f.latest.push_back(ent.latestStamp());
    }
    f.store = materialiseStoreNow(state);
    return f;
}

void expectSameState(const FoldState& viaOps, const FoldState& viaText);

// Each entity's latest stamp, in fold order: which texts a state holds, cheaper than materialising.
std::vector<std::optional<Stamp>> stampsOf(const FoldState& state) {
    std::vector<std::optional<Stamp>> stamps;
    for (const auto& entry : state)
        stamps.push_back(entry.second.latestStamp());
    return stamps;
}

// Folds the texts through loadsOp and applyOp and through the reader, text by text and in runs of
// texts: each text fails every way with the same error, or folds every way, and the folds stand for
// the same state. Returns how many texts failed.
int expectSameFold(const std::vector<std::string>& texts) {
    FoldState viaOps;
    FoldState viaText;
    OpTextReader reader;
    std::vector<std::string> expected;
    std::vector<std::vector<std::optional<Stamp>>> stampsBefore; // of each text, when it fails
    auto view = [](const std::string& text) { return QByteArrayView(text.data(), qsizetype(text.size())); };
    for (const std::string& text : texts) {
        const QByteArrayView utf8 = view(text);
        expected.push_back(outcomeOf([&] { applyOp(viaOps, loadsOp(utf8)); }));
        EXPECT_EQ(outcomeOf([&] { reader.apply(viaText, utf8); }), expected.back()) << text;
        stampsBefore.push_back(expected.back().empty() ? std::vector<std::optional<Stamp>>()
                                                       : stampsOf(viaOps));
    }

    // Runs up to each failing text: the run stops there with its error, the state having every text
    // before it.
    FoldState viaRuns;
    OpTextReader runReader;
    QByteArrayList list;
    for (const std::string& text : texts)
        list << QByteArray::fromStdString(text);
    int failed = 0;
    qsizetype from = 0;
    while (from < list.size()) {
        qsizetype failing = from;
        while (failing < list.size() && expected[std::size_t(failing)].empty())
            ++failing;
        const qsizetype count = failing - from + (failing < list.size() ? 1 : 0);
        qsizetype after = -1;
        const std::string outcome = outcomeOf([&] { after = runReader.apply(viaRuns, list, from, count); });
        if (failing == list.size()) {
            EXPECT_EQ(outcome, "");
            EXPECT_EQ(after, list.size());
            break;
        }
        EXPECT_EQ(outcome, expected[std::size_t(failing)]) << texts[std::size_t(failing)];
        EXPECT_EQ(stampsOf(viaRuns), stampsBefore[std::size_t(failing)]) << texts[std::size_t(failing)];
        ++failed;
        from = failing + 1;
    }
    expectSameState(viaOps, viaText);
    expectSameState(viaOps, viaRuns);
    return failed;
}

void expectSameState(const FoldState& viaOps, const FoldState& viaText) {
    const Folded a = foldedOf(viaOps);
    const Folded b = foldedOf(viaText);
    EXPECT_EQ(b.gids, a.gids);
    if (b.gids != a.gids)
        return;
    for (std::size_t i = 0; i < a.entities.size(); ++i) {
        EXPECT_EQ(b.entities[i], a.entities[i])
            << toText(b.entities[i]).toStdString() << "\n vs " << toText(a.entities[i]).toStdString();
        EXPECT_EQ(b.latest[i], a.latest[i]) << a.gids[i].toStdString();
    }
    EXPECT_EQ(b.store.size(), a.store.size());
    for (const auto& [gid, m] : a.store) {
        const MaterialisedEntity* other = b.store.find(gid);
        EXPECT_TRUE(other && *other == m) << gid.toStdString();
    }
}

std::vector<std::string> textsOf(const std::vector<Op>& ops) {
    std::vector<std::string> texts;
    for (const Op& op : ops)
        texts.push_back(dumpsOp(op).toStdString());
    return texts;
}

} // namespace

TEST(OpTextReader, FoldsGeneratedLogsAsTheDecodedOperationsDo) {
    EXPECT_EQ(expectSameFold(textsOf(testgen::realisticLog(4000, 3))), 0);
    for (std::uint64_t seed = 0; seed < 20; ++seed) {
        SCOPED_TRACE(seed);
        EXPECT_EQ(expectSameFold(textsOf(testgen::concurrentOps(300, 0x7e57 + seed))), 0);
    }
}

// Texts another writer could produce: every rule of reading an operation and its parts.
TEST(OpTextReader, ReadsAnyStandardFormOfAnOperation) {
    const std::string a = R"("origin":"c_a","ts":1.5)";
    const std::string b = R"("origin":"c_b","ts":2)";
    const int failed = expectSameFold({
        // Repeated keys: the last value counts, fields keep the place of their first name.
        R"({"kind":"karta.new","gid":"g_1","etype":"karta","fields":{"jmeno":"A","ico":"1","jmeno":"B"},)" +
            a + "}",
        R"({"kind":"karta.edit","gid":"g_1","gid":"g_2","etype":"karta","fields":{"ico":"2"},"fields":{"tel1":"3"},)" +
            b + "}",
        R"({"kind":"karta.edit","gid":"g_1","fields":{"ico":"4"},"fields":5,)" + b + R"(,"ts":3})",
        // Fields that are a tagged value are no map; a "__t" that holds no list is a field.
        R"({"kind":"karta.edit","gid":"g_3","etype":"karta","fields":{"jmeno":"X","__t":[1]},)" + a + "}",
        R"({"kind":"karta.edit","gid":"g_3","fields":{"__s":{"x":1},"__t":"y","jmeno":"Y"},)" + b + "}",
        // Escapes in keys and texts, texts around the length kept inside a register, other values.
        "\xEF\xBB\xBF {\"kind\" : \"karta.new\", \"\\u0067id\":\"g_4\",\"etype\":\"karta\",\"fields\":{"
        "\"jmeno\":\"\\u00e9\\ud83d\\ude00\\n\\\"x\\\"\",\"ico\":\"1234567890123456789012\","
        "\"tel1\":\"12345678901234567890123\",\"fak_adr\":\"Náměstí 1\\n602 00 Brno a dále\","
        "\"poznamka\":null,\"flags\":\"\",\"mail\":[1,{\"__t\":[2]}],\"x\\u00e9\":{\"a\":true},"
        "\"time_upraveno\":-0.0},\"origin\":\"c_\\u0061\",\"ts\":1e0} ",
        // Keys close to the ones written: longer, shorter, spaced or escaped keys are other keys or read
        // in full.
        R"({"kind":"karta.\u0065dit","gid":"g_3","gidx":"g_9","etype":"karta","fields":{"jmenox":"Z","jmen":"W","jmeno" :"V","ic\u006f":"U","tel2":"T"},"kinds":"x","origin" :"c_a","ts":5})",
        // Karta given as null is written; karta missing is not.
        R"({"kind":"pozn.new","gid":"g_5","etype":"pozn","fields":{"poznamka":"p"},"karta":"g_4",)" + a + "}",
        R"({"kind":"pozn.edit","gid":"g_5","etype":"pozn","fields":{},"karta":null,)" + b + "}",
        R"({"kind":"pozn.edit","gid":"g_5","etype":"pozn","fields":{"poznamka":"q"},"origin":"c_b","ts":3})",
        // Orders: catalogue, lines under epochs, confirmation, reopening; odd kinds and etypes.
        R"({"kind":"order.new","gid":"g_6","etype":"order","fields":{"cena":5},"id_to":7,"karta":"g_4",)" +
            a + "}",
        R"({"kind":"line.set","gid":"g_6","etype":"order","linekey":{"__t":["cat",4]},"qty":2,"epoch":{"__t":[1.5,"c_a"]},)" +
            b + "}",
        R"({"kind":"line.set","gid":"g_6","linekey":{"__t":["cat",4.0]},"qty":3,"epoch":{"__t":[1,"c_a"],"x":0},"origin":"c_b","ts":3})",
        // Catalogue ids around the ones found by their digits, each read twice.
        R"({"kind":"line.set","gid":"g_6","linekey":{"__t":["cat",0]},"qty":1,"epoch":{"__t":[1.5,"c_a"]},)" +
            b + "}",
        R"({"kind":"line.set","gid":"g_6","linekey":{"__t":["cat",0]},"qty":2,"epoch":{"__t":[1.5,"c_a"]},)" +
            b + "}",
        R"({"kind":"line.set","gid":"g_6","linekey":{"__t":["cat",12345]},"qty":1,"epoch":{"__t":[1.5,"c_a"]},)" +
            b + "}",
        R"({"kind":"line.set","gid":"g_6","linekey":{"__t":["cat",12345]},"qty":2,"epoch":{"__t":[1.5,"c_a"]},)" +
            b + "}",
        R"({"kind":"line.set","gid":"g_6","linekey":{"__t":["cat",4],"x":1},"qty":4,"epoch":{"__t":[1.5,"c_a"]},)" +
            b + "}",
        R"({"kind":"line.set","gid":"g_6","linekey":{"__t":["cat",4 ]},"qty":5,"epoch":{"__t":[1.5,"c_a"]},)" +
            b + "}",
        R"({"kind":"line.set","gid":"g_6","linekey":{"__t":["cat",-4]},"qty":5,"epoch":{"__t":[1.5,"c_a"]},)" +
            b + "}",
        R"({"kind":"order.confirm","gid":"g_6","snapshot":{"__t":["g_4",null,{"__s":[{"__t":["cena",5]},{"__t":["id_to",7]}]},{"__s":[{"__t":[{"__t":["cat",4]},3]}]}]},"origin":"c_b","ts":4})",
        R"({"kind":"order.open","gid":"g_6","origin":"c_a","ts":4})",
        // Whitespace around every part of values that are skipped: a snapshot's items, an opid.
        R"({"kind":"order.confirm","gid":"g_6","snapshot":{"__t":[ { "a" : [ 1 , 2 ] , "b" : { } } ,null,{"__s":[ ]},{"__s":[ { "__t" : [ "cena" , 5 ] } , [ ] ]}]},"opid": { "x" : [ 1 , { "y" : 2 } ] } ,"origin":"c_b","ts":5})",
        // Sets of Tups in the written form, around what is skipped without the walk of any value: custom
        // products' lines, an empty Tup, Tups nested deeper, a Tup with another key, other scalars.
        R"({"kind":"order.confirm","gid":"g_6","snapshot":{"__t":["g_4",null,{"__s":[{"__t":["cena",5]},{"__t":["sleva",-1.5e0]}]},{"__s":[{"__t":[{"__t":["ost",{"__t":[{"__t":["cislo",null]},{"__t":["jmeno","Pivo \"x\" é"]}]}]},2]},{"__t":[]},{"__t":[{"__t":[{"__t":[{"__t":[{"__t":[1]}]}]}]}]},{"__t":[1,2],"x":3},{"__t":[true,false,{"a":1}]}]}]},"origin":"c_b","ts":6})",
        R"({"kind":"order.confirm","gid":"g_6","snapshot":{"__t":["g_4",null,{"__s":[{"__t":["cena",5]}]},{"__s":[{"__t":[{"__t":["cat",4]},3]},{"__t" : [1]}]}]},"origin":"c_b","ts":7})",
        R"({"kind":"weird.delete","gid":"g_7","etype":"n\u00e9co","fields":{"a":1},"opid":{"x":[1,2]},)" + a +
            "}",
        // An empty origin is a device like any other, in the text and in an epoch.
        R"({"kind":"karta.edit","gid":"g_1","fields":{"ico":"5"},"origin":"","ts":2})",
        R"({"kind":"line.set","gid":"g_6","linekey":{"__t":["cat",5]},"qty":1,"epoch":{"__t":[1.5,""]},"origin":"","ts":2})",
        // Texts that fail, each leaving the fold as it was.
        R"({"kind":"line.set","gid":"g_6","linekey":{"__t":["cat",04]},"qty":6,"epoch":{"__t":[1.5,"c_a"]},)" +
            b + "}",
        R"({"kind":"karta.edit","gid":5,)" + a + "}",
        R"({"kind":"karta.edit","gid":"g_1","origin":null,"ts":1})",
        R"({"kind":["x"],"gid":"g_1",)" + a + "}",
        R"({"kind":"karta.edit","gid":"g_1","origin":"c_a","ts":"1"})",
        R"({"kind":"karta.edit","gid":"g_1","origin":"c_a"})",
        R"({"kind":"order.confirm","gid":"g_6","snapshot":{"__t":[1,2,3,4]},"origin":"c_b","ts":9})",
        // Damaged sets of written Tups: each fails as the walk of any value fails, at the same byte.
        R"({"kind":"order.confirm","gid":"g_6","snapshot":{"__t":["g_4",null,{"__s":[]},{"__s":[{"__t":[{"__t":["cat",04]},3]}]}]},"origin":"c_b","ts":9})",
        R"({"kind":"order.confirm","gid":"g_6","snapshot":{"__t":["g_4",null,{"__s":[]},{"__s":[{"__t":[{"__t":["cat",4]},3,]}]}]},"origin":"c_b","ts":9})",
        R"({"kind":"order.confirm","gid":"g_6","snapshot":{"__t":["g_4",null,{"__s":[{"__t":["cena",5]},]},{"__s":[]}]},"origin":"c_b","ts":9})",
        R"({"kind":"order.confirm","gid":"g_6","snapshot":{"__t":["g_4",null,{"__s":[{"__t":["cena",tru]}]},{"__s":[]}]},"origin":"c_b","ts":9})",
        R"({"kind":"order.confirm","gid":"g_6","snapshot":{"__t":["g_4",null,{"__s":[{"__t":["cena\x",5]}]},{"__s":[]}]},"origin":"c_b","ts":9})",
        R"({"kind":"order.confirm","gid":"g_6","snapshot":{"__t":["g_4",null,{"__s":[{"__t":["cena",5])",
        R"({"kind":"karta.edit","gid":"g_1","__t":[1],)" + a + "}",
        R"({"__s":[],"kind":"karta.edit","gid":"g_1",)" + a + "}",
        R"({"kind":"karta.edit","gid":"g_1",)" + a + "} x",
        R"({"kind":"karta.edit","gid":"g_1","fields":{"jmeno":"\ud800"},)" + a + "}",
        // A byte order mark inside is part of the key: there is no gid.
        "{\"kind\":\"karta.edit\",\"\xEF\xBB\xBFgid\":\"g_1\"," + a + "}",
        "[1]",
        "\"x\"",
        "",
        std::string(600, '[') + std::string(600, ']'),
        R"({"kind":"karta.edit","gid":"g_1","fields":)" + std::string(600, '[') + std::string(600, ']') +
            "," + a + "}",
    });
    EXPECT_EQ(failed, 23);
}

// Every described key spelled as the table of written keys does not know it, escaped or spaced: the
// reader takes each for its key as the decoded operations do, and folds as from the written texts.
TEST(OpTextReader, ReadsEveryDescribedKeyHoweverItIsSpelled) {
    std::vector<std::string> written = textsOf(testgen::realisticLog(1500, 5));
    // Top-level tags: holding a list they make a tagged value, holding anything else they are skipped.
    const std::string a = R"("origin":"c_a","ts":9)";
    written.push_back(R"({"kind":"karta.edit","gid":"g_x","__t":[1],)" + a + "}");
    written.push_back(R"({"__s":[],"kind":"karta.edit","gid":"g_x",)" + a + "}");
    written.push_back(R"({"kind":"karta.edit","gid":"g_x","__t":"y","__s":{"z":1},"fields":{"jmeno":"X"},)" +
                      a + "}");
    const int failing = 2;
    auto writtenKey = [](std::string_view name) { return "\"" + std::string(name) + "\":"; };
    for (const EnvelopeKey& key : kEnvelopeKeys)
        EXPECT_TRUE(std::any_of(written.begin(), written.end(), [&](const std::string& text) {
            return text.find(writtenKey(key.name)) != std::string::npos;
        })) << key.name;

    auto foldEach = [](FoldState& state, const std::vector<std::string>& texts) {
        OpTextReader reader;
        for (const std::string& text : texts)
            outcomeOf([&] { reader.apply(state, QByteArrayView(text.data(), qsizetype(text.size()))); });
    };
    FoldState viaWritten;
    foldEach(viaWritten, written);
    EXPECT_EQ(expectSameFold(written), failing);

    const struct {
        const char* name;
        std::string (*spell)(std::string_view key);
    } spellings[] = {
        {"escaped",
         [](std::string_view key) {
             char first[8];
             std::snprintf(first, sizeof first, "\\u%04x", unsigned(key[0]));
             return "\"" + std::string(first) + std::string(key.substr(1)) + "\":";
         }},
        {"spaced", [](std::string_view key) { return "\"" + std::string(key) + "\" :"; }},
    };
    for (const auto& spelling : spellings) {
        SCOPED_TRACE(spelling.name);
        std::vector<std::string> texts = written;
        for (std::string& text : texts)
            for (const EnvelopeKey& key : kEnvelopeKeys) {
                const std::string from = writtenKey(key.name);
                const std::string to = spelling.spell(key.name);
                for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size())
                    text.replace(at, from.size(), to);
            }
        EXPECT_EQ(expectSameFold(texts), failing);
        FoldState respelled;
        foldEach(respelled, texts);
        expectSameState(viaWritten, respelled);
    }
}

// More devices than the reader keeps in mind write lines under one epoch: each text's origins stay
// its own.
TEST(OpTextReader, KeepsTheOriginsOfEachTextAmongManyDevices) {
    std::vector<std::string> texts = {
        R"({"kind":"order.new","gid":"g_o","etype":"order","fields":{},"id_to":1,"origin":"c_d0","ts":1})"};
    for (int i = 0; i < 20; ++i) {
        const std::string epoch = "c_d0";
        const std::string origin = "c_d" + std::to_string(i + 1);
        texts.push_back(R"({"kind":"line.set","gid":"g_o","etype":"order","linekey":{"__t":["cat",)" +
                        std::to_string(i) + R"(]},"qty":1,"epoch":{"__t":[1,")" + epoch +
                        R"("]},"origin":")" + origin + R"(","ts":)" + std::to_string(i + 2) + "}");
    }
    EXPECT_EQ(expectSameFold(texts), 0);
}

// Texts with random bytes replaced: the reader fails exactly where loadsOp and applyOp fail, with
// the same error, and folds the rest to the same state.
TEST(OpTextReader, FailsLikeTheDecodedOperationsOnDamagedTexts) {
    const char damage[] = {'"', '\\', '{', '}',        '[',        ']',        ',',       ':',
                           '0', '9',  'e', '-',        '+',        '.',        ' ',       'u',
                           'n', 't',  '_', char(0xc3), char(0x80), char(0xff), char(0x01)};
    std::mt19937_64 rng(91);
    std::vector<std::string> texts;
    for (const std::string& text : textsOf(testgen::concurrentOps(1500, 11))) {
        std::string damaged = text;
        for (int k = int(rng() % 3); k >= 0; --k)
            damaged[rng() % damaged.size()] = damage[rng() % sizeof damage];
        texts.push_back(damaged);
        texts.push_back(text);
    }
    const int failed = expectSameFold(texts);
    EXPECT_GT(failed, 500);
    EXPECT_LT(failed, 1500);
}

// Two devices edit one field at the same time: the device whose identifier is greater as a text wins
// in either order, however alike the two identifiers are, through the reader and the decoded
// operations alike.
TEST(OpTextReader, TellsDevicesApartByTheirWholeIdentifier) {
    const std::string shared(40, 'c');
    const struct {
        std::string lesser, greater; // as written in JSON
    } cases[] = {
        {"c_a", "c_b"},
        {"", "c"},
        {"c_\u00e9", "c_\u00ea"},
        {shared + "a", shared + "b"},
    };
    auto edit = [](const std::string& origin, const char* name) {
        return R"({"kind":"karta.edit","gid":"g_k","etype":"karta","fields":{"jmeno":")" + std::string(name) +
               R"("},"origin":")" + origin + R"(","ts":5})";
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lesser + " < " + c.greater);
        for (const bool greaterFirst : {false, true}) {
            std::vector<std::string> texts = {edit(c.lesser, "lesser"), edit(c.greater, "greater")};
            if (greaterFirst)
                std::swap(texts[0], texts[1]);
            EXPECT_EQ(expectSameFold(texts), 0);
            FoldState state;
            OpTextReader reader;
            for (const std::string& text : texts)
                reader.apply(state, QByteArrayView(text.data(), qsizetype(text.size())));
            EXPECT_TRUE(deepEq(materialiseEntity(*state.find(QStringLiteral("g_k"))).fields.get(u"jmeno"),
                               "greater"));
        }
    }
}

// An entity copied out of its fold keeps its stamps and the epoch of its lines once the fold and the
// texts it was read from are gone.
TEST(OpTextReader, AnEntityCopiedOutOfItsFoldOutlivesIt) {
    std::optional<Ent> copied;
    Ent assigned;
    MaterialisedEntity expected;
    {
        const QByteArrayList texts = {
            R"({"kind":"order.new","gid":"g_o","etype":"order","fields":{"cena":1},"id_to":7,"origin":"c_first_device_0001","ts":1})",
            R"({"kind":"line.set","gid":"g_o","etype":"order","linekey":{"__t":["cat",1]},"qty":2,"epoch":{"__t":[1,"c_first_device_0001"]},"origin":"c_second_device_002","ts":2})",
        };
        FoldState state;
        OpTextReader reader;
        reader.apply(state, texts);
        const Ent& ent = *state.find(QStringLiteral("g_o"));
        expected = materialiseEntity(ent);
        ASSERT_EQ(expected.lines.size(), 1u);
        copied = ent;
        assigned = ent;
    }
    for (const Ent* ent : {&*copied, &assigned}) {
        EXPECT_EQ(ent->latestStamp(), (Stamp{2, QStringLiteral("c_second_device_002")}));
        EXPECT_EQ(ent->idTo.origin(), QStringLiteral("c_first_device_0001"));
        EXPECT_EQ(materialiseEntity(*ent), expected) << toText(materialiseEntity(*ent)).toStdString();
    }
}
