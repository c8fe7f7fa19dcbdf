#pragma once
// A body moved by the physics world. Colliders on this object and on its descendants
// (down to the next Rigidbody) form its shape, one compound rebuilt whenever they change.
// The body's centre of mass is its object's origin.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

class btRigidBody;
class btVector3;

namespace platform {

// How AddForce interprets its vector, as in the usual component engines.
enum class ForceMode {
    Force = 0,           // continuous force (mass-dependent), spread over the next step
    Acceleration = 5,    // continuous acceleration (mass-independent)
    Impulse = 1,         // instantaneous impulse (mass-dependent)
    VelocityChange = 2,  // instantaneous velocity change (mass-independent)
};

// Axis locks, combinable with |.
namespace RigidbodyConstraints {
enum : int {
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = 14,
    FreezeRotation = 112,
    FreezeAll = 126,
};
}  // namespace RigidbodyConstraints

class PhysicsWorld;
struct PhysicsBody;

class Rigidbody : public Component {
public:
    float mass() const { return mass_; }
    void set_mass(float m);
    // Linear and angular damping per second: v *= 1 / (1 + drag * dt) each step.
    float drag() const { return drag_; }
    void set_drag(float d) { drag_ = d < 0 ? 0 : d; }
    float angularDrag() const { return angularDrag_; }
    void set_angularDrag(float d) { angularDrag_ = d < 0 ? 0 : d; }
    bool useGravity() const { return useGravity_; }
    void set_useGravity(bool g);
    // A kinematic body follows its transform (moved by code) and pushes dynamic bodies.
    bool isKinematic() const { return isKinematic_; }
    void set_isKinematic(bool k);
    int constraints() const { return constraints_; }
    void set_constraints(int c);
    bool freezeRotation() const {
        using namespace RigidbodyConstraints;
        return (constraints_ & FreezeRotation) == FreezeRotation;
    }
    void set_freezeRotation(bool f);

    Vec3 velocity() const;
    void set_velocity(Vec3 v);
    Vec3 angularVelocity() const;  // radians per second
    void set_angularVelocity(Vec3 w);
    Vec3 position() const;
    Quat rotation() const;

    void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(Vec3 force, ForceMode mode = ForceMode::Force);
    void AddTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(Vec3 force, Vec3 position, ForceMode mode = ForceMode::Force);
    // A push away from `position`: along the direction from the explosion point (lowered
    // by `upwardsModifier`) to the body's centre; full `force` with radius 0, otherwise
    // falling off linearly to nothing at `radius` and beyond. The default mode is an
    // impulse: the push is instantaneous, as the arena's hit response expects.
    void AddExplosionForce(float force, Vec3 position, float radius, float upwardsModifier = 0,
                           ForceMode mode = ForceMode::Impulse);
    // Moves the body to the pose at the next step: a kinematic body sweeps there and
    // pushes what it meets; a dynamic one is teleported.
    void MovePosition(Vec3 position);
    void MoveRotation(Quat rotation);
    // Bodies never sleep in this engine; kept for callers that ask.
    bool IsSleeping() const { return false; }
    void WakeUp() {}

    void OnEnable() override;
    void OnDisable() override;
    void Deserialize(const Fields& fields) override;

private:
    friend class PhysicsWorld;
    btRigidBody* bullet() const;
    void Apply(Vec3 force, const btVector3& offset, ForceMode mode);

    float mass_ = 1;
    float drag_ = 0;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    int constraints_ = RigidbodyConstraints::None;
    // Values set while the body is not in the world yet, applied when it joins.
    Vec3 pendingVelocity_;
    Vec3 pendingAngular_;
    PhysicsBody* body_ = nullptr;
    // The body's Bullet object (it lives as long as the body): forces reach it without a
    // trip through the body's record.
    btRigidBody* bullet_ = nullptr;
};

}  // namespace platform
