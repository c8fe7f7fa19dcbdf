/*
 * Fills the hub's presentation outlets with lambdas that turn the match's strings and ball
 * references into calls on the effect, animation and audio managers. Those that need a manager
 * capture a reference to the hub and look the manager up on each call through three small helpers,
 * so a missing one is passed over. Tweens and haptics are called directly and need no hub.
 */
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

using Hub = platform::Ref<BallGameManage>;

// Folds the hub test into the result, so a caller checks one pointer for both cases.
BallEffectManage* Effects(const Hub& hub) {
    return hub ? hub->effectManage() : nullptr;
}

BallAnimatorManage* Animations(const Hub& hub) {
    return hub ? hub->animatorManage() : nullptr;
}

BallAudioSourceManage* Audio(const Hub& hub) {
    return hub ? hub->audioSourceManage() : nullptr;
}

}  // namespace

void ArenaPresentation::Install(BallGameManage& owner) {
    ArenaOutlets& out = owner.outlets;
    const Hub hub = &owner;
    out.playEffect = [hub](const char* effect, platform::Vec3 position) {
        EffectEnum e;
        // The variable e starts uninitialised and is used only once the path has been recognised;
        // the message substitutes an empty text for a null path.
        if (!BallEffectManage::FromTemplatePath(effect, e)) {
            platform::Log::Warning(std::string("no effect kind for ") + (effect ? effect : ""));
            return;
        }
        if (BallEffectManage* effects = Effects(hub)) effects->ShowEffect(e, position);
    };
    out.showQuickness = [hub](BallInput& ball, bool show) {
        // Hiding only deactivates the object stored on the ball, so it works without an effect
        // manager; showing stores whatever object the manager returns, for the next hide.
        if (!show) {
            if (ball.quicknessEffectObj) ball.quicknessEffectObj->SetActive(false);
            return;
        }
        if (BallEffectManage* effects = Effects(hub))
            ball.quicknessEffectObj = effects->ShowQuicknessEffect(ball.transform());
    };
    out.playSound = [hub](const char* clip) {
        AudioSourceEnum e;
        BallAudioSourceManage* audio = Audio(hub);
        // An unknown clip name is dropped without a warning, unlike an unknown effect.
        if (audio && BallAudioSourceManage::FromName(clip, e)) audio->PlayAudio(e, false);
    };
    out.playPersonAnim = [hub](BallInput& ball, const char* state) {
        AnimatorEnum e;
        BallAnimatorManage* animations = Animations(hub);
        if (animations && BallAnimatorManage::FromName(state, e))
            animations->PlayAnim(ball.personAnimator.get(), e);
    };
    out.playHitAnim = [hub](BallInput& ball, platform::Vec3 contact, float strikerAngle) {
        // The ball goes along with its animator because the side of a hit is judged from the
        // ball's position.
        if (BallAnimatorManage* animations = Animations(hub))
            animations->PlayHitAnim(&ball, ball.personAnimator.get(), contact, strikerAngle);
    };
    out.scaleAnim = [](platform::Transform& target, float scale, bool expand) {
        // The scale is uniform: 0.5 becomes the target (0.5, 0.5, 0.5).
        platform::Vec3 to{scale, scale, scale};
        if (expand)
            BallTweenManage::PlayExpandAnim(&target, to);
        else
            BallTweenManage::PlayerShrinkAnim(&target, to);
    };
    out.hapticSelection = [] { platform::Haptics::Selection(); };
    // Leaving the match silences its sounds; the music plays on.
    out.stopMatchSounds = [hub] {
        if (BallAudioSourceManage* audio = Audio(hub)) audio->StopAudio();
    };
    // The settings panel's music switch.
    out.playHallBgm = [hub] {
        if (BallAudioSourceManage* audio = Audio(hub)) audio->PlayBgm(AudioBgmEnum::hall);
    };
    out.stopBgm = [hub] {
        if (BallAudioSourceManage* audio = Audio(hub)) audio->StopBgm();
    };
}

}  // namespace Korvo::Rondafel
