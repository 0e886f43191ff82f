/*
 * Tests the wire format that turns Value and Op into compact JSON bytes and reads them back.
 * Written bytes are pinned exactly: tuples tagged as "__t", sets tagged as "__s" with items in
 * sorted order, and numbers and texts in fixed spellings. The reader is checked against
 * std::strtod and against the nlohmann library reader through reference::decodeValue, on
 * well-formed, malformed, randomly damaged and block-boundary texts. The writer is also checked
 * against Python's json module, which must re-encode every written line to the same bytes.
 * sampleOps supplies the hand-made operations used across several tests.
 */
#include "core/oplog/wire.h"

#include "support/json_reference.h"
#include "support/op_generator.h"

#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <random>
#include <ranges>
#include <string>

using namespace synchro;

namespace {

// A device id in the c_ plus 16 hex digits form, used as the origin, as the opid prefix and inside
// epochs.
const QString kDevice = QStringLiteral("c_0123456789abcdef");

std::string str(const QByteArray& b) {
    return b.toStdString();
}

// Keys of a map in order, for checking that reading keeps the written order.
QStringList keysOf(const Map& m) {
    QStringList keys;
    for (const auto& e : m)
        keys << e.first;
    return keys;
}

// Builds a nested tuple line key holding the two given values among fixed fields, so sets and
// snapshots get deeply nested tuples.
Tup ostKey(Value cislo, Value jmeno) {
    return tup("ost", tup(tup("cislo", std::move(cislo)), tup("jmeno", std::move(jmeno)),
                          tup("obsah_baleni", "6x0,5 l"), tup("ks_ktn", ""), tup("cena", 12550)));
}

// Operations of every shape the program writes, with texts and numbers that stress the writer.
std::vector<Op> sampleOps() {
    // Covers quotes, backslashes, control characters, U+2028, emoji, empty texts, null fields,
    // extreme qint64 values, tiny and large doubles, and empty maps and lists. The order.confirm
    // op at index 3 is reused by its position further down.
    return {
        Op{{"kind", "karta.new"},
           {"gid", "g_00000000000000a1"},
           {"etype", "karta"},
           {"fields", Map{{"jmeno", "Řeznictví U Čápů \"Na Rohu\""},
                          {"ico", "12345678"},
                          {"tel1", ""},
                          {"fak_adr", "Dlouhá 5\nBrno\t602 00"},
                          {"poznamka", "zpětné lomítko \\ a lomítko / a 😀 a \u2028 a \x7f a \x01\x1f"},
                          {"flags", 5},
                          {"time_upraveno", 1734000000.123456}}},
           {"origin", kDevice},
           {"ts", 1734000000.123456},
           {"opid", kDevice + ":1"}},
        Op{{"kind", "pozn.edit"},
           {"gid", "g_00000000000000b2"},
           {"etype", "pozn"},
           {"fields", Map{{"poznamka", "zavolat"}, {"date_final", "2025-01-31"}, {"stav", 0}}},
           {"karta", nullptr},
           {"origin", kDevice},
           {"ts", 1734000001.0},
           {"opid", kDevice + ":2"}},
        Op{{"kind", "line.set"},
           {"gid", "g_00000000000000c3"},
           {"etype", "order"},
           {"linekey", ostKey("X-1", "Pivo světlé")},
           {"qty", 12},
           {"epoch", tup(1734000000.5, kDevice)},
           {"origin", kDevice},
           {"ts", 1734000002.25},
           {"opid", kDevice + ":3"}},
        Op{{"kind", "order.confirm"},
           {"gid", "g_00000000000000c3"},
           {"etype", "order"},
           {"snapshot",
            tup("g_00000000000000a1", nullptr,
                fset(tup("sleva", 2.5), tup("cena", -1250), tup("id_to", 7), tup("poznamka", "ok")),
                fset(tup(tup("cat", 17), 3), tup(ostKey(nullptr, "Pivo"), 1)))},
           {"origin", kDevice},
           {"ts", 1734000003.0},
           {"opid", kDevice + ":4"}},
        Op{{"kind", "velkoobchod.new"},
           {"gid", "g_00000000000000d4"},
           {"etype", "velkoobchod"},
           {"fields", Map{{"jmeno", "Velko"},
                          {"priorita", 3},
                          {"enabled", true},
                          {"mail", ""},
                          {"marze", 0.1},
                          {"output_flags", std::numeric_limits<qint64>::max()},
                          {"tyden", std::numeric_limits<qint64>::min()}}},
           {"origin", kDevice},
           {"ts", 1734000004.000001},
           {"opid", kDevice + ":5"}},
        Op{{"kind", "order.open"},
           {"gid", "g_00000000000000c3"},
           {"etype", "order"},
           {"extra",
            Map{{"empty map", Map{}}, {"empty list", List{}}, {"list", List{false, nullptr, 0.0001, 1e15}}}},
           {"origin", kDevice},
           {"ts", 1e9},
           {"opid", kDevice + ":6"}},
    };
}

} // namespace

// Map keys are written in insertion order, not sorted, and each tuple becomes an object with a
// single "__t" list.
TEST(Wire, LineSetIsWrittenInKeyOrderWithTaggedTuples) {
    const Op op{{"kind", "line.set"}, {"gid", "g_0011223344556677"},
                {"etype", "order"},   {"linekey", tup("cat", 17)},
                {"qty", 3},           {"epoch", tup(1734000000.5, kDevice)}};
    EXPECT_EQ(str(dumpsOp(op)), R"({"kind":"line.set","gid":"g_0011223344556677","etype":"order",)"
                                R"("linekey":{"__t":["cat",17]},"qty":3,)"
                                R"("epoch":{"__t":[1734000000.5,"c_0123456789abcdef"]}})");
}

TEST(Wire, SetItemsAreWrittenInTheOrderOfTheirText) {
    const Value set = fset(tup("b", 1), tup("a", 2));
    // Set items are sorted by their written text: {"__t":["a",2]} comes before {"__t":["b",1]}
    // because 'a' < 'b' at the first differing byte. Because of this, both insertion orders give
    // the same bytes.
    EXPECT_EQ(str(dumpsValue(set)), R"({"__s":[{"__t":["a",2]},{"__t":["b",1]}]})");
    EXPECT_EQ(dumpsValue(fset(tup("a", 2), tup("b", 1))), dumpsValue(set));
    const Value back = loadsValue(dumpsValue(set));
    ASSERT_TRUE(back.isFSet());
    EXPECT_TRUE(deepEq(back, set));
    EXPECT_TRUE(deepEq(back, fset(tup("a", 2), tup("b", 1))));
    // Code-unit order: a character beyond U+FFFF (a surrogate pair) sorts before U+FFFD.
    EXPECT_EQ(str(dumpsValue(fset("\uFFFD", "😀"))), "{\"__s\":[\"😀\",\"\uFFFD\"]}");
    // encodeValue sorts the same way.
    EXPECT_EQ(reference::encodeValue(set).dump(), R"({"__s":[{"__t":["a",2]},{"__t":["b",1]}]})");
}

// Doubles always get a fraction or an exponent, so they read back as doubles; integers never do.
// The rows mark where the writer switches form: 1e20 is still plain and 1e21 uses an exponent;
// 0.000001 is plain and 1.5e-7 uses an exponent.
TEST(Wire, NumbersAndTextsAreWrittenExactly) {
    const std::vector<std::pair<Value, std::string>> cases = {
        {1.0, "1.0"},
        {0.1, "0.1"},
        {-12.5, "-12.5"},
        {-0.0, "-0.0"},
        {0.0, "0.0"},
        {1734000000.123456, "1734000000.123456"},
        {1e20, "100000000000000000000.0"},
        {1e21, "1e+21"},
        {123456789012345680.0, "123456789012345680.0"},
        {0.000001, "0.000001"},
        {1.5e-7, "1.5e-7"},
        {5e-324, "5e-324"},
        {1.7976931348623157e308, "1.7976931348623157e+308"},
        {0, "0"},
        {-42, "-42"},
        {std::numeric_limits<qint64>::min(), "-9223372036854775808"},
        {true, "true"},
        {nullptr, "null"},
        {"", R"("")"},
        {"a\"b\\c/d", R"("a\"b\\c/d")"},
        {"\b\f\n\r\t", R"("\b\f\n\r\t")"},
        {"\x01\x1f", R"("\u0001\u001f")"},
        {"\x7f é ř 😀 \u2028", "\"\x7f é ř 😀 \u2028\""},
        {QString(QChar(0xd800)), "\"\uFFFD\""},
        // XML cannot carry these two: escaped, so that the server keeps the same text
        {QString(QChar(0xfffe)) + QChar(0xffff) + QChar(0xfffd), "\"\\ufffe\\uffff\uFFFD\""},
        {List{}, "[]"},
        {Map{}, "{}"},
        {Tup{}, R"({"__t":[]})"},
    };
    for (const auto& [value, text] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(str(dumpsValue(value)), text);
    }
    // U+FFFE and U+FFFF are written as escapes and must read back as the same two characters.
    const QString nonchars = QStringLiteral("a") + QChar(0xfffe) + QChar(0xffff);
    EXPECT_EQ(*loadsValue(dumpsValue(nonchars)).text(), nonchars);
    // Only the rows holding doubles are checked here. Each must read back as a double with the
    // same sign bit, so -0.0 stays negative, and with exactly the same value.
    for (const double d : cases | std::views::filter([](const auto& c) { return c.first.isDouble(); }) |
                              std::views::transform([](const auto& c) { return *c.first.real(); })) {
        const Value back = loadsValue(dumpsValue(d));
        ASSERT_TRUE(back.isDouble());
        EXPECT_EQ(std::signbit(*back.real()), std::signbit(d));
        EXPECT_EQ(*back.real(), d);
    }
}

// NaN and infinity have no JSON spelling, so writing them throws WireError, both as a bare value
// and as a field of an op.
TEST(Wire, NonFiniteNumbersCannotBeWritten) {
    EXPECT_THROW(dumpsValue(std::nan("")), WireError);
    EXPECT_THROW(dumpsOp(Op{{"ts", std::numeric_limits<double>::infinity()}}), WireError);
}

// Each sample op must survive one round trip: the read op is deeply equal, keeps the key order,
// and rewrites to the same bytes.
TEST(Wire, RoundTripKeepsValuesKeyOrderAndTaggedValues) {
    for (const Op& op : sampleOps()) {
        const QByteArray text = dumpsOp(op);
        SCOPED_TRACE(text.toStdString());
        const Op back = loadsOp(text);
        EXPECT_TRUE(deepEq(back, op));
        EXPECT_EQ(keysOf(back), keysOf(op));
        EXPECT_EQ(dumpsOp(back), text);
    }
    // Inside the confirm op's snapshot, item 3 must come back as a set whose first item is a tuple
    // that itself starts with a tuple. This shows that nested tags decode to tuples, not to maps.
    const Op back = loadsOp(dumpsOp(sampleOps()[3]));
    const Tup* snapshot = back.get(u"snapshot").tup();
    ASSERT_TRUE(snapshot);
    ASSERT_TRUE(snapshot->items[3].isFSet());
    EXPECT_TRUE(snapshot->items[3].fset()->items[0].tup()->items[0].isTup());
}

// U+FEFF at the start of a text is a character like any other, raw or escaped.
TEST(Wire, ATextBeginningWithAByteOrderMarkKeepsIt) {
    // The first key starts with raw BOM bytes, so it is a different key from gid. Field a has an
    // escaped newline before a raw BOM, and field b has an escaped BOM.
    const Op op =
        loadsOp("{\"\xEF\xBB\xBFgid\":\"\xEF\xBB\xBFg_1\",\"a\":\"\\n\xEF\xBB\xBFx\",\"b\":\"\\ufeffy\"}");
    const QString bom(QChar(0xFEFF));
    EXPECT_EQ(keysOf(op), QStringList({bom + "gid", "a", "b"}));
    EXPECT_TRUE(op.get(u"gid").isNull());
    EXPECT_EQ(op.get(bom + "gid"), Value(bom + "g_1"));
    EXPECT_EQ(op.get(u"a"), Value("\n" + bom + "x"));
    EXPECT_EQ(op.get(u"b"), Value(bom + "y"));
    EXPECT_TRUE(deepEq(loadsOp(dumpsOp(op)), op));
}

// Digits are read several at a time: runs of every length, with leading zeros, past the exact
// mantissa and at the very end of the text read as the C library reads them.
TEST(Wire, NumbersReadAsTheCLibraryReadsThem) {
    // The spellings vary the run length around 8 and 9 digits and around 16 to 20 digits. They
    // also include leading zeros after the point, exponents in both cases and a negative zero.
    const char* const spellings[] = {"7",
                                     "12345678",
                                     "123456789",
                                     "1234567890123456789",
                                     "12345678901234567890",
                                     "98765432109876543210123",
                                     "0.5",
                                     "0.00000001",
                                     "0.000000001234",
                                     "0.1234567",
                                     "0.12345678",
                                     "0.123456789",
                                     "1765800123.456789",
                                     "1765800123.4567891",
                                     "-1765800123.456789",
                                     "3.14159265358979323846264",
                                     "1.00000000000000000001",
                                     "123456789012.00000001",
                                     "1e5",
                                     "12345678.9e-3",
                                     "-0.0",
                                     "0.000000000000000000000000000001",
                                     "-42",
                                     "1234567812345678",
                                     "12345678123456789",
                                     "5.1234567",
                                     "12.5e3",
                                     "12.5E-3",
                                     "1234567890123456.5",
                                     "123456789012345.1234567",
                                     "9007199254.740993"};
    // Each spelling is read twice: once as the last item before ']', and once followed by a comma,
    // 30 blanks and another item. This way the reader's chunks meet both the end of the text and
    // more bytes after the number.
    const std::string blanks(30, ' ');
    for (const char* spelling : spellings) {
        SCOPED_TRACE(spelling);
        const double expected = std::strtod(spelling, nullptr);
        for (const std::string& text :
             {std::string("[") + spelling + "]", std::string("[") + spelling + "," + blanks + "0]"}) {
            double read = 0;
            ASSERT_TRUE(loadsValue(QByteArray::fromStdString(text)).list()->at(0).toDouble(read));
            EXPECT_EQ(read, expected);
        }
    }
}

TEST(Wire, ReadingDecodesTagsAndNumberKinds) {
    // An object with "__t" becomes a tuple, and its other keys such as "x" are dropped.
    EXPECT_TRUE(deepEq(loadsValue(R"({"__t":[1],"x":5})"), tup(1)));
    EXPECT_TRUE(loadsValue(R"({"__t":[1],"x":5})").isTup());
    const Value emptySet = loadsValue(R"({"__s":[]})");
    ASSERT_TRUE(emptySet.isFSet());
    EXPECT_TRUE(emptySet.fset()->items.empty());
    EXPECT_TRUE(loadsValue("[1]").list()->at(0).isInt());
    EXPECT_TRUE(loadsValue("[1.0]").list()->at(0).isDouble());
    EXPECT_TRUE(loadsValue("[1e2]").list()->at(0).isDouble());
    // Without a fraction or an exponent, "-0" is an integer, unlike "-0.0".
    EXPECT_TRUE(loadsValue("[-0]").list()->at(0).isInt());
    // 2^63 is one past the qint64 maximum, so the reader falls back to a double.
    EXPECT_TRUE(loadsValue("[9223372036854775808]").list()->at(0).isDouble());
    // Underflow reads as 0.0, whereas 1e999 overflow is refused in the malformed cases below.
    EXPECT_EQ(*loadsValue("[1e-400]").list()->at(0).real(), 0.0);

    // An epoch read back with a whole ts equals the same epoch held with a floating-point ts.
    const Op op = loadsOp(R"({"epoch":{"__t":[1734000000,"c_1"]}})");
    // An integer ts stays an integer after reading, yet deepEq treats it as equal to the same
    // whole double.
    EXPECT_TRUE(op.get(u"epoch").tup()->items[0].isInt());
    EXPECT_TRUE(deepEq(op.get(u"epoch"), tup(1734000000.0, "c_1")));

    // Any standard JSON: whitespace, escapes, a repeated key (the last value wins, first place).
    const Op spaced = loadsOp(" {\r\n\t\"b\" : \"\\u00e9\\/\\ud83d\\ude00\" , \"a\" : [ ] , \"b\" : 2 } ");
    // The repeated key "b" keeps the place where it first appeared but takes the later value 2.
    EXPECT_EQ(keysOf(spaced), QStringList({"b", "a"}));
    EXPECT_TRUE(deepEq(spaced.get(u"b"), 2));
    EXPECT_TRUE(deepEq(loadsValue(R"(["\u00e9\/\ud83d\ude00"])"), List{"é/😀"}));
}

// Every text must make loadsOp throw WireError with the given message prefix. Any other exception
// escapes the catch and fails the test. Top-level lists, texts and tagged tuples are refused as
// operations, as is nesting 100000 levels deep.
TEST(Wire, MalformedTextsFailWithAClearError) {
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"empty", ""},
        {"only spaces", "   "},
        {"unterminated object", "{"},
        {"missing value", R"({"a":})"},
        {"top level list", "[1]"},
        {"top level text", R"("x")"},
        {"top level tagged tuple", R"({"__t":[1]})"},
        {"trailing characters", R"({"a":1} x)"},
        {"two documents", R"({}{})"},
        {"leading zero", R"({"a":01})"},
        {"bare fraction point", R"({"a":1.})"},
        {"plus sign", R"({"a":+1})"},
        {"hexadecimal", R"({"a":0x10})"},
        {"number overflow", R"({"a":1e999})"},
        {"NaN literal", R"({"a":NaN})"},
        {"truncated literal", R"({"a":tru})"},
        {"single quotes", R"({'a':1})"},
        {"trailing comma", R"({"a":1,})"},
        {"raw control character", "{\"a\":\"x\x01y\"}"},
        {"raw newline in text", "{\"a\":\"x\ny\"}"},
        {"invalid escape", R"({"a":"\x"})"},
        {"short unicode escape", R"({"a":"\u12"})"},
        {"lone high surrogate", R"({"a":"\ud800"})"},
        {"lone low surrogate", R"({"a":"\udc00x"})"},
        {"invalid UTF-8", "{\"a\":\"\xff\"}"},
        {"overlong UTF-8", "{\"a\":\"\xc0\xaf\"}"},
        {"UTF-8 surrogate", "{\"a\":\"\xed\xa0\x80\"}"},
        {"truncated UTF-8", "{\"a\":\"\xc5"},
        {"unterminated text", R"({"a":"abc)"},
        {"key without quotes", R"({a:1})"},
        {"nul byte", std::string("{\"a\":1\0}", 8)},
        {"nested too deeply", std::string(100000, '[') + std::string(100000, ']')},
    };
    for (const auto& [name, text] : cases) {
        SCOPED_TRACE(name);
        try {
            loadsOp(QByteArrayView(text.data(), qsizetype(text.size())));
            ADD_FAILURE() << "read without error";
        } catch (const WireError& e) {
            // The prefix check lets callers recognise a bad operation text whatever detail follows
            // it.
            EXPECT_TRUE(std::string(e.what()).starts_with("malformed operation text")) << e.what();
        }
    }
}

// The reader agrees with the library JSON reader on what every text means.
TEST(Wire, ReadingAgreesWithDecodeValueOfTheLibraryReader) {
    // Besides the sample ops, the hand-written texts add spacing, a set holding a tuple, a double
    // and -0.0, odd tags ("__t" over a text and "__s" over an object), an integer above qint64 and
    // the qint64 minimum.
    std::vector<std::string> texts;
    for (const Op& op : sampleOps())
        texts.push_back(str(dumpsOp(op)));
    texts.push_back(
        R"({ "a" : { "__s" : [ {"__t":[1,2]}, 3.5e1, -0.0 ] }, "b" : [true,false,null], "c":"\u00e9" })");
    texts.push_back(
        R"({"__x":{"__t":"not a list"},"k":{"__s":{}},"n":18446744073709551615,"m":-9223372036854775808})");
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        const Value ours = loadsValue(QByteArrayView(text.data(), qsizetype(text.size())));
        // ordered_json keeps key order, so comparing key lists and rewritten bytes checks order as
        // well as values.
        const Value theirs = reference::decodeValue(nlohmann::ordered_json::parse(text));
        EXPECT_TRUE(deepEq(ours, theirs))
            << toText(ours).toStdString() << " vs " << toText(theirs).toStdString();
        // Dereferencing map() relies on every text here being a top-level object.
        EXPECT_EQ(keysOf(*ours.map()), keysOf(*theirs.map()));
        EXPECT_EQ(dumpsValue(ours), dumpsValue(theirs));
    }
}

// A text read by this reader and by the library reader; none where a reader refuses it.
static std::pair<std::optional<Value>, std::optional<Value>> readByBoth(const std::string& text) {
    // Each reader's refusal is caught on its own and only as that reader's own exception type;
    // anything else propagates and fails the test.
    std::optional<Value> ours;
    std::optional<Value> theirs;
    try {
        ours = loadsValue(QByteArrayView(text.data(), qsizetype(text.size())));
    } catch (const WireError&) {
    }
    try {
        theirs = reference::decodeValue(nlohmann::ordered_json::parse(text));
    } catch (const nlohmann::json::exception&) {
    }
    return {std::move(ours), std::move(theirs)};
}

// Texts with random bytes replaced: the reader accepts exactly what the library reader accepts,
// and reads the same values from them.
TEST(Wire, ReaderAgreesWithTheLibraryReaderOnDamagedTexts) {
    const char damage[] = {'"', '\\', '{',        '}',        '[',        ']',        ',',       ':',
                           '0', '9',  'e',        '-',        '+',        '.',        ' ',       'u',
                           'n', 't',  char(0xc3), char(0x80), char(0xff), char(0x01), char(0xed)};
    // A fixed seed gives the same damage on every run, so a failure reproduces.
    std::mt19937_64 rng(77);
    int accepted = 0;
    int rejected = 0;
    for (const Op& op : testgen::concurrentOps(400, 5)) {
        std::string text = str(dumpsOp(op));
        for (int round = 0; round < 8; ++round) {
            std::string damaged = text;
            // Rounds 0 to 7 replace 1, 2, 3, 1, 2, 3, 1 and 2 bytes; a position may be hit twice.
            for (int k = 0; k <= round % 3; ++k)
                damaged[rng() % damaged.size()] = damage[rng() % sizeof damage];
            SCOPED_TRACE(damaged);
            const auto [ours, theirs] = readByBoth(damaged);
            // Both readers must accept or both must refuse. When both accept, the values and their
            // rewritten bytes must match.
            ASSERT_EQ(ours.has_value(), theirs.has_value());
            if (ours) {
                ++accepted;
                EXPECT_TRUE(deepEq(*ours, *theirs));
                EXPECT_EQ(dumpsValue(*ours), dumpsValue(*theirs));
            } else {
                ++rejected;
            }
        }
    }
    // The lower bounds make sure that both the accepting path and the refusing path are actually
    // exercised.
    EXPECT_GT(accepted, 100);
    EXPECT_GT(rejected, 1000);
}

// Texts are scanned a block of bytes at a time: a byte that needs a look (a quote, an escape, a
// control character, UTF-8 valid or not) is found at every place of a block and after it.
TEST(Wire, TextsAreCheckedAtEveryPlaceOfAScannedBlock) {
    // The specials are: a quote, which ends the text early; escapes; the raw control bytes 0x01
    // and 0x1f; 0x7f; valid 2-, 3- and 4-byte UTF-8; a lone lead byte; 0xff; and an encoded
    // surrogate.
    const std::vector<std::string> specials = {
        "\"",       "\\n",          "\\u00e9",          "\x01", "\x1f", "\x7f",
        "\xc3\xa9", "\xe2\x82\xac", "\xf0\x9f\x98\x80", "\xc3", "\xff", "\xed\xa0\x80"};
    for (std::size_t length = 0; length <= 40; ++length) {
        for (std::size_t at = 0; at <= length; ++at) {
            for (const std::string& special : specials) {
                // For example, length 2, at 1 and special "\x01" give {"a":"x\x01y","b":1}, which
                // both readers must refuse.
                const std::string text = R"({"a":")" + std::string(at, 'x') + special +
                                         std::string(length - at, 'y') + R"(","b":1})";
                SCOPED_TRACE(text);
                const auto [ours, theirs] = readByBoth(text);
                ASSERT_EQ(ours.has_value(), theirs.has_value());
                if (ours) {
                    EXPECT_TRUE(deepEq(*ours, *theirs));
                }
            }
        }
    }
}

// Another JSON implementation re-encodes every written text to the same bytes, so a device written
// in another language reads (and would write) exactly what this one writes.
TEST(Wire, PythonJsonWritesTheSameBytes) {
    // The test is skipped rather than failed when no python3 is on the PATH.
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (python.isEmpty())
        GTEST_SKIP() << "python3 not found";
    std::vector<Op> ops = sampleOps();
    for (const Op& op : testgen::concurrentOps(300, 11))
        ops.push_back(op);
    for (const Op& op : testgen::wireMix(60, 12))
        ops.push_back(op);
    QByteArray input;
    std::vector<QByteArray> ours;
    for (const Op& op : ops) {
        ours.push_back(dumpsOp(op));
        // One op per line works because the writer escapes newlines, so no written op contains a
        // raw '\n'.
        input += ours.back() + '\n';
    }
    QProcess process;
    // The script re-dumps each line compactly and with ensure_ascii=False, so non-ASCII text stays
    // raw UTF-8 as ours does. It splits on "\n" alone, because splitlines would also break on the
    // raw U+2028 the writer emits.
    process.start(python, {QStringLiteral("-c"), QStringLiteral(R"(import sys, json
for line in sys.stdin.buffer.read().decode("utf-8").split("\n"):
    if line:
        text = json.dumps(json.loads(line), separators=(",", ":"), ensure_ascii=False)
        sys.stdout.buffer.write(text.encode("utf-8") + b"\n")
)")});
    ASSERT_TRUE(process.waitForStarted());
    process.write(input);
    process.closeWriteChannel();
    // The wait is capped at 30 seconds so a hung interpreter fails the test instead of blocking
    // it.
    ASSERT_TRUE(process.waitForFinished(30000));
    ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    const QList<QByteArray> theirs = process.readAllStandardOutput().split('\n');
    // The output ends with a newline, so the split yields one extra empty element; hence >=
    // instead of ==.
    ASSERT_GE(theirs.size(), qsizetype(ours.size()));
    for (std::size_t i = 0; i < ours.size(); ++i)
        EXPECT_EQ(str(ours[i]), str(theirs[qsizetype(i)]));
}
