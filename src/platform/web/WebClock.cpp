/*
 * Returns seconds from a replaceable function, or else from a monotonic clock.
 */
#include "platform/web/WebClock.h"

#include <chrono>

namespace platform {

namespace {
const auto processStart = std::chrono::steady_clock::now();
// Built on first use, so static initialisers elsewhere can set a source.
std::function<float()>& source() {
    static std::function<float()> instance;
    return instance;
}
}  // namespace

float WebClock::Now() {
    if (source()) return source()();
    return std::chrono::duration<float>(std::chrono::steady_clock::now() - processStart).count();
}

void WebClock::SetSource(std::function<float()> fn) {
    source() = std::move(fn);
}

}  // namespace platform
