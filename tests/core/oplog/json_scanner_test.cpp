#include "core/oplog/json_scanner.h"
#include "core/oplog/written_keys.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cstdint>
#include <string>
#include <vector>

using namespace synchro;

namespace {

struct ReadNumber {
    json::Number number;
    std::size_t length = 0; // bytes taken
};

ReadNumber readNumber(const std::string& text) {
    json::Scanner s(text.data(), text.data() + text.size());
    ReadNumber read;
    read.number = s.readNumber();
    read.length = std::size_t(s.cursor() - text.data());
    return read;
}

// The spelling followed by each kind of end: none, a bracket, bytes up to 23, 24 and 25 in all, and
// many.
std::vector<std::string> withEnds(const std::string& spelling) {
    std::vector<std::string> texts = {spelling, spelling + "]", spelling + "," + std::string(40, ' ')};
    for (const std::size_t size : {23, 24, 25})
        if (spelling.size() < size)
            texts.push_back(spelling + "," + std::string(size - spelling.size() - 1, ' '));
    return texts;
}

} // namespace

// Every digit count of the integer part with every fraction length around the words the short path
// reads, zeros, signs and exponents: whole numbers as std::from_chars reads an integer, the others bit
// for bit as it reads a double, whatever follows the number.
TEST(JsonScanner, ReadsNumbersAsFromChars) {
    std::vector<std::string> spellings = {"0",
                                          "-0",
                                          "0.0",
                                          "-0.0",
                                          "0.5",
                                          "-0.25",
                                          "0.00000001",
                                          "0.1234567",
                                          "0.12345678",
                                          "1734003561.392",
                                          "1734003560.608051",
                                          "-1734003560.608051",
                                          "1734003560.6080511",
                                          "9007199254.740992",
                                          "9007199254.740993",
                                          "900719925474099.3",
                                          "12345678.12345678",
                                          "9223372036854775807",
                                          "-9223372036854775808",
                                          "9223372036854775808",
                                          "98765432109876543210123",
                                          "1e5",
                                          "1E5",
                                          "-2.5E+3",
                                          "1.5e-3",
                                          "12345678.5e2",
                                          "1734003560.608051e0",
                                          "1e-400",
                                          "5e1",
                                          "12E1",
                                          "0e1",
                                          "10",
                                          "99"};
    const std::string digits = "1234567890123456789";
    const std::string fraction = "98765432";
    for (std::size_t n = 1; n <= digits.size(); ++n) {
        spellings.push_back(digits.substr(0, n));
        spellings.push_back(std::string("-").append(digits, 0, n));
        for (std::size_t f = 1; f <= fraction.size(); ++f)
            spellings.push_back(digits.substr(0, n) + "." + fraction.substr(0, f));
    }
    for (const std::string& spelling : spellings) {
        const char* const begin = spelling.data();
        const char* const end = begin + spelling.size();
        std::int64_t integer = 0;
        const auto asInteger = std::from_chars(begin, end, integer);
        const bool whole = spelling.find_first_of(".eE") == std::string::npos &&
                           asInteger.ec == std::errc() && asInteger.ptr == end;
        double real = 0;
        std::from_chars(begin, end, real);
        for (const std::string& text : withEnds(spelling)) {
            SCOPED_TRACE(text);
            const ReadNumber read = readNumber(text);
            EXPECT_EQ(read.length, spelling.size());
            EXPECT_EQ(read.number.isInt, whole);
            if (whole)
                EXPECT_EQ(read.number.integer, integer);
            else
                EXPECT_EQ(std::bit_cast<std::uint64_t>(read.number.real), std::bit_cast<std::uint64_t>(real));
        }
    }
}

// A number ends where its spelling stops being one: a digit after a leading zero and a byte that is not
// ASCII are left to the caller; an unfinished number fails at the byte where it stops.
TEST(JsonScanner, NumbersEndOrFailWhereTheirSpellingStops) {
    struct End {
        std::string spelling;
        std::size_t length;
        bool isInt;
    };
    const std::vector<End> ends = {{"01", 1, true},
                                   {"05", 1, true},
                                   {"42x", 2, true},
                                   {"-01", 2, true},
                                   {"00.5", 1, true},
                                   {"5\xc3\xa9", 1, true},
                                   {"12345678\xc3\xa9", 8, true},
                                   {"1.5x", 3, false}};
    for (const End& end : ends) {
        for (const std::string& text : withEnds(end.spelling)) {
            SCOPED_TRACE(text);
            const ReadNumber read = readNumber(text);
            EXPECT_EQ(read.length, end.length);
            EXPECT_EQ(read.number.isInt, end.isInt);
        }
    }
    const std::vector<std::pair<std::string, std::string>> failures = {
        {"5.", "at byte 2: invalid number"},         {"-", "at byte 1: invalid number"},
        {"-x", "at byte 1: invalid number"},         {"1.", "at byte 2: invalid number"},
        {"1.x", "at byte 2: invalid number"},        {"1.e5", "at byte 2: invalid number"},
        {"1e", "at byte 2: invalid number"},         {"1e+", "at byte 3: invalid number"},
        {"12345678.", "at byte 9: invalid number"},  {"1e999", "at byte 5: number out of range"},
        {"-1e999", "at byte 6: number out of range"}};
    for (const auto& [spelling, message] : failures) {
        for (const std::string& text : withEnds(spelling)) {
            SCOPED_TRACE(text);
            try {
                readNumber(text);
                ADD_FAILURE() << "read without error";
            } catch (const WireError& e) {
                EXPECT_TRUE(std::string(e.what()).ends_with(message)) << e.what();
            }
        }
    }
}

// Keys of one, two and three words are taken only when every byte up to their colon matches: a
// difference in the last byte of any word leaves the text to the scanner.
TEST(KeyTable, TakesAKeyOnlyWhenEveryByteMatches) {
    json::KeyTable<int> keys;
    const std::vector<std::string> names = {"ts", "etype", "velkoobchod", "obch_zastupce", "time_upraveno_x"};
    for (std::size_t i = 0; i < names.size(); ++i)
        ASSERT_TRUE(keys.add(names[i], int(i)));
    const std::string tail = std::string(24, ' ');
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string written = "\"" + names[i] + "\":";
        SCOPED_TRACE(written);
        const std::string text = written + "1" + tail;
        const char* p = text.data();
        const int* payload = keys.match(p, text.data() + text.size());
        ASSERT_NE(payload, nullptr);
        EXPECT_EQ(*payload, int(i));
        EXPECT_EQ(p, text.data() + written.size());
        // The last byte of each word the key fills, and its colon.
        for (std::size_t at = 7; at < written.size(); at += 8) {
            std::string changed = text;
            changed[at] ^= 1;
            const char* q = changed.data();
            EXPECT_EQ(keys.match(q, changed.data() + changed.size()), nullptr) << "byte " << at;
            EXPECT_EQ(q, changed.data());
        }
        std::string noColon = text;
        noColon[written.size() - 1] = ' ';
        const char* q = noColon.data();
        EXPECT_EQ(keys.match(q, noColon.data() + noColon.size()), nullptr);
    }
}
