/*
 * Adds a listener to the buttons and toggles found below its object at Start; controls created
 * later stay silent. The audio component is looked up at each click.
 */
#include "game/arena/ButtonSourceManage.h"

#include "game/arena/BallAudioSourceManage.h"
#include "game/arena/BallGameManage.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"

namespace Korvo::Rondafel {

PLATFORM_COMPONENT(ButtonSourceManage);

namespace {
void PlayClick() {
    if (BallGameManage* hub = FindBallGameManage())
        if (BallAudioSourceManage* audio = hub->audioSourceManage())
            audio->PlayAudio(AudioSourceEnum::button, false);
}
}  // namespace

void ButtonSourceManage::Start() {
    for (platform::Button* button : gameObject()->GetComponentsInChildren<platform::Button>(true))
        button->onClick.AddListener([] { PlayClick(); });
    for (platform::Toggle* toggle : gameObject()->GetComponentsInChildren<platform::Toggle>(true))
        toggle->onValueChanged.AddListener([](bool on) {
            // Switching off is silent, otherwise changing the choice in a toggle group would sound
            // twice.
            if (on) PlayClick();
        });
}

}  // namespace Korvo::Rondafel
