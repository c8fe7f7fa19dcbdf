/*
 * Keeps a rigidbody's settings and passes motion calls on to a Bullet body while one is attached.
 * Enabling registers the component with PhysicsWorld, and disabling removes it and clears both
 * body pointers. Setters store a value first and then notify the world, so a setting can change
 * with or without a body. Velocities fall back to pending values when there is no body, and the
 * pose falls back to the transform, but forces and torques are dropped.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/PhysicsWorld.h"

namespace platform {

btRigidBody* Rigidbody::bullet() const {
    return bullet_;
}

void Rigidbody::OnEnable() {
    PhysicsWorld::Get().AddRigidbody(this);
}

void Rigidbody::OnDisable() {
    // The world may already be gone at this point, so removal is conditional while the pointers
    // below are cleared regardless.
    if (PhysicsWorld* w = PhysicsWorld::IfExists()) w->RemoveRigidbody(this);
    body_ = nullptr;
    bullet_ = nullptr;
}

void Rigidbody::Deserialize(const Fields& f) {
    f.Get("mass", mass_);
    f.Get("drag", drag_);
    f.Get("angularDrag", angularDrag_);
    f.Get("useGravity", useGravity_);
    f.Get("isKinematic", isKinematic_);
    f.Get("constraints", constraints_);
    bool freeze = false;
    // Runs after constraints has been read, because it sets or clears the rotation bits on top of
    // that mask. Read earlier, its result would be overwritten.
    if (f.Get("freezeRotation", freeze)) set_freezeRotation(freeze);
    f.Get("velocity", pendingVelocity_);
}

namespace {
void Changed(Rigidbody* rb) {
    if (PhysicsWorld* w = PhysicsWorld::IfExists()) w->RigidbodyChanged(rb);
}
}  // namespace

void Rigidbody::set_mass(float m) {
    mass_ = m;
    Changed(this);
}

void Rigidbody::set_useGravity(bool g) {
    // An unchanged value returns before the world is notified, unlike in set_mass and
    // set_constraints.
    if (g == useGravity_) return;
    useGravity_ = g;
    Changed(this);
}

void Rigidbody::set_isKinematic(bool k) {
    if (k == isKinematic_) return;
    isKinematic_ = k;
    Changed(this);
}

void Rigidbody::set_constraints(int c) {
    constraints_ = c;
    Changed(this);
}

void Rigidbody::set_freezeRotation(bool f) {
    using namespace RigidbodyConstraints;
    // Only the rotation bits change, so position constraints survive both freezing and unfreezing.
    set_constraints(f ? (constraints_ | FreezeRotation) : (constraints_ & ~FreezeRotation));
}

Vec3 Rigidbody::velocity() const {
    return bullet() ? FromBt(bullet()->getLinearVelocity()) : pendingVelocity_;
}

void Rigidbody::set_velocity(Vec3 v) {
    if (btRigidBody* b = bullet())
        b->setLinearVelocity(ToBt(v));
    else
        pendingVelocity_ = v;
}

Vec3 Rigidbody::angularVelocity() const {
    return bullet() ? FromBt(bullet()->getAngularVelocity()) : pendingAngular_;
}

void Rigidbody::set_angularVelocity(Vec3 w) {
    if (btRigidBody* b = bullet())
        b->setAngularVelocity(ToBt(w));
    else
        pendingAngular_ = w;
}

Vec3 Rigidbody::position() const {
    // While a body exists this is Bullet's pose, so a transform moved by code shows here only once
    // the world has read it.
    return bullet() ? FromBt(bullet()->getWorldTransform().getOrigin()) : transform()->position();
}

Quat Rigidbody::rotation() const {
    return bullet() ? FromBt(bullet()->getWorldTransform().getRotation()) : transform()->rotation();
}

void Rigidbody::AddForce(Vec3 force, ForceMode mode) {
    Apply(force, btVector3(0, 0, 0), mode);
}

// Forces accumulate for the next step; impulses change the velocity at once. The
// mass-independent modes scale by the mass.
void Rigidbody::Apply(Vec3 force, const btVector3& offset, ForceMode mode) {
    btRigidBody* b = bullet();
    if (!b || isKinematic_) return;
    bool massFree = mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange;
    // Bullet divides by mass, so the mass-free modes multiply by it first: with mass 2, an
    // acceleration of 3 is applied as a force of 6. The floor keeps a zero or negative mass from
    // cancelling or reversing the push.
    btVector3 f = ToBt(massFree ? force * std::max(mass_, 1e-4f) : force);
    if (mode == ForceMode::Force || mode == ForceMode::Acceleration)
        b->applyForce(f, offset);
    else
        b->applyImpulse(f, offset);
}

void Rigidbody::AddRelativeForce(Vec3 force, ForceMode mode) {
    // The force is given in the body's own axes, and rotation() turns it into world axes.
    AddForce(rotation() * force, mode);
}

void Rigidbody::AddTorque(Vec3 torque, ForceMode mode) {
    btRigidBody* b = bullet();
    if (!b || isKinematic_) return;
    btVector3 t = ToBt(torque);
    switch (mode) {
        case ForceMode::Force:
            b->applyTorque(t);
            break;
        case ForceMode::Acceleration:
            // Inverting the inverse inertia tensor gives the world-space inertia, the rotational
            // counterpart of scaling by mass in Apply.
            b->applyTorque(b->getInvInertiaTensorWorld().inverse() * t);
            break;
        case ForceMode::Impulse:
            b->applyTorqueImpulse(t);
            break;
        case ForceMode::VelocityChange:
            b->applyTorqueImpulse(b->getInvInertiaTensorWorld().inverse() * t);
            break;
    }
}

void Rigidbody::AddForceAtPosition(Vec3 force, Vec3 at, ForceMode mode) {
    // Bullet takes the offset from the centre of mass in world axes, hence the subtraction. An
    // offset not parallel to the force also adds spin.
    if (btRigidBody* b = bullet())
        Apply(force, ToBt(at) - b->getWorldTransform().getOrigin(), mode);
}

void Rigidbody::AddExplosionForce(float force, Vec3 at, float radius, float upwardsModifier,
                                  ForceMode mode) {
    Vec3 centre = position();
    Vec3 origin = at - Vec3{0, upwardsModifier, 0};
    Vec3 d = centre - origin;
    // Falloff uses the real explosion point, while the direction uses the origin lowered by
    // upwardsModifier, so raising the modifier tilts the push upward without weakening it.
    float distance = (centre - at).magnitude();
    float strength = force;
    // Strength falls linearly: force 100 at distance 4 of radius 10 gives 60. A zero or negative
    // radius means full strength at any distance.
    if (radius > 0) {
        if (distance >= radius) return;
        strength *= 1 - distance / radius;
    }
    Vec3 dir = d.normalized();
    if (dir == Vec3{}) dir = Vec3::up();  // exploding at the centre pushes straight up
    AddForce(dir * strength, mode);
}

// The transform is the body's pose between steps: the next step picks the move up (a
// kinematic body gets the velocity of the move and carries what it touches).
void Rigidbody::MovePosition(Vec3 p) {
    transform()->set_position(p);
}

void Rigidbody::MoveRotation(Quat q) {
    transform()->set_rotation(q);
}

PLATFORM_COMPONENT(Rigidbody);

}  // namespace platform
