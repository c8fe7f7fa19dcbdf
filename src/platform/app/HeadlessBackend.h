#pragma once
#include <chrono>

#include "platform/app/AppBackend.h"

namespace platform {

// No window and no device: every frame lasts the fixed step of virtual time, and the run
// goes as fast as the CPU allows, or at the wall clock's pace with --realtime and while a
// socket exchange is in flight (WallClockDemand).
class HeadlessBackend : public AppBackend {
public:
    bool Init(const AppOptions& options, std::string& error) override;
    float NextDelta() override;
    double Realtime() const override { return virtualTime_; }
    bool headless() const override { return true; }

private:
    float dt_ = 1.0f / 60.0f;
    bool realtime_ = false;
    double virtualTime_ = 0;
    std::chrono::steady_clock::time_point start_;
    bool pacing_ = false;
    std::chrono::steady_clock::time_point paceWall_;
    double paceVirtual_ = 0;
};

}  // namespace platform
