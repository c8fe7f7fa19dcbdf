#pragma once
// The window shown when a match ends: the place (a trophy for 1 to 3, digits otherwise),
// the eliminations, the gold with its multiplier, a hint about the next affordable skin,
// the optional video that triples the gold, and continue, which pays the gold and returns
// to the hall (by way of an interstitial after a loss, or a free-trial offer).
#include <vector>

#include "framework/ui/UIBase.h"
#include "game/progression/SkinSelectEnum.h"
#include "game/screens/AdGate.h"
#include "game/screens/HubWindow.h"
#include "platform/routine/Routine.h"

namespace platform {
class Button;
class GameObject;
class Image;
class ParticleSystem;
class Sprite;
class Text;
}  // namespace platform

namespace Korvo::Rondafel {

class BallDataSystem;
class ShopInfo;
struct ShopInfoLevel;

// One free-trial candidate.
struct SelectFreeTrialSprite {
    ShopInfo* shopInfo = nullptr;
    platform::Sprite* sprite = nullptr;
    SkinSelectEnum skinSelectEnum = SkinSelectEnum::Person;
};

class UIBallFinish : public LumBasic::UI::UIBase, public HubWindow {
public:
    platform::GameObject* noImage = nullptr;
    platform::GameObject* rankingNumImage = nullptr;
    platform::Image* trophyImage = nullptr;
    platform::GameObject* trophyAura = nullptr;
    platform::GameObject* multipleGoldImage = nullptr;
    platform::Text* multipleGoldText = nullptr;
    platform::Text* multipleAddGoldText = nullptr;
    platform::Text* goldNumText = nullptr;
    platform::Text* killNumText = nullptr;
    platform::Text* buyHintText = nullptr;
    platform::Button* continueBtn = nullptr;
    platform::GameObject* videoBtnObj = nullptr;
    platform::ParticleSystem* videoBtnEffect = nullptr;
    platform::Button* hintBtn = nullptr;
    platform::Button* closeHintBtn = nullptr;
    platform::GameObject* hintImage = nullptr;
    std::vector<platform::Sprite*> trophySprites;
    std::vector<platform::Sprite*> numSprites;
    platform::GameObject* lineObj = nullptr;
    BallDataSystem* ballDataSystem = nullptr;

    LumBasic::UI::UIType uiType() const override { return LumBasic::UI::UIType::TopUI; }
    void Deserialize(const platform::Fields& f) override;
    void Start() override;

    void InitTrophyImage();
    void InitRankingNumImage();
    void InitKillNumText();
    void InitBtn();
    void InitRankingMultiple();
    void InitGoldNumText();
    void InitBuyHintText();
    void OnVideoButton();
    void RewardedRecive(int id, AdGate::Result result);
    void OnContinueBtn();
    static void VideoRecive(int id, AdGate::Result result);
    void InitFreeTrial();
    void SetFreeTrialSprites(std::vector<ShopInfoLevel>& levels, SkinSelectEnum kind,
                             int supremeLevel, std::vector<SelectFreeTrialSprite>& list);

    // The buy hint for a balance and the prices of the skins not owned.
    static std::string BuyHint(int balance, const std::vector<int>& prices);
    // The start size of the video button's sparkle for a screen shape.
    static float VideoEffectSize(int width, int height);

private:
    platform::Routine FadeInContinue();
    bool continued_ = false;
};

}  // namespace Korvo::Rondafel
