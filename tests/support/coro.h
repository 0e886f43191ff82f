#pragma once

#include <QCoroTask>

namespace test {

// Runs a coroutine to completion on the current thread's event loop and returns its result;
// an exception thrown by the coroutine is rethrown here.
template <typename T> T run(QCoro::Task<T>&& task) { return QCoro::waitFor(std::move(task)); }

} // namespace test
