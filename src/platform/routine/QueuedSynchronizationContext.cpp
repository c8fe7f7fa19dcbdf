/*
 * Passes callbacks to an owner thread through a queue guarded by a mutex, with a condition
 * variable to wake a waiting owner.
 */
#include "platform/routine/QueuedSynchronizationContext.h"

namespace platform {

QueuedSynchronizationContext::QueuedSynchronizationContext() : owner(std::this_thread::get_id()) {}

void QueuedSynchronizationContext::Post(SendOrPostCallback callback, std::any state) {
    Post([callback = std::move(callback), state = std::move(state)] { callback(state); });
}

void QueuedSynchronizationContext::Post(std::function<void()> callback) {
    // On the owner, the callback runs ahead of anything still queued.
    if (std::this_thread::get_id() == owner) {
        callback();
        return;
    }
    {
        std::lock_guard guard(lock);
        queue.push_back(std::move(callback));
    }
    posted.notify_one();
}

void QueuedSynchronizationContext::Update() {
    for (;;) {
        std::function<void()> action;
        {
            std::lock_guard guard(lock);
            if (queue.empty()) return;
            action = std::move(queue.front());
            queue.pop_front();
        }
        // Runs with the lock released, so other threads can post meanwhile and the action itself
        // may use this context.
        action();
    }
}

bool QueuedSynchronizationContext::Wait(std::chrono::microseconds timeout) {
    std::unique_lock guard(lock);
    // The predicate returns at once for work queued earlier and ignores spurious wake-ups.
    return posted.wait_for(guard, timeout, [this] { return !queue.empty(); });
}

size_t QueuedSynchronizationContext::pending() const {
    std::lock_guard guard(lock);
    return queue.size();
}

}  // namespace platform
