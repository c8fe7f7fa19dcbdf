#pragma once
// What a player sees of the simulated networks in a window: a shown full-screen advert is
// an overlay naming the network and the kind, with a countdown and a close button
// (closing before the end forfeits the reward); a shown banner is a strip at the bottom
// (or top) of the screen. Installed for windowed runs only; headless adverts close by
// themselves.
#include "platform/ads/SimulatedAdNetwork.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace platform {

class Engine;
class Text;

class AdOverlay : public Component {
public:
    // Opens the overlay of one shown advert (the networks' presenter).
    static void Open(SimulatedAdNetwork::AdShow show);
    // Keeps the banner strips in step with the banners shown (once per frame).
    static void SyncBanners();
    // For windowed runs: the presenter and the banner strips join every engine.
    static void InstallInto(Engine& engine);
    // Set by a windowed run before its engine starts: the engines it creates install the
    // overlay themselves.
    static void ShowInWindow(bool windowed);

    void Update() override;
    void OnDestroy() override;
    // Ends the show: `completed` earns the reward.
    void Finish(bool completed);
    double remaining() const { return remaining_; }

private:
    SimulatedAdNetwork::AdShow show_;
    double remaining_ = 0;
    Ref<Text> countdown_;
    bool finished_ = false;
};

}  // namespace platform
