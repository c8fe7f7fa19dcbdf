#pragma once
// A computed path: its waypoints from the start (snapped onto the navigation mesh) to the
// end (likewise), or an empty list with `error` set when no path joins them.
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace platform {

struct Path {
    std::vector<Vec3> vectorPath;
    bool error = false;
    std::string errorLog;
    Vec3 startPoint;  // as requested
    Vec3 endPoint;
};

}  // namespace platform
