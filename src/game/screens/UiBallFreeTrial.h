#pragma once
// The free-trial offer after a lost match: a better skin of one kind, selected for the
// next three match starts in return for a rewarded video.
#include "framework/ui/UIBase.h"
#include "game/progression/SkinSelectEnum.h"
#include "game/screens/AdGate.h"
#include "platform/core/Object.h"

namespace platform {
class Button;
class GameObject;
class Transform;
}  // namespace platform

namespace Korvo::Rondafel {

class ShopInfo;

class UiBallFreeTrial : public LumBasic::UI::UIBase {
public:
    platform::Button* freeTrialButton = nullptr;
    platform::Button* closeButton = nullptr;
    platform::GameObject* whiteObj = nullptr;
    // The dimming backdrop: a template path, then its instance once the window started.
    std::string shadowimgPath;
    platform::Ref<platform::GameObject> shadowimgObj;
    ShopInfo* shopInfo = nullptr;
    SkinSelectEnum skinSelectEnum = SkinSelectEnum::Person;
    platform::Transform* personModel = nullptr;
    platform::Transform* tailModel = nullptr;
    platform::Transform* carModel = nullptr;

    LumBasic::UI::UIType uiType() const override { return LumBasic::UI::UIType::TopUI; }
    void Deserialize(const platform::Fields& f) override;
    void Start() override;
    void OnFreeTrial();
    void CanRecive(int id, AdGate::Result result);

private:
    void CloseWithBackdrop();
};

}  // namespace Korvo::Rondafel
