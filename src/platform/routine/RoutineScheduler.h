#pragma once
#include <memory>
#include <vector>

#include "platform/routine/Routine.h"

namespace platform {

class Component;

class RoutineScheduler {
public:
    // Runs the routine up to its first wait and keeps it if it has not finished.
    RoutineHandle Start(Component* host, Routine routine);
    void Stop(const std::shared_ptr<RoutineState>& state);
    void StopAll(const Component* host);
    // Resumes every routine whose wait is over (the routine phase of the frame).
    void Tick();
    // Resumes the routines waiting for the end of the frame.
    void TickEndOfFrame();
    size_t count() const { return routines_.size(); }
    void Clear();

    // Runs `state` until its next wait; used by Start and for child routines.
    void Resume(const std::shared_ptr<RoutineState>& state);
    void Adopt(std::shared_ptr<RoutineState> state);

private:
    bool Ready(const RoutineState& s, bool endOfFrame) const;
    void Sweep();
    std::vector<std::shared_ptr<RoutineState>> routines_;
};

}  // namespace platform
