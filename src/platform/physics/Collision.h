#pragma once
// What a collision callback receives: the other object, its collider and body, the
// contact points of this step and the relative velocity at the moment of impact.
#include <vector>

#include "platform/core/Math.h"

namespace platform {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct ContactPoint {
    Vec3 point;            // world position, halfway between the two surfaces
    Vec3 normal;           // world direction pointing from the other object toward this one
    float separation = 0;  // negative: penetration depth
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

class Collision {
public:
    // The other side of the contact.
    GameObject* gameObject = nullptr;
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;  // nullptr for static geometry
    Transform* transform = nullptr;
    // Velocity of the other body minus this body's, taken before the step that found the
    // contact (the impact velocity). Empty on exit.
    Vec3 relativeVelocity;
    std::vector<ContactPoint> contacts;  // empty on exit

    int contactCount() const { return static_cast<int>(contacts.size()); }
    const ContactPoint& GetContact(int index) const { return contacts.at(index); }
};

}  // namespace platform
