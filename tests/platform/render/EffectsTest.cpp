/*
 * Checks particles, animations, trails and meshes by stepping simulated frames and comparing
 * counts, ages and positions with values worked out from the frame length. The scene tests create
 * an object, add the component, set its public fields and then let frames pass; the component does
 * its work in those frames. The mesh tests need no scene and look at the built geometry directly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/core/GameObject.h"
#include "platform/render/Animator.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TrailRenderer.h"
#include "support/EngineFixture.h"

using namespace platform;

namespace {

class EffectsTest : public testing_support::EngineFixture {};

// A system that neither plays on its own nor holds particles yet.
ParticleSystem* StoppedSystem() {
    // A new system starts playing by itself, so it is stopped and emptied here; tests then decide
    // through Play or Emit when particles appear.
    auto* ps = GameObject::Create("fx")->AddComponent<ParticleSystem>();
    ps->Stop();
    ps->Clear();
    return ps;
}

TEST_F(EffectsTest, BurstsAndRateFollowTheDurationAndStopWhenItEndsOnce) {
    ParticleSystem* ps = StoppedSystem();
    ps->main.duration = 1;
    ps->main.loop = false;
    ps->main.startLifetime = 0.5f;
    ps->emission.rateOverTime = 0;
    // Each burst is a time and a count: 20 at the start and 5 at half a second. With the rate at
    // 0, nothing else is born.
    ps->emission.bursts = {{0, 20}, {0.5f, 5}};
    ps->Play();
    Frame(0.1f);
    EXPECT_EQ(ps->particleCount(), 20);
    Advance(0.5f, 0.1f);  // the second burst; the first has lived out its life
    EXPECT_EQ(ps->particleCount(), 5);
    // At 0.6 s the duration of 1 is not over yet. One second later both the duration and the last
    // particles' lives have ended, and the system stops by itself.
    EXPECT_TRUE(ps->isPlaying());
    Advance(1.0f, 0.1f);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_FALSE(ps->isEmitting());
}

TEST_F(EffectsTest, LoopingSystemKeepsEmittingUntilStoppedAndClearEmptiesIt) {
    auto* ps = GameObject::Create("fx")->AddComponent<ParticleSystem>();
    ps->main.duration = 0.5f;
    ps->main.startLifetime = 10;
    ps->emission.rateOverTime = 10;
    Advance(2.0f, 0.05f);
    // Ten per second for 2 s make 20, over four rounds of the half-second duration. The lifetime
    // of 10 keeps any from dying, and the tolerance of 1 allows for rounding at the frame edges.
    EXPECT_NEAR(ps->particleCount(), 20, 1);
    EXPECT_TRUE(ps->isPlaying());
    ps->Stop();
    int count = ps->particleCount();
    Advance(0.5f, 0.05f);
    EXPECT_EQ(ps->particleCount(), count);  // no new ones, the old ones still live
    // Stop ends the emission only: the system counts as playing while particles live, and Clear
    // takes the last of them away.
    EXPECT_TRUE(ps->isPlaying());
    ps->Clear();
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
}

TEST_F(EffectsTest, GravityPullsParticlesDown) {
    ParticleSystem* ps = StoppedSystem();
    ps->main.startSpeed = 0;
    ps->main.gravityModifier = 1;
    ps->shape.radius = 0;  // born exactly at the origin
    // Emit works on a stopped system, and the particle is still moved by the frames that follow.
    ps->Emit(1);
    Advance(1.0f, 0.01f);
    ASSERT_EQ(ps->particleCount(), 1);
    // Half of 9.81 over one second is about 4.9; the tolerance covers the error of stepping in
    // hundredths.
    EXPECT_NEAR(ps->particles()[0].position.y, -4.9f, 0.15f);
}

// Expired particles leave wherever they are, the others keeping their order and looks.
TEST_F(EffectsTest, ParticlesExpireInAnyOrderAndTheOthersKeepTheirPlaceAndLooks) {
    ParticleSystem* ps = StoppedSystem();
    ps->main.startSpeed = 0;
    ps->emission.rateOverTime = 0;
    ps->main.startLifetime = 1;
    ps->main.startSize = 2;
    ps->Emit(4);
    // 0.125 has an exact binary form, so ages add up without rounding and can be compared with
    // EXPECT_EQ.
    Frame(0.125f);
    ps->main.startLifetime = 0.25f;  // these three die before the four older ones
    ps->main.startSize = 3;
    ps->Emit(3);
    Frames(2, 0.125f);
    // The three late ones reached their 0.25 in these two frames. The first four have lived three
    // frames, 0.375, and must still carry size 2, not the 3 set after their birth.
    ASSERT_EQ(ps->particleCount(), 4);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(ps->particles()[i].age, 0.375f) << i;
        EXPECT_EQ(ps->looks()[i].size, 2) << i;
    }
    ps->main.startLifetime = 0.5f;  // four frames each, one born every frame
    for (int frame = 0; frame < 40; ++frame) {
        // The size marks the frame of birth, so the looks show which particle sits in which place.
        ps->main.startSize = static_cast<float>(frame);
        ps->Emit(1);
        Frame(0.125f);
        // The first four are at 0.375 before the loop and reach 1 in its fifth frame, frame 4,
        // where they leave from the front of the list.
        int older = frame < 4 ? 4 : 0;  // the first four live a second
        // A particle is gone in the frame in which its age reaches 0.5, its fourth, so at most
        // three are seen, aged 0.125, 0.25 and 0.375.
        int young = std::min(frame + 1, 3);
        ASSERT_EQ(ps->particleCount(), older + young) << "frame " << frame;
        auto particles = ps->particles();
        auto looks = ps->looks();
        for (int k = 0; k < young; ++k) {
            size_t i = static_cast<size_t>(older + k);
            // The young ones follow the older ones, oldest first. At frame 10 their ages are
            // 0.375, 0.25 and 0.125 and their sizes 8, 9 and 10.
            EXPECT_EQ(particles[i].age, 0.125f * static_cast<float>(young - k)) << frame;
            EXPECT_EQ(looks[i].size, static_cast<float>(frame - young + 1 + k)) << frame;
        }
    }
}

TEST_F(EffectsTest, AnimatorPlaysNamedStatesAndMovesOnWhenANonLoopingOneEnds) {
    auto* g = GameObject::Create("ball");
    auto* child = GameObject::Create("skin", g->transform());
    auto* renderer = child->AddComponent<MeshRenderer>();
    auto* anim = g->AddComponent<Animator>();
    AnimationClip hit, idle;
    std::string error;
    ASSERT_TRUE(hit.Read(nlohmann::json::parse(R"({"length": 1, "curves": [
        {"property": "position", "keys": [[0, 0, 0, 0], [1, 0, 2, 0]]},
        {"path": "skin", "property": "color", "keys": [[0, 1, 1, 1, 1], [1, 1, 0, 0, 1]]}]})"),
                         error))
        << error;
    ASSERT_TRUE(idle.Read(nlohmann::json::parse(R"({"length": 2, "loop": true, "curves": [
        {"property": "scale", "keys": [[0, 1, 1, 1], [1, 2, 2, 2], [2, 1, 1, 1]]}]})"),
                          error))
        << error;
    // The follow-up state is given by name, before a state of that name has been added.
    anim->AddState("Hit", &hit, 1, "Idle");
    anim->AddState("Idle", &idle);
    anim->Play("Hit");
    Advance(0.5f, 0.05f);
    // Half way through Hit, y is half of 2 and the child's green has gone from 1 to 0.5; the path
    // "skin" leads the colour curve to the child object.
    EXPECT_NEAR(g->transform()->localPosition().y, 1.0f, 0.06f);
    EXPECT_NEAR(renderer->sharedMaterial()->color.g, 0.5f, 0.06f);
    Advance(0.6f, 0.05f);
    EXPECT_EQ(anim->currentState(), "Idle");
    // Idle has a curve for the scale only, so nothing writes the position after Hit has ended.
    EXPECT_NEAR(g->transform()->localPosition().y, 2.0f, 1e-4f);  // the end of Hit holds
    Advance(3.0f, 0.05f);                                         // one and a half rounds of Idle
    EXPECT_NEAR(g->transform()->localScale().x, 2.0f, 0.1f);
    // An unknown name is ignored, and the current state carries on.
    anim->Play("Missing");
    EXPECT_EQ(anim->currentState(), "Idle");
}

TEST_F(EffectsTest, AnimationClipRejectsBadCurves) {
    AnimationClip c;
    std::string error;
    EXPECT_FALSE(
        c.Read(nlohmann::json::parse(R"({"curves": [{"property": "size", "keys": []}]})"), error));
    // The message has to name the property that was not understood.
    EXPECT_NE(error.find("size"), std::string::npos);
    // A curve without any property is refused as well.
    EXPECT_FALSE(c.Read(nlohmann::json::parse(R"({"curves": [{"keys": [[0]]}]})"), error));
}

TEST_F(EffectsTest, TrailDropsPointsAsItMovesAndForgetsOldOnes) {
    auto* g = GameObject::Create("ball");
    auto* trail = g->AddComponent<TrailRenderer>();
    trail->time = 0.5f;
    trail->minVertexDistance = 0.1f;
    for (int i = 0; i < 10; ++i) {
        g->transform()->set_position({i * 0.2f, 0, 0});
        Frame(0.05f);
    }
    // Each move of 0.2 exceeds the minimum distance of 0.1, so every frame adds a point, and after
    // ten frames of 0.05 s none has outlived the half second.
    EXPECT_EQ(trail->positionCount(), 10);
    Frames(12, 0.05f);  // standing still: nothing new, the old points expire
    EXPECT_LE(trail->positionCount(), 1);
}

TEST_F(EffectsTest, AnimatorStateRedefinedWhilePlayingPlaysItsNewClip) {
    auto* g = GameObject::Create("ball");
    auto* anim = g->AddComponent<Animator>();
    AnimationClip still, rise;
    std::string error;
    ASSERT_TRUE(still.Read(nlohmann::json::parse(R"({"length": 1, "loop": true, "curves": [
        {"property": "position", "keys": [[0, 0, 0, 0], [1, 0, 0, 0]]}]})"),
                           error))
        << error;
    ASSERT_TRUE(rise.Read(nlohmann::json::parse(R"({"length": 1, "loop": true, "curves": [
        {"property": "position", "keys": [[0, 0, 4, 0], [1, 0, 4, 0]]}]})"),
                          error))
        << error;
    anim->AddState("Idle", &still);
    anim->Play("Idle");
    Frame(0.05f);
    EXPECT_EQ(g->transform()->localPosition().y, 0.0f);
    // Replaces the clip and the speed under the same name without a new Play call, and the time
    // played so far is kept: 0.05 + 0.05 * 2 = 0.15 of a clip of length 1.
    anim->AddState("Idle", &rise, 2);
    Frame(0.05f);
    EXPECT_EQ(g->transform()->localPosition().y, 4.0f);
    EXPECT_NEAR(anim->normalizedTime(), 0.15f, 1e-4f);  // one frame at speed 1, one at 2
}

TEST_F(EffectsTest, TrailKeepsItsLastSecondsInOrderOverALongRun) {
    auto* g = GameObject::Create("ball");
    auto* trail = g->AddComponent<TrailRenderer>();
    // The half frame keeps the limit away from a point's exact age, so rounding cannot decide
    // whether the oldest point is still there.
    trail->time = 0.525f;  // ten frames and a half: eleven points live
    trail->minVertexDistance = 0.1f;
    int live = 0;
    for (int i = 0; i < 260; ++i) {
        if (i == 200) trail->time = 0.775f;  // longer: sixteen, the trail growing again
        g->transform()->set_position({static_cast<float>(i) * 0.2f, 0, 0});
        Frame(0.05f);
        // Grows by one per frame up to the limit. From frame 200 on nothing expires until the
        // count has gone from 11 to 16, so it is 12 at frame 200 and 16 from frame 204.
        live = std::min(live + 1, i < 200 ? 11 : 16);
        ASSERT_EQ(trail->positionCount(), live) << "frame " << i;
        // Index 0 is the oldest point. At frame 100 with 11 alive, it is the one set at frame 90,
        // and index 10 is the one set in this frame.
        for (int k = 0; k < live; ++k)
            ASSERT_EQ(trail->GetPosition(k).x, static_cast<float>(i - live + 1 + k) * 0.2f)
                << "frame " << i;
    }
    trail->Clear();
    EXPECT_EQ(trail->positionCount(), 0);
    g->transform()->set_position({0, 0, 0});
    // After Clear the next frame records a point at the new place, with nothing left of the old
    // path.
    Frame(0.05f);
    ASSERT_EQ(trail->positionCount(), 1);
    EXPECT_EQ(trail->GetPosition(0).x, 0.0f);
}

TEST(MeshTest, PrimitivesHaveTheUsualSizes) {
    struct Case {
        const char* name;
        Vec3 extents;
    } cases[] = {{"Sphere", {0.5f, 0.5f, 0.5f}},
                 {"Cube", {0.5f, 0.5f, 0.5f}},
                 {"Cylinder", {0.5f, 1, 0.5f}},
                 {"Capsule", {0.5f, 1, 0.5f}},
                 {"Plane", {5, 0, 5}},
                 {"Quad", {0.5f, 0.5f, 0}},
                 {"Torus", {0.65f, 0.15f, 0.65f}}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        Mesh* m = Mesh::Builtin(c.name);
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->triangles.size() % 3, 0u);
        EXPECT_EQ(m->normals.size(), m->vertices.size());
        EXPECT_NEAR(m->bounds().extents.x, c.extents.x, 0.01f);
        EXPECT_NEAR(m->bounds().extents.y, c.extents.y, 0.01f);
        EXPECT_NEAR(m->bounds().extents.z, c.extents.z, 0.01f);
    }
    EXPECT_NE(Mesh::Builtin("Cone"), nullptr);
    EXPECT_EQ(Mesh::Builtin("Teapot"), nullptr);
}

TEST(MeshTest, ObjQuadsAreFannedAndErrorsNameTheLine) {
    std::string error;
    auto m = Mesh::FromObj(
        "# a square\nv 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nvt 0 0\nf 1/1 2/1 3/1 4/1\n", error);
    ASSERT_NE(m, nullptr) << error;
    // Four corners fan into two triangles, which makes six indices, while the four vertices are
    // shared between them.
    EXPECT_EQ(m->triangles.size(), 6u);
    EXPECT_EQ(m->vertices.size(), 4u);
    // The text has no normals, so they come from the order of the corners: counter-clockwise seen
    // from +z makes them point along +z.
    EXPECT_NEAR(m->normals[0].z, 1.0f, 1e-5f);
    EXPECT_EQ(Mesh::FromObj("v 0 0 0\nv 1 0 0\nf 1 2 9\n", error), nullptr);
    EXPECT_EQ(error, "line 3: face index out of range");
    EXPECT_EQ(Mesh::FromObj("v 0 zero 0\n", error), nullptr);
    EXPECT_EQ(error, "line 1: expected three numbers");
}

}  // namespace
