/*
 * Offers a random set of boosts and adds the chosen ones to the player's BallDataSystem. Start
 * wires the buttons, draws the set into attributeAnimators and derives the price from its size.
 * Paying with gold and a successful video both lead to AddAttrobute, which applies the set and
 * then goes through OnCloseBtn, the same exit the close button uses. That exit starts the match,
 * so the boosts are always written before it.
 */
#include "game/screens/UIAdditionAttribute.h"

#include <cstdlib>

#include "framework/ui/UIMgr.h"
#include "game/arena/ArenaOutlets.h"
#include "game/arena/BallConst.h"
#include "game/arena/BallDataSystem.h"
#include "game/arena/BallGameManage.h"
#include "game/arena/BallInput.h"
#include "game/progression/BallPlayerPrefsManage.h"
#include "game/screens/ScreenUtil.h"
#include "game/screens/UIBallGame.h"
#include "game/screens/UIHintText.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/render/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace Korvo::Rondafel {

PLATFORM_COMPONENT(UIAdditionAttribute);

void UIAdditionAttribute::Deserialize(const platform::Fields& f) {
    hintBtn = f.Component<platform::Button>("hintBtn");
    closeBtn = f.Component<platform::Button>("closeBtn");
    videoBtn = f.Component<platform::Button>("videoBtn");
    goldBtn = f.Component<platform::Button>("goldBtn");
    goldText = f.Component<platform::Text>("goldText");
    goldAdditionAnim = f.Object("goldAdditionAnim");
    forceAdditionAnim = f.Object("forceAdditionAnim");
    speedAdditionAnim = f.Object("speedAdditionAnim");
    stabilizationAdditionAnim = f.Object("stabilizationAdditionAnim");
}

// InitGoldText must follow InitRandomAttribute, because the price depends on how many boosts were
// drawn.
void UIAdditionAttribute::Start() {
    InitBtn();
    InitRandomAttribute();
    InitGoldText();
}

void UIAdditionAttribute::InitBtn() {
    // Without a playable video the button stays hidden and gold is the only way to pay.
    if (videoBtn) videoBtn->gameObject()->SetActive(AdGate::CanPlay(0));
    if (hintBtn) hintBtn->onClick.AddListener([this] { OnHintBtn(); });
    if (closeBtn) closeBtn->onClick.AddListener([this] { OnCloseBtn(); });
    if (videoBtn) videoBtn->onClick.AddListener([this] { OnVideoBtn(); });
    if (goldBtn) goldBtn->onClick.AddListener([this] { OnGoldBtn(); });
}

// The limits are exclusive: 49 gives 1 boost, 50 gives 2, 94 gives 3 and 95 gives 4.
int UIAdditionAttribute::BundleSize(int r) {
    if (r < 50) return 1;
    if (r < 80) return 2;
    if (r < 95) return 3;
    return 4;
}

platform::GameObject* UIAdditionAttribute::BoostObject(Boost b) const {
    switch (b) {
        case Boost::Gold:
            return goldAdditionAnim;
        case Boost::Force:
            return forceAdditionAnim;
        case Boost::Speed:
            return speedAdditionAnim;
        case Boost::Stability:
            return stabilizationAdditionAnim;
    }
    return nullptr;
}

void UIAdditionAttribute::InitRandomAttribute() {
    int size = BundleSize(platform::Random::Range(0, 100));
    attributeAnimators = {Boost::Gold, Boost::Force, Boost::Speed, Boost::Stability};
    // Starts from all four boosts and removes random ones until the drawn size is left, so no
    // boost can appear twice. A draw of 60 gives size 2, and two removals follow.
    while (static_cast<int>(attributeAnimators.size()) > size)
        attributeAnimators.erase(
            attributeAnimators.begin() +
            platform::Random::Range(0, static_cast<int>(attributeAnimators.size())));
    for (Boost b : attributeAnimators) {
        platform::GameObject* g = BoostObject(b);
        // A boost without an object is merely not shown; it stays in attributeAnimators, so it
        // still counts towards the price and is still granted.
        if (!g) continue;
        g->SetActive(true);
        platform::Transform* parent = g->transform()->parent();
        platform::Transform* pre = parent ? parent->Find("Pre-DongHua") : nullptr;
        if (auto* anim = pre ? pre->gameObject()->GetComponent<platform::Animator>() : nullptr)
            anim->set_enabled(true);
    }
}

void UIAdditionAttribute::InitGoldText() {
    // Two boosts cost kPrices[1] = 150. The emptiness test keeps size() - 1 from wrapping around.
    if (goldText && !attributeAnimators.empty())
        goldText->set_text(std::to_string(kPrices[attributeAnimators.size() - 1]));
}

void UIAdditionAttribute::OnGoldBtn() {
    if (auto& f = Outlets().sendButtonClick) f(BallConst::ButtonID_220101);
    BallGameManage* m = hub();
    if (!m || !goldText) return;
    // The price charged is the one on display, parsed back from the text that InitGoldText wrote,
    // so that text must remain a plain number.
    int price = std::atoi(goldText->text().c_str());
    BallPlayerPrefsManage* prefs = m->playerPrefsManage();
    if (prefs->Gold() >= price) {
        prefs->AddGold(-static_cast<long long>(price));
        AddAttrobute();
    } else {
        UIHintText::Show(UIHintText::HintTextEnum::GoldInsufficient);
    }
}

void UIAdditionAttribute::OnVideoBtn() {
    const ArenaOutlets& out = Outlets();
    if (out.sendEvent) out.sendEvent("ad_booster");
    if (out.sendButtonClick) out.sendButtonClick(BallConst::ButtonID_210100);
    // The answer may come after this window is gone, so the callback holds a Ref and does nothing
    // once it is empty.
    platform::Ref<UIAdditionAttribute> self = this;
    AdGate::Play(0, [self](int id, AdGate::Result r) {
        if (self) self->RewardedRecive(id, r);
    });
}

void UIAdditionAttribute::RewardedRecive(int, AdGate::Result result) {
    if (result == AdGate::Result::Success) {
        // A failed or cancelled video takes away the video button but leaves the window open, so
        // gold and close still work.
        AddAttrobute();
    } else if (videoBtn) {
        videoBtn->gameObject()->SetActive(false);
    }
}

void UIAdditionAttribute::AddAttrobute() {
    BallGameManage* m = hub();
    BallInput* self = m ? m->selfBallInput.get() : nullptr;
    if (self && self->dataSystem) {
        BallDataSystem& d = *self->dataSystem;
        // Adds to the values instead of setting them, so bonuses already there are kept: a force
        // addition of 10 becomes 30.
        for (Boost b : attributeAnimators) {
            switch (b) {
                case Boost::Gold:
                    d.skinGoldAddition += 10;
                    break;
                case Boost::Force:
                    d.skinForceAddition += 20;
                    break;
                case Boost::Speed:
                    d.skinSpeedAddition += 20;
                    break;
                case Boost::Stability:
                    d.skinStabilizationAddition += 20;
                    break;
            }
        }
    }
    OnCloseBtn();
}

void UIAdditionAttribute::OnHintBtn() {
    if (LumBasic::UI::UIMgr* mgr = WinMgr()) mgr->CreateUIByPath(BallConst::UIHintPanel, true);
}

void UIAdditionAttribute::OnCloseBtn() {
    // The opener has to set uIBallGame; without it the window only closes and no match is started
    // from here. The attribute window is created after any boost was added, so it reads the final
    // values.
    if (uIBallGame) {
        uIBallGame->OnReadyGo();
        if (LumBasic::UI::UIMgr* mgr = WinMgr())
            mgr->CreateUIByPath(BallConst::UIAttributeShow, true);
    }
    Close();
}

}  // namespace Korvo::Rondafel
