// The match's effects, animations, sounds and tweens on the real arena module.
#include <gtest/gtest.h>

#include <tuple>

#include "game/arena/ArenaOutlets.h"
#include "game/arena/ArenaPresentation.h"
#include "game/arena/BallAnimatorManage.h"
#include "game/arena/BallAudioSourceManage.h"
#include "game/arena/BallDataSystem.h"
#include "game/arena/BallEffectManage.h"
#include "game/arena/BallGameScene.h"
#include "game/arena/BallInput.h"
#include "game/arena/BallTweenManage.h"
#include "game/arena/ButtonSourceManage.h"
#include "game/arena/VibrationController.h"
#include "platform/audio/AudioSource.h"
#include "platform/device/Haptics.h"
#include "platform/physics/Collider.h"
#include "platform/render/Animator.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Button.h"
#include "support/ArenaModuleFixture.h"

using namespace Korvo::Rondafel;
using platform::Vec3;

namespace {

// Runs the presentation code on the arena module with sounds of known length. Tests start a match
// or call a manager directly, step time with Run, and then count what is visible or audible
// through Active and Playing.
class PresentationTest : public ArenaModuleFixture {
protected:
    void SetUp() override {
        ArenaModuleFixture::SetUp();
        // The outlets are emptied before Install fills them. The other way round, the calls that
        // tests make through the outlets would find nothing there.
        outlets() = {};
        ArenaPresentation::Install(*FindBallGameManage());
        // The finish screen is another subsystem's; a decided match just stays.
        manage = FindBallGameManage();
        audio = manage->audioSourceManage();
        ASSERT_TRUE(audio);
        // One-second clips of silence stand for every sound, so lengths are known.
        clip = platform::AudioClip::Create("second", std::vector<int16_t>(8000, 0), 1, 8000);
        // 8000 mono samples at 8000 per second last one second. All the fields point to this one
        // clip, which the fixture keeps owning.
        for (auto* field :
             {&audio->killAudio, &audio->winAudio, &audio->colliderAudio, &audio->waterAudil,
              &audio->fireAudil, &audio->flyAudil, &audio->buttonAudil, &audio->sprintAudil,
              &audio->goldAudil, &audio->hallBgm})
            *field = clip.get();
    }
    // Steps whole frames, setting the time before each. The small slack stops rounding in the
    // summed time from adding a frame: 0.12 seconds at 0.01 is 12 frames, not 13.
    void Run(float seconds, float dt = 1.0f / 60) {
        for (double end = t + seconds; t < end - 1e-6;) {
            t += dt;
            platform::Time::BeginFrame(dt, t);
            engine->RunFrame();
        }
    }
    // Counts the pooled effect players; the music has its own source, which is not included. Empty
    // slots are skipped.
    int Playing() const {
        int n = 0;
        for (auto& s : audio->audioSources)
            n += s && s->isPlaying();
        return n;
    }
    // Hidden objects stay in the pool for reuse, so the pool's size says nothing about what is
    // showing; the active flag does.
    int Active(EffectEnum e) {
        int n = 0;
        for (auto& obj : manage->effectManage()->effectObjsDict[e])
            n += obj && obj->activeSelf();
        return n;
    }
    BallInput* Ball(int seat) { return manage->ballInputDict.at(seat).get(); }

    BallGameManage* manage = nullptr;
    BallAudioSourceManage* audio = nullptr;
    std::unique_ptr<platform::AudioClip> clip;
};

TEST_F(PresentationTest, SpawnEffectsPoolOnePerBallAndAreReusedOnceHidden) {
    manage->StartMatch();
    BallEffectManage* effects = manage->effectManage();
    ASSERT_TRUE(effects);
    EXPECT_EQ(effects->gameObject()->transform()->parent(), manage->gameScene()->transform());
    // A reference, so the later size check sees the live pool and not a copy from this moment.
    auto& births = effects->effectObjsDict[EffectEnum::Birth];
    ASSERT_EQ(static_cast<int>(births.size()), data->chairsNumber);
    EXPECT_EQ(Active(EffectEnum::Birth), data->chairsNumber);
    float duration = effects->effectDurationDict.at(EffectEnum::Birth);
    EXPECT_GT(duration, 0);
    auto* particles = births[0]->GetComponent<platform::ParticleSystem>();
    EXPECT_TRUE(particles->isPlaying());

    // A little past the duration, so that the effects have been hidden when they are checked.
    Run(duration + 0.05f);
    EXPECT_EQ(Active(EffectEnum::Birth), 0);
    EXPECT_EQ(particles->particleCount(), 0);  // hidden effects keep no particles

    // The first hidden object is taken from the pool, moved to the new place and restarted. The
    // pool must not grow while a hidden one is available.
    platform::GameObject* again = effects->ShowEffect(EffectEnum::Birth, {1, 2, 3});
    EXPECT_EQ(again, births[0].get());
    EXPECT_EQ(again->transform()->position(), Vec3(1, 2, 3));
    EXPECT_TRUE(again->GetComponent<platform::ParticleSystem>()->isPlaying());
    EXPECT_EQ(static_cast<int>(births.size()), data->chairsNumber);
    // Kill has no template: nothing shows, nothing breaks.
    EXPECT_EQ(effects->ShowEffect(EffectEnum::Kill, {0, 0, 0}), nullptr);
}

TEST_F(PresentationTest, EveryMatchStartsWithFreshPools) {
    manage->StartMatch();
    // Marks on the first match's managers: new ones do not carry them, even when they are
    // made where the old ones were freed.
    manage->effectManage()->effectDurationDict[EffectEnum::Colloision] = -1;
    manage->animatorManage()->animHashDict[AnimatorEnum::Idle] = "first match";
    manage->DestroyArena();
    // A few frames let the removal of the arena finish before the managers are looked up again.
    Run(0.1f);
    EXPECT_FALSE(manage->effectManage());  // no arena, no effects
    manage->StartMatch();
    BallEffectManage* second = manage->effectManage();
    ASSERT_TRUE(second);
    ASSERT_TRUE(manage->animatorManage());
    EXPECT_NE(second->effectDurationDict[EffectEnum::Colloision], -1);
    EXPECT_NE(manage->animatorManage()->animHashDict[AnimatorEnum::Idle], "first match");
    // A pool carried over from the first match would show up here as a different count; a fresh
    // one holds one birth effect per ball.
    EXPECT_EQ(static_cast<int>(second->effectObjsDict[EffectEnum::Birth].size()),
              data->chairsNumber);
    EXPECT_EQ(manage->audioSourceManage(), audio);  // the sounds stay with the module
}

TEST_F(PresentationTest, CollisionEffectShowsOncePerContactPoint) {
    manage->StartMatch();
    BallEffectManage* effects = manage->effectManage();
    Vec3 p{0.5f, 0.5f, 1};
    platform::GameObject* first = effects->ShowEffect(EffectEnum::Colloision, p);
    ASSERT_TRUE(first);
    EXPECT_EQ(effects->ShowEffect(EffectEnum::Colloision, p), nullptr);  // the other ball's report
    // A point only 0.01 away counts as another contact. The first effect is still showing, so a
    // second object joins the pool.
    platform::GameObject* elsewhere =
        effects->ShowEffect(EffectEnum::Colloision, {0.5f, 0.5f, 1.01f});
    EXPECT_TRUE(elsewhere && elsewhere != first);
    EXPECT_EQ(effects->effectObjsDict[EffectEnum::Colloision].size(), 2u);

    // Hiding the effect also forgets its contact point. If the point stayed in clnPosDict, a later
    // hit at the same spot would show nothing; now it is accepted and gets the first object back.
    Run(effects->effectDurationDict.at(EffectEnum::Colloision) + 0.05f);
    EXPECT_FALSE(first->activeSelf());
    EXPECT_TRUE(effects->clnPosDict.empty());
    EXPECT_EQ(effects->ShowEffect(EffectEnum::Colloision, p), first);
}

TEST_F(PresentationTest, DashEffectFollowsTheBallScaledByIt) {
    manage->StartMatch();
    BallEffectManage* effects = manage->effectManage();
    BallInput* ball = Ball(2);
    // A scale other than 1 is needed to tell scaled particle systems from unscaled ones.
    ball->transform()->set_localScale({1.6f, 1.6f, 1.6f});
    platform::GameObject* obj = effects->ShowQuicknessEffect(ball->transform());
    ASSERT_TRUE(obj);
    EXPECT_EQ(obj->transform()->parent(), ball->transform());
    EXPECT_TRUE(obj->activeSelf());
    EXPECT_EQ(obj->transform()->localScale(), Vec3::one());
    auto systems = obj->GetComponentsInChildren<platform::ParticleSystem>(true);
    ASSERT_GE(systems.size(), 2u);
    ASSERT_EQ(effects->quickness.size(), systems.size());
    // The first system keeps its authored scale, and the loop below expects the others at their
    // authored scale times the ball's 1.6.
    EXPECT_EQ(systems[0]->transform()->localScale(), effects->quickness[0]);
    for (size_t i = 1; i < systems.size(); ++i) {
        Vec3 want = effects->quickness[i] * 1.6f;
        EXPECT_NEAR((systems[i]->transform()->localScale() - want).magnitude(), 0, 1e-5f) << i;
    }
    // Hidden by the ball, then reused for a smaller one with its authored scales.
    obj->SetActive(false);
    BallInput* small = Ball(3);
    // The scales must be worked out from the stored authored values each time. Multiplying what
    // the object already has would leave the systems 1.6 times too large on this ball of scale 1.
    EXPECT_EQ(effects->ShowQuicknessEffect(small->transform()), obj);
    for (size_t i = 1; i < systems.size(); ++i)
        EXPECT_NEAR((systems[i]->transform()->localScale() - effects->quickness[i]).magnitude(), 0,
                    1e-5f);
}

TEST_F(PresentationTest, HitAnimationByStrikerAngle) {
    manage->StartMatch();
    BallAnimatorManage* anim = manage->animatorManage();
    BallInput* ball = Ball(1);
    platform::Animator* person = ball->personAnimator.get();
    ASSERT_TRUE(person);
    Vec3 at = ball->transform()->position();
    Vec3 right = at + Vec3{0.5f, 0, 0}, left = at - Vec3{0.5f, 0, 0};
    struct Case {
        float angle;
        Vec3 contact;
        const char* state;
    };
    // Below 20 degrees the hit is from the front, from 20 up to 90 from a side, and from 90 up to
    // 180 from behind. The contact point matters in the middle band alone, where it picks left or
    // right.
    for (const Case& c : {Case{0, right, "Hit_Front"}, Case{19.99f, left, "Hit_Front"},
                          Case{20, right, "Hit_Right"}, Case{20, left, "Hit_Left"},
                          Case{89.99f, right, "Hit_Right"}, Case{90, right, "Hit_Behind"},
                          Case{179.9f, left, "Hit_Behind"}}) {
        // Starting from Idle each time makes sure the state read afterwards comes from this case
        // and not from the one before.
        person->Play("Idle");
        anim->PlayHitAnim(ball, person, c.contact, c.angle);
        EXPECT_EQ(person->currentState(), c.state) << c.angle;
    }
    // At exactly 180 no hit state is played, so the character stays in Idle.
    person->Play("Idle");
    anim->PlayHitAnim(ball, person, right, 180);
    EXPECT_EQ(person->currentState(), "Idle");
    // Every character knows every state by its name.
    for (int i = 0; i < kAnimatorEnumCount; ++i)
        EXPECT_TRUE(person->HasState(anim->animHashDict.at(static_cast<AnimatorEnum>(i)))) << i;
}

TEST_F(PresentationTest, SoundPoolGrowsToTheOverlapAndReusesFinishedPlayers) {
    // Five kills at once: three copies of the clip sound, the newest in place of the oldest
    // (whose player is taken again).
    for (int i = 0; i < 5; ++i)
        audio->PlayAudio(AudioSourceEnum::kill, false);
    EXPECT_EQ(Playing(), platform::AudioSource::kMaxCopiesPerClip);
    // The first three kills take three players. The fourth finds them all busy, so a fourth is
    // made and the oldest copy stops. The fifth takes that freed player and stops the second copy,
    // which leaves four players with three sounding.
    EXPECT_EQ(audio->audioSources.size(), 4u);
    Run(1.1f);
    EXPECT_EQ(Playing(), 0);
    audio->PlayAudio(AudioSourceEnum::gold, false);
    // All players are idle by now, so the first in the pool is used again and none is added.
    EXPECT_EQ(audio->audioSources.size(), 4u);
    EXPECT_EQ(audio->audioSources[0]->clip.get(), audio->goldAudil.get());
    EXPECT_TRUE(audio->audioSources[0]->isPlaying());

    audio->PlayAudio(AudioSourceEnum::win, true);  // a looping one keeps its player
    // Two seconds outlast the one-second gold sound, so the single player still running is the
    // looping one.
    Run(2);
    EXPECT_EQ(Playing(), 1);
    audio->StopAudio();
    EXPECT_EQ(Playing(), 0);
}

TEST_F(PresentationTest, SoundSettingOffSilencesEffectsButNotTheMusic) {
    prefs->set_isOnSound(false);
    audio->PlayBgm(AudioBgmEnum::hall);
    audio->PlayAudio(AudioSourceEnum::kill, false);
    // The music is playing at this point, but Playing does not count its source.
    EXPECT_EQ(Playing(), 0);
    ASSERT_TRUE(audio->bgmSources);
    EXPECT_TRUE(audio->bgmSources->isPlaying() && audio->bgmSources->loop);
    // Three times the clip's length, so music that did not loop would have ended.
    Run(3);
    EXPECT_TRUE(audio->bgmSources->isPlaying());
    prefs->set_isOnSound(true);
    audio->PlayAudio(AudioSourceEnum::kill, false);
    // The setting is read when a sound is asked for. The kill refused earlier is not made up for,
    // so one player sounds and not two.
    EXPECT_EQ(Playing(), 1);
    audio->StopBgm();
    EXPECT_FALSE(audio->bgmSources->isPlaying());
}

TEST_F(PresentationTest, TheSettingsMusicSwitchStopsAndRestartsTheHallMusic) {
    outlets().playHallBgm();
    ASSERT_TRUE(audio->bgmSources);
    EXPECT_TRUE(audio->bgmSources->isPlaying());
    EXPECT_EQ(audio->bgmSources->clip.get(), clip.get());
    // Stopping keeps the source itself, so the same pointer can be checked again and the music
    // restarted.
    outlets().stopBgm();
    EXPECT_FALSE(audio->bgmSources->isPlaying());
    outlets().playHallBgm();
    EXPECT_TRUE(audio->bgmSources->isPlaying());
}

TEST_F(PresentationTest, FallPlaysTheSurfacesSoundAndEffect) {
    for (bool water : {true, false}) {
        manage->StartMatch();
        // The surface is set by hand, since the map is drawn at random and the test needs both
        // kinds.
        manage->gameScene()->isWater = water;
        // Silences whatever is still sounding, so that what is heard below was started by the
        // fall.
        audio->StopAudio();
        auto* die = manage->gameScene()->dieCollider->GetComponent<platform::Collider>();
        platform::Clock::Advance(platform::TimeSpan::FromSeconds(1));
        Ball(0)->OnTriggerEnter(die);
        EXPECT_EQ(Active(water ? EffectEnum::Water : EffectEnum::Magma), 1) << water;
        EXPECT_EQ(Active(water ? EffectEnum::Magma : EffectEnum::Water), 0) << water;
        bool heard = false;
        for (auto& s : audio->audioSources)
            heard |= s->isPlaying() &&
                     s->clip.get() == (water ? audio->waterAudil.get() : audio->fireAudil.get());
        EXPECT_TRUE(heard) << water;
        // The next round builds a new arena with new pools, so its counts do not include this
        // round's effect.
        manage->DestroyArena();
        Run(0.1f);
    }
}

TEST_F(PresentationTest, ScaleAnimationsOvershootThenSettle) {
    platform::GameObject* obj = platform::GameObject::Create("Ball");
    platform::Transform* tr = obj->transform();
    using Anim = void (*)(platform::Transform*, Vec3);
    // The factor is the peak relative to the target, followed by the times to reach it and to
    // settle. Expanding to 2 peaks at 2 * 1.3 = 2.6 after 0.12 seconds; shrinking dips to 2 * 0.8
    // = 1.6 after 0.08.
    for (auto [anim, factor, first, second] :
         {std::tuple<Anim, float, float, float>{BallTweenManage::PlayExpandAnim, 1.3f, 0.12f,
                                                0.07f},
          {BallTweenManage::PlayerShrinkAnim, 0.8f, 0.08f, 0.05f}}) {
        tr->set_localScale(Vec3::one());
        anim(tr, {2, 2, 2});
        // Steps of 0.01 make the phase end on a frame, where the peak can be read. At 60 frames
        // per second 0.12 seconds would fall between two frames.
        Run(first, 0.01f);
        EXPECT_NEAR(tr->localScale().x, 2 * factor, 0.02f);
        // Two extra frames carry the tween past its end, so the target can be checked with a much
        // tighter tolerance than the peak.
        Run(second + 0.02f, 0.01f);
        EXPECT_NEAR(tr->localScale().x, 2, 1e-4f);
    }
}

TEST_F(PresentationTest, EveryButtonOfAWindowClicksAndTogglesClickWhenSwitchedOn) {
    platform::GameObject* window = platform::GameObject::Create("Window", nullptr, true);
    platform::GameObject* hidden =
        platform::GameObject::Create("Hidden", window->transform(), true);
    // The button sits under an inactive object, so it gets its click only if the search for
    // buttons covers hidden children.
    hidden->SetActive(false);
    auto* button = platform::GameObject::Create("Button", hidden->transform(), true)
                       ->AddComponent<platform::Button>();
    auto* toggle = platform::GameObject::Create("Toggle", window->transform(), true)
                       ->AddComponent<platform::Toggle>();
    // Added after the button and the toggle exist, and given a few frames to attach itself to
    // them.
    window->AddComponent<ButtonSourceManage>();
    Run(0.05f);
    button->onClick.Invoke();
    EXPECT_EQ(Playing(), 1);
    toggle->set_isOn(false);
    EXPECT_EQ(Playing(), 1);
    toggle->set_isOn(true);
    // No frames run between the clicks, so the first is still sounding and the number of players
    // equals the number of clicks.
    EXPECT_EQ(Playing(), 2);
    EXPECT_EQ(audio->audioSources[0]->clip.get(), audio->buttonAudil.get());
}

TEST_F(PresentationTest, HapticsCountPulses) {
    // The counts are shared by the whole process, so pulses from earlier tests must be cleared
    // first.
    platform::Haptics::ResetCounts();
    auto* vibration = platform::GameObject::Create("V")->AddComponent<VibrationController>();
    EXPECT_EQ(VibrationController::instance, vibration);
    EXPECT_TRUE(platform::Haptics::isInitialized());
    vibration->Impact();  // off unless asked for
    EXPECT_EQ(platform::Haptics::totalCount(), 0);
    vibration->vibrate = true;
    vibration->Impact();
    EXPECT_EQ(platform::Haptics::count(platform::Haptics::Pulse::LightImpact), 1);
    outlets().hapticSelection();
    EXPECT_EQ(platform::Haptics::count(platform::Haptics::Pulse::Selection), 1);
    // The shared pointer must be cleared along with the object, or later callers would reach a
    // destroyed controller. The frames that follow give the removal time to happen.
    platform::Destroy(vibration->gameObject());
    Run(0.02f);
    EXPECT_EQ(VibrationController::instance, nullptr);
}

}  // namespace
