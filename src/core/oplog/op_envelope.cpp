#include "core/oplog/op_envelope.h"

#include "core/oplog/op_parts.h"

#include <array>

namespace synchro {

namespace {

using K = PartKind;

const EnvelopeKey kKeys[] = {
    {"opid", OpKey::Opid, K::Skipped},
    {"kind", OpKey::Kind, K::Text, &OpParts::kind},
    {"gid", OpKey::Gid, K::Gid},
    {"etype", OpKey::Etype, K::Text, &OpParts::etype},
    {"ts", OpKey::Ts, K::Ts},
    {"origin", OpKey::Origin, K::Origin},
    {"fields", OpKey::Fields, K::Fields},
    {"karta", OpKey::Karta, K::PresentCell, nullptr, nullptr, &OpParts::karta},
    {"velkoobchod", OpKey::Velkoobchod, K::PresentCell, nullptr, nullptr, &OpParts::velkoobchod},
    {"id_to", OpKey::IdTo, K::Cell, nullptr, &OpParts::idTo},
    {"linekey", OpKey::Linekey, K::Linekey},
    {"qty", OpKey::Qty, K::Cell, nullptr, &OpParts::qty},
    {"epoch", OpKey::Epoch, K::Epoch},
    {"snapshot", OpKey::Snapshot, K::Snapshot},
    {"__t", OpKey::TupTag, K::Tag},
    {"__s", OpKey::FSetTag, K::Tag},
};

const EnvelopeKey kOther{"", OpKey::None, K::Skipped};

constexpr std::size_t kLongest = 11; // "velkoobchod"

} // namespace

std::span<const EnvelopeKey> envelopeKeys() {
    return kKeys;
}

const EnvelopeKey& envelopeKey(std::string_view name) {
    if (name.size() <= kLongest)
        for (const EnvelopeKey& key : kKeys)
            if (key.name == name)
                return key;
    return kOther;
}

// Only ASCII keys can be one of them.
const EnvelopeKey& envelopeKey(QStringView name) {
    if (std::size_t(name.size()) > kLongest)
        return kOther;
    std::array<char, kLongest> ascii{};
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t c = name[i].unicode();
        if (c >= 0x80)
            return kOther;
        ascii[std::size_t(i)] = char(c);
    }
    return envelopeKey(std::string_view(ascii.data(), std::size_t(name.size())));
}

} // namespace synchro
