// The authored tweens, the spin and the intro on a live engine.
#include <gtest/gtest.h>

#include "game/screens/DoMove.h"
#include "game/screens/DoRotation.h"
#include "game/screens/DoScale.h"
#include "game/screens/Rotate.h"
#include "game/screens/TweenExtensions.h"
#include "platform/core/GameObject.h"
#include "platform/core/RectTransform.h"
#include "support/EngineFixture.h"

namespace {

using namespace Korvo::Rondafel;
using platform::GameObject;
using platform::Vec3;

class TweenComponentsTest : public testing_support::EngineFixture {
protected:
    // The component is configured before it is enabled, as a template's fields are.
    template <typename T>
    T* Make(std::function<void(T&)> setup, bool rect = false) {
        GameObject* g = GameObject::Create("Tweened", nullptr, rect);
        // Adding a component to an active object would enable it at once with its default fields.
        // The object is therefore switched off first, and switching it on after setup starts the
        // tween with the configured values.
        g->SetActive(false);
        T* t = g->AddComponent<T>();
        setup(*t);
        g->SetActive(true);
        return t;
    }
};

TEST_F(TweenComponentsTest, AScaleRunsItsTimeAndReportsItsSteps) {
    int started = 0, steps = 0, completed = 0;
    auto* s = Make<DoScale>([&](DoScale& d) {
        d.time = 0.5f;
        d.endValue = {2, 2, 2};
        d.onStart.Add([&] { ++started; });
        d.onUpdate.Add([&] { ++steps; });
        d.onComplete.Add([&] { ++completed; });
    });
    // No frame has run since Make returned, so the start event was raised by the enabling itself.
    EXPECT_EQ(started, 1);  // at once
    Advance(0.6f);
    EXPECT_NEAR(s->transform()->localScale().x, 2, 1e-4);
    EXPECT_GT(steps, 10);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(s->anim);  // forgotten once complete
    // The lookup finds the component, not the running animation, so it still answers after the
    // animation has been let go.
    EXPECT_EQ(TweenExtensions::GetTween(s->transform()), s);
    EXPECT_EQ(TweenExtensions::GetTweens(s->transform()).size(), 1u);
}

TEST_F(TweenComponentsTest, LoopCountZeroRepeatsForever) {
    auto* s = Make<DoScale>([](DoScale& d) {
        d.time = 0.1f;
        d.endValue = {2, 2, 2};
        d.loop = true;
        d.loopCount = 0;
    });
    // Enabling rewrites a count of 0 to -1, so code that reads loopCount later must not expect the
    // authored value.
    EXPECT_EQ(s->loopCount, -1);
    // Three seconds is thirty times the 0.1 second length, so a tween that ended after any small
    // number of rounds would be gone by now.
    Advance(3);
    ASSERT_TRUE(s->anim);
    EXPECT_TRUE(s->anim->IsPlaying());
    // An endless tween never completes by itself, so Stop is what releases it here.
    s->Stop();
    EXPECT_FALSE(s->anim);
}

TEST_F(TweenComponentsTest, NotPlayingOnAwakeWaitsForPlayAndAppliesTheStartValue) {
    auto* m = Make<DoMove>(
        [](DoMove& d) {
            d.time = 0.2f;
            d.playOnAwake = false;
            d.itsLocation = false;
            d.startValue = {-100, 0, 0};
            d.endValue = {100, 50, 0};
        },
        true);
    auto* rect = dynamic_cast<platform::RectTransform*>(m->transform());
    // The start value is in place before Play is called, so a waiting object already stands where
    // its move will begin.
    EXPECT_EQ(rect->anchoredPosition3D(), (Vec3{-100, 0, 0}));
    Advance(0.5f);
    EXPECT_EQ(rect->anchoredPosition3D(), (Vec3{-100, 0, 0}));  // paused
    m->Play();
    Advance(0.3f);
    EXPECT_NEAR(rect->localPosition().x, 100, 1e-3);
    EXPECT_NEAR(rect->localPosition().y, 50, 1e-3);
    // A move needs a rectangle.
    auto* plain = Make<DoMove>([](DoMove& d) { d.time = 1; });
    // Made without the rect argument, the object has a plain Transform, and the move declines to
    // create an animation instead of failing.
    EXPECT_FALSE(plain->anim);
}

TEST_F(TweenComponentsTest, RotationsAndTheSpin) {
    auto* r = Make<DoRotation>([](DoRotation& d) {
        d.time = 0.2f;
        d.space = GameTweenBase::Space::World;
        d.endValue = {0, 90, 0};
    });
    auto* spin = GameObject::Create("Spin")->AddComponent<Rotate>();
    // The angles are set before the first frame because the spin reads its starting point then.
    // Set later, the 10 degrees would be missing from the sum below.
    spin->transform()->set_eulerAngles({0, 10, 0});
    Frame();  // the spin starts from its own angles
    Advance(1.0f);
    EXPECT_NEAR(r->transform()->eulerAngles().y, 90, 0.01);
    // The spin has turned for the single frame above plus one second, hence 1 + 1/60. The
    // tolerance of 2 degrees allows for how the second divides into frames.
    EXPECT_NEAR(spin->angle.y, 10 + Rotate::kDegreesPerSecond * (1.0f + 1.0f / 60), 2);
    r->gameObject()->SetActive(false);
    EXPECT_FALSE(r->anim);
}

}  // namespace
