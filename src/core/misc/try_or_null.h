#pragma once

#include <optional>
#include <type_traits>
#include <utility>

namespace misc {

// Runs the operation and returns its result, or nothing when it throws an Error; any other
// exception passes on.
template <typename Error, typename Operation>
auto tryOrNull(Operation&& operation) -> std::optional<std::invoke_result_t<Operation>> {
    try {
        return std::forward<Operation>(operation)();
    } catch (const Error&) {
        return std::nullopt;
    }
}

} // namespace misc
