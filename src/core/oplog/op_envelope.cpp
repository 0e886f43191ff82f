/*
 * Finds the description of an operation's top-level key by scanning kEnvelopeKeys in order. Any
 * name the table lacks gets a Skipped description of OpKey::None. A decoded key is first narrowed
 * to ASCII bytes and then looked up the same way.
 */
#include "core/oplog/op_envelope.h"

#include <algorithm>
#include <array>

namespace synchro {

namespace {

const EnvelopeKey kOther{"", OpKey::None, PartKind::Skipped};

// Computed at compile time from the table. It lets longer names be rejected without any comparison
// and sizes the ASCII buffer below.
constexpr std::size_t kLongest = [] {
    std::size_t longest = 0;
    for (const EnvelopeKey& key : kEnvelopeKeys)
        longest = std::max(longest, key.name.size());
    return longest;
}();

} // namespace

std::size_t envelopeIndex(std::string_view name) {
    if (name.size() <= kLongest)
        for (std::size_t i = 0; i < kEnvelopeKeyCount; ++i)
            if (kEnvelopeKeys[i].name == name)
                return i;
    return kEnvelopeKeyCount;
}

const EnvelopeKey& envelopeKey(std::string_view name) {
    const std::size_t index = envelopeIndex(name);
    return index < kEnvelopeKeyCount ? kEnvelopeKeys[index] : kOther;
}

// Only ASCII keys can be one of them.
const EnvelopeKey& envelopeKey(QStringView name) {
    // A longer name cannot match and would not fit the buffer.
    if (std::size_t(name.size()) > kLongest)
        return kOther;
    std::array<char, kLongest> ascii{};
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t c = name[i].unicode();
        // Every name in the table is ASCII, so any wider code unit rules a match out.
        if (c >= 0x80)
            return kOther;
        ascii[std::size_t(i)] = char(c);
    }
    return envelopeKey(std::string_view(ascii.data(), std::size_t(name.size())));
}

} // namespace synchro
