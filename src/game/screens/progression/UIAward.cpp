/*
 * Draws one award when the window is initialised: rarely a tail skin not yet owned, otherwise
 * gold. Init pays the award into the store at once, so the rest of the window only shows it, and
 * OnCloseBtn brings the hall up to date. awardType carries the outcome from Init to closing, where
 * it decides whether gold flies to the hall. The hall's isOnAwardWindow flag is set in Init and
 * cleared on closing.
 */
#include "game/screens/progression/UIAward.h"

#include "game/arena/BallGameManage.h"
#include "game/progression/BallPlayerPrefsManage.h"
#include "game/progression/ShopInfo.h"
#include "game/screens/ScreenUtil.h"
#include "game/screens/UIAddGoldAnim.h"
#include "game/screens/UIBallHall.h"
#include "platform/assets/AssetGroup.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Layers.h"
#include "platform/core/Random.h"
#include "platform/render/Renderer.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace Korvo::Rondafel {

PLATFORM_COMPONENT(UIAward);

void UIAward::Deserialize(const platform::Fields& f) {
    whiteObj = f.Object("whiteObj");
    if (platform::GameObject* g = f.Object("tail")) tail = g->transform();
    tailIcon = f.Component<platform::Image>("tailIcon");
    closeBtn = f.Component<platform::Button>("closeBtn");
    goldObj = f.Object("goldObj");
    goldSprite = LoadSprite(f, "goldSprite");
}

// Appends without clearing the target, and expects no null pointers in `newShopInfos`.
void UIAward::AddLevelTail(std::vector<ShopInfo*>& tempShopInfos, int level,
                           const std::vector<ShopInfo*>& newShopInfos) {
    for (ShopInfo* skin : newShopInfos)
        if (skin->level() == level) tempShopInfos.push_back(skin);
}

// For `r` from 0 to 100 the steps give about 0.1% for level 4, 1% for level 3, 5% for level 2 and
// gold for the rest: 0.7 means level 3, 40 means gold. A level with no unowned tail left also
// returns null, so the player gets gold and not a tail of another level.
ShopInfo* UIAward::DrawTail(float r, const std::vector<ShopInfo*>& notOwnedTails) {
    int level = r <= 0.1f ? 4 : r <= 1.1f ? 3 : r <= 6.1f ? 2 : 0;
    if (level == 0) return nullptr;
    std::vector<ShopInfo*> candidates;
    AddLevelTail(candidates, level, notOwnedTails);
    if (candidates.empty()) return nullptr;
    return candidates[platform::Random::Range(0, static_cast<int>(candidates.size()))];
}

void UIAward::Init(bool /*isWatchAwardVideo*/) {
    BallPlayerPrefsManage* prefs = Prefs();
    if (!prefs) return;
    prefs->set_awardResidueMinutes(kResidueMinutes);
    uIBallHall = platform::GameObject::FindObjectOfType<UIBallHall>();
    if (uIBallHall) uIBallHall->isOnAwardWindow = true;
    // The amount is drawn in either case but shown and paid only when no skin comes out.
    addGoldNum = platform::Random::Range(kGoldMin, kGoldMaxExclusive);
    float r = platform::Random::Range(0.0f, 100.0f);
    awardSkin = DrawTail(r, prefs->GetDidntBuyObjs(SkinSelectEnum::Tail));
    if (awardSkin) {
        awardType = AwardType::Skin;
        if (goldObj) goldObj->SetActive(false);
        if (whiteObj) whiteObj->SetActive(false);
        ShowTail(*awardSkin);
        // The tail is both added to the owned ones and selected, so it is in use without a visit
        // to the shop.
        prefs->AddOwnObj(SkinSelectEnum::Tail, awardSkin->spriteName());
        prefs->SetNowObj(SkinSelectEnum::Tail, awardSkin->spriteName());
    } else {
        awardType = AwardType::Gold;
        if (goldObj) {
            goldObj->SetActive(true);
            if (auto* text = goldObj->GetComponentInChildren<platform::Text>(true))
                text->set_text(std::to_string(addGoldNum));
        }
        prefs->AddGold(addGoldNum);
    }
    // Replacing the listeners keeps a single close handler even if Init runs more than once.
    if (closeBtn) closeBtn->onClick.ReplaceListeners([this] { OnCloseBtn(); });
}

void UIAward::ShowTail(ShopInfo& skin) {
    BallGameManage* manage = hub();
    platform::AssetGroup* assets = manage ? manage->assets : nullptr;
    if (tailIcon && assets && !skin.sprite.empty()) {
        tailIcon->set_sprite(assets->Load<platform::Sprite>(skin.sprite));
        tailIcon->gameObject()->SetActive(true);
    }
    platform::GameObject* model =
        manage && tail ? manage->CerateGameObj(skin.obj, tail->gameObject()) : nullptr;
    if (!model) return;
    model->transform()->set_localPosition({0, 0, 0});
    // The whole model goes to the UI layer, and its renderers, inactive ones included, get a
    // common sorting order, so that it is drawn as part of the window.
    platform::SetLayerInTree(model, platform::kUILayer);
    for (auto* r : model->GetComponentsInChildren<platform::Renderer>(true))
        r->sortingOrder = kTrailSortingOrder;
}

void UIAward::OnCloseBtn() {
    BallGameManage* manage = hub();
    UIBallHall* hall = uIBallHall.get();
    // Init may have selected a new tail, so the hall's model is updated before the window goes
    // away.
    if (hall) hall->UpdateModel();
    if (manage) manage->UpdataAwardTime();
    if (hall) hall->isOnAwardWindow = false;
    Close();
    // The gold was added in Init, so the flight gets no amount and a missing hall costs the player
    // nothing.
    if (awardType == AwardType::Gold && hall) UIAddGoldAnim::FlyToHall(*hall);
}

}  // namespace Korvo::Rondafel
