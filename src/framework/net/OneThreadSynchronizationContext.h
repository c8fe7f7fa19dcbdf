#pragma once
// The main-thread work queue of the network layer: socket completions arrive on the I/O
// thread and are posted here; the main thread runs them in its per-frame pump.
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace LumBasic::Net {

class OneThreadSynchronizationContext {
public:
    // Created on first use, which must be on the main thread.
    static OneThreadSynchronizationContext& Instance();

    // On the main thread the callback runs before Post returns; elsewhere it is queued.
    void Post(std::function<void()> callback);
    // Runs queued work in order until the queue is empty. Once per frame.
    void Update();
    // Blocks until work is queued or the time-out passes (loops that have nothing else to do
    // wait here instead of spinning). True when work is queued.
    bool Wait(std::chrono::microseconds timeout);

    std::thread::id MainThreadId() const { return mainThreadId; }

private:
    OneThreadSynchronizationContext();

    std::thread::id mainThreadId;
    std::mutex lock;
    std::condition_variable posted;
    std::deque<std::function<void()>> queue;
};

}  // namespace LumBasic::Net
