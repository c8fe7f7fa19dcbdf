#include "game/arena/BallAutopilot.h"

#include <limits>

#include "game/arena/BallConst.h"
#include "game/arena/BallDataSystem.h"
#include "game/arena/BallGameManage.h"
#include "game/arena/BallGameScene.h"
#include "game/arena/BallInput.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Physics.h"

namespace Korvo::Rondafel {

using platform::Vec3;

PLATFORM_COMPONENT(BallAutopilot);

namespace {
// How far ahead the ground is probed, and how often a new target is chosen.
constexpr float kLookAhead = 1.8f;
constexpr float kRetargetSeconds = 1.5f;
constexpr float kChargeDistance = 2.5f;
constexpr int kProbeFrames = 8;

bool GroundBelow(Vec3 point) {
    return platform::Physics::Raycast(point + Vec3{0, 1, 0}, Vec3{0, -1, 0}, 4,
                                      1 << BallConst::GroundLayer);
}
}  // namespace

void BallAutopilot::InitAI(BallInput* ball) {
    selfBallInput = ball;
    enemyBallInput = nullptr;
    retargetIn_ = 0;
    probeIn_ = ball && ball->dataSystem ? ball->dataSystem->chairID % (kProbeFrames + 1) : 0;
}

void BallAutopilot::PickTarget() {
    BallInput* self = selfBallInput.get();
    BallGameManage* manage = self ? self->gameManage : nullptr;
    enemyBallInput = nullptr;
    if (!manage) return;
    // Mostly the nearest ball; now and then any other, so that the match keeps moving.
    std::vector<BallInput*> candidates;
    BallInput* nearest = nullptr;
    float best = std::numeric_limits<float>::max();
    for (auto& [seat, ref] : manage->ballInputDict) {
        BallInput* b = ref.get();
        if (!b || b == self || !b->dataSystem || b->dataSystem->isDead) continue;
        candidates.push_back(b);
        float d = (b->transform()->position() - self->transform()->position()).sqrMagnitude();
        if (d < best) best = d, nearest = b;
    }
    if (candidates.empty()) return;
    enemyBallInput =
        platform::Random::Range(0, 4) == 0
            ? candidates[platform::Random::Range(0, static_cast<int>(candidates.size()))]
            : nearest;
}

void BallAutopilot::Update() {
    BallInput* self = selfBallInput.get();
    if (!self || !self->dataSystem || self->dataSystem->isDead) return;
    BallGameManage* manage = self->gameManage;
    if (!manage || manage->isPause) return;

    retargetIn_ -= platform::Time::deltaTime();
    BallInput* target = enemyBallInput.get();
    if (retargetIn_ <= 0 || !target || target->dataSystem->isDead) {
        PickTarget();
        target = enemyBallInput.get();
        retargetIn_ = kRetargetSeconds;
    }
    Vec3 position = self->transform()->position();
    Vec3 want = self->joystickDir;
    bool charging = false;
    if (target) {
        Vec3 to = target->transform()->position() - position;
        to.y = 0;
        if (to.sqrMagnitude() > 1e-6f) want = to.normalized();
        // A target this close is rammed even at the edge: that is how the edge is won.
        charging = to.sqrMagnitude() < kChargeDistance * kChargeDistance;
    }
    // The ground ahead is probed every few frames, balls taking turns.
    if (probeIn_-- <= 0) {
        probeIn_ = kProbeFrames;
        groundAhead_ = GroundBelow(position + want * kLookAhead);
    }
    // Near the edge: head for the closest spawn point instead, they all stand on ground.
    if (!charging && !groundAhead_) {
        BallGameScene* scene = manage->gameScene();
        float best = std::numeric_limits<float>::max();
        if (scene)
            for (Vec3 p : scene->bornPos) {
                Vec3 to = p - position;
                to.y = 0;
                float d = to.sqrMagnitude();
                if (d > 0.5f && d < best) best = d, want = to.normalized();
            }
    }
    self->joystickDir = want;
}

}  // namespace Korvo::Rondafel
