#pragma once
// The Bullet world of the running engine (internal to platform/physics: game code uses
// Physics, Rigidbody and the colliders). One body per Rigidbody, and one static body per
// object carrying colliders without a Rigidbody above it; each body's solid colliders form
// one compound shape, and each trigger collider is a separate no-response object that
// follows its body. Steps run in FramePhase::FixedStep; contacts and triggers found by a
// step are delivered right after it.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <bullet/btBulletDynamicsCommon.h>

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PairKeyTable.h"

namespace platform {

class Collider;
class GameObject;
class Rigidbody;
struct PhysicsBody;

// What a Bullet collision object stands for (its user pointer).
struct PhysicsProxy {
    uint32_t id = 0;
    PhysicsBody* body = nullptr;
    Collider* trigger = nullptr;  // set on a trigger collider's own object
};

struct TriggerProxy {
    Collider* collider = nullptr;
    PhysicsProxy proxy;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btRigidBody> object;
    btTransform local;
};

// Contact collection reads the start of both bodies of every touching pair (the proxy, the
// rigidbody, the first solid, the flags and the velocity, 60 bytes); the pose sync of
// every step reads what follows (the owner, the Bullet body and the pose).
struct PhysicsBody {
    PhysicsProxy proxy;
    Rigidbody* rigidbody = nullptr;  // nullptr: static geometry
    Collider* firstSolid = nullptr;  // solids' first, read without a trip to the list
    bool compound = false;
    bool dynamic = false;  // a rigidbody that is not kinematic: the step moves it
    bool inWorld = false;
    bool dirty = true;
    // Static geometry is read again only when its transform's pose revision moved on.
    bool poseRead = false;
    uint32_t poseRevision = 0;
    Vec3 preStepVelocity;

    GameObject* owner = nullptr;
    std::unique_ptr<btRigidBody> body;
    // Pose last read from or written to the transform; a difference means code moved it.
    Vec3 pos;
    Quat rot;
    Vec3 scale{1, 1, 1};

    std::vector<std::unique_ptr<TriggerProxy>> triggers;
    std::vector<Collider*> solids;  // in child-shape order
    std::unique_ptr<btCollisionShape> shape;
    std::vector<std::unique_ptr<btCollisionShape>> childShapes;
};

class PhysicsWorld {
public:
    static constexpr FramePhase kPhase = FramePhase::FixedStep;
    static constexpr int kOrder = 0;
    static PhysicsWorld& Get();
    static PhysicsWorld* IfExists();

    PhysicsWorld();
    ~PhysicsWorld();
    void Tick();  // one fixed step

    Vec3 gravity() const { return gravity_; }
    void set_gravity(Vec3 g);
    void SetIgnoreLayers(int a, int b, bool ignore);
    bool LayersCollide(int a, int b) const { return (layerMask_[a & 31] >> (b & 31)) & 1u; }

    void AddCollider(Collider* c);
    void RemoveCollider(Collider* c);
    void ColliderChanged(Collider* c);
    void AddRigidbody(Rigidbody* rb);
    void RemoveRigidbody(Rigidbody* rb);
    void RigidbodyChanged(Rigidbody* rb);  // mass, kinematic, gravity, constraints
    Rigidbody* AttachedRigidbody(const Collider* c) const;

    // Brings bodies and shapes up to date with the scene (before a step or a query).
    void Sync(float dt);
    btDiscreteDynamicsWorld& world() { return *world_; }
    static const PhysicsProxy* ProxyOf(const btCollisionObject* o) {
        return static_cast<const PhysicsProxy*>(o->getUserPointer());
    }
    Collider* SolidCollider(const PhysicsBody& b, int childIndex) const;
    bool Accepts(const PhysicsProxy& a, const PhysicsProxy& b) const;

private:
    // One side of a touching pair. Plain pointers: within the step that found the pair
    // nothing is freed; a pair kept to the next step is checked against liveIds_ first.
    struct Side {
        Collider* collider = nullptr;
        Rigidbody* rigidbody = nullptr;  // nullptr for static geometry
        Vec3 velocity;
        GameObject* object() const;        // the collider's object, nullptr once destroyed
        Rigidbody* liveRigidbody() const;  // the rigidbody, nullptr once destroyed
        GameObject* bodyObject() const;    // the rigidbody's object, or the collider's
    };
    // A pair touching in a step, with what delivery needs of it.
    struct Pair {
        uint64_t key = 0;
        bool trigger = false;
        bool stay = false;  // it touched in the step before too
        uint32_t idA = 0, idB = 0;
        Side a, b;
        uint32_t contactsBegin = 0, contactsEnd = 0;  // in contacts_, for side a (normals toward a)
    };
    enum class Phase { Enter, Stay, Exit };

    PhysicsBody* BodyFor(GameObject* owner, Rigidbody* rb);
    void Rebuild(PhysicsBody& b);
    void RemoveFromWorld(PhysicsBody& b);
    void ApplyMaterial(PhysicsBody& b);
    void ResolvePending();
    void ReadPoses(float dt);
    void DropEmptyBodies();
    void WritePoses();
    void CollectPairs();
    Collider* SideCollider(const PhysicsProxy& p, const int& childIndex) const;
    void Deliver();
    void DeliverOne(const Pair& p, Phase phase);
    void Call(const Side& self, const Side& other, const Pair& p, bool selfIsA, Phase phase);
    // What a collision callback of `self` receives (in collision_).
    const Collision& MakeCollision(const Side& self, const Side& other, const Pair& p, bool selfIsA,
                                   Phase phase);
    Side MakeSide(const PhysicsBody& body, Collider* collider) const;
    // A pair found in an earlier step: whether both colliders are still in the world, with
    // their bodies' current rigidbodies filled in.
    bool StillLive(Pair& p) const;

    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btDbvtBroadphase> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btOverlapFilterCallback> filter_;  // outlives the world that calls it
    std::unique_ptr<btDiscreteDynamicsWorld> world_;

    Vec3 gravity_{0, -9.81f, 0};
    uint32_t layerMask_[32];
    uint32_t nextId_ = 1;
    std::unordered_map<GameObject*, std::unique_ptr<PhysicsBody>> bodies_;
    std::vector<PhysicsBody*> order_;  // bodies in creation order (deterministic steps)
    std::unordered_map<const Collider*, PhysicsBody*> colliderBody_;
    std::vector<Collider*> pending_;  // colliders to (re)attach
    bool anyDirty_ = false;
    // This step's pairs and the last one's, in the order found, each with its keys.
    std::vector<Pair> touching_, touchedBefore_;
    PairKeyTable touchingKeys_, touchedBeforeKeys_;
    std::vector<ContactPoint> contacts_;  // this step's, each pair's in one run
    std::vector<bool> stillTouching_;     // for each of the last step's pairs
    std::unordered_set<uint32_t> liveIds_;
    std::vector<Component*> receivers_;  // scratch of Call
    Collision collision_;                // scratch of Call
};

}  // namespace platform
