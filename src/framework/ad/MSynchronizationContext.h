#pragma once
// Carries the advertising SDKs' results from their threads to the main thread: work posted
// from another thread waits in a thread-safe queue until the next manager update drains
// it; work posted on the main thread runs at once.
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include "platform/routine/SynchronizationContext.h"

namespace LumBasic::AD {

class MSynchronizationContext : public platform::SynchronizationContext {
public:
    // Made on first use, which must be on the main thread (the first manager update).
    static MSynchronizationContext& Instance();

    void Post(SendOrPostCallback callback, std::any state) override;
    // Runs the queued work, oldest first, including work posted while it runs.
    void Update();

    std::thread::id mainThreadId() const { return mainThreadId_; }
    size_t pending() const;

private:
    MSynchronizationContext();

    const std::thread::id mainThreadId_;
    mutable std::mutex mutex_;
    std::deque<std::function<void()>> queue;
    std::function<void()> a;
};

}  // namespace LumBasic::AD
