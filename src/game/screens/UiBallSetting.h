#pragma once
// The settings panel of the hall: a settings button that opens and closes the panel, and
// the vibration, sound and music switches, each stored at once.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace platform {
class Animator;
class Button;
class Toggle;
}  // namespace platform

namespace Korvo::Rondafel {

class UiBallSetting : public platform::Component {
public:
    platform::Ref<platform::Animator> settingBtnAnim;
    platform::Ref<platform::Toggle> settingToggle;
    platform::Ref<platform::Toggle> shakeToggle, soundToggle, bgmToggle;
    // Shown on the settings button until it is first used.
    platform::Ref<platform::GameObject> markObj;
    // Buttons that close the open panel (its X, the dimmed screen around it).
    std::vector<platform::Ref<platform::Button>> closeBtns;

    void Start() override;
    void Deserialize(const platform::Fields& fields) override;

    void UpdateSetting();
    void ChangedButtonActive(bool isOn);
    void ChangedShake(bool isOn);
    void ChangedSound(bool isOn);
    void ChangedBgm(bool isOn);
};

}  // namespace Korvo::Rondafel
