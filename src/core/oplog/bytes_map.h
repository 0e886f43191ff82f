#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace synchro {

// A map keyed by texts as bytes, looked up by a view of the bytes without making a key.
struct BytesHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
template <typename Value> using BytesMap = std::unordered_map<std::string, Value, BytesHash, std::equal_to<>>;

} // namespace synchro
