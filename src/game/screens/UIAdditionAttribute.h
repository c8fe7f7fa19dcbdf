#pragma once
// The boost window before the ready-go: a random bundle of one to four match-only boosts
// (gold, force, speed, stability) for gold or a rewarded video. Closing it, bought or not,
// starts the match and shows the boosts the player's ball carries.
#include <vector>

#include "framework/ui/UIBase.h"
#include "game/screens/AdGate.h"
#include "game/screens/HubWindow.h"
#include "platform/core/Object.h"

namespace platform {
class Button;
class GameObject;
class Text;
}  // namespace platform

namespace Korvo::Rondafel {

class UIBallGame;

class UIAdditionAttribute : public LumBasic::UI::UIBase, public HubWindow {
public:
    enum class Boost { Gold = 0, Force = 1, Speed = 2, Stability = 3 };
    static constexpr int kPrices[4] = {50, 150, 300, 600};

    platform::Button* hintBtn = nullptr;
    platform::Button* closeBtn = nullptr;
    platform::Button* videoBtn = nullptr;
    platform::Button* goldBtn = nullptr;
    platform::Text* goldText = nullptr;
    platform::Ref<UIBallGame> uIBallGame;
    // The object of each boost (inactive in the template), in Boost order.
    platform::GameObject* goldAdditionAnim = nullptr;
    platform::GameObject* forceAdditionAnim = nullptr;
    platform::GameObject* speedAdditionAnim = nullptr;
    platform::GameObject* stabilizationAdditionAnim = nullptr;
    std::vector<Boost> attributeAnimators;

    void Deserialize(const platform::Fields& f) override;
    void Start() override;

    void InitBtn();
    void InitRandomAttribute();
    void InitGoldText();
    void OnGoldBtn();
    void OnVideoBtn();
    void RewardedRecive(int id, AdGate::Result result);
    void AddAttrobute();
    void OnHintBtn();
    void OnCloseBtn();

    // Bundle size for a draw r in [0, 100): 50 %, 30 %, 15 %, 5 % for 1 to 4 boosts.
    static int BundleSize(int r);

private:
    platform::GameObject* BoostObject(Boost b) const;
};

}  // namespace Korvo::Rondafel
