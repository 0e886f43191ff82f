#pragma once

#include <QStringView>

#include <string_view>

namespace synchro {

// The keys of an operation that the merge reads. "__t" and "__s" are the tags of a Tup or FSet
// written as a map: a text holding one is a tagged value, not an operation.
enum class OpKey {
    None,
    Opid,
    Kind,
    Gid,
    Etype,
    Ts,
    Origin,
    Fields,
    Karta,
    Velkoobchod,
    IdTo,
    Linekey,
    Qty,
    Epoch,
    Snapshot,
    TupTag,
    FSetTag,
};

// Picks the key by its length and first letter, then compares the whole key once.
inline OpKey opKeyOf(std::string_view key) {
    switch (key.size()) {
    case 2:
        return key == "ts" ? OpKey::Ts : OpKey::None;
    case 3:
        if (key == "gid")
            return OpKey::Gid;
        if (key == "qty")
            return OpKey::Qty;
        if (key == "__t")
            return OpKey::TupTag;
        return key == "__s" ? OpKey::FSetTag : OpKey::None;
    case 4:
        return key == "kind" ? OpKey::Kind : key == "opid" ? OpKey::Opid : OpKey::None;
    case 5:
        switch (key.front()) {
        case 'e':
            return key == "etype" ? OpKey::Etype : key == "epoch" ? OpKey::Epoch : OpKey::None;
        case 'k':
            return key == "karta" ? OpKey::Karta : OpKey::None;
        case 'i':
            return key == "id_to" ? OpKey::IdTo : OpKey::None;
        default:
            return OpKey::None;
        }
    case 6:
        return key == "origin" ? OpKey::Origin : key == "fields" ? OpKey::Fields : OpKey::None;
    case 7:
        return key == "linekey" ? OpKey::Linekey : OpKey::None;
    case 8:
        return key == "snapshot" ? OpKey::Snapshot : OpKey::None;
    case 11:
        return key == "velkoobchod" ? OpKey::Velkoobchod : OpKey::None;
    default:
        return OpKey::None;
    }
}

// The same for a decoded key: only ASCII keys of up to 11 units can be one of them.
inline OpKey opKeyOf(QStringView key) {
    constexpr qsizetype kLongest = 11;
    if (key.size() > kLongest)
        return OpKey::None;
    char ascii[kLongest];
    for (qsizetype i = 0; i < key.size(); ++i) {
        const char16_t c = key[i].unicode();
        if (c >= 0x80)
            return OpKey::None;
        ascii[i] = char(c);
    }
    return opKeyOf(std::string_view(ascii, std::size_t(key.size())));
}

// Throws the WireError of a text whose top level is not an operation.
[[noreturn]] void throwNotAnObject();

} // namespace synchro
