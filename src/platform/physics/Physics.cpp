/*
 * Answers ray, sphere and overlap queries and forwards the global settings to the physics world. A
 * query first goes through SyncedWorld, so moved transforms and newly enabled colliders are in
 * Bullet before it looks. A callback then filters candidates with Queryable and keeps the child
 * index Bullet reports, and SolidCollider turns that index back into an engine collider. The casts
 * return the closest hit through FillHit, while the overlap test gathers distinct colliders.
 */
#include "platform/physics/Physics.h"

#include <unordered_set>

#include "platform/core/GameObject.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace platform {
namespace {

// An infinite length would put infinities or NaN into the ray's end point, so the casts cap it
// here.
constexpr float kFar = 1e5f;  // "infinite" query length

// Non-trigger colliders on the mask; query helpers only see solid bodies.
bool Queryable(const btCollisionObject* o, int layerMask) {
    const PhysicsProxy* p = PhysicsWorld::ProxyOf(o);
    // A body without solid colliders carries a placeholder sphere, which queries must not hit.
    if (!p || p->trigger || p->body->solids.empty()) return false;
    // The mask has one bit per layer: layer 3 passes when bit 3 is set, as in mask 8. The layer is
    // that of the body's owner, not of the child collider.
    return (layerMask >> (p->body->owner->layer() & 31)) & 1;
}

void FillHit(RaycastHit& hit, const btCollisionObject* o, int childIndex, Vec3 point, Vec3 normal,
             float distance) {
    const PhysicsProxy* p = PhysicsWorld::ProxyOf(o);
    hit.point = point;
    hit.normal = normal.normalized();
    hit.distance = distance;
    hit.collider = PhysicsWorld::Get().SolidCollider(*p->body, childIndex);
    hit.rigidbody = p->body->rigidbody;
    // A hit on a rigidbody reports the body's transform, even when the collider sits on a child
    // object.
    hit.transform = hit.rigidbody ? hit.rigidbody->transform()
                                  : (hit.collider ? hit.collider->transform() : nullptr);
}

struct RayCallback : btCollisionWorld::ClosestRayResultCallback {
    RayCallback(const btVector3& from, const btVector3& to, int mask)
        : ClosestRayResultCallback(from, to), layerMask(mask) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return Queryable(static_cast<btCollisionObject*>(proxy->m_clientObject), layerMask);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        // For a primitive inside a compound Bullet puts the child's index in m_triangleIndex. It
        // reports a hit only when that is nearer than the closest so far, so the last index kept
        // belongs to the final hit.
        child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorld);
    }
    int layerMask;
    int child = -1;
};

struct SweepCallback : btCollisionWorld::ClosestConvexResultCallback {
    SweepCallback(const btVector3& from, const btVector3& to, int mask)
        : ClosestConvexResultCallback(from, to), layerMask(mask) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return Queryable(static_cast<btCollisionObject*>(proxy->m_clientObject), layerMask);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
        child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestConvexResultCallback::addSingleResult(r, normalInWorld);
    }
    int layerMask;
    int child = -1;
};

struct OverlapCallback : btCollisionWorld::ContactResultCallback {
    OverlapCallback(const btCollisionObject* self, int mask) : probe(self), layerMask(mask) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return Queryable(static_cast<btCollisionObject*>(proxy->m_clientObject), layerMask);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int i0,
                             const btCollisionObjectWrapper* w1, int, int i1) override {
        // Bullet also reports points where the surfaces are still apart; a positive distance is
        // not an overlap.
        if (cp.getDistance() > 0) return 0;
        // Bullet may pass the probe as either object, so the side is checked before choosing the
        // other object and its child index.
        bool firstIsProbe = w0->getCollisionObject() == probe;
        const btCollisionObject* other =
            firstIsProbe ? w1->getCollisionObject() : w0->getCollisionObject();
        const PhysicsProxy* p = PhysicsWorld::ProxyOf(other);
        if (!p) return 0;
        Collider* c = PhysicsWorld::Get().SolidCollider(*p->body, firstIsProbe ? i1 : i0);
        // One collider can give several contact points; the set lets it into the result once, and
        // the vector keeps the order found.
        if (c && seen.insert(c).second) found.push_back(c);
        return 0;
    }
    const btCollisionObject* probe;
    int layerMask;
    std::unordered_set<Collider*> seen;
    std::vector<Collider*> found;
};

PhysicsWorld& SyncedWorld() {
    PhysicsWorld& w = PhysicsWorld::Get();
    // A time step of 0 brings poses and shapes up to date without applying drag, so the number of
    // queries does not slow bodies down.
    w.Sync(0);
    return w;
}

}  // namespace

Vec3 Physics::gravity() {
    return PhysicsWorld::Get().gravity();
}

void Physics::set_gravity(Vec3 g) {
    PhysicsWorld::Get().set_gravity(g);
}

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    PhysicsWorld::Get().SetIgnoreLayers(layer1, layer2, ignore);
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
    return !PhysicsWorld::Get().LayersCollide(layer1, layer2);
}

bool Physics::Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance,
                      int layerMask) {
    Vec3 dir = direction.normalized();
    // A direction that normalizes to zero has no ray to test. On this and the other false returns,
    // hit is left untouched.
    if (dir == Vec3{} || maxDistance <= 0) return false;
    float length = std::min(maxDistance, kFar);
    btVector3 from = ToBt(origin), to = ToBt(origin + dir * length);
    PhysicsWorld& w = SyncedWorld();
    RayCallback cb(from, to, layerMask);
    w.world().rayTest(from, to, cb);
    if (!cb.hasHit()) return false;
    // The fraction is relative to the capped length: 0.25 of a 40 unit ray is a distance of 10.
    FillHit(hit, cb.m_collisionObject, cb.child, FromBt(cb.m_hitPointWorld),
            FromBt(cb.m_hitNormalWorld), cb.m_closestHitFraction * length);
    return true;
}

bool Physics::Raycast(Vec3 origin, Vec3 direction, float maxDistance, int layerMask) {
    RaycastHit hit;
    return Raycast(origin, direction, hit, maxDistance, layerMask);
}

bool Physics::SphereCast(Vec3 origin, float radius, Vec3 direction, RaycastHit& hit,
                         float maxDistance, int layerMask) {
    Vec3 dir = direction.normalized();
    if (dir == Vec3{} || maxDistance <= 0 || radius <= 0) return false;
    float length = std::min(maxDistance, kFar);
    btVector3 from = ToBt(origin), to = ToBt(origin + dir * length);
    PhysicsWorld& w = SyncedWorld();
    btSphereShape sphere(radius);
    SweepCallback cb(from, to, layerMask);
    btTransform a(btQuaternion::getIdentity(), from), b(btQuaternion::getIdentity(), to);
    w.world().convexSweepTest(&sphere, a, b, cb);
    if (!cb.hasHit()) return false;
    // The distance is how far the sphere's centre travels before touching, not how far the contact
    // point lies from the origin.
    FillHit(hit, cb.m_hitCollisionObject, cb.child, FromBt(cb.m_hitPointWorld),
            FromBt(cb.m_hitNormalWorld), cb.m_closestHitFraction * length);
    return true;
}

std::vector<Collider*> Physics::OverlapSphere(Vec3 position, float radius, int layerMask) {
    PhysicsWorld& w = SyncedWorld();
    btSphereShape sphere(std::max(radius, 1e-4f));
    // The probe is a temporary object that is not added to the world; contactTest compares it with
    // the bodies there. It has to outlive the callback, which keeps its address.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(position)));
    OverlapCallback cb(&probe, layerMask);
    w.world().contactTest(&probe, cb);
    return cb.found;
}

}  // namespace platform
