#pragma once
// Every GL call of the renderer goes through GL(), which counts it: what a frame costs in
// calls can be measured (GLDevice::callCount). The render thread counts, others read.
#include <atomic>
#include <cstdint>

namespace platform::glcalls {
inline std::atomic<uint64_t> count{0};
}  // namespace platform::glcalls

#define GL(call) (::platform::glcalls::count.fetch_add(1, std::memory_order_relaxed), call)
