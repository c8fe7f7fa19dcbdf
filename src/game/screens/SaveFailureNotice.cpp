/*
 * Watches the save store and puts up a hint while values stay unsaved. Start subscribes, Update
 * repeats the hint, and both go through Show, which notes the time for the next repeat.
 */
#include "game/screens/SaveFailureNotice.h"

#include "game/screens/UIHintText.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Time.h"
#include "platform/store/PlayerPrefs.h"

namespace Korvo::Rondafel {

PLATFORM_COMPONENT(SaveFailureNotice);

void SaveFailureNotice::Start() {
    if (!platform::PlayerPrefs::IsOpen()) return;
    token_ = platform::PlayerPrefs::Store().SaveStateChanged.Add([this](bool unsaved) {
        if (unsaved) Show();
    });
    // A failure from before the subscription sends no event here, so the current state is checked
    // once.
    if (platform::PlayerPrefs::Store().unsaved()) Show();
}

void SaveFailureNotice::Update() {
    if (shown_ == 0 || !platform::PlayerPrefs::IsOpen() ||
        !platform::PlayerPrefs::Store().unsaved())
        return;
    // Real time keeps the reminder independent of game speed: shown at 12 seconds, it may return
    // from 42.
    if (platform::Time::realtimeSinceStartupAsDouble() - lastShown_ >= kRepeatSeconds) Show();
}

void SaveFailureNotice::OnDestroy() {
    if (token_ != 0 && platform::PlayerPrefs::IsOpen())
        platform::PlayerPrefs::Store().SaveStateChanged.Remove(token_);
}

void SaveFailureNotice::Show() {
    lastShown_ = platform::Time::realtimeSinceStartupAsDouble();
    ++shown_;
    UIHintText::Show(UIHintText::HintTextEnum::SaveFailed);
}

}  // namespace Korvo::Rondafel
