#pragma once
// Where work posted by another thread runs. Subclasses decide which thread that is and
// when its queue is drained.
#include <any>
#include <functional>

namespace platform {

class SynchronizationContext {
public:
    using SendOrPostCallback = std::function<void(const std::any& state)>;

    virtual ~SynchronizationContext() = default;
    // Runs `callback(state)` on the context's thread, now or later.
    virtual void Post(SendOrPostCallback callback, std::any state) = 0;
};

}  // namespace platform
