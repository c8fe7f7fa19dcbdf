// The navigation mesh of every map variant, built when the arena is prepared: every spawn
// point on it, every path between spawn points over the ground and never over the deadly
// surface, the straightened path against the corridor on the map with a hole.
#include <gtest/gtest.h>

#include <string>

#include "game/arena/BallConst.h"
#include "game/arena/BallGameScene.h"
#include "platform/core/GameObject.h"
#include "platform/nav/Navigation.h"
#include "platform/physics/Physics.h"
#include "support/ArenaModuleFixture.h"

using namespace Korvo::Rondafel;
using platform::Vec3;

namespace {

class ArenaNavigationTest : public ArenaModuleFixture {
protected:
    // The arena prepared with map `map` as the one played.
    BallGameScene* Prepare(int map) {
        data->isLockMap = true;
        data->_map = map;
        BallGameManage* manage = FindBallGameManage();
        if (!scene) {
            manage->StartMatch();
            scene = manage->gameScene();
        } else {
            scene->nowScene->SetActive(false);
            scene->InitChangjing();
        }
        return scene;
    }
    static bool GroundBelow(Vec3 p) {
        return platform::Physics::Raycast(p + Vec3{0, 2, 0}, {0, -1, 0}, 4,
                                          1 << BallConst::GroundLayer);
    }
    // The first point of `path` (sampled every 0.2 units) with no ground under it.
    static std::string OffGround(const platform::Path& path) {
        const auto& w = path.vectorPath;
        for (size_t i = 0; i + 1 < w.size(); ++i) {
            float length = Vec3::Distance(w[i], w[i + 1]);
            for (float d = 0; d <= length; d += 0.2f) {
                Vec3 p = Vec3::Lerp(w[i], w[i + 1], length > 0 ? d / length : 0);
                if (!GroundBelow(p))
                    return std::to_string(p.x) + "," + std::to_string(p.z) + " (leg " +
                           std::to_string(i) + ")";
            }
        }
        return {};
    }
    static float Length(const platform::Path& path) {
        float sum = 0;
        for (size_t i = 0; i + 1 < path.vectorPath.size(); ++i)
            sum += Vec3::Distance(path.vectorPath[i], path.vectorPath[i + 1]);
        return sum;
    }

    BallGameScene* scene = nullptr;
};

TEST_F(ArenaNavigationTest, EveryMapIsWalkableFromEverySpawnPointToEveryOther) {
    int maps = static_cast<int>(Prepare(0)->sceneObjs.size());
    ASSERT_GE(maps, 14);
    for (int map = 0; map < maps; ++map) {
        SCOPED_TRACE("map " + std::to_string(map));
        Prepare(map);
        ASSERT_EQ(scene->mapSub, map);
        ASSERT_FALSE(platform::Navigation::mesh().empty());
        ASSERT_EQ(scene->bornPos.size(), 10u);
        for (Vec3 spawn : scene->bornPos) {
            Vec3 on;
            ASSERT_TRUE(platform::Navigation::mesh().Snap(spawn, on));
            EXPECT_LT(Vec3::Distance({spawn.x, 0, spawn.z}, {on.x, 0, on.z}), 0.05f)
                << "spawn " << spawn.x << "," << spawn.z << " lies off the mesh";
        }
        for (size_t i = 0; i < scene->bornPos.size(); ++i)
            for (size_t j = i + 1; j < scene->bornPos.size(); ++j)
                for (bool funnel : {false, true}) {
                    Vec3 from = scene->bornPos[i], to = scene->bornPos[j];
                    platform::Path path = platform::Navigation::FindPath(from, to, funnel);
                    ASSERT_FALSE(path.error) << path.errorLog;
                    ASSERT_FALSE(path.vectorPath.empty());
                    Vec3 end = path.vectorPath.back();
                    EXPECT_LT(Vec3::Distance({end.x, 0, end.z}, {to.x, 0, to.z}), 0.05f);
                    EXPECT_EQ(OffGround(path), "")
                        << (funnel ? "funnel" : "corridor") << " path from " << from.x << ","
                        << from.z << " to " << to.x << "," << to.z;
                }
    }
}

TEST_F(ArenaNavigationTest, OnlyTheMapInPlayIsWalkable) {
    Prepare(3);  // the ring: its centre is a hole; the other maps' ground is inactive
    Vec3 on;
    ASSERT_TRUE(platform::Navigation::mesh().Snap({0, 0.5f, 0}, on));
    EXPECT_GT((Vec3{on.x, 0, on.z}).magnitude(), 3.5f);
    Prepare(0);  // the plain disc has ground where the ring has its hole
    ASSERT_TRUE(platform::Navigation::mesh().Snap({0, 0.5f, 0}, on));
    EXPECT_LT((Vec3{on.x, 0, on.z}).magnitude(), 0.3f);
}

TEST_F(ArenaNavigationTest, TheStraightenedPathCutsTheCornersTheCorridorTakesRoundTheHole) {
    Prepare(3);
    Vec3 from{-6.8f, 0.5f, 0.3f}, to{6.8f, 0.5f, -0.3f};  // opposite sides of the hole
    platform::Path corridor = platform::Navigation::FindPath(from, to, false);
    platform::Path straight = platform::Navigation::FindPath(from, to, true);
    ASSERT_FALSE(corridor.error || straight.error);
    EXPECT_EQ(OffGround(corridor), "");
    EXPECT_EQ(OffGround(straight), "");
    EXPECT_LT(straight.vectorPath.size(), corridor.vectorPath.size());
    EXPECT_LT(Length(straight), Length(corridor));
    // Round the hole, not through it: longer than the straight line across.
    EXPECT_GT(Length(straight), Vec3::Distance(from, to) * 1.1f);
    EXPECT_LT(Vec3::Distance(straight.vectorPath.front(), corridor.vectorPath.front()), 1e-3f);
    EXPECT_LT(Vec3::Distance(straight.vectorPath.back(), corridor.vectorPath.back()), 1e-3f);
}

}  // namespace
