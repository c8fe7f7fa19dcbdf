#pragma once
// Carries the advertising SDKs' results from their threads to the main thread: work posted
// from another thread waits until the next manager update drains it; work posted on the main
// thread runs at once.
#include "platform/routine/QueuedSynchronizationContext.h"

namespace LumBasic::AD {

class MSynchronizationContext : public platform::QueuedSynchronizationContext {
public:
    // Made on first use, which must be on the main thread (the first manager update).
    static MSynchronizationContext& Instance();

private:
    MSynchronizationContext() = default;
};

}  // namespace LumBasic::AD
