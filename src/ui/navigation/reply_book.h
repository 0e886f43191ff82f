#pragma once

#include <QObject>
#include <QPointer>
#include <QVariant>
#include <coroutine>
#include <optional>
#include <unordered_map>

namespace ui {

// Requests that C++ coroutines await and QML answers: each request gets an id, the coroutine waits
// on it, and the first answer for the id resumes it from the event loop (never inside the QML call
// that answered). Later answers for the same id are ignored. Lives on the main thread.
class ReplyBook {
public:
    using Answer = std::optional<QVariant>;

    // `owner` is the object whose lifetime bounds the book; a waiter is resumed only while it lives.
    explicit ReplyBook(QObject* owner)
        : m_owner(owner) {}

    int open() {
        const int id = m_nextId++;
        m_pending.emplace(id, Pending{});
        return id;
    }

    // An id for a request that nobody waits for; answers to it are ignored.
    int untracked() { return m_nextId++; }

    bool isOpen(int id) const { return m_pending.contains(id); }

    // Records the answer of a request; false when the request is unknown or already answered.
    bool answer(int id, Answer value);

    class Awaiter {
    public:
        Awaiter(ReplyBook& book, int id)
            : m_book(book)
            , m_id(id) {}
        bool await_ready() const noexcept { return m_book.m_pending.at(m_id).done; }
        void await_suspend(std::coroutine_handle<> handle) noexcept {
            m_book.m_pending.at(m_id).waiter = handle;
        }
        Answer await_resume() {
            auto node = m_book.m_pending.extract(m_id);
            return std::move(node.mapped().value);
        }

    private:
        ReplyBook& m_book;
        int m_id;
    };

    // Waits for the answer of an open request. The book must outlive the wait; a book destroyed with
    // requests still open never resumes their waiters.
    Awaiter wait(int id) { return Awaiter(*this, id); }

private:
    struct Pending {
        Answer value{};
        bool done = false;
        std::coroutine_handle<> waiter{};
    };

    QPointer<QObject> m_owner;
    std::unordered_map<int, Pending> m_pending;
    int m_nextId = 1;
};

} // namespace ui
