#pragma once

#include <cstdint>
#include <cstring>

namespace synchro {

// Whether n bytes at a and b are equal, compared a word at a time without a call: for the short
// texts (names, gids, device identifiers) that most comparisons of a fold are about.
inline bool sameBytes(const char* a, const char* b, std::size_t n) {
    auto differ = [a, b]<typename Word>(Word, std::size_t at) {
        Word x;
        Word y;
        std::memcpy(&x, a + at, sizeof x);
        std::memcpy(&y, b + at, sizeof y);
        return x != y;
    };
    if (n >= 8) {
        for (std::size_t at = 0; at + 8 < n; at += 8)
            if (differ(std::uint64_t(), at))
                return false;
        return !differ(std::uint64_t(), n - 8);
    }
    if (n >= 4)
        return !differ(std::uint32_t(), 0) && !differ(std::uint32_t(), n - 4);
    for (std::size_t i = 0; i < n; ++i)
        if (a[i] != b[i])
            return false;
    return true;
}

} // namespace synchro
