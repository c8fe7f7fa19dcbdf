#pragma once
// The windowed backend's library (SDL with GL and the desktop's events), loaded when a
// windowed run asks for its backend instead of with the program: a headless run never
// loads SDL and the forty-odd libraries it brings. The module registers its backend's
// factory (AppBackend::SetWindowedFactory) as it loads.
#include <string>

namespace platform {

class WindowModule {
public:
    // Loads the module once, from the folder the engine's library is in; false with
    // `error` set (the same message on every later call) when it cannot.
    static bool Load(std::string& error);
};

}  // namespace platform
