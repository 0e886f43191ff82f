#include "core/oplog/fingerprint.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <utility>

using namespace synchro;

// Texts of every length around the words they are widened by, plain ASCII and with a character of
// two, three or four bytes at either end, have the form of the same text held as UTF-16.
TEST(Fingerprint, Utf8TextsHaveTheFormOfTheirUtf16Text) {
    const std::string alphabet = "c_f30567547a34c162abcdefghijklmnopqrstuvwxyz";
    for (std::size_t n = 0; n <= 40; ++n) {
        const std::string ascii = alphabet.substr(0, n);
        for (const std::string& utf8 :
             {ascii, ascii + "\xc3\xa9", "\xe2\x82\xac" + ascii, ascii + "\xf0\x9f\x98\x80" + ascii}) {
            SCOPED_TRACE(utf8);
            std::string fromUtf8 = "x";
            fingerprint::appendUtf8Text(fromUtf8, utf8);
            std::string fromText = "x";
            fingerprint::appendText(fromText, QString::fromStdString(utf8));
            EXPECT_EQ(fromUtf8, fromText);
            if (utf8 == ascii) {
                std::string put(fingerprint::kCountSize + 2 * n, '\0');
                EXPECT_EQ(fingerprint::putAsciiText(put.data(), ascii), put.data() + put.size());
                EXPECT_EQ("x" + put, fromText);
            }
        }
    }
}

// A number written into room of its own has the form appendNumber gives: whole numbers within the
// 64-bit range as integers, any other as floating point.
TEST(Fingerprint, NumbersPutAsAppended) {
    using fingerprint::Tag;
    const std::pair<double, Tag> numbers[] = {{0.0, Tag::Integer},
                                              {-0.0, Tag::Integer},
                                              {1734003560.0, Tag::Integer},
                                              {1734003560.608051, Tag::Real},
                                              {-2.5, Tag::Real},
                                              {9223372036854775807.0, Tag::Real}, // 2^63
                                              {-9223372036854775808.0, Tag::Integer},
                                              {1e300, Tag::Real},
                                              {std::numeric_limits<double>::infinity(), Tag::Real},
                                              {-std::numeric_limits<double>::infinity(), Tag::Real},
                                              {std::numeric_limits<double>::denorm_min(), Tag::Real}};
    for (const auto& [d, tag] : numbers) {
        SCOPED_TRACE(d);
        std::string appended;
        ASSERT_TRUE(fingerprint::appendNumber(appended, d));
        std::string put(fingerprint::kNumberSize, '\0');
        EXPECT_EQ(fingerprint::putNumber(put.data(), d), put.data() + put.size());
        EXPECT_EQ(put, appended);
        EXPECT_EQ(put[0], char(tag));
    }
    std::string nan;
    EXPECT_FALSE(fingerprint::appendNumber(nan, std::numeric_limits<double>::quiet_NaN()));
}
