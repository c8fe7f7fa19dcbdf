#pragma once
// The free-trial offer after a lost match: a better skin of one kind, selected for the
// next three match starts in return for a rewarded video.
#include <memory>
#include <string>

#include "framework/ui/UIBase.h"
#include "game/progression/SkinSelectEnum.h"
#include "game/screens/AdGate.h"
#include "game/screens/HubWindow.h"
#include "platform/core/Object.h"

namespace platform {
class Button;
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace platform

namespace Korvo::Rondafel {

class BallGameManage;
class ModelPreview;
class ShopInfo;

class UiBallFreeTrial : public LumBasic::UI::UIBase, public HubWindow {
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
    // The offered skin's name and bonus, and its icon (shown for a trail, which draws little
    // while it stands on the preview stage).
    platform::Image* skinIcon = nullptr;
    platform::Text* skinName = nullptr;
    platform::Text* skinBonus = nullptr;

    // The engine layer of the offer's preview stage (the hall's turntable uses another).
    static constexpr int kPreviewLayer = 10;

    UiBallFreeTrial();
    ~UiBallFreeTrial() override;
    LumBasic::UI::UIType uiType() const override { return LumBasic::UI::UIType::TopUI; }
    void Deserialize(const platform::Fields& f) override;
    void Start() override;
    void OnDestroy() override;
    void OnFreeTrial();
    void CanRecive(int id, AdGate::Result result);

private:
    void CloseWithBackdrop();
    void ShowModel(BallGameManage& manage);

    std::unique_ptr<ModelPreview> preview_;
};

}  // namespace Korvo::Rondafel
