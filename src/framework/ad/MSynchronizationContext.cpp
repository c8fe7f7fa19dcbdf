#include "framework/ad/MSynchronizationContext.h"

namespace LumBasic::AD {

MSynchronizationContext& MSynchronizationContext::Instance() {
    static MSynchronizationContext instance;
    return instance;
}

MSynchronizationContext::MSynchronizationContext() : mainThreadId_(std::this_thread::get_id()) {}

void MSynchronizationContext::Post(SendOrPostCallback callback, std::any state) {
    if (std::this_thread::get_id() == mainThreadId_) {
        callback(state);
        return;
    }
    std::lock_guard lock(mutex_);
    queue.push_back(
        [callback = std::move(callback), state = std::move(state)] { callback(state); });
}

void MSynchronizationContext::Update() {
    for (;;) {
        {
            std::lock_guard lock(mutex_);
            if (queue.empty()) return;
            a = std::move(queue.front());
            queue.pop_front();
        }
        a();
    }
}

size_t MSynchronizationContext::pending() const {
    std::lock_guard lock(mutex_);
    return queue.size();
}

}  // namespace LumBasic::AD
