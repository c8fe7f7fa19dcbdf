#pragma once
// Every ball of a match, the player's and the opponents' alike: spawning, the per-frame
// drive toward joystickDir, the follow camera and shadow, the dash, the push it takes when
// struck, the credit for the ball it struck last, its fall, and for the player the end of
// the match.
#include <functional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace platform {
class Animator;
class GameObject;
class Rigidbody;
}  // namespace platform

namespace Korvo::Rondafel {

class BallCar;
class BallDataSystem;
class BallGameManage;
struct ArenaOutlets;
enum class JoyType;

class BallInput : public platform::Component {
public:
    platform::Vec3 joystickDir{0, 0, 1};
    platform::Vec3 cameraOffset;
    platform::Vec3 shadowOffset;
    // Authored in the ball template.
    platform::Ref<platform::GameObject> camera;
    platform::Ref<platform::GameObject> shadow;
    platform::Ref<platform::GameObject> uiNamePos;
    platform::Ref<platform::GameObject> crownObj;
    platform::Ref<platform::Rigidbody> rigbody;
    // Where the character and the car skins are mounted.
    platform::Ref<platform::GameObject> personPos;
    platform::Ref<platform::GameObject> carPos;
    // Shown on the player's ball only, so it can be picked out among the others.
    platform::Ref<platform::GameObject> playerMarker;

    bool isLocalPlayer = false;
    platform::Ref<BallDataSystem> dataSystem;
    // Who is credited should this ball fall: the ball that struck it last.
    std::function<void(BallDataSystem*)> DieAction;
    bool isCollidering = false;
    bool isFly = false;
    platform::Ref<platform::GameObject> quicknessEffectObj;
    platform::Ref<platform::Animator> personAnimator;
    platform::Ref<BallCar> ballCar;

    // Set before InitInput by whoever builds a match without the shell's module; otherwise
    // the hub is found through the data center.
    BallGameManage* gameManage = nullptr;

    void InitInput(int chairID);
    void AddForce(platform::Vec3 force);
    bool isQuickness() const { return _isQuickness; }
    void set_isQuickness(bool value);

    // The push this ball takes when `other` strikes it at p.
    void CalculateForce(BallInput* other, platform::Vec3 p);
    // Angle between the ball's ground-plane forward and the direction to p.
    static float GetAngle(const BallInput* ball, platform::Vec3 p);

    // Credit for the fall of the ball whose record is given.
    void KillEnemy(BallDataSystem* dieDataSystem);
    void AddGold();
    void Win();
    void Lose();
    void DelayFunction(float time, std::function<void()> action);
    // Ranks every ball of the match; returns the living ones, best first.
    std::vector<BallInput*> UpdateRanking();

    // The player's steering handler on the joystick.
    void OnPressing(platform::Vec2 v, JoyType type);

    void Update() override;
    void OnCollisionEnter(const platform::Collision& collision) override;
    void OnTriggerEnter(platform::Collider* other) override;
    void Deserialize(const platform::Fields& fields) override;

private:
    BallGameManage* manage();
    const ArenaOutlets& outlets();
    void AddExplosionForce(float force, platform::Vec3 explosionPos);
    void Die();
    void DetectionGameOver(const std::vector<BallInput*>& living);
    void SendMessage(int forceBefore);
    void AttachSteering();
    void Record();
    platform::Routine Delay(float time, std::function<void()> action);

    bool _isQuickness = false;
};

}  // namespace Korvo::Rondafel
