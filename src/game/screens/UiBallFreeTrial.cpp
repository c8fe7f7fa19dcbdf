#include "game/screens/UiBallFreeTrial.h"

#include "game/arena/ArenaOutlets.h"
#include "game/arena/BallConst.h"
#include "game/arena/BallGameManage.h"
#include "game/progression/BallPlayerPrefsManage.h"
#include "game/progression/ShopInfo.h"
#include "game/screens/UIBallHall.h"
#include "platform/assets/Fields.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"

namespace Korvo::Rondafel {

PLATFORM_COMPONENT(UiBallFreeTrial);

void UiBallFreeTrial::Deserialize(const platform::Fields& f) {
    freeTrialButton = f.Component<platform::Button>("freeTrialButton");
    closeButton = f.Component<platform::Button>("closeButton");
    whiteObj = f.Object("whiteObj");
    shadowimgPath = f.AssetPath("shadowimgObj");
    auto anchor = [&](const char* key) {
        platform::GameObject* g = f.Object(key);
        return g ? g->transform() : nullptr;
    };
    personModel = anchor("personModel");
    tailModel = anchor("tailModel");
    carModel = anchor("carModel");
}

void UiBallFreeTrial::Start() {
    BallGameManage* m = FindBallGameManage();
    auto* canvas = gameObject()->GetComponentInParent<platform::Canvas>();
    if (m && canvas && !shadowimgPath.empty()) {
        if (platform::GameObject* shade = m->CerateGameObj(shadowimgPath, canvas->gameObject())) {
            shade->transform()->SetAsFirstSibling();
            shadowimgObj = shade;
        }
    }
    if (closeButton) closeButton->onClick.AddListener([this] { CloseWithBackdrop(); });
    if (freeTrialButton) freeTrialButton->onClick.AddListener([this] { OnFreeTrial(); });
    if (!m || !shopInfo || shopInfo->obj.empty()) return;
    platform::Transform* at = skinSelectEnum == SkinSelectEnum::Person ? personModel
                              : skinSelectEnum == SkinSelectEnum::Tail ? tailModel
                                                                       : carModel;
    if (skinSelectEnum == SkinSelectEnum::Tail && whiteObj) whiteObj->SetActive(false);
    if (!at) return;
    if (platform::GameObject* model = m->CerateGameObj(shopInfo->obj, at->gameObject())) {
        model->transform()->set_localPosition({0, 0, 0});
        std::vector<platform::Transform*> stack{model->transform()};
        while (!stack.empty()) {
            platform::Transform* t = stack.back();
            stack.pop_back();
            t->gameObject()->set_layer(5);
            for (int i = 0; i < t->childCount(); ++i)
                stack.push_back(t->GetChild(i));
        }
    }
}

void UiBallFreeTrial::OnFreeTrial() {
    ArenaOutlets& out = ArenaOutlets::Get();
    if (out.sendEvent) out.sendEvent("ad_skin");
    if (out.sendButtonClick) out.sendButtonClick(BallConst::ButtonID_110400);
    platform::Ref<UiBallFreeTrial> self = this;
    AdGate::Play(0, [self](int id, AdGate::Result r) {
        if (self) self->CanRecive(id, r);
    });
}

void UiBallFreeTrial::CanRecive(int, AdGate::Result result) {
    BallGameManage* m = FindBallGameManage();
    if (result == AdGate::Result::Success && m && shopInfo) {
        BallPlayerPrefsManage* prefs = m->playerPrefsManage();
        int end = prefs->GameStartNum() + 3;
        switch (skinSelectEnum) {
            case SkinSelectEnum::Person:
                prefs->set_TryPersonNum(end);
                break;
            case SkinSelectEnum::Car:
                prefs->set_TryCarNum(end);
                break;
            case SkinSelectEnum::Tail:
                prefs->set_TryTailNum(end);
                break;
        }
        prefs->SetNowObj(skinSelectEnum, shopInfo->spriteName());
        if (auto* hall = platform::GameObject::FindObjectOfType<UIBallHall>()) hall->UpdateModel();
    }
    CloseWithBackdrop();
}

void UiBallFreeTrial::CloseWithBackdrop() {
    if (shadowimgObj) platform::Destroy(shadowimgObj.get());
    Close();
}

}  // namespace Korvo::Rondafel
