#pragma once
// The windowed application: an SDL window with GL, its events turned into input and
// pause/quit notices, frames paced to the target frame rate, and the sound device.
#include <cstdint>

#include "platform/app/AppBackend.h"
#include "platform/app/SdlWindow.h"

namespace platform {

class SdlBackend : public AppBackend {
public:
    bool Init(const AppOptions& options, std::string& error) override;
    float NextDelta() override;
    double Realtime() const override;
    void PumpEvents() override;
    void Present() override;
    void Shutdown() override;
    bool headless() const override { return false; }

private:
    void HandleEvent(const void* sdlEvent);
    double Now() const;
    SdlWindow window_;
    uint64_t start_ = 0, last_ = 0;
    double frequency_ = 1;
    float fixedDt_ = 0;  // > 0: every frame advances game time by this much
    void* gamepad_ = nullptr;
};

}  // namespace platform
