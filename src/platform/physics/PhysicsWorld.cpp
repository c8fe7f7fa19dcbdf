/*
 * Mirrors the engine's colliders and rigidbodies in a Bullet world, steps it and turns its
 * contacts into component callbacks. Registration mostly queues colliders and marks bodies dirty;
 * Sync then resolves the queue, drops empty bodies, reads transforms and rebuilds dirty bodies, in
 * that order. Tick runs Sync, one Bullet step, WritePoses, CollectPairs and Deliver. A PhysicsBody
 * joins the solid colliders of one owner in a single Bullet body and gives each trigger a Bullet
 * object of its own. Proxies lead from Bullet objects back to these records, and their ids form
 * the pair keys.
 */
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/services/EngineService.h"

namespace platform {
namespace {

// Unity-like default surface: some friction, no bounce.
constexpr float kFriction = 0.6f;
// Bullet takes a mass of 0 to mean an immovable body, so a dynamic one is kept above it.
constexpr float kMinMass = 1e-4f;

// Bullet asks this filter as broadphase boxes begin to overlap, so a refused pair gets no contact
// manifold at all.
struct LayerFilter : btOverlapFilterCallback {
    explicit LayerFilter(const PhysicsWorld* w) : world(w) {}
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        auto* a = PhysicsWorld::ProxyOf(static_cast<btCollisionObject*>(p0->m_clientObject));
        auto* b = PhysicsWorld::ProxyOf(static_cast<btCollisionObject*>(p1->m_clientObject));
        if (!a || !b) return true;  // query objects
        return world->Accepts(*a, *b);
    }
    const PhysicsWorld* world;
};

// The comparison is exact on purpose: WritePoses stores the values the transform returns, so a
// difference means that something else moved the object.
bool SamePose(Vec3 a, Vec3 b, Quat qa, Quat qb) {
    return a == b && qa == qb;
}

// Bullet's own pools hold 4096 contact manifolds and pair algorithms up front (about 4 MB);
// a match has a few dozen touching pairs. Past the pool Bullet takes each one from the heap,
// so a crowd of any size still works, and the simulation is the same either way.
btDefaultCollisionConstructionInfo PoolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 256;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
    return info;
}
}  // namespace

PhysicsWorld& PhysicsWorld::Get() {
    return EngineService<PhysicsWorld>::Get();
}

PhysicsWorld* PhysicsWorld::IfExists() {
    return EngineService<PhysicsWorld>::IfExists();
}

PhysicsWorld::PhysicsWorld()
    : config_(std::make_unique<btDefaultCollisionConfiguration>(PoolSizes())),
      dispatcher_(std::make_unique<btCollisionDispatcher>(config_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      filter_(std::make_unique<LayerFilter>(this)),
      world_(std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(),
                                                       solver_.get(), config_.get())) {
    // Bullet keeps plain pointers to the filter and to the parts passed to its world, so they must
    // live as long as world_ uses them.
    world_->getPairCache()->setOverlapFilterCallback(filter_.get());
    world_->setGravity(ToBt(gravity_));
    // Bit y of layerMask_[x] says whether layers x and y collide; at the start every bit is set.
    std::fill(std::begin(layerMask_), std::end(layerMask_), 0xffffffffu);
}

PhysicsWorld::~PhysicsWorld() {
    // Takes the Bullet objects out while both they and the world still exist, since the world
    // holds only plain pointers to them.
    for (auto* b : order_)
        RemoveFromWorld(*b);
}

void PhysicsWorld::set_gravity(Vec3 g) {
    gravity_ = g;
    world_->setGravity(ToBt(g));
}

void PhysicsWorld::SetIgnoreLayers(int a, int b, bool ignore) {
    if (a < 0 || a > 31 || b < 0 || b > 31) {
        Log::Error(fmt::format("IgnoreLayerCollision: layers must be 0-31 (got {}, {})", a, b));
        return;
    }
    // Both directions are written, so the lookup does not depend on argument order: ignoring
    // layers 3 and 5 clears bit 5 of entry 3 and bit 3 of entry 5.
    auto set = [&](int x, int y) {
        if (ignore)
            layerMask_[x] &= ~(1u << y);
        else
            layerMask_[x] |= 1u << y;
    };
    set(a, b);
    set(b, a);
    // Pairs are filtered when they form: re-insert every body so the new matrix applies.
    for (auto* body : order_)
        body->dirty = true;
    anyDirty_ = true;
}

bool PhysicsWorld::Accepts(const PhysicsProxy& a, const PhysicsProxy& b) const {
    // A body's own triggers do not react to its own solid colliders.
    if (a.body == b.body) return false;
    // Without solid colliders the body holds only a placeholder sphere, which must not touch
    // anything.
    if (!a.trigger && !a.body->firstSolid) return false;
    if (!b.trigger && !b.body->firstSolid) return false;
    // A body collides on its own object's layer, a trigger on its collider's object's.
    int la = (a.trigger ? a.trigger->gameObject() : a.body->owner)->layer();
    int lb = (b.trigger ? b.trigger->gameObject() : b.body->owner)->layer();
    if (!LayersCollide(la, lb)) return false;
    auto dynamic = [](const PhysicsProxy& p) { return !p.trigger && p.body->dynamic; };
    // Past this point neither side is a dynamic solid. Two kinematic solids are then refused, and
    // a trigger needs a rigidbody on at least one side: it notices a kinematic body but not plain
    // scene geometry.
    if (dynamic(a) || dynamic(b)) return true;
    // Triggers also notice kinematic bodies; static geometry never meets static geometry.
    return (a.trigger || b.trigger) && (a.body->rigidbody || b.body->rigidbody);
}

// ---- registration ---------------------------------------------------------------------

Rigidbody* PhysicsWorld::AttachedRigidbody(const Collider* c) const {
    // The search starts at the collider's own object and climbs, so the nearest Rigidbody wins.
    // AddRigidbody sets body_ and RemoveRigidbody clears it, so one that has been removed is
    // passed over in favour of the next above.
    for (GameObject* g = c->gameObject(); g; g = g->parent())
        for (auto& comp : g->components())
            if (auto* rb = TypeCast<Rigidbody>(comp.get()); rb && rb->body_) return rb;
    return nullptr;
}

// Finds or creates the body of an owner and marks it for rebuilding. A null rb leaves a rigidbody
// already recorded there in place.
PhysicsBody* PhysicsWorld::BodyFor(GameObject* owner, Rigidbody* rb) {
    auto& slot = bodies_[owner];
    if (!slot) {
        slot = std::make_unique<PhysicsBody>();
        PhysicsBody& b = *slot;
        b.owner = owner;
        b.proxy.id = nextId_++;
        b.proxy.body = &b;
        liveIds_.insert(b.proxy.id);
        // A Bullet body needs a shape from the start; this small sphere serves until Rebuild makes
        // the real one.
        b.shape = std::make_unique<btSphereShape>(0.01f);
        // Mass 0 makes the body static until ApplyMaterial decides otherwise. There is no motion
        // state, so ReadPoses and WritePoses carry the poses across.
        btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, b.shape.get());
        info.m_friction = kFriction;
        b.body = std::make_unique<btRigidBody>(info);
        // This pointer is how ProxyOf gets from a Bullet object back to the engine's record.
        b.body->setUserPointer(&b.proxy);
        Transform* t = owner->transform();
        b.pos = t->position();
        b.rot = t->rotation();
        b.scale = t->lossyScale();
        b.body->setWorldTransform(ToBt(b.pos, b.rot));
        // With both transforms equal, Bullet sees no motion in the first step and derives no
        // velocity from the initial placement.
        b.body->setInterpolationWorldTransform(b.body->getWorldTransform());
        // Loops go through order_, so bodies are handled in the order they were created, while
        // bodies_ owns them and finds them by owner.
        order_.push_back(&b);
    }
    if (rb && slot->rigidbody != rb) {
        slot->rigidbody = rb;
        ApplyMaterial(*slot);  // forces and velocities work before the first step
    }
    slot->dirty = true;
    anyDirty_ = true;
    return slot.get();
}

void PhysicsWorld::AddCollider(Collider* c) {
    c->registered_ = true;
    // The id is given once and kept when the collider is disabled and enabled again; 0 means none
    // has been given yet. Bodies draw from the same counter, so a trigger's id cannot equal a
    // body's.
    if (c->physicsId_ == 0) c->physicsId_ = nextId_++;
    liveIds_.insert(c->physicsId_);
    // The body is chosen later, in ResolvePending, so a Rigidbody added after the collider but
    // before the next Sync is still found.
    pending_.push_back(c);
}

// Detaches at once rather than at the next Sync, because the collider may be on its way out and
// the body must not keep a pointer to it.
void PhysicsWorld::RemoveCollider(Collider* c) {
    c->registered_ = false;
    liveIds_.erase(c->physicsId_);
    std::erase(pending_, c);
    auto it = colliderBody_.find(c);
    if (it == colliderBody_.end()) return;
    PhysicsBody& b = *it->second;
    std::erase(b.solids, c);
    b.firstSolid = b.solids.empty() ? nullptr : b.solids.front();
    std::erase_if(b.triggers, [&](auto& t) {
        if (t->collider != c) return false;
        // The Bullet object has to leave the world before erasing the entry frees it.
        if (t->object && t->object->isInWorld()) world_->removeRigidBody(t->object.get());
        return true;
    });
    // The compound still holds the removed collider's shape, so child indices and solids disagree
    // until Rebuild.
    b.dirty = true;
    anyDirty_ = true;
    colliderBody_.erase(it);
}

void PhysicsWorld::ColliderChanged(Collider* c) {
    if (!c->registered_) return;
    // A collider with a body is detached and queued again, which also lets it move to another
    // body. One without a body is still pending and will read its current settings when resolved.
    auto it = colliderBody_.find(c);
    if (it != colliderBody_.end()) {
        // A trigger flag change moves the collider between solids and triggers.
        RemoveCollider(c);
        AddCollider(c);
        return;
    }
    anyDirty_ = true;
}

void PhysicsWorld::AddRigidbody(Rigidbody* rb) {
    PhysicsBody* b = BodyFor(rb->gameObject(), rb);
    rb->body_ = b;
    rb->bullet_ = b->body.get();
    // Velocities set while there was no Bullet body wait in the pending fields and take effect
    // here.
    b->body->setLinearVelocity(ToBt(rb->pendingVelocity_));
    b->body->setAngularVelocity(ToBt(rb->pendingAngular_));
    // Colliders below now belong to this body (up to a nested Rigidbody).
    for (Collider* c : rb->gameObject()->GetComponentsInChildren<Collider>(true))
        if (c->registered_) ColliderChanged(c);
}

void PhysicsWorld::RemoveRigidbody(Rigidbody* rb) {
    PhysicsBody* b = rb->body_;
    if (!b) return;
    // Saved so that AddRigidbody can restore the motion if the component is enabled again.
    rb->pendingVelocity_ = FromBt(b->body->getLinearVelocity());
    rb->pendingAngular_ = FromBt(b->body->getAngularVelocity());
    rb->body_ = nullptr;
    rb->bullet_ = nullptr;
    // A copy is needed because ColliderChanged removes entries from b->solids and b->triggers
    // while the loop below runs.
    std::vector<Collider*> moved = b->solids;
    for (auto& t : b->triggers)
        moved.push_back(t->collider);
    // With no rigidbody and its colliders moved away, the record counts as empty and
    // DropEmptyBodies can remove it; body_ is already cleared, so the colliders will not find this
    // Rigidbody again.
    b->rigidbody = nullptr;
    b->dynamic = false;
    b->dirty = true;
    anyDirty_ = true;
    // Its colliders fall back to the next body up, or become static.
    for (Collider* c : moved)
        ColliderChanged(c);
}

void PhysicsWorld::RigidbodyChanged(Rigidbody* rb) {
    if (!rb->body_) return;
    ApplyMaterial(*rb->body_);  // a new mass counts for forces added before the next step
    rb->body_->dirty = true;
    anyDirty_ = true;
}

// The index is used only for a compound, whose children follow the order of solids. For a single
// shape Bullet may report a triangle index or -1, so the one collider is returned directly.
Collider* PhysicsWorld::SolidCollider(const PhysicsBody& b, int childIndex) const {
    if (b.compound && childIndex >= 0 && childIndex < static_cast<int>(b.solids.size()))
        return b.solids[childIndex];
    return b.firstSolid;
}

// ---- sync -----------------------------------------------------------------------------

void PhysicsWorld::ResolvePending() {
    auto pending = std::move(pending_);
    // The moved-from vector is cleared explicitly, since a move leaves its contents unspecified.
    pending_.clear();
    for (Collider* c : pending) {
        // Skips colliders disabled since they were queued and those that already have a body.
        if (!c->registered_ || colliderBody_.count(c)) continue;
        Rigidbody* rb = AttachedRigidbody(c);
        // Without a Rigidbody the collider's own object becomes the owner, so several static
        // colliders on one object share a body.
        PhysicsBody* b = BodyFor(rb ? rb->gameObject() : c->gameObject(), rb);
        if (c->isTrigger()) {
            auto t = std::make_unique<TriggerProxy>();
            t->collider = c;
            // A trigger is paired under its collider's id, while solid colliders share their
            // body's id. Two triggers on one body therefore enter and exit separately, but two
            // solids touching the same object count as one pair.
            t->proxy.id = c->physicsId_;
            t->proxy.body = b;
            t->proxy.trigger = c;
            b->triggers.push_back(std::move(t));
        } else {
            b->solids.push_back(c);
            b->firstSolid = b->solids.front();
        }
        colliderBody_[c] = b;
    }
}

void PhysicsWorld::RemoveFromWorld(PhysicsBody& b) {
    if (b.inWorld) world_->removeRigidBody(b.body.get());
    b.inWorld = false;
    for (auto& t : b.triggers)
        if (t->object && t->object->isInWorld()) world_->removeRigidBody(t->object.get());
}

// Brings mass, motion type, axis locks and gravity in line with the Rigidbody. It can run on a
// body that is already in the world, so the old type flags are cleared before new ones are set.
void PhysicsWorld::ApplyMaterial(PhysicsBody& b) {
    btRigidBody& body = *b.body;
    Rigidbody* rb = b.rigidbody;
    b.dynamic = rb && !rb->isKinematic();
    int flags = body.getCollisionFlags() &
                ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                  btCollisionObject::CF_NO_CONTACT_RESPONSE);
    // A rigidbody without colliders still moves, but its placeholder shape must not push anything.
    if (b.solids.empty()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    if (rb && !rb->isKinematic()) {
        float mass = std::max(rb->mass(), kMinMass);
        btVector3 inertia(0, 0, 0);
        // Inertia depends on the current shape, so Rebuild must install the new shape before
        // calling this method.
        b.shape->calculateLocalInertia(mass, inertia);
        body.setCollisionFlags(flags);
        body.setMassProps(mass, inertia);
        using namespace RigidbodyConstraints;
        // A set bit gives factor 0, which cancels motion on that axis. FreezePositionY alone
        // yields a linear factor of (1, 0, 1).
        int k = rb->constraints();
        body.setLinearFactor(btVector3(k & FreezePositionX ? 0 : 1, k & FreezePositionY ? 0 : 1,
                                       k & FreezePositionZ ? 0 : 1));
        body.setAngularFactor(btVector3(k & FreezeRotationX ? 0 : 1, k & FreezeRotationY ? 0 : 1,
                                        k & FreezeRotationZ ? 0 : 1));
    } else {
        // Setting mass 0 makes Bullet turn on the static flag, so the flags are written
        // afterwards; in the other order a kinematic body would end up marked static too.
        body.setMassProps(0, btVector3(0, 0, 0));
        body.setCollisionFlags(flags | (rb ? btCollisionObject::CF_KINEMATIC_OBJECT
                                           : btCollisionObject::CF_STATIC_OBJECT));
    }
    // Bullet hands the world's gravity to bodies without this flag, both when they are added and
    // when gravity changes.
    if (rb && !rb->useGravity())
        body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    else
        body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    body.updateInertiaTensor();
}

// Builds the body's shape and trigger objects anew from the current colliders. The body is taken
// out and added again because Bullet sorts it by type and filters its pairs on insertion.
void PhysicsWorld::Rebuild(PhysicsBody& b) {
    b.dirty = false;
    RemoveFromWorld(b);
    Transform* ot = b.owner->transform();
    b.scale = ot->lossyScale();
    Quat inv = b.rot.inverse();
    // Gives a collider's pose in the body's frame: for an unrotated body at (10, 0, 0), a centre
    // at (10, 1, 0) becomes (0, 1, 0). Scale is left out because CreateShape has already baked it
    // into the shape.
    auto localPose = [&](const Collider* c) {
        Transform* ct = c->transform();
        Vec3 worldCenter = ct->TransformPoint(c->center());
        return ToBt(inv * (worldCenter - b.pos), (inv * ct->rotation()).normalized());
    };

    std::unique_ptr<btCollisionShape> shape;
    std::vector<std::unique_ptr<btCollisionShape>> children;
    b.compound = false;
    if (b.solids.empty()) {
        shape = std::make_unique<btSphereShape>(0.01f);
    } else {
        std::vector<btTransform> poses;
        // Shapes are made in the order of solids, which lets SolidCollider map a compound's child
        // index straight to a collider.
        for (Collider* c : b.solids) {
            children.push_back(c->CreateShape(c->transform()->lossyScale()));
            poses.push_back(localPose(c));
        }
        const btTransform& p0 = poses[0];
        // A bare shape has no local offset, so it may replace the compound only when the
        // collider's pose matches the body's within rounding.
        bool centred = p0.getOrigin().length2() < 1e-12f &&
                       p0.getRotation().angleShortestPath(btQuaternion::getIdentity()) < 1e-5f;
        if (children.size() == 1 && centred) {
            shape = std::move(children[0]);  // one centred shape: Bullet's fast path
            children.clear();
        } else {
            auto compound =
                std::make_unique<btCompoundShape>(true, static_cast<int>(children.size()));
            // The compound refers to its children without owning them; childShapes keeps them
            // alive.
            for (size_t i = 0; i < children.size(); ++i)
                compound->addChildShape(poses[i], children[i].get());
            shape = std::move(compound);
            b.compound = true;
        }
    }
    btRigidBody& body = *b.body;
    body.setCollisionShape(shape.get());
    b.childShapes = std::move(children);
    b.shape = std::move(shape);  // the old shape goes only now, after the body let go

    // Placed after the new shape is stored, for the inertia, and before addRigidBody, which reads
    // the mass and flags to classify the body.
    ApplyMaterial(b);
    Rigidbody* rb = b.rigidbody;
    world_->addRigidBody(&body);
    // The flag stops Bullet from assigning gravity but does not clear what the body already holds,
    // so a body that has just lost gravity is reset here.
    if (rb && !rb->useGravity()) body.setGravity(btVector3(0, 0, 0));
    // Bodies with a Rigidbody are kept awake; a sleeping one would drop out of the simulation.
    if (rb) body.forceActivationState(DISABLE_DEACTIVATION);
    if (rb && !rb->isKinematic() && !b.solids.empty()) {
        // A fast ball (a launching hit) moves more than its radius per step: sweep it.
        btVector3 centre;
        btScalar radius = 0;
        b.shape->getBoundingSphere(centre, radius);
        // With a bounding radius of 0.5, moving more than 0.25 in a step starts a sweep with a
        // sphere of radius 0.25.
        body.setCcdMotionThreshold(radius * 0.5f);
        body.setCcdSweptSphereRadius(radius * 0.5f);
    }
    b.inWorld = true;

    btTransform bodyPose = body.getWorldTransform();
    for (auto& t : b.triggers) {
        // RemoveFromWorld has already taken the old trigger object out, so its shape and then the
        // object itself can be replaced.
        t->shape = t->collider->CreateShape(t->collider->transform()->lossyScale());
        t->local = localPose(t->collider);
        btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, t->shape.get());
        t->object = std::make_unique<btRigidBody>(info);
        // The trigger reports contacts without pushing, and as a kinematic object it goes where
        // the code below and ReadPoses place it.
        t->object->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT |
                                     btCollisionObject::CF_NO_CONTACT_RESPONSE);
        t->object->setUserPointer(&t->proxy);
        t->object->setWorldTransform(bodyPose * t->local);
        t->object->setInterpolationWorldTransform(t->object->getWorldTransform());
        world_->addRigidBody(t->object.get());
        // Bullet skips a pair when both objects are inactive, so triggers are kept awake to go on
        // noticing resting bodies.
        t->object->forceActivationState(DISABLE_DEACTIVATION);
    }
}

// Tick passes the step length, queries pass 0. Pending colliders come first, since they can fill a
// body that would otherwise be dropped as empty.
void PhysicsWorld::Sync(float dt) {
    if (!pending_.empty()) ResolvePending();
    // Bodies left without colliders and rigidbody go first: their owner may already have
    // been freed with its object, so nothing may read its transform any more.
    if (anyDirty_) DropEmptyBodies();
    // Poses are read before the rebuild because Rebuild places colliders relative to b.pos and
    // b.rot, and because a changed scale marks further bodies dirty.
    ReadPoses(dt);
    if (anyDirty_) {
        anyDirty_ = false;
        for (PhysicsBody* b : order_)
            if (b->dirty) Rebuild(*b);
    }
}

void PhysicsWorld::DropEmptyBodies() {
    for (size_t i = 0; i < order_.size();) {
        PhysicsBody& b = *order_[i];
        if (!b.rigidbody && b.solids.empty() && b.triggers.empty()) {
            RemoveFromWorld(b);
            // Removing the id makes Deliver skip exit callbacks for pairs that involved this body.
            liveIds_.erase(b.proxy.id);
            // Copied first because erasing from bodies_ destroys b. From here on the pointer
            // serves only as a key and is not followed.
            GameObject* owner = b.owner;
            order_.erase(order_.begin() + static_cast<long>(i));
            bodies_.erase(owner);
            // After an erase the next body sits at the same index, so i does not advance.
            continue;
        }
        ++i;
    }
}

void PhysicsWorld::ReadPoses(float dt) {
    for (PhysicsBody* bp : order_) {
        PhysicsBody& b = *bp;
        Transform* t = b.owner->transform();
        Rigidbody* rb = b.rigidbody;
        if (!rb) {
            // Scene geometry is skipped while its pose revision stays the same. Bodies with a
            // Rigidbody go through the whole loop, since drag, triggers and the recorded velocity
            // need refreshing.
            if (b.poseRead && b.poseRevision == t->poseRevision()) continue;
            b.poseRead = true;
            b.poseRevision = t->poseRevision();
        }
        Vec3 pos = t->position();
        Quat rot = t->rotation();
        Vec3 scale = t->lossyScale();
        btRigidBody& body = *b.body;
        // A dynamic body matches here unless its transform was changed after WritePoses; such a
        // change moves it directly to the new pose and leaves its velocity alone.
        if (!SamePose(pos, b.pos, rot, b.rot)) {
            b.pos = pos;
            b.rot = rot;
            btTransform pose = ToBt(pos, rot);
            body.setWorldTransform(pose);
            // A kinematic body keeps its last pose as the start of this step's motion, so
            // Bullet gives it the velocity that carries dynamic bodies along.
            if (!rb || !rb->isKinematic()) body.setInterpolationWorldTransform(pose);
            // Refreshed now because a query may search the broadphase before the next step does
            // so.
            if (b.inWorld) world_->updateSingleAabb(&body);
            for (auto& tr : b.triggers)
                if (tr->object) tr->object->setWorldTransform(pose * tr->local);
        }
        // Scale is baked into the shapes, so a change needs a rebuild, which also updates b.scale.
        if (scale != b.scale) {
            b.dirty = true;
            anyDirty_ = true;
        }
        // Dividing instead of subtracting means that large drag slows a body without reversing it:
        // drag 1 at a step of 0.02 turns a speed of 10 into about 9.8.
        if (rb && !rb->isKinematic() && dt > 0) {
            if (rb->drag() > 0)
                body.setLinearVelocity(body.getLinearVelocity() / (1 + rb->drag() * dt));
            if (rb->angularDrag() > 0)
                body.setAngularVelocity(body.getAngularVelocity() / (1 + rb->angularDrag() * dt));
        }
        // Simulated motion does not show up as a pose difference above, because WritePoses has
        // already updated b.pos and b.rot. The triggers of a rigidbody therefore follow the Bullet
        // pose on each Sync.
        if (rb && !b.triggers.empty()) {
            btTransform pose = body.getWorldTransform();
            for (auto& tr : b.triggers)
                if (tr->object) tr->object->setWorldTransform(pose * tr->local);
        }
        // Recorded after drag and before the solver changes it, this becomes the impact velocity
        // given to collision callbacks.
        b.preStepVelocity = rb ? FromBt(body.getLinearVelocity()) : Vec3{};
    }
}

void PhysicsWorld::WritePoses() {
    for (PhysicsBody* bp : order_) {
        PhysicsBody& b = *bp;
        // Data flows from Bullet to the engine for dynamic bodies alone; kinematic and static ones
        // follow their transforms.
        if (!b.dynamic || !b.inWorld) continue;
        const btTransform& pose = b.body->getWorldTransform();
        Transform* t = b.owner->transform();
        t->set_position(FromBt(pose.getOrigin()));
        t->set_rotation(FromBt(pose.getRotation()));
        // Read back instead of copied from Bullet, because conversion through a parent can round
        // the values. Storing anything else would make the next ReadPoses take the difference for
        // an outside move.
        b.pos = t->position();
        b.rot = t->rotation();
    }
}

// ---- step and contacts ----------------------------------------------------------------

void PhysicsWorld::Tick() {
    float dt = Time::fixedDeltaTime();
    Sync(dt);
    // With 0 substeps Bullet advances by exactly one step of dt and does not accumulate or
    // interpolate time.
    world_->stepSimulation(dt, 0, dt);
    WritePoses();
    // Contacts are copied out before the first callback runs, so callbacks can change bodies
    // without disturbing the manifolds being read. Transforms are already written by then, and
    // callbacks see the new poses.
    CollectPairs();
    Deliver();
}

PhysicsWorld::Side PhysicsWorld::MakeSide(const PhysicsBody& body, Collider* collider) const {
    return {collider, body.rigidbody, body.preStepVelocity};
}

// Returns null once the collider is destroyed, which can happen between two callbacks of the same
// step.
GameObject* PhysicsWorld::Side::object() const {
    return collider && !collider->IsDestroyed() ? collider->gameObject() : nullptr;
}

Rigidbody* PhysicsWorld::Side::liveRigidbody() const {
    return rigidbody && !rigidbody->IsDestroyed() ? rigidbody : nullptr;
}

// Without a live rigidbody the collider's own object stands for the body.
GameObject* PhysicsWorld::Side::bodyObject() const {
    Rigidbody* rb = liveRigidbody();
    return rb ? rb->gameObject() : object();
}

bool PhysicsWorld::StillLive(Pair& p) const {
    for (Side* s : {&p.a, &p.b}) {
        if (!s->collider || !s->collider->registered_ || !liveIds_.count(s->collider->physicsId_))
            return false;
        auto it = colliderBody_.find(s->collider);
        if (it == colliderBody_.end()) return false;
        // The rigidbody is looked up again because the collider may have moved to another body
        // since the pair was recorded.
        s->rigidbody = it->second->rigidbody;
    }
    return true;
}

// A contact's collider on one side. The child index sits on the contact point's far cache
// line: it is read only for a body of several shapes.
Collider* PhysicsWorld::SideCollider(const PhysicsProxy& p, const int& childIndex) const {
    if (p.trigger) return p.trigger;
    return p.body->compound ? SolidCollider(*p.body, childIndex) : p.body->firstSolid;
}

void PhysicsWorld::CollectPairs() {
    // The last step's pairs become the ones before; this step's start empty.
    std::swap(touching_, touchedBefore_);
    // The key tables are swapped together with the pair lists, because their values are indices
    // into those lists.
    std::swap(touchingKeys_, touchedBeforeKeys_);
    touching_.clear();
    touchingKeys_.Clear();
    // Contacts are kept for one step. The ranges in last step's pairs no longer refer to anything,
    // so exit callbacks carry no contacts.
    contacts_.clear();
    stillTouching_.assign(touchedBefore_.size(), false);
    int n = dispatcher_->getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        int count = m->getNumContacts();
        // Bullet keeps a manifold while the bounding boxes overlap, even when the shapes have no
        // contact point.
        if (count == 0) continue;
        const PhysicsProxy* p0 = ProxyOf(m->getBody0());
        const PhysicsProxy* p1 = ProxyOf(m->getBody1());
        if (!p0 || !p1) continue;
        bool trigger = p0->trigger || p1->trigger;
        // Ordering the ids makes the key independent of Bullet's body order: 3 with 7 and 7 with 3
        // both give 3 in the upper half and 7 in the lower.
        uint32_t lo = std::min(p0->id, p1->id), hi = std::max(p0->id, p1->id);
        uint64_t key = (static_cast<uint64_t>(lo) << 32) | hi;
        // Two bodies may share several manifolds: the pair may be found already this step.
        uint32_t index = touchingKeys_.Find(key);
        const uint32_t before = touchedBeforeKeys_.Find(key);
        const bool stay = before != PairKeyTable::kNone;
        // A pair starts touching with penetration; once touching it stays so while the
        // manifold keeps points (a resting contact hovers around distance 0).
        float limit = stay ? m->getContactBreakingThreshold() : 0.0f;
        for (int j = 0; j < count; ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            // At a distance of 0.005 a new pair is not touching yet, while an old one stays if
            // that is within the breaking threshold. The gap between the two limits prevents rapid
            // enter and exit changes.
            if (pt.getDistance() > limit) continue;
            Collider* c0 = SideCollider(*p0, pt.m_index0);
            Collider* c1 = SideCollider(*p1, pt.m_index1);
            // The pair is created at its first accepted point. If none is accepted, a pair from
            // the last step stays unmarked and gets its exit in Deliver.
            if (index == PairKeyTable::kNone) {
                index = static_cast<uint32_t>(touching_.size());
                touchingKeys_.Insert(key, index);
                Pair& fresh = touching_.emplace_back();
                fresh.key = key;
                fresh.trigger = trigger;
                fresh.stay = stay;
                fresh.idA = p0->id;
                fresh.idB = p1->id;
                fresh.a = MakeSide(*p0->body, c0);
                fresh.b = MakeSide(*p1->body, c1);
                fresh.contactsBegin = fresh.contactsEnd = static_cast<uint32_t>(contacts_.size());
                if (stay) stillTouching_[before] = true;
            }
            // Trigger callbacks receive no contact points, so one accepted point is enough.
            if (trigger) break;
            Pair& pair = touching_[index];
            // Suppose this pair holds contacts 0 and 1 and another holds 2. The two are copied to
            // 3 and 4, the new point goes to 5, and the range becomes 3 up to 6. The old entries
            // stay unused until the next step.
            if (pair.contactsEnd != contacts_.size()) {
                // Another pair's contacts came between: this pair's move to the end, so that
                // the contacts of each pair stay in one run.
                const uint32_t from = pair.contactsBegin, to = pair.contactsEnd;
                pair.contactsBegin = static_cast<uint32_t>(contacts_.size());
                for (uint32_t k = from; k < to; ++k)
                    contacts_.push_back(ContactPoint(contacts_[k]));
                pair.contactsEnd = static_cast<uint32_t>(contacts_.size());
            }
            // A later manifold of the same pair may list the bodies the other way round. Its
            // normal and colliders are then swapped, so that the stored contacts are all seen from
            // side a.
            bool same = pair.idA == p0->id;
            ContactPoint& cp = contacts_.emplace_back();
            cp.point = FromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
            Vec3 normal = FromBt(pt.m_normalWorldOnB);  // toward body 0
            cp.normal = same ? normal : -normal;
            cp.separation = pt.getDistance();
            cp.thisCollider = same ? c0 : c1;
            cp.otherCollider = same ? c1 : c0;
            ++pair.contactsEnd;
        }
    }
}

void PhysicsWorld::Deliver() {
    // Enter or stay for this step's pairs in the order found; then exit for the last
    // step's pairs that no longer touch, in their order.
    for (const Pair& p : touching_)
        DeliverOne(p, p.stay ? Phase::Stay : Phase::Enter);
    for (size_t i = 0; i < touchedBefore_.size(); ++i) {
        // CollectPairs set this flag if the pair was found again in this step.
        if (stillTouching_[i]) continue;
        Pair& p = touchedBefore_[i];
        // A side that left the world (disabled, destroyed, deactivated) ends silently.
        if (liveIds_.count(p.idA) && liveIds_.count(p.idB) && StillLive(p))
            DeliverOne(p, Phase::Exit);
    }
}

// Both sides are notified, a first. Call checks again that both are alive, so if a's callbacks
// destroy an object, b's are skipped.
void PhysicsWorld::DeliverOne(const Pair& p, Phase phase) {
    Call(p.a, p.b, p, true, phase);
    Call(p.b, p.a, p, false, phase);
}

// The result refers to one shared object that the next call overwrites, so a receiver that wants
// to keep it must copy it. Both sides must be alive, since bodyObject() is used without a null
// check.
const Collision& PhysicsWorld::MakeCollision(const Side& self, const Side& other, const Pair& p,
                                             bool selfIsA, Phase phase) {
    Collision& collision = collision_;  // reused: no allocation per contact pair
    collision.contacts.clear();
    collision.relativeVelocity = {};
    collision.gameObject = other.object();
    collision.collider = other.collider;
    collision.rigidbody = other.liveRigidbody();
    collision.transform = other.bodyObject()->transform();
    if (phase != Phase::Exit) {
        // Seen from self: moving at +5 along x into static geometry gives 0 - 5, or -5.
        collision.relativeVelocity = other.velocity - self.velocity;
        collision.contacts.assign(contacts_.begin() + p.contactsBegin,
                                  contacts_.begin() + p.contactsEnd);
        // Contacts are stored from side a's view; for side b the copies are mirrored and contacts_
        // stays unchanged.
        if (!selfIsA)
            for (auto& c : collision.contacts) {
                c.normal = -c.normal;
                std::swap(c.thisCollider, c.otherCollider);
            }
    }
    return collision;
}

void PhysicsWorld::Call(const Side& self, const Side& other, const Pair& p, bool selfIsA,
                        Phase phase) {
    auto alive = [](const Side& s) {
        GameObject* g = s.object();
        return g && g->activeInHierarchy();
    };
    if (!alive(self) || !alive(other)) return;
    static constexpr uint16_t kHooks[2][3] = {
        {Component::kLacksCollisionEnter, Component::kLacksCollisionStay,
         Component::kLacksCollisionExit},
        {Component::kLacksTriggerEnter, Component::kLacksTriggerStay,
         Component::kLacksTriggerExit}};
    // The row is chosen by trigger or collision and the column by phase, so the table relies on
    // Enter, Stay and Exit having the values 0, 1 and 2.
    const uint16_t hook = kHooks[p.trigger][static_cast<int>(phase)];
    // Made for the first component that takes it (a side without one, as the ground's, never
    // needs it); no callback of this call has run before, so it holds what it always did.
    const Collision* collision = nullptr;
    GameObject* targets[2] = {self.object(), self.bodyObject()};
    // The collider's own object is served first, then the rigidbody's; when they are the same
    // object its components must not be called twice.
    if (targets[1] == targets[0]) targets[1] = nullptr;
    for (GameObject* target : targets) {
        if (!target) continue;
        // A snapshot (callbacks may add components) of those whose class may have this
        // callback: one found empty is not asked again.
        auto& components = receivers_;
        components.clear();
        for (auto& c : target->components())
            if (!c->Lacks(hook)) components.push_back(c.get());
        for (size_t i = 0; i < components.size(); ++i) {
            Component* c = components[i];
            // Checked before each callback, because the previous one may have destroyed or
            // deactivated either side; the rest of this side's callbacks are then dropped.
            if (!alive(self) || !alive(other) || !target->activeInHierarchy()) return;
            // The snapshot holds plain pointers, so a component destroyed by an earlier callback
            // is still listed and has to be skipped.
            if (c->IsDestroyed()) continue;
            Collider* oc = other.collider;
            if (!p.trigger && !collision)
                collision = &MakeCollision(self, other, p, selfIsA, phase);
            switch (phase) {
                case Phase::Enter:
                    p.trigger ? c->OnTriggerEnter(oc) : c->OnCollisionEnter(*collision);
                    break;
                case Phase::Stay:
                    p.trigger ? c->OnTriggerStay(oc) : c->OnCollisionStay(*collision);
                    break;
                case Phase::Exit:
                    p.trigger ? c->OnTriggerExit(oc) : c->OnCollisionExit(*collision);
                    break;
            }
        }
    }
}

}  // namespace platform
