#include "platform/ads/AdNetworks.h"

#include <map>
#include <memory>

#include "platform/ads/AdMob.h"
#include "platform/ads/Mintegral.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"

namespace platform {
namespace {

std::unique_ptr<SimulatedAdNetwork>& Slot(const std::string& name) {
    static std::map<std::string, std::unique_ptr<SimulatedAdNetwork>> networks;
    return networks[name];
}

// Each network keeps a random sequence of its own, so the two never share draws.
std::map<std::string, AdNetworkSettings> Defaults() {
    std::map<std::string, AdNetworkSettings> d{{"admob", {}}, {"mintegral", {}}};
    d["mintegral"].seed = 2;
    return d;
}

std::map<std::string, AdNetworkSettings>& Settings() {
    static std::map<std::string, AdNetworkSettings> s = Defaults();
    return s;
}

SimulatedAdNetwork& Get(const std::string& name) {
    auto& slot = Slot(name);
    if (!slot) {
        slot = std::make_unique<SimulatedAdNetwork>(name);
        slot->Configure(Settings()[name]);
    }
    return *slot;
}

AdNetworks::DeliveryHook& Hook() {
    static AdNetworks::DeliveryHook hook;
    return hook;
}

// Every engine pumps the networks before the frame's updates (after the web transfers).
// The pump owns the engine's Mintegral state (its events and holdings), so that state goes
// with the engine's hooks and the next engine opens a fresh one.
[[maybe_unused]] const bool installed = Engine::AddInstaller([](Engine& e) {
    e.AddHook(
        FramePhase::Input,
        [mintegral = MintegralSdk::Open()] {
            (void)mintegral;
            AdNetworks::Pump();
        },
        -900);
});

}  // namespace

SimulatedAdNetwork& AdNetworks::AdMob() {
    return Get("admob");
}
SimulatedAdNetwork& AdNetworks::Mintegral() {
    return Get("mintegral");
}

void AdNetworks::Pump() {
    const DeliveryHook& hook = Hook();
    const char* names[] = {"admob", "mintegral"};
    for (int i = 0; i < 2; ++i) {
        auto& slot = Slot(names[i]);
        if (!slot) continue;
        const int delivered = slot->Pump(Time::realtimeSinceStartupAsDouble(), Time::timeAsDouble(),
                                         hook.budget ? hook.budget(i) : -1);
        if (hook.delivered) hook.delivered(i, delivered);
    }
}

void AdNetworks::SetDeliveryHook(DeliveryHook hook) {
    Hook() = std::move(hook);
}

bool AdNetworks::Configure(const std::string& text, std::string& error) {
    auto next = Settings();
    if (!AdSettings::Parse(text, next, error)) return false;
    Settings() = next;
    for (auto& [name, s] : next)
        if (auto& slot = Slot(name)) slot->Configure(s);
    return true;
}

void AdNetworks::Reset() {
    Settings() = Defaults();
    for (auto& [name, s] : Settings())
        if (auto& slot = Slot(name)) {
            slot->Configure(s);
            slot->Reset();
        }
    AdMobSdk::Reset();
    MintegralSdk::Reset();
}

}  // namespace platform
