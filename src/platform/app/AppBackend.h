#pragma once
// The part of the application that differs between a window and a headless run: where
// frame time comes from, where events come from, and where frames go.
#include <functional>
#include <memory>
#include <string>

#include "platform/app/AppOptions.h"

namespace platform {

class AppBackend {
public:
    virtual ~AppBackend() = default;
    // False with `error` set when the backend cannot start.
    virtual bool Init(const AppOptions& options, std::string& error) = 0;
    // Length of the coming frame in unscaled seconds (waits for the frame pacing if any).
    virtual float NextDelta() = 0;
    // Real time since start: the wall clock windowed, the virtual clock headless.
    virtual double Realtime() const = 0;
    // Window and device events; may ask the application to quit or pause.
    virtual void PumpEvents() {}
    // After the frame's render phase.
    virtual void Present() {}
    virtual void Shutdown() {}
    virtual bool headless() const = 0;

    // The windowed backend registers its factory when its module loads: CreateWindowed
    // loads it (WindowModule) unless the program links it.
    using Factory = std::function<std::unique_ptr<AppBackend>()>;
    static void SetWindowedFactory(Factory f);
    static std::unique_ptr<AppBackend> CreateWindowed();  // nullptr when none
};

}  // namespace platform
