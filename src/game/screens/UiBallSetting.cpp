/*
 * Connects the settings toggles to the stored preferences and to the panel's animation. Start
 * decides on the mark, binds one handler to each toggle and then loads the stored switch values.
 * From then on each handler writes its own preference, and the music handler also starts or stops
 * the hall's music through the outlets. Without preferences nothing is loaded or stored, but the
 * panel still animates.
 */
#include "game/screens/UiBallSetting.h"

#include "game/arena/ArenaOutlets.h"
#include "game/arena/BallGameManage.h"
#include "game/progression/BallPlayerPrefsManage.h"
#include "game/screens/ScreenUtil.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Saturate.h"
#include "platform/render/Animator.h"
#include "platform/ui/Button.h"

namespace Korvo::Rondafel {

PLATFORM_COMPONENT(UiBallSetting);

void UiBallSetting::Deserialize(const platform::Fields& f) {
    settingBtnAnim = f.Component<platform::Animator>("settingBtnAnim");
    settingToggle = f.Component<platform::Toggle>("settingToggle");
    shakeToggle = f.Component<platform::Toggle>("shakeToggle");
    soundToggle = f.Component<platform::Toggle>("soundToggle");
    bgmToggle = f.Component<platform::Toggle>("bgmToggle");
    markObj = f.Object("markObj");
    closeBtns.clear();
    for (platform::Button* b : f.Components<platform::Button>("closeBtns"))
        closeBtns.emplace_back(b);
}

void UiBallSetting::Start() {
    BallPlayerPrefsManage* prefs = Prefs();
    // The mark shows only while the stored click count is exactly 1. The first use raises it to 2,
    // so later starts keep the mark hidden.
    if (markObj) markObj->SetActive(prefs && prefs->settingBtnClickNum() == 1);
    // Takes the handler as a member pointer, so one lambda covers the null check and the binding
    // for all four toggles.
    auto bind = [this](platform::Ref<platform::Toggle>& t, void (UiBallSetting::*handler)(bool)) {
        if (t) t->onValueChanged.AddListener([this, handler](bool on) { (this->*handler)(on); });
    };
    bind(settingToggle, &UiBallSetting::ChangedButtonActive);
    bind(shakeToggle, &UiBallSetting::ChangedShake);
    bind(soundToggle, &UiBallSetting::ChangedSound);
    bind(bgmToggle, &UiBallSetting::ChangedBgm);
    // The open panel also closes from its X and from the dimmed screen around it.
    for (auto& b : closeBtns)
        if (b)
            b->onClick.AddListener([this] {
                // Goes through the toggle instead of playing the animation here, so the toggle's
                // state and the panel stay in step.
                if (settingToggle) settingToggle->set_isOn(false);
            });
    UpdateSetting();
}

void UiBallSetting::UpdateSetting() {
    BallPlayerPrefsManage* prefs = Prefs();
    if (!prefs) return;
    if (shakeToggle) shakeToggle->set_isOn(prefs->isOnShake());
    if (soundToggle) soundToggle->set_isOn(prefs->isOnSound());
    if (bgmToggle) bgmToggle->set_isOn(prefs->isOnBgm());
}

void UiBallSetting::ChangedButtonActive(bool isOn) {
    // Opening and closing both count, so one visit adds 2. The saturating add holds the stored
    // count at its limit instead of overflowing.
    if (BallPlayerPrefsManage* prefs = Prefs())
        prefs->set_settingBtnClickNum(platform::SaturatingAdd(prefs->settingBtnClickNum(), 1));
    if (markObj) markObj->SetActive(false);
    // Opening plays one state and closing the other; the count and the mark above don't depend on
    // the direction.
    if (settingBtnAnim) settingBtnAnim->Play(isOn ? "Play" : "Upend");
}

void UiBallSetting::ChangedShake(bool isOn) {
    if (BallPlayerPrefsManage* prefs = Prefs()) prefs->set_isOnShake(isOn);
}

void UiBallSetting::ChangedSound(bool isOn) {
    if (BallPlayerPrefsManage* prefs = Prefs()) prefs->set_isOnSound(isOn);
}

void UiBallSetting::ChangedBgm(bool isOn) {
    if (BallPlayerPrefsManage* prefs = Prefs()) prefs->set_isOnBgm(isOn);
    const ArenaOutlets& out = Outlets();
    if (isOn && out.playHallBgm) out.playHallBgm();
    if (!isOn && out.stopBgm) out.stopBgm();
}

}  // namespace Korvo::Rondafel
