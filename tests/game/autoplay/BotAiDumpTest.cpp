// The AI dump of a bot match: one sample a second of play per ball, and every state a
// ball entered counted even when it lasted a single frame.
#include <gtest/gtest.h>

#include "game/arena/ArenaOutlets.h"
#include "game/arena/BallDataSystem.h"
#include "game/arena/BallInput.h"
#include "game/arena/ai/BallAI.h"
#include "game/arena/ai/BallAIState.h"
#include "game/autoplay/BotAiDump.h"
#include "platform/nav/Seeker.h"
#include "support/ArenaModuleFixture.h"

using namespace Korvo::Rondafel;

namespace {

class BotAiDumpTest : public ArenaModuleFixture {};

TEST_F(BotAiDumpTest, SamplesEverySecondOfPlayAndCountsEveryStateEntered) {
    outlets() = {};
    BallGameManage* manage = FindBallGameManage();
    manage->steerPlayer = true;
    manage->StartMatch();
    BotAiDump dump;
    dump.Begin(*manage);
    BallAI* seat4 = manage->ballInputDict.at(4)->GetComponent<BallAI>();
    double t = 10, released = t + 0.5;
    for (int frame = 0; frame < 60 * 3 + 30; ++frame) {
        t += 1.0 / 60;
        if (frame == 30) manage->isPause = false;
        platform::Time::BeginFrame(1.0f / 60, t);
        engine->RunFrame();
        if (frame == 60) {
            // A living ball drawn: the path to it arrives in the next frame, a one-frame
            // visit.
            seat4->seeker->CancelCurrentPathRequest();
            auto seats = manage->ballInputDict;
            for (auto& [seat, ball] : seats)
                if (seat != 4 && !ball->dataSystem->isDead) manage->ballInputDict = {{0, ball}};
            seat4->fsmCore->SwitchState(FindTargetState);
            manage->ballInputDict = seats;
            ASSERT_EQ(seat4->stateID(), FindTargetState);
        }
        dump.Observe(*manage, t - released);
        if (frame == 61) {
            EXPECT_EQ(seat4->stateID(), AttackState);
        }
    }
    nlohmann::ordered_json out = dump.Take();
    EXPECT_EQ(out["samples"], 3);
    EXPECT_EQ(out["paused"], nlohmann::ordered_json::array({false, false, false}));
    ASSERT_EQ(out["balls"].size(), 10u);
    for (const auto& ball : out["balls"]) {
        SCOPED_TRACE(ball.dump());
        for (const char* key : {"state", "target", "waypoint", "position"})
            EXPECT_EQ(ball[key].size(), 3u) << key;
        EXPECT_GE(ball["visits"]["hangOut"].get<int>(), 1);
        for (const auto& state : ball["state"])
            EXPECT_TRUE(state >= DeadState && state <= FindTargetState);
        EXPECT_EQ(ball["position"][0].size(), 3u);
    }
    const auto& four = out["balls"][4];
    EXPECT_EQ(four["chairID"], 4);
    EXPECT_GE(four["visits"]["findTarget"].get<int>(), 1);
    EXPECT_EQ(dump.Take()["balls"].size(), 0u);  // taken: empty again
}

}  // namespace
