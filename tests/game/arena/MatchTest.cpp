// A whole match on the real arena module: set-up, credit, falls, ranking and the decision.
#include <gtest/gtest.h>

#include <set>

#include "game/arena/ArenaOutlets.h"
#include "game/arena/BallConst.h"
#include "game/arena/BallDataSystem.h"
#include "game/arena/BallGameScene.h"
#include "game/arena/BallInput.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "support/ArenaModuleFixture.h"

using namespace Korvo::Rondafel;

namespace {

class MatchTest : public ArenaModuleFixture {
protected:
    void SetUp() override {
        ArenaModuleFixture::SetUp();
        outlets() = {};
        ArenaOutlets& out = outlets();
        out.openFinish = [this] { finishAt = t; };
        out.sendGamePublicDraw = [this](const std::array<std::string, 6>& p) {
            draws.push_back(p);
        };
        out.sendEvent = [this](const std::string& e) { events.push_back(e); };
        manage = FindBallGameManage();
    }
    void Run(float seconds) {
        for (float end = t + seconds; t < end;) {
            t += 1.0f / 60;
            platform::Time::BeginFrame(1.0f / 60, t);
            engine->RunFrame();
        }
    }
    BallInput* Ball(int seat) { return manage->ballInputDict.at(seat).get(); }
    // The ball reaches the deadly surface.
    void Fall(int seat) {
        platform::Clock::Advance(platform::TimeSpan::FromSeconds(1));
        auto* die = manage->gameScene()->dieCollider->GetComponent<platform::Collider>();
        Ball(seat)->OnTriggerEnter(die);
    }
    // `striker` hits `struck` (credit only; the push itself is the physics' business).
    void Strike(int striker, int struck) {
        platform::Ref<BallInput> credit = Ball(striker);
        Ball(struck)->DieAction = [credit](BallDataSystem* d) { credit->KillEnemy(d); };
    }

    BallGameManage* manage = nullptr;
    double finishAt = -1;
    std::vector<std::array<std::string, 6>> draws;
    std::vector<std::string> events;
};

TEST_F(MatchTest, SetUpBuildsTheArenaAndEveryBallPaused) {
    manage->StartMatch();
    BallGameScene* scene = manage->gameScene();
    ASSERT_TRUE(scene);
    EXPECT_GE(scene->sceneObjs.size(), 14u);
    EXPECT_TRUE(std::set<int>({9, 11, 12}).count(scene->mapSub)) << scene->mapSub;
    EXPECT_TRUE(scene->nowScene->activeSelf());
    EXPECT_EQ(scene->bornPos.size(), 10u);
    EXPECT_EQ(scene->GetBornPos(2), scene->bornPos[2]);
    EXPECT_EQ(static_cast<int>(manage->ballInputDict.size()), data->chairsNumber);
    EXPECT_TRUE(manage->isPause && manage->isDetectionGameOver);
    EXPECT_EQ(manage->selfBallInput.get(), Ball(0));
    EXPECT_EQ(prefs->gamesNumber(), 1);
    EXPECT_EQ(prefs->GameStartNum(), 1);

    platform::Vec3 held = Ball(3)->transform()->position();
    Run(1.0f);
    // Opponents stand still while paused (the physics round trip may move a float's last bit).
    EXPECT_LT((Ball(3)->transform()->position() - held).magnitude(), 1e-4f);
    manage->StartSignal();
    Run(1.3f);
    EXPECT_TRUE(manage->isPause);
    Run(0.2f);
    EXPECT_FALSE(manage->isPause);
}

TEST_F(MatchTest, EveryMapHasTenSpawnPointsOnGround) {
    manage->StartMatch();
    BallGameScene* scene = manage->gameScene();
    for (size_t map = 0; map < scene->sceneObjs.size(); ++map) {
        scene->nowScene->SetActive(false);
        scene->nowScene = scene->sceneObjs[map];
        scene->nowScene->SetActive(true);
        scene->InitBornPos();
        EXPECT_EQ(scene->bornPos.size(), 10u) << map;
        for (platform::Vec3 p : scene->bornPos)
            EXPECT_TRUE(platform::Physics::Raycast(p, {0, -1, 0}, 2, 1 << BallConst::GroundLayer))
                << "map " << map << " spawn " << p.x << "," << p.z;
    }
}

TEST_F(MatchTest, TheLockedMapIsAlwaysPlayed) {
    data->isLockMap = true;
    data->_map = 5;
    prefs->set_gamesNumber(20);
    manage->StartMatch();
    EXPECT_EQ(manage->gameScene()->mapSub, 5);
}

TEST_F(MatchTest, ThePlayerFallingFirstLoses) {
    manage->StartMatch();
    manage->isPause = false;
    prefs->set_playerAdditionalForce(4);
    Run(0.5f);
    Fall(0);
    BallDataSystem& self = *Ball(0)->dataSystem;
    EXPECT_EQ(self.ranking, data->chairsNumber);
    EXPECT_FALSE(manage->isDetectionGameOver);
    EXPECT_FALSE(manage->isPause);  // the opponents keep playing
    EXPECT_FLOAT_EQ(self.addGoldNum, data->rankingGold[data->chairsNumber - 1]);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0][1], std::to_string(data->chairsNumber));
    EXPECT_EQ(draws[0][4], "4");  // the force before this match's adjustment
    EXPECT_EQ(draws[0][5], "0");
    EXPECT_EQ(events, (std::vector<std::string>{"start", "time1"}));
    EXPECT_GE(prefs->playerAdditionalForce(), 5);
    EXPECT_LE(prefs->playerAdditionalForce(), 7);
    EXPECT_EQ(prefs->continuousLose(), 1);
    double fell = t;
    Run(0.45f);
    EXPECT_LT(finishAt, 0);
    Run(0.1f);
    EXPECT_NEAR(finishAt, fell + 0.5, 0.05);
    Fall(1);  // later falls decide nothing
    EXPECT_EQ(draws.size(), 1u);
}

TEST_F(MatchTest, TheLastOpponentFallingWinsWithCreditGrowthAndGold) {
    manage->StartMatch();
    manage->isPause = false;
    Run(0.2f);
    const int last = data->chairsNumber - 1;
    // The player strikes seat 1 first, seat 2 strikes it later: seat 2 is credited.
    Strike(0, 1);
    Strike(2, 1);
    Fall(1);
    EXPECT_EQ(Ball(2)->dataSystem->killNum, 1);
    EXPECT_EQ(Ball(0)->dataSystem->killNum, 0);
    EXPECT_FLOAT_EQ(Ball(2)->dataSystem->diameter, 1 + data->killRiseScale);
    // The player takes the grown seat 2 and grows by its growth too.
    Strike(0, 2);
    Fall(2);
    EXPECT_FLOAT_EQ(Ball(0)->dataSystem->diameter, 1 + 2 * data->killRiseScale);
    EXPECT_EQ(Ball(0)->dataSystem->ranking, 1);
    for (int seat = 3; seat <= last; ++seat) {
        // The field starts packed: the player's strike comes last, after the frames in
        // which the balls may bump one another.
        Run(0.05f);
        Strike(0, seat);
        Fall(seat);
    }
    BallDataSystem& self = *Ball(0)->dataSystem;
    EXPECT_EQ(self.killNum, last - 1);
    EXPECT_EQ(self.ranking, 1);
    EXPECT_TRUE(manage->isPause);
    EXPECT_TRUE(Ball(0)->crownObj->activeSelf());
    EXPECT_FLOAT_EQ(self.addGoldNum, (last - 1) * data->killGold + data->rankingGold[0]);
    // The dead rank by their fall, latest first.
    EXPECT_EQ(Ball(last)->dataSystem->ranking, 2);
    EXPECT_EQ(Ball(1)->dataSystem->ranking, data->chairsNumber);
    double decided = t;
    Run(3.4f);
    EXPECT_LT(finishAt, 0);
    Run(0.2f);
    EXPECT_NEAR(finishAt, decided + 3.5, 0.05);
}

TEST_F(MatchTest, ABallThatWasNeverStruckCreditsNobody) {
    manage->StartMatch();
    manage->isPause = false;
    Fall(4);
    for (auto& [seat, ball] : manage->ballInputDict)
        EXPECT_EQ(ball->dataSystem->killNum, 0);
    Fall(4);  // a second contact with the surface is not a second fall
    EXPECT_EQ(Ball(4)->dataSystem->ranking, data->chairsNumber);
}

}  // namespace
