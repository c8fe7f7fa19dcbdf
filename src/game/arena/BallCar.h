#pragma once
// The car skin of a ball: the anchor where the tail and the smoke trail attach, the smoke
// trail shown after a hit from behind, the car's animator, and the colliders that give the
// ball's body the car's shape.
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace platform {
class Animator;
class GameObject;
}  // namespace platform

namespace Korvo::Rondafel {

class BallGameManage;

class BallCar : public platform::Component {
public:
    platform::Ref<platform::GameObject> tailPos;
    platform::Ref<platform::GameObject> smogTrailObj;
    platform::Ref<platform::Animator> carAnim;

    // The smoke trail under tailPos, hidden until a hit from behind.
    void Init(BallGameManage* manage);
    // Copies the car's active colliders onto the ball's root and disables the originals.
    void InitCollider(platform::GameObject* ctrObj);

    void Deserialize(const platform::Fields& fields) override;
};

}  // namespace Korvo::Rondafel
