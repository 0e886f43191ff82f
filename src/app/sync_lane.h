#pragma once

#include <coroutine>
#include <cstddef>
#include <deque>
#include <memory>
#include <optional>
#include <utility>

// One lane for the work that must not interleave with itself: synchronisation runs, onboarding, the
// push before a user switch and the wipe that follows it. Work enters and holds a pass while it runs;
// requests that give up when something runs use tryEnter, the others wait their turn in order of
// arrival. Main thread only. A pass may outlive the lane's owner: letting go of it then does nothing.
class SyncLane {
    struct State {
        bool busy = false;
        std::deque<std::coroutine_handle<>> waiters;
    };

public:
    // Holding one is holding the lane; moving hands it on, destroying it lets the next waiter in.
    class Pass {
    public:
        Pass(Pass&& other) noexcept
            : m_state(std::move(other.m_state)) {}
        Pass& operator=(Pass&&) = delete;
        Pass(const Pass&) = delete;
        ~Pass();

    private:
        friend class SyncLane;
        explicit Pass(std::shared_ptr<State> state)
            : m_state(std::move(state)) {}
        std::shared_ptr<State> m_state;
    };

    class Entry {
    public:
        explicit Entry(std::shared_ptr<State> state)
            : m_state(std::move(state)) {}
        bool await_ready() const noexcept { return !m_state->busy; }
        void await_suspend(std::coroutine_handle<> waiter) { m_state->waiters.push_back(waiter); }
        Pass await_resume();

    private:
        std::shared_ptr<State> m_state;
    };

    SyncLane() = default;
    SyncLane(const SyncLane&) = delete;
    SyncLane& operator=(const SyncLane&) = delete;

    bool busy() const { return m_state->busy; }
    // How many wait their turn.
    std::size_t waiting() const { return m_state->waiters.size(); }
    // The pass when the lane is free; nothing while it is held.
    std::optional<Pass> tryEnter();
    // Waits until the lane is free (`co_await lane.enter()`).
    Entry enter() { return Entry(m_state); }

private:
    static void leave(const std::shared_ptr<State>& state);

    std::shared_ptr<State> m_state = std::make_shared<State>();
};
