#include "game/screens/BackAction.h"

#include "framework/ui/UIMgr.h"
#include "game/screens/ScreenUtil.h"
#include "game/screens/UIAdditionAttribute.h"
#include "game/screens/UIBallHall.h"
#include "game/screens/UIHintPanel.h"
#include "game/screens/UiBallFreeTrial.h"
#include "game/screens/UiBallSetting.h"
#include "game/screens/progression/GifBoxBtnPanle.h"
#include "game/screens/progression/UIAward.h"
#include "game/screens/progression/UIBallSkin.h"
#include "game/screens/progression/UISign_In.h"
#include "platform/ads/AdOverlay.h"
#include "platform/core/GameObject.h"
#include "platform/input/BackKey.h"
#include "platform/ui/Button.h"

namespace Korvo::Rondafel {

namespace {

// Presses the button as a tap does, if a tap could.
bool Tap(platform::Button* button) {
    if (!button || !button->gameObject()->activeInHierarchy() || !button->interactable())
        return false;
    button->onClick.Invoke();
    return true;
}

// The hall's own popups: the gift-box choice, then the settings panel.
bool CloseHallPanel(UIBallHall& hall) {
    if (GifBoxBtnPanle* box = hall.gifBoxBtnPanle; box && box->gameObject()->activeInHierarchy())
        return Tap(box->closeBtn.get());
    auto* settings = hall.gameObject()->GetComponentInChildren<UiBallSetting>();
    if (settings && settings->settingToggle && settings->settingToggle->isOn()) {
        settings->settingToggle->set_isOn(false);
        return true;
    }
    return false;
}

bool CloseWindow(LumBasic::UI::UIBase* w) {
    if (auto* x = dynamic_cast<UIBallSkin*>(w)) return Tap(x->closeBtn.get());
    if (auto* x = dynamic_cast<UISign_In*>(w))
        return !x->closeBtns.empty() && Tap(x->closeBtns.front().get());
    if (auto* x = dynamic_cast<UIAward*>(w)) return Tap(x->closeBtn.get());
    if (auto* x = dynamic_cast<UIHintPanel*>(w)) return Tap(x->closeBtn.get());
    if (auto* x = dynamic_cast<UIAdditionAttribute*>(w)) return Tap(x->closeBtn);
    if (auto* x = dynamic_cast<UiBallFreeTrial*>(w)) return Tap(x->closeButton);
    if (auto* x = dynamic_cast<UIBallHall*>(w)) return CloseHallPanel(*x);
    return false;
}

}  // namespace

bool BackAction::Press() {
    // A shown advert lies over every window. Its close button is there from the start, so
    // the back key may close it as that button does (early, without the reward).
    if (auto* advert = platform::GameObject::FindObjectOfType<platform::AdOverlay>()) {
        advert->Finish(advert->remaining() <= 0);
        return true;
    }
    LumBasic::UI::UIMgr* mgr = WinMgr();
    if (!mgr) return false;
    for (LumBasic::UI::UIBase* w : mgr->OpenWindowsTopFirst())
        if (CloseWindow(w)) return true;
    return false;
}

void BackAction::Install() {
    platform::BackKey::SetAction([] { Press(); });
}

void BackAction::Uninstall() {
    platform::BackKey::SetAction(nullptr);
}

}  // namespace Korvo::Rondafel
