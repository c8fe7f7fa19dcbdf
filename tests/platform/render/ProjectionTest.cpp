/*
 * Checks that a camera's mappings between world, screen and viewport undo one another, and that
 * GTransform's scales do the same. The tests take their cameras from MakeCamera and compare points
 * with ExpectNear. Screen and viewport points carry the distance from the camera in z, and that
 * depth is what lets a flat position lead back to a single world point. One test moves a camera
 * and its parent in turn and measures the result against a newly made camera.
 */
#include <gtest/gtest.h>

#include "framework/common/GTransform.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/render/Camera.h"
#include "support/EngineFixture.h"

using namespace platform;
using LumBasic::Common::GTransform;

namespace {

class ProjectionTest : public testing_support::EngineFixture {
protected:
    // The pose is off the origin and turned about two axes, so a mapping that dropped the
    // translation or mixed up axes would not pass by luck.
    Camera* MakeCamera(bool ortho) {
        auto* g = GameObject::Create("cam");
        g->transform()->set_position({1, 8, -6});
        g->transform()->set_rotation(Quat::Euler(40, 15, 0));
        auto* c = g->AddComponent<Camera>();
        c->orthographic = ortho;
        c->orthographicSize = 7;
        return c;
    }
};

void ExpectNear(Vec3 a, Vec3 b, float eps) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST_F(ProjectionTest, WorldScreenWorldRoundTrips) {
    for (bool ortho : {false, true}) {
        SCOPED_TRACE(ortho ? "orthographic" : "perspective");
        Camera* cam = MakeCamera(ortho);
        for (Vec3 p : {Vec3{0, 0, 0}, Vec3{3, -1, 4}, Vec3{-5, 2, 10}}) {
            Vec3 s = cam->WorldToScreenPoint(p);
            ExpectNear(cam->ScreenToWorldPoint(s), p, 1e-3f);
            Vec3 v = cam->WorldToViewportPoint(p);
            ExpectNear(cam->ViewportToWorldPoint(v), p, 1e-3f);
        }
        Destroy(cam->gameObject());
        Frame();
    }
}

TEST_F(ProjectionTest, CentreOfTheViewIsAheadAndScreenCountsFromTheLowerLeft) {
    Camera* cam = MakeCamera(false);
    // A point straight along forward must land in the middle of the picture, with its distance of
    // 10 as the depth.
    Vec3 ahead = cam->transform()->position() + cam->transform()->forward() * 10;
    Vec3 s = cam->WorldToScreenPoint(ahead);
    EXPECT_NEAR(s.x, Screen::width() / 2.0f, 1e-2f);
    EXPECT_NEAR(s.y, Screen::height() / 2.0f, 1e-2f);
    EXPECT_NEAR(s.z, 10, 1e-3f);
    // Up in the world is up on the screen, right is right.
    Vec3 up = cam->WorldToScreenPoint(ahead + cam->transform()->up());
    Vec3 right = cam->WorldToScreenPoint(ahead + cam->transform()->right());
    EXPECT_GT(up.y, s.y);
    EXPECT_GT(right.x, s.x);
    ExpectNear(cam->ViewportToWorldPoint({0.5f, 0.5f, 10}), ahead, 1e-3f);
}

// The view is kept between calls: it must follow every move of the camera, its own or that
// of what carries it, as a camera made afresh at the same pose sees it.
TEST_F(ProjectionTest, TheViewFollowsTheCameraAndWhatCarriesIt) {
    Camera* cam = MakeCamera(false);
    Transform* const camera = cam->transform();
    Transform* const carrier = GameObject::Create("rig")->transform();
    camera->SetParent(carrier, true);
    const Vec3 p{3, -1, 4};
    // The moves add up: nothing resets the pose between rows, so each starts where the one before
    // it ended. Every row changes either position or rotation and leaves the other empty.
    const struct {
        const char* what;
        Transform* moved;
        Vec3 step, turn;
    } moves[] = {
        {"the camera moves", camera, {1, 1, 1}, {}},
        {"the camera turns", camera, {}, {0, 10, 0}},
        {"its rig moves", carrier, {0, 2, 1}, {}},
        {"its rig turns", carrier, {}, {0, -15, 0}},
    };
    for (const auto& m : moves) {
        SCOPED_TRACE(m.what);
        // Projecting before the move gets a view computed and kept, so a stale one would show in
        // the second call.
        const Vec3 before = cam->WorldToScreenPoint(p);
        m.moved->Translate(m.step, true);
        m.moved->Rotate(m.turn);
        const Vec3 after = cam->WorldToScreenPoint(p);
        // Makes sure the move really shifts the projected point; otherwise the comparison below
        // could pass with an old view.
        EXPECT_GT((after - before).magnitude(), 1.0f);
        auto* g = GameObject::Create("fresh");
        // The new camera has no parent, so it is given the carried camera's world pose, which
        // already includes the rig's.
        g->transform()->set_position(camera->position());
        g->transform()->set_rotation(camera->rotation());
        ExpectNear(after, g->AddComponent<Camera>()->WorldToScreenPoint(p), 1e-2f);
        Destroy(g);
    }
}

TEST_F(ProjectionTest, GTransformScalesAreEachOthersInverse) {
    Camera* ortho = MakeCamera(true);
    // Orthographic: one unit covers height / (2 * size) pixels wherever it is.
    float expected = Screen::height() / (2 * ortho->orthographicSize);
    EXPECT_NEAR(GTransform::World2ScreenScale({0, 0, 0}, ortho), expected, 1e-2f);
    // A second point at another depth must give the same scale; with size 7 that is height / 14
    // pixels per unit.
    EXPECT_NEAR(GTransform::World2ScreenScale({4, 1, 9}, ortho), expected, 1e-2f);
    Camera* persp = MakeCamera(false);
    Vec3 p{2, 0, 5};
    Vec3 screen = GTransform::World2ScreenPos(p, persp);
    ExpectNear(GTransform::Screen2WorldPos(screen, persp), p, 1e-3f);
    float w2s = GTransform::World2ScreenScale(p, persp);
    // One scale is pixels per unit and the other units per pixel at the same depth, so 50 and
    // 0.02, say, multiply to 1.
    EXPECT_NEAR(GTransform::Screen2WorldScale(screen, persp) * w2s, 1.0f, 1e-3f);
    // Farther away, a unit looks smaller.
    EXPECT_LT(GTransform::World2ScreenScale({2, 0, 40}, persp), w2s);
}

}  // namespace
