#pragma once
// A service that lives as long as the running Engine (physics world, tween runner, input
// state, navigation): created on first use, it joins one frame phase with its Tick(), and
// the hook holding it is what keeps it alive, so it dies with the Engine that ran it and a
// new Engine (the next one the process runs) starts with a fresh one.
//
// T provides: static constexpr FramePhase kPhase; static constexpr int kOrder; void Tick();
// T's destructor must not reach for the Engine (it runs while the Engine is torn down).
#include <memory>

#include "platform/core/Engine.h"

namespace platform {

template <typename T>
class EngineService {
public:
    // The instance of the running engine; throws std::logic_error without an engine.
    static T& Get() {
        if (T* t = IfExists()) return *t;
        auto made = std::make_shared<T>();
        Slot() = made;
        Engine::Get().AddHook(
            T::kPhase, [keep = made] { keep->Tick(); }, T::kOrder);
        return *made;
    }
    // The instance if one was made for the running engine; nullptr otherwise.
    static T* IfExists() {
        if (!Engine::Exists()) return nullptr;
        return Slot().lock().get();
    }

private:
    static std::weak_ptr<T>& Slot() {
        static std::weak_ptr<T> slot;
        return slot;
    }
};

}  // namespace platform
