#pragma once

#include <cstddef>

namespace synchro {

// Starts loading the bytes into the cache, a line of 64 bytes at a time, for a read that comes soon.
inline void prefetchBytes(const void* data, std::size_t size) {
    const char* const begin = static_cast<const char*>(data);
    for (const char* at = begin; at < begin + size; at += 64)
        __builtin_prefetch(at);
}

// The same for the items of a contiguous list.
template <typename List> void prefetchItems(const List& list) {
    prefetchBytes(list.data(), list.size() * sizeof(typename List::value_type));
}

} // namespace synchro
