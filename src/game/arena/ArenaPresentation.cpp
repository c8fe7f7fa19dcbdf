#include "game/arena/ArenaPresentation.h"

#include "game/arena/ArenaOutlets.h"
#include "game/arena/BallAnimatorManage.h"
#include "game/arena/BallAudioSourceManage.h"
#include "game/arena/BallEffectManage.h"
#include "game/arena/BallGameManage.h"
#include "game/arena/BallInput.h"
#include "game/arena/BallTweenManage.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/device/Haptics.h"
#include "platform/render/Animator.h"

namespace Korvo::Rondafel {

namespace {

BallEffectManage* Effects() {
    BallGameManage* hub = FindBallGameManage();
    return hub ? hub->effectManage() : nullptr;
}

BallAnimatorManage* Animations() {
    BallGameManage* hub = FindBallGameManage();
    return hub ? hub->animatorManage() : nullptr;
}

}  // namespace

void ArenaPresentation::Install(ArenaOutlets& out) {
    out.playEffect = [](const char* effect, platform::Vec3 position) {
        EffectEnum e;
        if (!BallEffectManage::FromTemplatePath(effect, e)) {
            platform::Log::Warning(std::string("no effect kind for ") + (effect ? effect : ""));
            return;
        }
        if (BallEffectManage* effects = Effects()) effects->ShowEffect(e, position);
    };
    out.showQuickness = [](BallInput& ball, bool show) {
        if (!show) {
            if (ball.quicknessEffectObj) ball.quicknessEffectObj->SetActive(false);
            return;
        }
        if (BallEffectManage* effects = Effects())
            ball.quicknessEffectObj = effects->ShowQuicknessEffect(ball.transform());
    };
    out.playSound = [](const char* clip) {
        AudioSourceEnum e;
        BallGameManage* hub = FindBallGameManage();
        BallAudioSourceManage* audio = hub ? hub->audioSourceManage() : nullptr;
        if (audio && BallAudioSourceManage::FromName(clip, e)) audio->PlayAudio(e, false);
    };
    out.playPersonAnim = [](BallInput& ball, const char* state) {
        AnimatorEnum e;
        BallAnimatorManage* animations = Animations();
        if (animations && BallAnimatorManage::FromName(state, e))
            animations->PlayAnim(ball.personAnimator.get(), e);
    };
    out.playHitAnim = [](BallInput& ball, platform::Vec3 contact, float strikerAngle) {
        if (BallAnimatorManage* animations = Animations())
            animations->PlayHitAnim(&ball, ball.personAnimator.get(), contact, strikerAngle);
    };
    out.scaleAnim = [](platform::Transform& target, float scale, bool expand) {
        platform::Vec3 to{scale, scale, scale};
        if (expand)
            BallTweenManage::PlayExpandAnim(&target, to);
        else
            BallTweenManage::PlayerShrinkAnim(&target, to);
    };
    out.hapticSelection = [] { platform::Haptics::Selection(); };
    // Leaving the match silences its sounds; the music plays on.
    out.stopMatchSounds = [] {
        BallGameManage* hub = FindBallGameManage();
        if (BallAudioSourceManage* audio = hub ? hub->audioSourceManage() : nullptr)
            audio->StopAudio();
    };
    // The settings panel's music switch.
    out.playHallBgm = [] {
        BallGameManage* hub = FindBallGameManage();
        if (BallAudioSourceManage* audio = hub ? hub->audioSourceManage() : nullptr)
            audio->PlayBgm(AudioBgmEnum::hall);
    };
    out.stopBgm = [] {
        BallGameManage* hub = FindBallGameManage();
        if (BallAudioSourceManage* audio = hub ? hub->audioSourceManage() : nullptr)
            audio->StopBgm();
    };
}

}  // namespace Korvo::Rondafel
