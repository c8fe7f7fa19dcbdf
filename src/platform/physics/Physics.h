#pragma once
// World-wide physics settings and queries: gravity, the layer collision matrix, ray and
// sphere casts, overlap tests. Settings belong to the running engine's world and start
// at their defaults with each new engine.
#include <limits>
#include <vector>

#include "platform/core/Math.h"

namespace platform {

class Collider;
class Rigidbody;
class Transform;

struct RaycastHit {
    Vec3 point;
    Vec3 normal;
    float distance = 0;
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;
    Transform* transform = nullptr;
};

class Physics {
public:
    static constexpr int kAllLayers = -1;
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    static Vec3 gravity();
    static void set_gravity(Vec3 g);
    // Layers 0-31; colliders on two ignoring layers pass through each other. A body counts
    // on its own object's layer (child colliders included), a trigger on its collider's.
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);

    // Queries see the world as of the last step plus any transform moved since. Trigger
    // colliders are not hit.
    static bool Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance = kInfinity,
                        int layerMask = kAllLayers);
    static bool Raycast(Vec3 origin, Vec3 direction, float maxDistance = kInfinity,
                        int layerMask = kAllLayers);
    static bool SphereCast(Vec3 origin, float radius, Vec3 direction, RaycastHit& hit,
                           float maxDistance = kInfinity, int layerMask = kAllLayers);
    // Every non-trigger collider touching the sphere.
    static std::vector<Collider*> OverlapSphere(Vec3 position, float radius,
                                                int layerMask = kAllLayers);
};

}  // namespace platform
