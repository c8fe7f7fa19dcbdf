/*
 * Builds walkable ground from box colliders, scans it into a navigation mesh and checks the paths
 * found on it. Scan() has to run after the colliders are placed, and again when they change,
 * because path requests answer from the last scan. Navigation::FindPath answers at once, while a
 * Seeker delivers its path to a callback in a later frame.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/nav/Navigation.h"
#include "platform/nav/Seeker.h"
#include "platform/physics/Collider.h"
#include "support/EngineFixture.h"

namespace platform {
namespace {

constexpr float kStep = 0.02f;  // one physics step per frame

class NavigationTest : public testing_support::EngineFixture {};

// Takes two opposite corners. From (-10, -1, -10) and (-3, 0, 10) it gets the centre (-6.5, -0.5,
// 0) and the size (7, 1, 20).
GameObject* Slab(const char* name, Vec3 min, Vec3 max, int layer = 0) {
    GameObject* g = GameObject::Create(name);
    g->set_layer(layer);
    g->transform()->set_position((min + max) * 0.5f);
    g->AddComponent<BoxCollider>()->set_size(max - min);
    return g;
}

// A 20 x 20 platform (top at y = 0) with a 6 x 6 hole in the middle.
void PlatformWithHole() {
    // Left and Right run the full depth, and Front and Back fill only x from -3 to 3 between them,
    // so |x| < 3 with |z| < 3 stays open.
    Slab("Left", {-10, -1, -10}, {-3, 0, 10});
    Slab("Right", {3, -1, -10}, {10, 0, 10});
    Slab("Front", {-3, -1, 3}, {3, 0, 10});
    Slab("Back", {-3, -1, -10}, {3, 0, -3});
}

// Samples each leg at about a hundred points, since a leg can cross the hole with both its ends on
// solid ground. The limit of 2.95 instead of 3 tolerates points right at the rim.
bool CrossesHole(const std::vector<Vec3>& path) {
    for (size_t i = 0; i + 1 < path.size(); ++i)
        for (float t = 0; t <= 1; t += 0.01f) {
            Vec3 p = Vec3::LerpUnclamped(path[i], path[i + 1], t);
            if (std::fabs(p.x) < 2.95f && std::fabs(p.z) < 2.95f) return true;
        }
    return false;
}

float Length(const std::vector<Vec3>& path) {
    float l = 0;
    for (size_t i = 0; i + 1 < path.size(); ++i)
        l += Vec3::Distance(path[i], path[i + 1]);
    return l;
}

TEST_F(NavigationTest, PathGoesAroundTheHoleWithAndWithoutFunnel) {
    PlatformWithHole();
    ASSERT_TRUE(Navigation::Scan());
    Vec3 start{-6, 0, 0.5f}, end{6, 0, -0.5f};
    Path straight = Navigation::FindPath(start, end, true);
    Path corridor = Navigation::FindPath(start, end, false);
    for (const Path* p : {&straight, &corridor}) {
        ASSERT_FALSE(p->error) << p->errorLog;
        // A straight line from start to end would cross the hole, so at least one point is needed
        // between them.
        ASSERT_GE(p->vectorPath.size(), 3u) << "a bend around the hole";
        EXPECT_LT(Vec3::Distance(p->vectorPath.front(), start), 0.2f);
        EXPECT_LT(Vec3::Distance(p->vectorPath.back(), end), 0.2f);
        EXPECT_FALSE(CrossesHole(p->vectorPath));
        for (Vec3 w : p->vectorPath)
            EXPECT_NEAR(w.y, 0, 0.3f) << "waypoints lie on the platform";
    }
    // String pulling: the shortest way round, over the hole's corners kept at the agent's
    // radius (0.5).
    float shortest =
        Vec3::Distance(start, {-3.5f, 0, 3.5f}) + 7 + Vec3::Distance({3.5f, 0, 3.5f}, end);
    // That is about 3.91 + 7 + 4.72 = 15.62. The way round by negative z is equally long, because
    // start and end mirror each other through the centre, so either side passes.
    EXPECT_NEAR(Length(straight.vectorPath), shortest, 0.8f);
    EXPECT_GT(corridor.vectorPath.size(), straight.vectorPath.size());
    EXPECT_GT(Length(corridor.vectorPath), Length(straight.vectorPath));
}

TEST_F(NavigationTest, OffMeshPointsSnapAndUnreachableEndsFail) {
    PlatformWithHole();
    Slab("Island", {30, -1, 30}, {36, 0, 36});
    ASSERT_TRUE(Navigation::Scan());
    // The start lies 4 units outside the rim at x = -10 and 3 above the ground. The agent's radius
    // of 0.5 keeps the walkable edge at -9.5, where the path must begin.
    Path snapped = Navigation::FindPath({-14, 3, 0}, {8, -2, 8}, true);
    ASSERT_FALSE(snapped.error) << snapped.errorLog;
    EXPECT_NEAR(snapped.vectorPath.front().x, -9.5f, 0.3f) << "snapped to the platform's edge";
    EXPECT_NEAR(snapped.vectorPath.back().y, 0, 0.3f);
    // The island was scanned too, so the end point itself is on walkable ground. What fails is the
    // connection, with nothing between x = 10 and x = 30.
    Path unreachable = Navigation::FindPath({-6, 0, 0}, {33, 0, 33}, true);
    EXPECT_TRUE(unreachable.error);
    EXPECT_TRUE(unreachable.vectorPath.empty());
}

TEST_F(NavigationTest, OnlyWalkableLayersAndNoGeometryIsAnError) {
    // Only bit 8 is set, so Decor on layer 0 is ignored and the first scan finds nothing to walk
    // on.
    Navigation::settings().layerMask = 1 << 8;
    Slab("Decor", {-10, -1, -10}, {10, 0, 10}, 0);
    EXPECT_FALSE(Navigation::Scan());
    Path none = Navigation::FindPath({0, 0, 0}, {1, 0, 1}, true);
    EXPECT_TRUE(none.error);
    EXPECT_TRUE(none.vectorPath.empty());
    Slab("Ground", {20, -1, -5}, {30, 0, 5}, 8);
    ASSERT_TRUE(Navigation::Scan()) << "rescan picks up new geometry";
    // The start stands on Decor, which is not walkable, so it snaps across to the near edge of
    // Ground beyond x = 20.
    Path p = Navigation::FindPath({0, 0, 0}, {25, 0, 0}, true);
    ASSERT_FALSE(p.error);
    EXPECT_GT(p.vectorPath.front().x, 20) << "only the ground layer is walkable";
}

TEST_F(NavigationTest, SeekerCompletesOnALaterFrameAndNewerRequestsWin) {
    PlatformWithHole();
    Slab("Island", {30, -1, 30}, {36, 0, 36});
    Navigation::Scan();
    GameObject* ai = GameObject::Create("AI");
    auto* seeker = ai->AddComponent<Seeker>();
    auto* funnel = ai->AddComponent<FunnelModifier>();
    funnel->set_enabled(false);
    std::vector<Path> got;
    std::vector<int> frames;
    seeker->StartPath({-6, 0, 0}, {6, 0, 0}, [&](const Path& p) {
        // Belongs to the request that is replaced before any frame runs. If it answered, got would
        // hold two paths and frames would start with -1.
        got.push_back(p);
        frames.push_back(-1);
    });
    seeker->StartPath({-6, 0, 0}, {6, 0, 0}, [&](const Path& p) {
        got.push_back(p);
        frames.push_back(Time::frameCount());
    });
    EXPECT_FALSE(seeker->IsDone());
    funnel->set_enabled(true);  // read when the path is computed, not when asked
    int asked = Time::frameCount();
    Frame(kStep);
    ASSERT_EQ(got.size(), 1u) << "only the newer request answers";
    EXPECT_EQ(frames[0], asked + 1);
    EXPECT_TRUE(seeker->IsDone());
    Path expected = Navigation::FindPath({-6, 0, 0}, {6, 0, 0}, true);
    EXPECT_EQ(got[0].vectorPath.size(), expected.vectorPath.size()) << "funnelled";

    // A request made inside a callback, and one of a destroyed seeker.
    seeker->StartPath({-6, 0, 0}, {33, 0, 33}, [&](const Path& p) {
        got.push_back(p);
        // Started while the seeker is still delivering the previous answer, so finishing that
        // delivery must not wipe out the new request.
        seeker->StartPath({-6, 0, 0}, {6, 0, 6}, [&](const Path& q) { got.push_back(q); });
    });
    Frame(kStep);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_TRUE(got[1].error);
    Frame(kStep);
    ASSERT_EQ(got.size(), 3u) << "the follow-up request answered a frame later";
    EXPECT_FALSE(got[2].error);
    seeker->StartPath({-6, 0, 0}, {6, 0, 0}, [&](const Path& p) { got.push_back(p); });
    // Destroyed with a request still pending, whose callback must then never run, however many
    // frames follow.
    Destroy(ai);
    Frames(3, kStep);
    EXPECT_EQ(got.size(), 3u);
}

}  // namespace
}  // namespace platform
