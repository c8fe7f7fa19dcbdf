#include "game/screens/UiBallFreeTrial.h"

#include "game/arena/ArenaOutlets.h"
#include "game/arena/BallConst.h"
#include "game/arena/BallGameManage.h"
#include "game/progression/BallPlayerPrefsManage.h"
#include "game/progression/ShopInfo.h"
#include "game/screens/ModelPreview.h"
#include "game/screens/Rotate.h"
#include "game/screens/ScreenUtil.h"
#include "game/screens/UIBallHall.h"
#include "platform/assets/AssetGroup.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/render/Renderer.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace Korvo::Rondafel {

PLATFORM_COMPONENT(UiBallFreeTrial);

UiBallFreeTrial::UiBallFreeTrial() = default;
UiBallFreeTrial::~UiBallFreeTrial() = default;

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
    skinIcon = f.Component<platform::Image>("skinIcon");
    skinName = f.Component<platform::Text>("skinName");
    skinBonus = f.Component<platform::Text>("skinBonus");
}

void UiBallFreeTrial::Start() {
    BallGameManage* m = hub();
    auto* canvas = gameObject()->GetComponentInParent<platform::Canvas>();
    if (m && canvas && !shadowimgPath.empty()) {
        if (platform::GameObject* shade = m->CerateGameObj(shadowimgPath, canvas->gameObject())) {
            shade->transform()->SetAsFirstSibling();
            shadowimgObj = shade;
        }
    }
    if (closeButton) closeButton->onClick.AddListener([this] { CloseWithBackdrop(); });
    if (freeTrialButton) freeTrialButton->onClick.AddListener([this] { OnFreeTrial(); });
    if (shopInfo && skinName) skinName->set_text(shopInfo->displayName());
    if (shopInfo && skinBonus) skinBonus->set_text(shopInfo->BonusText());
    if (m) ShowModel(*m);
}

void UiBallFreeTrial::ShowModel(BallGameManage& m) {
    platform::Transform* at = skinSelectEnum == SkinSelectEnum::Person ? personModel
                              : skinSelectEnum == SkinSelectEnum::Tail ? tailModel
                                                                       : carModel;
    // Only the offered kind's spot shows a picture; a blank raw image would draw white.
    for (platform::Transform* spot : {personModel, carModel, tailModel})
        if (spot) spot->gameObject()->SetActive(spot == at && shopInfo && !shopInfo->obj.empty());
    if (skinSelectEnum == SkinSelectEnum::Tail && whiteObj) whiteObj->SetActive(false);
    platform::AssetGroup* assets = m.assets;
    if (skinSelectEnum == SkinSelectEnum::Tail && skinIcon && shopInfo && assets) {
        skinIcon->set_sprite(assets->Load<platform::Sprite>(shopInfo->sprite));
        skinIcon->gameObject()->SetActive(true);
    }
    if (!at || !shopInfo || shopInfo->obj.empty()) return;
    // The offered skin stands on a stage of its own, far from the hall's turntable, drawn into
    // the raw image on the kind's spot of the window: a character or a car faces the player
    // (the preview camera looks along +z, the models face +z), turned a little to the side;
    // a trail only draws while it moves, so its stage spins.
    bool trail = skinSelectEnum == SkinSelectEnum::Tail;
    preview_ =
        std::make_unique<ModelPreview>("FreeTrialModel", kPreviewLayer, platform::Vec3{1000, 0, 0},
                                       platform::Quat::Euler(0, trail ? 150.0f : 205.0f, 0),
                                       at->GetComponent<platform::RawImage>());
    if (trail) preview_->stage()->AddComponent<Rotate>();
    platform::GameObject* model = m.CerateGameObj(shopInfo->obj, preview_->stage());
    if (!model) return;
    preview_->Adopt(model);
    // Framing for the preview camera: a character or a car alone sits low and small; a
    // trail draws only while it moves, so it circles the spinning stage.
    platform::Transform* t = model->transform();
    if (skinSelectEnum == SkinSelectEnum::Person) {
        t->set_localScale({2, 2, 2});
    } else if (skinSelectEnum == SkinSelectEnum::Car) {
        t->set_localPosition({0, 0.3f, 0});
        t->set_localScale({1.6f, 1.6f, 1.6f});
    } else if (skinSelectEnum == SkinSelectEnum::Tail) {
        t->set_localPosition({1.0f, 0.55f, 0});
    }
    // A trail draws over the window's panel, like the other previews.
    if (skinSelectEnum == SkinSelectEnum::Tail)
        for (auto* r : model->GetComponentsInChildren<platform::Renderer>(true))
            r->sortingOrder = 1000;
}

void UiBallFreeTrial::OnDestroy() {
    if (preview_) preview_->Release();
    UIBase::OnDestroy();
}

void UiBallFreeTrial::OnFreeTrial() {
    const ArenaOutlets& out = Outlets();
    if (out.sendEvent) out.sendEvent("ad_skin");
    if (out.sendButtonClick) out.sendButtonClick(BallConst::ButtonID_110400);
    platform::Ref<UiBallFreeTrial> self = this;
    AdGate::Play(0, [self](int id, AdGate::Result r) {
        if (self) self->CanRecive(id, r);
    });
}

void UiBallFreeTrial::CanRecive(int, AdGate::Result result) {
    BallGameManage* m = hub();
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
    if (preview_) preview_->Release();
    Close();
}

}  // namespace Korvo::Rondafel
