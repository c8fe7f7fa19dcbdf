#pragma once
// Every GL call of the renderer goes through GL(), which counts it: what a frame costs in
// calls can be measured (GLDevice::callCount).
#include <cstdint>

namespace platform::glcalls {
inline uint64_t count = 0;
}  // namespace platform::glcalls

#define GL(call) (++::platform::glcalls::count, call)
