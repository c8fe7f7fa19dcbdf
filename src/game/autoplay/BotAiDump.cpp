/*
 * Builds a JSON record of the AI's behaviour in one match. Begin makes an entry per seat, Observe
 * counts state changes and triggers a sample for each full second played, and Take moves the
 * record out and resets. The lists grow together, so the same index in the pause list and in each
 * ball's lists means the same sample.
 */
#include "game/autoplay/BotAiDump.h"

#include <cmath>

#include "game/arena/BallDataSystem.h"
#include "game/arena/BallGameManage.h"
#include "game/arena/BallInput.h"
#include "game/arena/ai/BallAI.h"
#include "game/arena/ai/BallAIState.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace Korvo::Rondafel {

namespace {
double Round2(float v) {
    // Keeps two decimals: 3.14159 is scaled to 314.159, rounded to 314 and returned as 3.14.
    return std::round(static_cast<double>(v) * 100) / 100;
}
}  // namespace

void BotAiDump::Begin(BallGameManage& manage) {
    balls_.clear();
    paused_ = nlohmann::ordered_json::array();
    samples_ = 0;
    for (auto& [seat, ref] : manage.ballInputDict) {
        Ball b;
        b.chairID = seat;
        b.ai = ref ? ref->GetComponent<BallAI>() : nullptr;
        // A default JSON value is null; explicit arrays make a match without samples give empty
        // lists instead.
        for (auto* list : {&b.state, &b.target, &b.waypoint, &b.position})
            *list = nlohmann::ordered_json::array();
        balls_.push_back(std::move(b));
    }
}

void BotAiDump::Observe(const BallGameManage& manage, double played) {
    for (Ball& b : balls_) {
        int state = b.ai ? b.ai->stateID() : -1;
        // Counts changes between frames: 2, 2, 3, 2 gives two visits to state 2 and one to state
        // 3. The bounds keep -1 out of the four counters.
        if (state != b.lastState && state >= 0 && state < 4) ++b.visits[state];
        b.lastState = state;
    }
    // One long frame can cover several seconds: at 3.2 with one sample taken, two more follow.
    // Negative time takes none.
    while (played >= samples_ + 1) {
        Sample(manage);
        ++samples_;
    }
}

void BotAiDump::Sample(const BallGameManage& manage) {
    paused_.push_back(manage.isPause);
    for (Ball& b : balls_) {
        BallAI* ai = b.ai.get();
        BallInput* enemy = ai ? ai->enemyBallInput.get() : nullptr;
        // A ball without an AI still gets an entry, -1 here and a zero position, to keep the lists
        // aligned.
        b.state.push_back(ai ? ai->stateID() : -1);
        b.target.push_back(enemy && enemy->dataSystem ? enemy->dataSystem->chairID : -1);
        b.waypoint.push_back(ai ? ai->pathSub() : -1);
        platform::Vec3 p = ai ? ai->transform()->position() : platform::Vec3{};
        b.position.push_back({Round2(p.x), Round2(p.y), Round2(p.z)});
    }
}

nlohmann::ordered_json BotAiDump::Take() {
    nlohmann::ordered_json out;
    out["samples"] = samples_;
    out["paused"] = std::move(paused_);
    out["balls"] = nlohmann::ordered_json::array();
    for (Ball& b : balls_) {
        nlohmann::ordered_json visits;
        visits["dead"] = b.visits[BallAIState::DeadState];
        visits["attack"] = b.visits[BallAIState::AttackState];
        visits["hangOut"] = b.visits[BallAIState::HangOutState];
        visits["findTarget"] = b.visits[BallAIState::FindTargetState];
        out["balls"].push_back({{"chairID", b.chairID},
                                {"visits", std::move(visits)},
                                {"state", std::move(b.state)},
                                {"target", std::move(b.target)},
                                {"waypoint", std::move(b.waypoint)},
                                {"position", std::move(b.position)}});
    }
    balls_.clear();
    // The move left this value null, so it is made an array again.
    paused_ = nlohmann::ordered_json::array();
    samples_ = 0;
    return out;
}

}  // namespace Korvo::Rondafel
