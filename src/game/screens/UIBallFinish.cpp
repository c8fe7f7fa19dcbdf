/*
 * Shows the result of a match, pays out its gold and leads back to the hall. Start takes the
 * player's BallDataSystem and fills the window from it; its addGoldNum is the running payout,
 * multiplied in place first for kills and then for a watched video. Both the continue button and a
 * successful video end in OnContinueBtn, which pays, tears down the arena and opens the hall.
 * After that a lost match may bring either an advert or the offer of a free skin trial, not both.
 */
#include "game/screens/UIBallFinish.h"

#include "framework/ui/UIMgr.h"
#include "game/arena/ArenaOutlets.h"
#include "game/arena/BallConst.h"
#include "game/arena/BallData.h"
#include "game/arena/BallDataSystem.h"
#include "game/arena/BallGameManage.h"
#include "game/arena/BallInput.h"
#include "game/progression/BallPlayerPrefsManage.h"
#include "game/progression/ShopInfo.h"
#include "game/progression/ShopInfoLevel.h"
#include "game/screens/ScreenUtil.h"
#include "game/screens/UIBallHall.h"
#include "game/screens/UiBallFreeTrial.h"
#include "platform/assets/AssetGroup.h"
#include "platform/core/Clock.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Saturate.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace Korvo::Rondafel {

PLATFORM_COMPONENT(UIBallFinish);

void UIBallFinish::Deserialize(const platform::Fields& f) {
    noImage = f.Object("noImage");
    rankingNumImage = f.Object("rankingNumImage");
    trophyImage = f.Component<platform::Image>("trophyImage");
    trophyAura = f.Object("trophyAura");
    multipleGoldImage = f.Object("multipleGoldImage");
    multipleGoldText = f.Component<platform::Text>("multipleGoldText");
    multipleAddGoldText = f.Component<platform::Text>("multipleAddGoldText");
    goldNumText = f.Component<platform::Text>("goldNumText");
    killNumText = f.Component<platform::Text>("killNumText");
    buyHintText = f.Component<platform::Text>("buyHintText");
    continueBtn = f.Component<platform::Button>("continueBtn");
    videoBtnObj = f.Object("videoBtnObj");
    // The effect is optional in the template, so it is read only when present and InitBtn tests
    // the pointer.
    if (f.Has("videoBtnEffect"))
        videoBtnEffect = f.Component<platform::ParticleSystem>("videoBtnEffect");
    hintBtn = f.Component<platform::Button>("hintBtn");
    closeHintBtn = f.Component<platform::Button>("closeHintBtn");
    hintImage = f.Object("hintImage");
    trophySprites = LoadSprites(f, "trophySprites");
    numSprites = LoadSprites(f, "numSprites");
    lineObj = f.Object("lineObj");
}

void UIBallFinish::Start() {
    BallGameManage* m = hub();
    BallInput* self = m ? m->selfBallInput.get() : nullptr;
    // The Init methods below dereference ballDataSystem without a test, so none of them may run
    // without it.
    if (!self || !self->dataSystem) return;
    ballDataSystem = self->dataSystem.get();
    InitTrophyImage();
    InitKillNumText();
    InitBtn();
    // Must come before InitGoldNumText: it multiplies addGoldNum, and the gold text has to show
    // the multiplied amount.
    InitRankingMultiple();
    InitGoldNumText();
    InitBuyHintText();
    m->isBureauAddGold = ballDataSystem->addGoldNum > 0;
}

// Places 1 to 3 get a trophy, with trophySprites[0] for the winner, and the first place also gets
// the aura. Other places are written out in digit images with a line.
void UIBallFinish::InitTrophyImage() {
    int place = ballDataSystem->ranking;
    if (place >= 1 && place <= 3) {
        if (trophyImage) {
            if (place - 1 < static_cast<int>(trophySprites.size()))
                trophyImage->set_sprite(trophySprites[place - 1]);
            trophyImage->gameObject()->SetActive(true);
        }
        if (place == 1 && trophyAura) trophyAura->SetActive(true);
        return;
    }
    InitRankingNumImage();
    if (lineObj) lineObj->SetActive(true);
}

void UIBallFinish::InitRankingNumImage() {
    if (!rankingNumImage) return;
    auto digits = rankingNumImage->GetComponentsInChildren<platform::Image>(true);
    // The holder may carry an image of its own; the digits are its children.
    if (!digits.empty() && digits.front()->gameObject() == rankingNumImage)
        digits.erase(digits.begin());
    // A digit without a sprite still activates its slot, which then keeps the picture from the
    // template.
    auto show = [&](size_t slot, int digit) {
        if (slot >= digits.size()) return;
        if (digit >= 0 && digit < static_cast<int>(numSprites.size()))
            digits[slot]->set_sprite(numSprites[digit]);
        digits[slot]->gameObject()->SetActive(true);
    };
    int place = ballDataSystem->ranking;
    if (place < 10) {
        show(0, place);
    } else {
        // Place 12 puts 12 / 10 % 10 = 1 in the first slot and 12 % 10 = 2 in the second; below 10
        // the second slot is left alone.
        show(0, place / 10 % 10);
        show(1, place % 10);
    }
    rankingNumImage->SetActive(true);
    if (noImage) noImage->SetActive(true);
}

void UIBallFinish::InitKillNumText() {
    if (killNumText) killNumText->set_text(std::to_string(ballDataSystem->killNum));
}

float UIBallFinish::VideoEffectSize(int width, int height) {
    float shape = static_cast<float>(height / width) - 1.7f;
    return shape > 0.1f ? 2.0f : 2.4f;
}

void UIBallFinish::InitBtn() {
    if (hintBtn)
        hintBtn->onClick.AddListener([this] {
            if (hintImage) hintImage->SetActive(true);
        });
    if (closeHintBtn)
        closeHintBtn->onClick.AddListener([this] {
            if (hintImage) hintImage->SetActive(false);
        });
    if (continueBtn) continueBtn->onClick.AddListener([this] { OnContinueBtn(); });
    if (videoBtnObj)
        if (auto* video = videoBtnObj->GetComponentInChildren<platform::Button>(true))
            video->onClick.AddListener([this] { OnVideoButton(); });
    // Tripling nothing would reward nobody, so a match without gold offers no video either. This
    // return also skips the fade, so the continue button is usable at once.
    if (!AdGate::CanPlay(0) || ballDataSystem->addGoldNum == 0) {
        if (videoBtnObj) videoBtnObj->SetActive(false);
        return;
    }
    if (videoBtnEffect)
        videoBtnEffect->main.startSize =
            VideoEffectSize(platform::Screen::width(), platform::Screen::height());
    if (videoBtnObj) videoBtnObj->SetActive(true);
    StartRoutine(FadeInContinue());
}

// With a video on offer the continue button fades in late.
platform::Routine UIBallFinish::FadeInContinue() {
    platform::CanvasGroup* group =
        continueBtn ? continueBtn->gameObject()->GetComponentInParent<platform::CanvasGroup>(true)
                    : nullptr;
    if (!group) co_return;
    // The button is hidden for 2 s, then its alpha equals the seconds since the fade began: 0.5
    // after half a second, full after one. Real time is used, so a paused or slowed game does not
    // hold it back.
    group->set_alpha(0);
    co_await platform::Wait::SecondsRealtime(2);
    float begin = platform::Time::unscaledTime();
    while (group && group->alpha() < 1) {
        group->set_alpha(platform::Time::unscaledTime() - begin);
        co_await platform::Wait::NextFrame();
    }
}

// From three kills on the gold is multiplied by kills minus one: 3 kills double it and 5 kills
// give four times as much. The product is stored back into addGoldNum, so a second call would
// multiply again.
void UIBallFinish::InitRankingMultiple() {
    BallDataSystem& d = *ballDataSystem;
    if (d.killNum >= 3) {
        if (multipleGoldImage) multipleGoldImage->SetActive(true);
        if (multipleGoldText) multipleGoldText->set_text(std::to_string(d.killNum - 1));
        d.addGoldNum *= static_cast<float>(d.killNum - 1);
    } else if (multipleGoldImage) {
        multipleGoldImage->SetActive(false);
    }
    // The amount offered for the video: triple the gold after the kill multiplier, matching the
    // factor RewardedRecive applies. With 3 kills and 10 gold it shows 10 * 2 * 3 = 60.
    if (multipleAddGoldText)
        multipleAddGoldText->set_text(
            std::to_string(platform::SaturateInt(static_cast<double>(d.addGoldNum) * 3)));
}

void UIBallFinish::InitGoldNumText() {
    if (goldNumText)
        goldNumText->set_text(
            std::to_string(platform::SaturateInt(static_cast<double>(ballDataSystem->addGoldNum))));
}

// One affordable price settles the answer; otherwise the smallest gap is reported. A balance of
// 100 with prices 150 and 300 says 50 coins, while a balance of 150 already finds a skin
// available. An empty list would report the starting value 9999999, so callers must rule it out.
std::string UIBallFinish::BuyHint(int balance, const std::vector<int>& prices) {
    int need = 9999999;
    for (int gold : prices) {
        if (gold <= balance) return "New skin is available for you.";
        need = std::min(need, gold - balance);
    }
    return std::to_string(need) + " coins is needed to purchase next skin.";
}

void UIBallFinish::InitBuyHintText() {
    BallGameManage* m = hub();
    if (!m || !buyHintText) return;
    std::vector<int> prices;
    for (ShopInfo* s : m->playerPrefsManage()->GetDidntBuyObjs())
        prices.push_back(s->gold);
    // Every skin is owned, so there is nothing to advertise, and BuyHint must not be given an
    // empty list.
    if (prices.empty()) {
        buyHintText->gameObject()->SetActive(false);
        return;
    }
    buyHintText->set_text(BuyHint(m->playerPrefsManage()->Gold(), prices));
}

void UIBallFinish::OnVideoButton() {
    const ArenaOutlets& out = Outlets();
    if (out.sendEvent) {
        out.sendEvent("three");
        out.sendEvent("ad_revive");
    }
    if (out.sendButtonClick) out.sendButtonClick(BallConst::ButtonID_210501);
    // The window can be closed while the video runs; the Ref turns a late answer into a no-op.
    platform::Ref<UIBallFinish> self = this;
    AdGate::Play(0, [self](int id, AdGate::Result r) {
        if (self) self->RewardedRecive(id, r);
    });
}

// Without success nothing changes and the window stays, so the player can still continue with the
// untripled gold. On success the tripled amount is paid by the same path as a normal click.
void UIBallFinish::RewardedRecive(int, AdGate::Result result) {
    if (result != AdGate::Result::Success) return;
    ballDataSystem->addGoldNum *= 3;
    OnContinueBtn();
}

void UIBallFinish::OnContinueBtn() {
    // One payment: a second click in the same frame finds the window already closing.
    if (continued_ || !ballDataSystem) return;
    continued_ = true;
    const ArenaOutlets& out = Outlets();
    if (out.sendEvent) out.sendEvent("again");
    if (out.sendButtonClick) out.sendButtonClick(BallConst::ButtonID_220500);
    BallGameManage* m = hub();
    if (!m) return;
    BallPlayerPrefsManage* prefs = m->playerPrefsManage();
    // The payout happens here and nowhere else in this class. The float is brought into int range
    // first, so a huge product cannot overflow the conversion.
    prefs->AddGold(platform::SaturateInt(static_cast<double>(ballDataSystem->addGoldNum)));
    bool won = ballDataSystem->ranking == 1;
    m->DestroyArena();
    if (LumBasic::UI::UIMgr* mgr = WinMgr()) {
        // CloseAll comes before the hall is created, so the hall is not among the windows it
        // closes.
        mgr->CloseAll(false);
        mgr->CreateUIByPath(BallConst::UIBallHall, true);
    }
    // A winner never sees this advert. For the others it needs at least adLatencyTime minutes
    // since adLableTime, and playing it returns early, so no free trial is offered on top.
    if (!won) {
        BallData* data = m->ballData();
        int minutes = (platform::Clock::Now() - m->adLableTime).Minutes();
        if (data && minutes >= data->adLatencyTime && AdGate::CanPlay(1)) {
            // The window is gone when the advert reports: the answer goes to the hub.
            AdGate::Play(1, &UIBallFinish::VideoRecive);
            return;
        }
    }
    InitFreeTrial();
}

// Static because it has no window to rely on; it looks up the hub afresh. The waiting time
// restarts only after an advert that succeeded, so a failed one can be tried again after the next
// match.
void UIBallFinish::VideoRecive(int, AdGate::Result result) {
    if (result != AdGate::Result::Success) return;
    if (BallGameManage* m = FindBallGameManage()) m->adLableTime = platform::Clock::Now();
}

void UIBallFinish::InitFreeTrial() {
    // Range excludes its upper end, so the draw is 0 to 9 and only 0, 1 and 2 go on: an offer in
    // about 3 of 10 lost matches, provided a video is available to play.
    if (ballDataSystem->ranking == 1 || !AdGate::CanPlay(0) || platform::Random::Range(0, 10) > 2)
        return;
    BallGameManage* m = hub();
    BallData* data = m ? m->ballData() : nullptr;
    if (!data) return;
    BallPlayerPrefsManage* prefs = m->playerPrefsManage();
    const SkinSelectEnum kinds[] = {SkinSelectEnum::Person, SkinSelectEnum::Car,
                                    SkinSelectEnum::Tail};
    for (SkinSelectEnum k : kinds)
        if (!prefs->GetExistObj(prefs->GetNowObj(k))) return;  // a trial is running
    std::vector<SelectFreeTrialSprite> all;
    std::vector<ShopInfoLevel>* catalogues[] = {&data->PersonShopInfos, &data->CarShopInfos,
                                                &data->TailShopInfos};
    // The index pairs each catalogue with its kind, so both arrays must keep the same order.
    for (int i = 0; i < 3; ++i) {
        std::vector<SelectFreeTrialSprite> list;
        SetFreeTrialSprites(*catalogues[i], kinds[i], prefs->GetOwnSupremeLevel(kinds[i]), list);
        all.insert(all.end(), list.begin(), list.end());
    }
    if (all.empty()) return;
    // The draw is over the skins of all kinds together, so a kind with more candidates comes up
    // more often: with 6 characters, 3 cars and 1 tail a character is picked 6 times in 10.
    const SelectFreeTrialSprite& pick =
        all[platform::Random::Range(0, static_cast<int>(all.size()))];
    if (LumBasic::UI::UIMgr* mgr = WinMgr()) {
        if (auto* trial = mgr->CreateUIByPath<UiBallFreeTrial>(BallConst::UIFreeTrial, true)) {
            // The skin is handed over only after the window was created, so it is not yet known
            // while CreateUIByPath runs.
            trial->shopInfo = pick.shopInfo;
            trial->skinSelectEnum = pick.skinSelectEnum;
        }
    }
}

// Collects the skins of one kind that may be tried: not owned, and exactly one level above
// supremeLevel. With supremeLevel 2 only level 3 qualifies; at 4 there is no higher level, so any
// missing skin does. The entries point into the catalogue itself, so its vectors must not be
// resized while they are in use.
void UIBallFinish::SetFreeTrialSprites(std::vector<ShopInfoLevel>& levels, SkinSelectEnum kind,
                                       int supremeLevel, std::vector<SelectFreeTrialSprite>& list) {
    BallGameManage* m = hub();
    if (!m) return;
    BallPlayerPrefsManage* prefs = m->playerPrefsManage();
    platform::AssetGroup* assets = m->assets;
    for (ShopInfoLevel& level : levels) {
        for (ShopInfo& skin : level.shopInfos) {
            if (prefs->GetExistObj(skin.spriteName())) continue;
            if (supremeLevel != 4 && skin.level() != supremeLevel + 1) continue;
            // A skin without a sprite path, or with no asset group at hand, is still listed, with
            // a null icon.
            platform::Sprite* icon = assets && !skin.sprite.empty()
                                         ? assets->Load<platform::Sprite>(skin.sprite)
                                         : nullptr;
            list.push_back({&skin, icon, kind});
        }
    }
}

}  // namespace Korvo::Rondafel
