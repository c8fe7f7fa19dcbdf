#pragma once
// The two simulated advertising networks of this machine, made on first use (on the main
// thread) and kept for the process. The engine pumps them once per frame, before the
// frame's updates, so every answer that has come due is delivered (on the networks' own
// threads) before game code runs. Each engine's pump owns that engine's Mintegral state
// (see MintegralSdk::State): it goes with the engine.
#include <functional>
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

    // How a replay steers delivery (the replay sets it; unset, every due answer is
    // delivered). `budget(network)` is how many answers network 0 (AdMob) or 1 (Mintegral)
    // may deliver this frame, -1 for all that are due; `delivered(network, count)` hears
    // how many it did.
    struct DeliveryHook {
        std::function<int(int network)> budget;
        std::function<void(int network, int count)> delivered;
    };
    static void SetDeliveryHook(DeliveryHook hook);
};

}  // namespace platform
