#include "framework/net/OneThreadSynchronizationContext.h"

namespace LumBasic::Net {

OneThreadSynchronizationContext& OneThreadSynchronizationContext::Instance() {
    static OneThreadSynchronizationContext instance;
    return instance;
}

OneThreadSynchronizationContext::OneThreadSynchronizationContext()
    : mainThreadId(std::this_thread::get_id()) {}

void OneThreadSynchronizationContext::Post(std::function<void()> callback) {
    if (std::this_thread::get_id() == mainThreadId) {
        callback();
        return;
    }
    {
        std::lock_guard guard(lock);
        queue.push_back(std::move(callback));
    }
    posted.notify_one();
}

void OneThreadSynchronizationContext::Update() {
    for (;;) {
        std::function<void()> action;
        {
            std::lock_guard guard(lock);
            if (queue.empty()) return;
            action = std::move(queue.front());
            queue.pop_front();
        }
        action();
    }
}

bool OneThreadSynchronizationContext::Wait(std::chrono::microseconds timeout) {
    std::unique_lock guard(lock);
    return posted.wait_for(guard, timeout, [this] { return !queue.empty(); });
}

}  // namespace LumBasic::Net
