#pragma once
// The two simulated advertising networks of this machine, made on first use (on the main
// thread) and kept for the process. The engine pumps them once per frame, before the
// frame's updates, so every answer that has come due is delivered (on the networks' own
// threads) before game code runs.
#include <string>

#include "platform/ads/SimulatedAdNetwork.h"

namespace platform {

class AdNetworks {
public:
    static SimulatedAdNetwork& AdMob();
    static SimulatedAdNetwork& Mintegral();
    // Engine hook: releases the answers due at this frame's clock.
    static void Pump();
    // Applies a `--ads` setting text; false (nothing changed) with a message when malformed.
    static bool Configure(const std::string& text, std::string& error);
    // Both networks back to filling after 1 s, with nothing pending.
    static void Reset();
};

}  // namespace platform
