/*
 * Checks the tween shortcuts against exact numbers by creating tweens on live objects, advancing
 * the engine in fixed 0.02 s steps and reading the transforms back. Time is part of each
 * expectation: a value is sampled halfway or just past the end, so durations and sampling points
 * have to be changed together. Tweens that finish or are killed go away, which is why the tests
 * hold a Ref where they look at a tween afterwards. Callbacks write to local logs and counters,
 * which show their order as well as their number.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/tween/TweenShortcuts.h"
#include "support/EngineFixture.h"

namespace platform {
namespace {

constexpr float kStep = 0.02f;  // one physics step per frame

class TweenTest : public testing_support::EngineFixture {};

void ExpectVec(Vec3 a, Vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// A graphic as the UI toolkit would plug it in.
struct FakeImage : Component, IFadeTarget, IFillTarget {
    float a = 1, fill = 0;
    float alpha() const override { return a; }
    void set_alpha(float v) override { a = v; }
    float fillAmount() const override { return fill; }
    void set_fillAmount(float v) override { fill = v; }
};

TEST_F(TweenTest, ShortcutsReachTheirEndValues) {
    GameObject* parent = GameObject::Create("Parent");
    // The parent sits at x = 10 so that world and local positions differ: DOMove has to end at
    // world (1, 2, 3), not at that offset from the parent.
    parent->transform()->set_position({10, 0, 0});
    GameObject* g = GameObject::Create("G", parent->transform());
    Transform* t = g->transform();
    GameObject* ui = GameObject::Create("UI", nullptr, true);
    auto* rect = static_cast<RectTransform*>(ui->transform());
    auto* image = ui->AddComponent<FakeImage>();

    DOMove(t, {1, 2, 3}, 1);
    DOScale(t, 2, 0.5f);
    DORotate(t, {0, 90, 0}, 1);
    DOAnchorPos(rect, {100, -50}, 1);
    DOFade(image, 0, 1);
    DOFillAmount(image, 0.75f, 1);
    // At 0.5 s the scale tween has just ended while the one-second fade is still on its way, so
    // both a finished and a running tween are seen.
    Advance(0.5f, kStep);
    ExpectVec(t->localScale(), {2, 2, 2});
    EXPECT_GT(image->a, 0);
    // This makes 1.1 s in all, a few frames past the longest duration, so rounding in the step sum
    // can't leave a tween one frame short.
    Advance(0.6f, kStep);
    ExpectVec(t->position(), {1, 2, 3});
    // Rotations are compared by the angle between them, because a quaternion and its negative
    // describe the same rotation and would differ by component.
    EXPECT_NEAR(Quat::Angle(t->rotation(), Quat::Euler(0, 90, 0)), 0, 0.05f);
    EXPECT_NEAR(rect->anchoredPosition().x, 100, 1e-3f);
    EXPECT_NEAR(rect->anchoredPosition().y, -50, 1e-3f);
    EXPECT_NEAR(image->a, 0, 1e-6f);
    EXPECT_NEAR(image->fill, 0.75f, 1e-6f);
    EXPECT_EQ(Tweens::TotalPlayingTweens(), 0) << "finished tweens are killed";

    // Local moves and additive local rotation.
    DOLocalMove(t, {0, 1, 0}, 0.2f);
    // The duration is shorter than one frame, so the tween has to reach its end in a single step.
    DOLocalRotate(t, {0, 0, 0}, 0.01f);
    Advance(0.1f, kStep);
    t->set_localRotation(Quat::identity());
    // Linear easing makes the halfway value easy to work out: 0.1 s of 0.2 s gives 135 of 270
    // degrees. The shortest way would turn 90 degrees backwards and be at -45 instead.
    DOLocalRotate(t, {0, 270, 0}, 0.2f, RotateMode::LocalAxisAdd)->SetEase(Ease::Linear);
    Advance(0.1f, kStep);
    EXPECT_NEAR(Quat::Angle(t->localRotation(), Quat::Euler(0, 135, 0)), 0, 1.0f)
        << "the additive rotation goes the long way round, not the shortest";
    Advance(0.2f, kStep);
    ExpectVec(t->localPosition(), {0, 1, 0});
    EXPECT_NEAR(Quat::Angle(t->localRotation(), Quat::Euler(0, 270, 0)), 0, 0.05f);
}

TEST_F(TweenTest, EasingsStartAtZeroEndAtOneAndDefaultToOutQuad) {
    // Walks the enum by number, so it covers the eases whose values lie between Linear and
    // InOutBounce; one placed outside that range would go untested.
    for (int e = static_cast<int>(Ease::Linear); e <= static_cast<int>(Ease::InOutBounce); ++e) {
        EXPECT_NEAR(Evaluate(static_cast<Ease>(e), 0), 0, 1e-5f) << e;
        EXPECT_NEAR(Evaluate(static_cast<Ease>(e), 1), 1, 1e-5f) << e;
        // A formula with a special case for the exact ends could jump right beside them.
        // Exponential easing, 2^(10(t-1)), gives about 0.001 at 0, too much for the exact check
        // above but well within this one.
        EXPECT_NEAR(Evaluate(static_cast<Ease>(e), 1e-4f), 0, 0.02f) << e << " is continuous at 0";
        EXPECT_NEAR(Evaluate(static_cast<Ease>(e), 1 - 1e-4f), 1, 0.02f) << e << " at 1";
    }
    struct Mid {
        Ease ease;
        float t, expected;
    };
    // The values follow from the usual formulas: OutQuad at 0.5 is 1 - 0.5² = 0.75, InOutQuad at
    // 0.25 is 2 · 0.25² = 0.125, and InExpo at 0.5 is 2^-5 = 0.03125.
    for (Mid m : {Mid{Ease::Linear, 0.3f, 0.3f}, Mid{Ease::InQuad, 0.5f, 0.25f},
                  Mid{Ease::OutQuad, 0.5f, 0.75f}, Mid{Ease::InOutQuad, 0.25f, 0.125f},
                  Mid{Ease::InOutCubic, 0.5f, 0.5f}, Mid{Ease::InCubic, 0.5f, 0.125f},
                  Mid{Ease::OutSine, 0.5f, 0.70711f}, Mid{Ease::InExpo, 0.5f, 0.03125f}})
        EXPECT_NEAR(Evaluate(m.ease, m.t), m.expected, 1e-4f) << static_cast<int>(m.ease);
    EXPECT_GT(Evaluate(Ease::OutBack, 0.7f), 1) << "back overshoots";
    EXPECT_LT(Evaluate(Ease::InBack, 0.2f), 0);

    Transform* t = GameObject::Create("G")->transform();
    DOMoveX(t, 1, 1);
    // Halfway, linear would give 0.5 and in-quad 0.25, so 0.75 tells out-quad apart from both.
    Advance(0.5f, kStep);
    EXPECT_NEAR(t->position().x, 0.75f, 1e-3f) << "the default ease is out-quad";
}

TEST_F(TweenTest, SequencesAppendJoinInsertAndCallBackInOrder) {
    Transform* t = GameObject::Create("Ball")->transform();
    Transform* other = GameObject::Create("Other")->transform();
    std::vector<std::string> log;
    Sequence* s = Tweens::NewSequence();
    s->Append(DOScale(t, 1.3f, 0.2f)->SetEase(Ease::Linear));
    // Join starts with the tween appended last, at 0, and being longer it moves the end of the
    // sequence from 0.2 to 0.4.
    s->Join(DOMoveX(other, 4, 0.4f)->SetEase(Ease::Linear));
    s->Append(DOScale(t, 1.0f, 0.2f)->SetEase(Ease::Linear));  // after the join: at 0.4
    s->AppendInterval(0.2f);
    s->AppendCallback([&] { log.push_back("callback@" + std::to_string(Time::time())); });
    // Insert takes an absolute time and ends at 0.2, inside the sequence, so the length stays 0.4
    // + 0.2 + 0.2 = 0.8.
    s->Insert(0.1f, DOMoveY(other, 1, 0.1f)->SetEase(Ease::Linear));
    s->OnComplete([&] { log.push_back("complete"); });
    EXPECT_NEAR(s->Duration(), 0.8f, 1e-5f);
    Advance(0.2f, kStep);
    EXPECT_NEAR(t->localScale().x, 1.3f, 1e-3f);
    EXPECT_NEAR(other->position().x, 2, 1e-3f) << "the joined move runs alongside";
    EXPECT_NEAR(other->position().y, 1, 1e-3f) << "the inserted move ran at 0.1-0.2";
    Advance(0.2f, kStep);
    EXPECT_NEAR(t->localScale().x, 1.3f, 1e-3f) << "the second scale waits for the join";
    // At 0.5 s the second scale is halfway from 1.3 to 1.0, which is 1.15. Had it taken its start
    // value when it was created, it would run from 1 to 1 and show no movement.
    Advance(0.1f, kStep);
    EXPECT_NEAR(t->localScale().x, 1.15f, 1e-3f) << "and starts from where the first ended";
    Advance(0.5f, kStep);
    EXPECT_NEAR(t->localScale().x, 1.0f, 1e-4f);
    ASSERT_EQ(log.size(), 2u);
    // A starts-with test: rfind at position 0 matches only there. The digits after 0.8 are left
    // open because the clock is a sum of float steps.
    EXPECT_EQ(log[0].rfind("callback@0.8", 0), 0u) << log[0];
    EXPECT_EQ(log[1], "complete");
}

TEST_F(TweenTest, CompleteJumpsToTheEndKillStopsWhereItIs) {
    Transform* a = GameObject::Create("A")->transform();
    Transform* b = GameObject::Create("B")->transform();
    std::vector<std::string> log;
    DOMoveX(a, 10, 1)->OnComplete([&] { log.push_back("a complete"); })->OnKill([&] {
        log.push_back("a kill");
    });
    // Held as a Ref because the tween is killed below, and the Ref can then be tested for null
    // where a raw pointer would dangle.
    Ref<Tween> tb =
        DOMoveX(b, 10, 1)->SetEase(Ease::Linear)->OnComplete([&] { log.push_back("b complete"); });
    tb->OnKill([&] { log.push_back("b kill"); });
    Advance(0.5f, kStep);
    // Completing also kills, so both of a's callbacks run, in that order; killing b leaves out its
    // completion callback and leaves x at the halfway 5.
    EXPECT_EQ(DOComplete(a), 1);
    EXPECT_EQ(DOKill(b), 1);
    EXPECT_FLOAT_EQ(a->position().x, 10);
    EXPECT_NEAR(b->position().x, 5, 1e-3f);
    EXPECT_FALSE(tb) << "a killed tween reads null";
    Advance(0.6f, kStep);
    EXPECT_NEAR(b->position().x, 5, 1e-3f);
    EXPECT_EQ(log, (std::vector<std::string>{"a complete", "a kill", "b kill"}));

    // Completing a target reaches the sequence that scales it (the grow-after-kill pulse).
    a->set_localScale({1, 1, 1});
    Sequence* s = Tweens::NewSequence();
    s->Append(DOScale(a, 1.3f, 0.12f))->Append(DOScale(a, 1.1f, 0.07f));
    // Only 0.04 s of the first 0.12 s scale has passed, so completing has to run through the
    // second scale too and end at 1.1, not at 1.3.
    Frames(2, kStep);
    EXPECT_EQ(DOComplete(a), 1);
    EXPECT_NEAR(a->localScale().x, 1.1f, 1e-5f);
    EXPECT_FALSE(Tweens::IsTweening(a));
    // Complete on a tween that has not started yet starts it and ends it.
    DOMoveZ(a, 3, 1)->SetDelay(5);
    Tweens::Complete(a);
    EXPECT_FLOAT_EQ(a->position().z, 3);
}

TEST_F(TweenTest, LoopsRestartYoyoIncrementalAndEndless) {
    struct Case {
        LoopType type;
        int loops;
        float expectedEnd;
    };
    // An even number of yoyo loops ends back at the start and an odd number at the target;
    // incremental loops add up, so three loops of 1 end at 3.
    const Case cases[] = {{LoopType::Restart, 3, 1},
                          {LoopType::Yoyo, 2, 0},
                          {LoopType::Yoyo, 3, 1},
                          {LoopType::Incremental, 3, 3}};
    std::vector<Transform*> targets;
    std::vector<int> steps(std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        targets.push_back(GameObject::Create("G")->transform());
        // The lambda copies i, since the loop variable is gone when the callback runs, but refers
        // to steps, which outlives the tweens' run and is never resized.
        DOMoveX(targets[i], 1, 0.2f)
            ->SetLoops(cases[i].loops, cases[i].type)
            ->OnStepComplete([&steps, i] { ++steps[i]; });
    }
    // Halfway through the second 0.2 s loop. Out-quad puts the incremental tween at 1 + 0.75 =
    // 1.75.
    Advance(0.3f, kStep);
    std::vector<float> mid;
    for (Transform* t : targets)
        mid.push_back(t->position().x);
    Advance(1.0f, kStep);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        EXPECT_NEAR(targets[i]->position().x, c.expectedEnd, 1e-4f) << static_cast<int>(c.type);
        EXPECT_EQ(steps[i], c.loops);
        if (c.type == LoopType::Yoyo) {
            EXPECT_LT(mid[i], 1) << "on its way back";
        }
        if (c.type == LoopType::Incremental) {
            EXPECT_GT(mid[i], 1) << "the second loop carries on";
        }
    }
    Transform* t = GameObject::Create("G")->transform();
    Ref<Tween> endless = DOMoveX(t, 1, 0.2f)->SetLoops(-1, LoopType::Yoyo);
    // 10.1 s is 50 full loops and half of a forward one, where out-quad gives 0.75; the tolerance
    // accepts 0.2 to 0.8.
    Advance(10.1f, kStep);
    EXPECT_TRUE(endless && endless->IsPlaying());
    EXPECT_NEAR(t->position().x, 0.5f, 0.3f);
}

TEST_F(TweenTest, DelayPausedCreationRealtimeAndTargetDeath) {
    GameObject* g = GameObject::Create("G");
    Transform* t = g->transform();
    bool started = false;
    // The delay comes before the duration, so the move runs from 0.5 to 1.0 s; the checks at 0.4
    // and 1.4 s lie on either side.
    DOMoveX(t, 1, 0.5f)->SetDelay(0.5f)->OnStart([&] { started = true; });
    Advance(0.4f, kStep);
    EXPECT_FALSE(started);
    EXPECT_EQ(t->position().x, 0);
    Advance(1.0f, kStep);
    EXPECT_TRUE(started);
    EXPECT_FLOAT_EQ(t->position().x, 1);

    Tween* paused = DOMoveY(t, 1, 0.2f);
    // Paused before any frame has run, so y must stay at exactly 0.
    paused->Pause();
    Advance(0.5f, kStep);
    EXPECT_EQ(t->position().y, 0) << "created paused, it waits";
    paused->Play();
    Advance(0.5f, kStep);
    EXPECT_FLOAT_EQ(t->position().y, 1);

    Time::set_timeScale(0);
    DOMoveZ(t, 1, 0.2f)->SetUpdate(true);
    // The counterpart without SetUpdate(true): it follows game time and must not move during the
    // same frames.
    DOScale(t, 3, 0.2f);
    Frames(25, kStep);  // game time stands still
    EXPECT_FLOAT_EQ(t->position().z, 1) << "a real-time tween runs while the game is paused";
    EXPECT_FLOAT_EQ(t->localScale().x, 1);
    Time::set_timeScale(1);

    Ref<Tween> move = DOMoveX(t, 5, 1);
    Sequence* s = Tweens::NewSequence();
    // SetTarget applies to the sequence, not to the move inside it. With another object as its
    // target, the sequence isn't tied to g itself, so the nested move has to cope with g's death.
    s->Append(DOMoveY(t, 5, 1))->SetTarget(GameObject::Create("Owner"));
    Frames(2, kStep);
    Destroy(g);
    Frames(3, kStep);
    EXPECT_FALSE(move) << "the tween died with its target";
    EXPECT_FALSE(Tweens::IsTweening(t));
    Advance(1.0f, kStep);  // the sequence's setter no longer touches the freed transform
}

}  // namespace
}  // namespace platform
