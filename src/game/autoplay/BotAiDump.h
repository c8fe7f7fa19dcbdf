#pragma once
// What the balls' AI did in one bot match, for inspecting it afterwards: observed every
// frame from the set-up on (how often each ball entered each state) and sampled once a
// second of play from the release on (state, target seat, waypoint index, position x, y, z).
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Object.h"

namespace Korvo::Rondafel {

class BallAI;
class BallGameManage;

class BotAiDump {
public:
    // Right after the match's set-up.
    void Begin(BallGameManage& manage);
    // Every frame; `played` is the game time since the release (negative before it).
    void Observe(const BallGameManage& manage, double played);
    // The match's record; the dump is empty again afterwards.
    nlohmann::ordered_json Take();

private:
    struct Ball {
        int chairID = 0;
        platform::Ref<BallAI> ai;
        int lastState = -1;
        int visits[4] = {};
        nlohmann::ordered_json state, target, waypoint, position;
    };
    void Sample(const BallGameManage& manage);

    std::vector<Ball> balls_;
    nlohmann::ordered_json paused_;
    int samples_ = 0;
};

}  // namespace Korvo::Rondafel
