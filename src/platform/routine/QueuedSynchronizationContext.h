#pragma once
// A synchronization context owned by one thread: work posted on the owner runs before Post
// returns; work posted from any other thread waits in a locked queue until the owner drains
// it with Update. The owner is the thread that creates the context.
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include "platform/routine/SynchronizationContext.h"

namespace platform {

class QueuedSynchronizationContext : public SynchronizationContext {
public:
    QueuedSynchronizationContext();

    void Post(SendOrPostCallback callback, std::any state) override;
    void Post(std::function<void()> callback);
    // Runs the queued work, oldest first, including work posted while it runs.
    void Update();
    // Blocks until work is queued or the time-out passes (loops with nothing else to do wait
    // here instead of spinning). True when work is queued.
    bool Wait(std::chrono::microseconds timeout);

    std::thread::id ownerThreadId() const { return owner; }
    size_t pending() const;

private:
    const std::thread::id owner;
    mutable std::mutex lock;
    std::condition_variable posted;
    std::deque<std::function<void()>> queue;
};

}  // namespace platform
