/*
 * Runs the gift-box panel, which offers the award either free or for a rewarded video. Init shows
 * the panel with just one of the two buttons and keeps the hall for later. The free button opens
 * the award directly, while the video button waits for the ad's result in RewardedRecive. Both
 * paths meet in OpenAward, and the panel hides itself by deactivating, so it can be shown again.
 */
#include "game/screens/progression/GifBoxBtnPanle.h"

#include "framework/ui/UIMgr.h"
#include "game/arena/ArenaOutlets.h"
#include "game/arena/BallConst.h"
#include "game/progression/BallPlayerPrefsManage.h"
#include "game/screens/ScreenUtil.h"
#include "game/screens/UIBallHall.h"
#include "game/screens/UIHintText.h"
#include "game/screens/progression/UIAward.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace Korvo::Rondafel {

PLATFORM_COMPONENT(GifBoxBtnPanle);

void GifBoxBtnPanle::Deserialize(const platform::Fields& f) {
    videoBtn = f.Component<platform::Button>("videoBtn");
    freeBtn = f.Component<platform::Button>("freeBtn");
    closeBtn = f.Component<platform::Button>("closeBtn");
    timeText = f.Component<platform::Text>("timeText");
}

void GifBoxBtnPanle::Init(bool isFree, UIBallHall* hall) {
    gameObject()->SetActive(true);
    InitButton(isFree);
    uIBallHall = hall;
}

void GifBoxBtnPanle::InitButton(bool isFree) {
    if (freeBtn) {
        freeBtn->gameObject()->SetActive(isFree);
        // Init can run on the same panel repeatedly, so listeners are replaced; added ones would
        // pile up and a single click would open several awards.
        freeBtn->onClick.ReplaceListeners([this] { OnFreeBtn(); });
    }
    if (videoBtn) {
        videoBtn->gameObject()->SetActive(!isFree);
        videoBtn->onClick.ReplaceListeners([this] { OnVideoBtn(); });
    }
    if (closeBtn) closeBtn->onClick.ReplaceListeners([this] { OnCloseBtn(); });
}

void GifBoxBtnPanle::OpenAward(bool isWatchAwardVideo) {
    // The choice is stored before the window is created, and stays stored even if no window comes
    // back.
    if (BallPlayerPrefsManage* prefs = Prefs()) prefs->set_isWatchAwardVideo(isWatchAwardVideo);
    LumBasic::UI::UIMgr* mgr = WinMgr();
    if (auto* award = mgr ? mgr->CreateUIByPath<UIAward>(BallConst::UIAward, false) : nullptr)
        award->Init(isWatchAwardVideo);
}

void GifBoxBtnPanle::OnFreeBtn() {
    if (auto& f = Outlets().sendButtonClick) f(BallConst::ButtonID_120300);
    OpenAward(false);
    gameObject()->SetActive(false);
}

void GifBoxBtnPanle::OnVideoBtn() {
    const ArenaOutlets& out = Outlets();
    if (out.sendEvent) out.sendEvent("ad_coin");
    if (out.sendButtonClick) out.sendButtonClick(BallConst::ButtonID_110300);
    if (AdGate::CanPlay(0)) {
        // The result arrives through a callback, by which time the panel may be gone; the Ref lets
        // it check first.
        platform::Ref<GifBoxBtnPanle> self = this;
        AdGate::Play(0, [self](int id, AdGate::Result r) {
            if (self) self->RewardedRecive(id, r);
        });
        return;
    }
    // Reached when no ad can play: the panel stays open, so the player can try again or close it.
    UIHintText::Show(UIHintText::HintTextEnum::NewWorkError);
}

void GifBoxBtnPanle::RewardedRecive(int /*id*/, AdGate::Result result) {
    // The panel hides whatever the result, but only a success goes on to the countdown text and
    // the award.
    gameObject()->SetActive(false);
    if (result != AdGate::Result::Success) return;
    if (uIBallHall && uIBallHall->giftBoxTime) uIBallHall->giftBoxTime->set_text("00:00");
    OpenAward(true);
}

void GifBoxBtnPanle::OnCloseBtn() {
    gameObject()->SetActive(false);
}

}  // namespace Korvo::Rondafel
