/*
 * Supplies frame times without a window by adding a fixed step to a virtual clock, sleeping only
 * when real time matters. It also keeps the factory that makes windowed backends.
 */
#include "platform/app/HeadlessBackend.h"

#include <thread>

#include "platform/app/WindowModule.h"
#include "platform/core/Log.h"
#include "platform/core/WallClockDemand.h"

namespace platform {

namespace {
AppBackend::Factory& WindowedFactory() {
    static AppBackend::Factory f;
    return f;
}
}  // namespace

void AppBackend::SetWindowedFactory(Factory f) {
    WindowedFactory() = std::move(f);
}

std::unique_ptr<AppBackend> AppBackend::CreateWindowed() {
    // A program that links the window module has the factory already; the game loads it.
    if (!WindowedFactory()) {
        std::string error;
        if (!WindowModule::Load(error)) {
            Log::Warning(error);
            return nullptr;
        }
    }
    // The module can load without having set a factory, so it is tested again.
    return WindowedFactory() ? WindowedFactory()() : nullptr;
}

bool HeadlessBackend::Init(const AppOptions& options, std::string& error) {
    // Written as a negation so that NaN, which fails both comparisons, is refused too.
    if (!(options.fixedDt > 0 && options.fixedDt <= 1)) {
        error = "the fixed frame time must be in (0, 1] seconds";
        return false;
    }
    dt_ = options.fixedDt;
    realtime_ = options.realtime;
    start_ = std::chrono::steady_clock::now();
    return true;
}

float HeadlessBackend::NextDelta() {
    float dt = dt_;
    virtualTime_ += dt;
    if (realtime_) {
        std::this_thread::sleep_until(start_ + std::chrono::duration<double>(virtualTime_));
    } else if (WallClockDemand::Active()) {
        auto now = std::chrono::steady_clock::now();
        // The anchor is the start of the first paced frame, so virtual time gained earlier is not
        // slept off: with a step of 0.02 that frame waits 0.02 s.
        if (!pacing_) {
            pacing_ = true;
            paceWall_ = now;
            paceVirtual_ = virtualTime_ - dt;
        }
        std::this_thread::sleep_until(paceWall_ +
                                      std::chrono::duration<double>(virtualTime_ - paceVirtual_));
    } else {
        pacing_ = false;
    }
    return dt;
}

}  // namespace platform
