/*
 * Waits for the authored length and then changes the scene.
 */
#include "game/screens/PlayVideo.h"

#include "platform/assets/SceneManager.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Fields.h"

namespace Korvo::Rondafel {

PLATFORM_COMPONENT(PlayVideo);

void PlayVideo::Deserialize(const platform::Fields& f) {
    f.Get("videoLength", videoLength);
}

void PlayVideo::Start() {
    // The length is read once here, so Deserialize must have run before; changing it later does
    // not move the close.
    Invoke("OnClose", videoLength, [this] { OnClose(); });
}

void PlayVideo::OnClose() {
    platform::SceneManager::LoadScene("Main");
}

}  // namespace Korvo::Rondafel
