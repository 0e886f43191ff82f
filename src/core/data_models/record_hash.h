#pragma once

#include <QHashFunctions>

#include <functional>

// std::hash for a record, following its qHash (and so its equality list).
#define TARVIK_STD_HASH(Type)                                                                                \
    template <> struct std::hash<Type> {                                                                     \
        size_t operator()(const Type& value) const noexcept { return qHash(value, 0); }                      \
    };
