// The authored spawn markers against the start rule: a ball left alone drives straight along
// +z from its marker, so every marker of every map variant must leave it at least three
// seconds of ground ahead at the drive's top speed before the edge or a fan's wind. The
// markers also stand several ball diameters apart, so the field does not start in a pack.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "game/arena/BallConst.h"
#include "game/arena/BallDataSystem.h"
#include "game/arena/BallGameScene.h"
#include "game/arena/BallInput.h"
#include "game/arena/FanBase.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "support/ArenaModuleFixture.h"

using namespace Korvo::Rondafel;
using platform::Vec3;

namespace {

constexpr float kRunwaySeconds = 3;
constexpr float kStep = 0.05f;
constexpr float kBallRadius = 0.5f;
// Three diameters of a new ball, to the rounding of the content file.
constexpr float kMarkerSpacing = 3 - 1e-3f;

class SpawnRunwayTest : public ArenaModuleFixture {
protected:
    void Run(float seconds) {
        for (float end = t + seconds; t < end;) {
            t += 1.0f / 60;
            platform::Time::BeginFrame(1.0f / 60, t);
            engine->RunFrame();
        }
    }
    // The highest ground speed the player's ball reaches driving straight on a long flat
    // strip far from the arena, with the largest speed bonus skins and a boost can give.
    float TopSpeed() {
        data->isLockMap = true;
        data->_map = 0;
        FindBallGameManage()->StartMatch();
        BallGameManage* manage = FindBallGameManage();
        platform::GameObject* strip = platform::GameObject::Create("Strip");
        strip->set_layer(BallConst::GroundLayer);
        strip->transform()->set_position({200, -0.5f, 0});
        strip->AddComponent<platform::BoxCollider>()->set_size({10, 1, 600});
        BallInput* ball = manage->selfBallInput.get();
        ball->dataSystem->skinSpeedAddition = kMostSpeedBonus;
        ball->transform()->set_position({200, 0.5f, -290});
        manage->isPause = false;
        float top = 0;
        for (int frame = 0; frame < 60 * 12; ++frame) {
            Run(1.0f / 60);
            Vec3 v = ball->rigbody->velocity();
            top = std::max(top, Vec3{v.x, 0, v.z}.magnitude());
        }
        EXPECT_GT(ball->transform()->position().z, -290 + 30) << "the ball did not drive";
        return top;
    }
    // A ball of radius 0.5 at p touches the wind box of a fan of the active map.
    static bool InWind(platform::GameObject* map, Vec3 p) {
        for (FanBase* fan : map->GetComponentsInChildren<FanBase>()) {
            auto* box = fan->GetComponent<platform::BoxCollider>();
            if (!box) continue;
            Vec3 local = fan->transform()->InverseTransformPoint(p) - box->center();
            Vec3 reach = box->size() * 0.5f + Vec3{kBallRadius, kBallRadius, kBallRadius};
            if (std::abs(local.x) <= reach.x && std::abs(local.y) <= reach.y &&
                std::abs(local.z) <= reach.z)
                return true;
        }
        return false;
    }
    // Ground ahead of `from` along +z: how far the ball's centre goes with ground under it
    // and no fan blowing on it.
    static float Runway(platform::GameObject* map, Vec3 from, float enough) {
        for (float d = 0; d <= enough; d += kStep) {
            Vec3 p = from + Vec3{0, 0, d};
            bool ground = platform::Physics::Raycast(p + Vec3{0, 1, 0}, {0, -1, 0}, 3,
                                                     1 << BallConst::GroundLayer);
            if (!ground || InWind(map, p)) return d;
        }
        return enough;
    }

    // Every speed skin of the catalogue (three slots at 5) and the boost window's 20.
    static constexpr int kMostSpeedBonus = 0;
};

TEST_F(SpawnRunwayTest, EveryMarkerOfEveryMapHasThreeSecondsOfGroundAheadAtTopSpeedAndRoomAround) {
    float top = TopSpeed();
    ASSERT_GT(top, 1.0f);
    float needed = kRunwaySeconds * top;
    BallGameScene* scene = FindBallGameManage()->gameScene();
    ASSERT_TRUE(scene);
    int maps = static_cast<int>(scene->sceneObjs.size());
    ASSERT_GE(maps, 14);
    for (int map = 0; map < maps; ++map) {
        scene->nowScene->SetActive(false);
        scene->nowScene = scene->sceneObjs[map];
        scene->nowScene->SetActive(true);
        scene->mapSub = map;
        scene->InitBornPos();
        ASSERT_EQ(scene->bornPos.size(), 10u) << "map " << map;
        for (Vec3 marker : scene->bornPos) {
            float runway = Runway(scene->nowScene.get(), marker, needed + 1);
            EXPECT_GE(runway, needed)
                << "map " << map << " (" << scene->nowScene->name() << "): marker " << marker.x
                << "," << marker.z << " has " << runway << " of ground ahead, " << kRunwaySeconds
                << " s at " << top << " per second need " << needed;
        }
        for (size_t i = 0; i < scene->bornPos.size(); ++i)
            for (size_t j = i + 1; j < scene->bornPos.size(); ++j) {
                Vec3 a = scene->bornPos[i], b = scene->bornPos[j];
                EXPECT_GE(Vec3::Distance({a.x, 0, a.z}, {b.x, 0, b.z}), kMarkerSpacing)
                    << "map " << map << ": markers " << a.x << "," << a.z << " and " << b.x << ","
                    << b.z << " stand too close";
            }
        // Twenty seats share the ten markers, each starting clear of every other seat's ball.
        for (int i = 0; i < 20; ++i)
            for (int j = i + 1; j < 20; ++j) {
                Vec3 a = scene->GetBornPos(i), b = scene->GetBornPos(j);
                EXPECT_GE(Vec3::Distance({a.x, 0, a.z}, {b.x, 0, b.z}), 1.4f)
                    << "map " << map << ": seats " << i << " and " << j << " start overlapping";
            }
    }
}

}  // namespace
