#pragma once
// The terms of the push a struck ball takes, in the order the push applies them. Holds no
// state of its own: it reads the tuning and the save data through the hub.
#include "platform/core/Math.h"

namespace Korvo::Rondafel {

class BallDataSystem;
class BallGameManage;
class BallInput;

class BallForceManage {
public:
    explicit BallForceManage(BallGameManage& manage) : manage_(manage) {}

    float GetAngleForce(float clnAngle);
    // The striker's skin force against this ball's skin stabilisation.
    void AddSkinForec(BallInput* enemyInput, float& explosionForce, BallDataSystem* dataSystem);
    // A dashing striker hits 10 harder, loses its dash and now and then launches the ball.
    void AddQuicknessForce(BallInput* enemyInput, float& explosionForce, platform::Vec3& clnPos);
    // A striker in the air hits 10 harder and always launches the ball.
    void AddHighForce(BallInput* enemyInput, float& explosionForce, platform::Vec3& clnPos);
    // The player's additional force, for the player's strikes and against hits on the player.
    void AddPlayForec(BallInput* enemyInput, float& explosionForce, bool isLocalPlayer);

private:
    BallGameManage& manage_;
};

}  // namespace Korvo::Rondafel
