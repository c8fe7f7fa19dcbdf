#pragma once
// Asks the navigation for paths on behalf of its object. A request completes on a later
// frame with the path (an error path when none exists); a newer request replaces one still
// in flight, whose callback then never runs, and so does disabling or destroying the
// seeker. A FunnelModifier on the same object, enabled when the path is computed, gives
// the straightened (string-pulled) path; without it the path runs through the midpoints
// of the polygon edges it crosses.
#include <cstdint>
#include <functional>

#include "platform/core/Component.h"
#include "platform/nav/Path.h"

namespace platform {

class Seeker : public Component {
public:
    using OnPathDelegate = std::function<void(const Path&)>;
    void StartPath(Vec3 start, Vec3 end, OnPathDelegate callback);
    bool IsDone() const { return current_ == 0; }
    void CancelCurrentPathRequest() { current_ = 0; }

    void OnDisable() override { current_ = 0; }

    // Navigation use.
    uint64_t currentRequest() const { return current_; }
    void Finished(uint64_t id) {
        if (current_ == id) current_ = 0;
    }

private:
    uint64_t current_ = 0;
};

// Straightens the seeker's paths while enabled (read when each path is computed).
class FunnelModifier : public Component {};

}  // namespace platform
