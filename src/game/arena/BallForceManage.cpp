/*
 * Computes the separate terms of a hit's push. GetAngleForce returns its term, while the Add
 * methods add theirs to the caller's explosionForce, so the caller needs a starting value. The
 * dash and air terms may also set the height of clnPos to 0, and the dash term changes the
 * striker. MatchRules does the arithmetic for the angle, skin and player terms.
 */
#include "game/arena/BallForceManage.h"

#include "game/arena/BallData.h"
#include "game/arena/BallDataSystem.h"
#include "game/arena/BallGameManage.h"
#include "game/arena/BallInput.h"
#include "game/arena/MatchRules.h"
#include "game/progression/BallPlayerPrefsManage.h"
#include "platform/core/Random.h"

namespace Korvo::Rondafel {

// Extra push of a flying or dashing striker.
constexpr float kAirOrDashForce = 10;

// Without a tuning record the angle adds no force.
float BallForceManage::GetAngleForce(float clnAngle) {
    BallData* data = manage_.ballData();
    return data ? MatchRules::AngleForce(*data, clnAngle) : 0;
}

void BallForceManage::AddSkinForec(BallInput* enemyInput, float& explosionForce,
                                   BallDataSystem* dataSystem) {
    explosionForce += MatchRules::SkinForce(enemyInput->dataSystem->skinForceAddition,
                                            dataSystem->skinStabilizationAddition);
}

void BallForceManage::AddQuicknessForce(BallInput* enemyInput, float& explosionForce,
                                        platform::Vec3& clnPos) {
    if (!enemyInput->isQuickness()) return;
    // Clearing the dash makes it count for one hit only; a second call for the same dash returns
    // above.
    enemyInput->set_isQuickness(false);
    explosionForce += kAirOrDashForce;
    // A uniform draw from 0 to 10 is at most 1.5 in about 15 percent of hits.
    if (platform::Random::Range(0.0f, 10.0f) <= 1.5f) clnPos.y = 0;
}

void BallForceManage::AddHighForce(BallInput* enemyInput, float& explosionForce,
                                   platform::Vec3& clnPos) {
    if (!enemyInput->isFly) return;
    explosionForce += kAirOrDashForce;
    clnPos.y = 0;
}

void BallForceManage::AddPlayForec(BallInput* enemyInput, float& explosionForce,
                                   bool isLocalPlayer) {
    // Hits between two opponents get nothing from the player's upgrade.
    if (!enemyInput->isLocalPlayer && !isLocalPlayer) return;
    explosionForce += MatchRules::PlayerForce(enemyInput->isLocalPlayer, isLocalPlayer,
                                              manage_.playerPrefsManage()->playerAdditionalForce());
}

}  // namespace Korvo::Rondafel
