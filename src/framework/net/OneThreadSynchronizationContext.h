#pragma once
// The main-thread work queue of the network layer: socket completions arrive on the I/O
// thread and are posted here; the main thread runs them in its per-frame pump (Update).
#include "platform/routine/QueuedSynchronizationContext.h"

namespace LumBasic::Net {

class OneThreadSynchronizationContext : public platform::QueuedSynchronizationContext {
public:
    // Created on first use, which must be on the main thread.
    static OneThreadSynchronizationContext& Instance();

private:
    OneThreadSynchronizationContext() = default;
};

}  // namespace LumBasic::Net
