#pragma once

#include <cstddef>

namespace synchro {

// Starts loading the bytes into the cache, a line of 64 bytes at a time, for a read that comes soon.
inline void prefetchBytes(const void* data, std::size_t size) {
    const char* const begin = static_cast<const char*>(data);
    for (const char* at = begin; at < begin + size; at += 64)
        __builtin_prefetch(at);
}

} // namespace synchro
