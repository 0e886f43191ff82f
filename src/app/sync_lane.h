#pragma once

#include <coroutine>
#include <deque>
#include <optional>
#include <utility>

// One lane for the work that must not interleave with itself: synchronisation runs, onboarding, the
// push before a user switch and the wipe that follows it. Work enters and holds a pass while it runs;
// requests that give up when something runs use tryEnter, the others wait their turn in order of
// arrival. Main thread only.
class SyncLane {
public:
    // Holding one is holding the lane; moving hands it on, destroying it lets the next waiter in.
    class Pass {
    public:
        Pass(Pass&& other) noexcept
            : m_lane(std::exchange(other.m_lane, nullptr)) {}
        Pass& operator=(Pass&&) = delete;
        Pass(const Pass&) = delete;
        ~Pass();

    private:
        friend class SyncLane;
        explicit Pass(SyncLane* lane)
            : m_lane(lane) {}
        SyncLane* m_lane;
    };

    class Entry {
    public:
        explicit Entry(SyncLane& lane)
            : m_lane(lane) {}
        bool await_ready() const noexcept { return !m_lane.m_busy; }
        void await_suspend(std::coroutine_handle<> waiter) { m_lane.m_waiters.push_back(waiter); }
        Pass await_resume();

    private:
        SyncLane& m_lane;
    };

    SyncLane() = default;
    SyncLane(const SyncLane&) = delete;
    SyncLane& operator=(const SyncLane&) = delete;

    bool busy() const { return m_busy; }
    // The pass when the lane is free; nothing while it is held.
    std::optional<Pass> tryEnter();
    // Waits until the lane is free (`co_await lane.enter()`).
    Entry enter() { return Entry(*this); }

private:
    void leave();

    bool m_busy = false;
    std::deque<std::coroutine_handle<>> m_waiters;
};
