/*
 * Runs small scenes through the physics and checks the motion, the callbacks and the query results
 * against numbers worked out by hand. Each test sets gravity before it builds its bodies, mostly
 * with the Ground and Ball helpers, then moves simulated time on in fixed steps. Recorder
 * components keep what the callbacks deliver while the steps run, and the checks read those
 * records afterwards. Positions and velocities are read back through the transforms and
 * rigidbodies, so the path from scene to physics world and back is under test too.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "support/EngineFixture.h"

namespace platform {
namespace {

// At 50 steps to the second, Advance(1.0f, kStep) and Frames(50, kStep) cover the same time. The
// step counts and distances expected below follow from this value.
constexpr float kStep = 0.02f;  // one physics step per frame

class PhysicsTest : public testing_support::EngineFixture {};

// The box is centred half its height below the origin, so its top face lies at y = 0 whatever the
// size: a height of 1 puts the centre at -0.5. It gets no Rigidbody, which is why collisions with
// it report a null one.
GameObject* Ground(Vec3 size = {20, 1, 20}, int layer = 0) {
    GameObject* g = GameObject::Create("Ground");
    g->set_layer(layer);
    g->transform()->set_position({0, -size.y / 2, 0});
    g->AddComponent<BoxCollider>()->set_size(size);
    return g;
}

// The radius of 0.5 is what the expected heights rest on: a ball lying on Ground has its centre at
// y = 0.5.
GameObject* Ball(const std::string& name, Vec3 pos, float mass = 1) {
    GameObject* g = GameObject::Create(name);
    g->transform()->set_position(pos);
    g->AddComponent<SphereCollider>()->set_radius(0.5f);
    g->AddComponent<Rigidbody>()->set_mass(mass);
    return g;
}

// Writes every physics callback it receives into a shared log.
struct Recorder : Component {
    // Borrowed from the test and optional: while it is null, Note writes nothing, but collisions
    // still fills up.
    std::vector<std::string>* log = nullptr;
    std::string tag;
    // Copies of the enter and stay collisions in order of arrival. Exits are not kept, so back()
    // is the last collision in which the two still touched.
    std::vector<Collision> collisions;
    // Builds lines such as "zone:TriggerEnter:Ball". An empty tag leaves the leading colon in
    // place, and a null other object is written as "?".
    void Note(const std::string& what, GameObject* other) {
        if (log) log->push_back(tag + ":" + what + ":" + (other ? other->name() : "?"));
    }
    void OnCollisionEnter(const Collision& c) override {
        collisions.push_back(c);
        Note("CollisionEnter", c.gameObject);
    }
    void OnCollisionStay(const Collision& c) override {
        collisions.push_back(c);
        Note("CollisionStay", c.gameObject);
    }
    void OnCollisionExit(const Collision& c) override { Note("CollisionExit", c.gameObject); }
    void OnTriggerEnter(Collider* c) override { Note("TriggerEnter", c->gameObject()); }
    void OnTriggerStay(Collider* c) override { Note("TriggerStay", c->gameObject()); }
    void OnTriggerExit(Collider* c) override { Note("TriggerExit", c->gameObject()); }
};

// Matches whole lines only, so the entry must hold the tag, the callback and the other object's
// name exactly as Note joins them.
int Count(const std::vector<std::string>& log, const std::string& entry) {
    return static_cast<int>(std::count(log.begin(), log.end(), entry));
}

// An explosion of 10 on a mass of 2 changes the speed by 10 / 2 = 5 at full strength; the cases
// vary the direction and the share of that speed.
TEST_F(PhysicsTest, ExplosionImpulsePointsFromTheExplosionToTheCentreWithFalloff) {
    struct Case {
        const char* name;
        Vec3 explosion;
        float radius;
        float upwards;
        Vec3 expectedVelocity;  // force 10 on mass 2
    };
    // Explosion points are relative to a ball centred at (0, 1, 0). For "below", the way from (0,
    // 0, -1) to the centre is (0, 1, 1). For "falloff", the distance 2 of radius 4 leaves 1 - 2/4
    // = half of 5. For "upwards modifier", the point (-1, 1, 0) drops by 1 to (-1, 0, 0), so the
    // push goes along (1, 1, 0).
    const Case cases[] = {
        // Below the centre: up and away.
        {"below", {0, 0, -1}, 0, 0, Vec3{0, 1, 1}.normalized() * 5},
        {"above", {0, 2, 0}, 0, 0, Vec3{0, -1, 0} * 5},
        // Radius 0 means full strength however far the explosion is.
        {"far, radius 0", {-100, 1, 0}, 0, 0, Vec3{1, 0, 0} * 5},
        // Half way to the radius: half strength.
        {"falloff", {-2, 1, 0}, 4, 0, Vec3{1, 0, 0} * 2.5f},
        {"outside the radius", {-5, 1, 0}, 4, 0, Vec3{}},
        // The upwards modifier lowers the explosion point for the direction only.
        {"upwards modifier", {-1, 1, 0}, 0, 1, Vec3{1, 1, 0}.normalized() * 5},
    };
    Physics::set_gravity({});
    float x = 0;
    for (const Case& c : cases) {
        x += 20;  // each case's ball far from the others
        // Added to the ball and to the explosion alike, and taken off the position again below, so
        // the numbers of a case hold wherever its ball stands.
        Vec3 offset{x, 0, 0};
        GameObject* ball = Ball(c.name, Vec3{0, 1, 0} + offset, 2);
        auto* rb = ball->GetComponent<Rigidbody>();
        rb->AddExplosionForce(10, c.explosion + offset, c.radius, c.upwards);
        // Read before any frame has run: the explosion must change the velocity at once, not at
        // the next step.
        Vec3 v = rb->velocity();
        EXPECT_NEAR(v.x, c.expectedVelocity.x, 1e-4f) << c.name;
        EXPECT_NEAR(v.y, c.expectedVelocity.y, 1e-4f) << c.name;
        EXPECT_NEAR(v.z, c.expectedVelocity.z, 1e-4f) << c.name;
        // Balls of earlier cases move on in this frame as well, but each is checked only after its
        // own first step. At speed 5 along x that step covers 5 * 0.02 = 0.1.
        Frame(kStep);
        Vec3 p = ball->transform()->position() - offset;
        EXPECT_NEAR(p.x, c.expectedVelocity.x * kStep, 1e-3f) << c.name << ": the body moved";
    }
}

TEST_F(PhysicsTest, ContinuousForceIntegratesOverTheSteps) {
    struct Pusher : Component {
        Vec3 force;
        ForceMode mode = ForceMode::Force;
        // A force lasts for one step, so a lasting push has to be added again in every
        // FixedUpdate.
        void FixedUpdate() override { GetComponent<Rigidbody>()->AddForce(force, mode); }
    };
    struct Case {
        ForceMode mode;
        float expectedSpeed;  // after 1 s of 10 units along x on mass 2
    };
    Physics::set_gravity({});
    // Force is divided by the mass, 10 / 2 = 5 per second, while Acceleration ignores the mass and
    // gives the full 10.
    const Case cases[] = {{ForceMode::Force, 5}, {ForceMode::Acceleration, 10}};
    std::vector<GameObject*> balls;
    for (const Case& c : cases) {
        // The balls start 10 apart along z and are pushed along x, so they never meet.
        GameObject* ball = Ball("Ball", {0, 5, 10.0f * static_cast<float>(balls.size())}, 2);
        auto* pusher = ball->AddComponent<Pusher>();
        pusher->force = {10, 0, 0};
        pusher->mode = c.mode;
        balls.push_back(ball);
    }
    Advance(1.0f, kStep);
    for (size_t i = 0; i < balls.size(); ++i) {
        EXPECT_NEAR(balls[i]->GetComponent<Rigidbody>()->velocity().x, cases[i].expectedSpeed,
                    1e-3f);
        // x = a t^2 / 2 with the step's semi-implicit integration.
        EXPECT_NEAR(balls[i]->transform()->position().x, cases[i].expectedSpeed / 2, 0.1f);
    }
    // A force added once (from Update) acts for exactly one step.
    GameObject* ball = Ball("Ball", {0, 5, -10}, 2);
    ball->GetComponent<Rigidbody>()->AddForce({10, 0, 0});
    // Five steps run, but only the first may feel the force: the speed stays at 5 * 0.02 = 0.1,
    // where a force that lingered would bring it to 0.5.
    Frames(5, kStep);
    EXPECT_NEAR(ball->GetComponent<Rigidbody>()->velocity().x, 10.0f / 2 * 0.02f, 1e-5f);
}

TEST_F(PhysicsTest, DragSlowsAndGravityIsAWorldSetting) {
    Physics::set_gravity({0, -30, 0});
    GameObject* ball = Ball("Ball", {0, 100, 0});
    Advance(1.0f, kStep);
    EXPECT_NEAR(ball->GetComponent<Rigidbody>()->velocity().y, -30, 1e-2f);
    auto* rb = ball->GetComponent<Rigidbody>();
    rb->set_useGravity(false);
    // Setting the velocity also wipes out the fall of 30 per second gathered so far, so the y
    // check below shows that gravity no longer acts.
    rb->set_velocity({4, 0, 0});
    rb->set_drag(1);
    Frames(1, kStep);
    // Drag divides the velocity by 1 + drag * step, giving 3.9216. Multiplying by 1 - 0.02 would
    // give 3.92, and the tolerance of 0.001 is tight enough to tell the two apart.
    EXPECT_NEAR(rb->velocity().x, 4 / 1.02f, 1e-3f);
    EXPECT_NEAR(rb->velocity().y, 0, 1e-4f);
}

TEST_F(PhysicsTest, CompoundOfCollidersChangesWhatTouchesTheGround) {
    Physics::set_gravity({0, -10, 0});
    GameObject* ground = Ground();
    GameObject* ball = Ball("Ball", {0, 1, 0});
    // Without this the ball could tip over once it stands on the leg, and the heights below would
    // no longer hold.
    ball->GetComponent<Rigidbody>()->set_freezeRotation(true);
    std::vector<std::string> log;
    auto* rec = ground->AddComponent<Recorder>();
    rec->log = &log;
    Advance(1.5f, kStep);
    EXPECT_NEAR(ball->transform()->position().y, 0.5f, 0.05f);

    // A box added under the ball at run time (as the car skin does) lifts it.
    ball->transform()->set_position({0, 3, 0});
    GameObject* leg = GameObject::Create("Leg", ball->transform());
    // The leg's centre is 1 below the ball's and the box is 1 high, so its underside lies 1.5
    // below the ball's centre, which is the resting height expected next.
    leg->transform()->set_localPosition({0, -1, 0});
    auto* box = leg->AddComponent<BoxCollider>();
    box->set_size({0.5f, 1, 0.5f});
    Advance(1.5f, kStep);
    EXPECT_NEAR(ball->transform()->position().y, 1.5f, 0.05f);
    // The leg has no Rigidbody of its own; its collider must belong to the one on the parent.
    EXPECT_EQ(box->attachedRigidbody(), ball->GetComponent<Rigidbody>());
    ASSERT_FALSE(rec->collisions.empty());
    // The recorder sits on the ground, so the other side of its collisions is named in full: the
    // collider and object that touch, and the body that carries them.
    EXPECT_EQ(rec->collisions.back().collider, box) << "the leg is what touches the ground now";
    EXPECT_EQ(rec->collisions.back().gameObject, leg);
    EXPECT_EQ(rec->collisions.back().rigidbody, ball->GetComponent<Rigidbody>());

    // Disabling it lets the sphere down again.
    box->set_enabled(false);
    // The drop from 1.5 to 0.5 takes about 0.45 s at gravity 10, which leaves time to settle.
    Advance(1.5f, kStep);
    EXPECT_NEAR(ball->transform()->position().y, 0.5f, 0.05f);
    EXPECT_EQ(rec->collisions.back().collider, ball->GetComponent<SphereCollider>());
}

TEST_F(PhysicsTest, TriggerEnterStayExitInOrderOncePerStep) {
    Physics::set_gravity({});
    GameObject* zone = GameObject::Create("Zone");
    auto* box = zone->AddComponent<BoxCollider>();
    box->set_size({2, 2, 2});
    box->set_isTrigger(true);
    GameObject* ball = Ball("Ball", {-3, 0, 0});
    // The speed stays constant because gravity is off and a trigger does not push back, so the
    // number of steps spent inside can be worked out from the distance.
    ball->GetComponent<Rigidbody>()->set_velocity({5, 0, 0});  // 0.1 per step
    std::vector<std::string> log;
    auto* zr = zone->AddComponent<Recorder>();
    zr->log = &log;
    zr->tag = "zone";
    auto* br = ball->AddComponent<Recorder>();
    br->log = &log;
    br->tag = "ball";
    Advance(1.6f, kStep);  // from x=-3 to x=+5
    // Each side hears enter first and exit last.
    for (const char* side : {"zone:", "ball:"}) {
        std::vector<std::string> mine;
        // Both prefixes are five characters long, so substr(5) cuts off exactly the tag and its
        // colon.
        for (auto& e : log)
            if (e.rfind(side, 0) == 0) mine.push_back(e.substr(5));
        // Guards front() and back() below and makes sure that at least one entry lies between them
        // for the stay check.
        ASSERT_GE(mine.size(), 3u) << side;
        EXPECT_TRUE(mine.front().rfind("TriggerEnter:", 0) == 0) << side << mine.front();
        EXPECT_TRUE(mine.back().rfind("TriggerExit:", 0) == 0) << side << mine.back();
        for (size_t i = 1; i + 1 < mine.size(); ++i)
            EXPECT_TRUE(mine[i].rfind("TriggerStay:", 0) == 0) << side << mine[i];
    }
    EXPECT_EQ(Count(log, "zone:TriggerEnter:Ball"), 1);
    EXPECT_EQ(Count(log, "zone:TriggerExit:Ball"), 1);
    // Overlap while |x| < 1.5 (box half size plus radius): about 30 steps of 0.1, every one
    // reported once.
    int stays = Count(log, "zone:TriggerStay:Ball");
    // The way through is 3 units long, or 30 steps of 0.1, and the first of them is reported as
    // the enter. The range leaves room for rounding at the two edges.
    EXPECT_GE(stays, 27);
    EXPECT_LE(stays, 30);
    EXPECT_EQ(stays, Count(log, "ball:TriggerStay:Zone"));
    // No collision response: the ball went straight through.
    EXPECT_NEAR(ball->GetComponent<Rigidbody>()->velocity().x, 5, 1e-4f);
}

TEST_F(PhysicsTest, OneCollisionPerPairPerStepWithAllContacts) {
    Physics::set_gravity({0, -10, 0});
    GameObject* ground = Ground();
    GameObject* body = GameObject::Create("Body");
    body->transform()->set_position({0, 0.6f, 0});
    // Two boxes side by side on one body: two manifolds with the ground, one pair.
    for (float x : {-1.0f, 1.0f}) {
        auto* b = body->AddComponent<BoxCollider>();
        b->set_center({x, 0, 0});
        b->set_size({1, 1, 1});
    }
    body->AddComponent<Rigidbody>();
    std::vector<std::string> log;
    auto* rec = body->AddComponent<Recorder>();
    rec->log = &log;
    rec->tag = "body";
    Frames(50, kStep);
    EXPECT_EQ(Count(log, "body:CollisionEnter:Ground"), 1);
    int stays = Count(log, "body:CollisionStay:Ground");
    // The boxes start 0.1 above the ground, and falling that far at gravity 10 takes about 7 of
    // the 50 steps, so some 43 are left in contact.
    EXPECT_GE(stays, 40);
    EXPECT_EQ(Count(log, "body:CollisionExit:Ground"), 0) << "resting contact keeps touching";
    // The three counts must add up to the whole log, so no line of another kind or about another
    // object has slipped in.
    EXPECT_EQ(1 + stays + Count(log, "body:CollisionExit:Ground"), static_cast<int>(log.size()));
    const Collision& last = rec->collisions.back();
    EXPECT_GE(last.contactCount(), 2) << "contacts of both boxes in one collision";
    for (const ContactPoint& cp : last.contacts) {
        EXPECT_NEAR(cp.normal.y, 1, 1e-3f) << "normals point from the ground to the body";
        EXPECT_LE(cp.separation, 0.02f) << "touching or within the contact margin";
        EXPECT_NEAR(cp.point.y, 0, 0.05f);
    }
    EXPECT_EQ(last.gameObject, ground);
    EXPECT_EQ(last.rigidbody, nullptr);
}

// Bodies of two boxes each, and balls, tumbling on one ground: many pairs touch through
// several manifolds each, found between other pairs' manifolds. Every collision carries
// its own pair's contacts, and no other's.
TEST_F(PhysicsTest, ContactsOfAPairFoundApartStayWithTheirPair) {
    Physics::set_gravity({0, -30, 0});
    GameObject* ground = Ground({40, 1, 40});
    std::vector<Recorder*> recs;
    for (int k = 0; k < 4; ++k) {
        GameObject* body = GameObject::Create("Body" + std::to_string(k));
        // The bodies stand 3 apart and are 2.2 wide, so they start clear of each other. Each hangs
        // 0.3 higher than the one before, so they land at different times.
        body->transform()->set_position({k * 3.0f - 4.5f, 0.6f + k * 0.3f, 0});
        for (float x : {-0.6f, 0.6f}) {
            auto* b = body->AddComponent<BoxCollider>();
            b->set_center({x, 0, 0});
            b->set_size({1, 1, 1});
        }
        body->AddComponent<Rigidbody>();
        recs.push_back(body->AddComponent<Recorder>());
    }
    for (int i = 0; i < 12; ++i) {
        // Six columns in two rows, each ball one unit higher than the last, from 2 up to 13, so
        // they come down one after another among the bodies.
        GameObject* b = Ball("Ball" + std::to_string(i),
                             {(i % 6) * 1.5f - 4.0f, 2.0f + i, (i / 6) * 0.8f - 0.4f});
        recs.push_back(b->AddComponent<Recorder>());
    }
    Frames(150, kStep);
    int checked = 0, withBothBoxes = 0;
    for (Recorder* rec : recs) {
        for (const Collision& c : rec->collisions) {
            ASSERT_GE(c.contactCount(), 1);
            std::set<Collider*> own;
            for (const ContactPoint& cp : c.contacts) {
                // This works for bodies and balls alike because their colliders sit on the same
                // object as their recorder. A contact borrowed from another pair would name a
                // foreign object on one side.
                ASSERT_EQ(cp.thisCollider->gameObject(), rec->gameObject());
                ASSERT_EQ(cp.otherCollider->gameObject(), c.gameObject);
                own.insert(cp.thisCollider);
            }
            // Adds 1 when the other side is the ground and the contacts came from two different
            // colliders. The set drops repeats, so several contacts of one box count once.
            withBothBoxes += c.gameObject == ground && own.size() == 2;
            ++checked;
        }
    }
    // Keeps the loops above from passing on nothing: 16 recorders over 150 steps must have
    // gathered plenty of collisions.
    EXPECT_GT(checked, 1000);
    EXPECT_GT(withBothBoxes, 100) << "a body resting on both boxes has the contacts of both";
}

// Each side of a pair sees the collision from its own side, whether its receiver sits on
// the collider's object or on the body's object above a child collider.
TEST_F(PhysicsTest, EachSideSeesTheCollisionFromItsSide) {
    Physics::set_gravity({});
    GameObject* a = GameObject::Create("A");
    a->transform()->set_position({-1, 0, 0});
    GameObject* shell = GameObject::Create("Shell");
    // Passing false keeps the shell's local position, so it ends up at A's centre at x = -1
    // instead of staying at the world origin.
    shell->transform()->SetParent(a->transform(), false);
    auto* aCollider = shell->AddComponent<SphereCollider>();
    auto* aBody = a->AddComponent<Rigidbody>();
    aBody->set_velocity({2, 0, 0});
    // Here the recorder sits above the collider, on the body's object, while B has body, collider
    // and recorder on one object. Both layouts must get the callbacks.
    auto* aRec = a->AddComponent<Recorder>();
    GameObject* b = Ball("B", {1, 0, 0});
    auto* bCollider = b->GetComponent<SphereCollider>();
    b->GetComponent<Rigidbody>()->set_velocity({-2, 0, 0});
    auto* bRec = b->AddComponent<Recorder>();
    Frames(30, kStep);
    struct Side {
        Recorder* rec;
        GameObject* other;  // the other body's object (its collider may sit below it)
        Collider *self, *otherCollider;
        float towardSelf;  // the sign of x pointing from the other ball to this one
        Vec3 relative;     // the other's velocity minus this one's at impact
    };
    // The relative velocity is the other's minus one's own: A sees -2 - 2 = -4 and B sees 2 - (-2)
    // = 4. The normals point to the receiver, so their signs are opposite too.
    for (const Side& s : {Side{aRec, b, aCollider, bCollider, -1, {-4, 0, 0}},
                          Side{bRec, a, bCollider, aCollider, 1, {4, 0, 0}}}) {
        ASSERT_FALSE(s.rec->collisions.empty()) << s.rec->gameObject()->name();
        // The first collision is the impact itself; later ones could carry velocities already
        // changed by the bounce.
        const Collision& c = s.rec->collisions.front();
        EXPECT_EQ(c.gameObject, s.otherCollider->gameObject());
        EXPECT_EQ(c.collider, s.otherCollider);
        // For B the two differ: gameObject is the shell that holds the collider, while transform
        // is that of A, which holds the body.
        EXPECT_EQ(c.transform, s.other->transform());
        EXPECT_NEAR(c.relativeVelocity.x, s.relative.x, 0.1f);
        ASSERT_GE(c.contactCount(), 1);
        for (const ContactPoint& cp : c.contacts) {
            EXPECT_NEAR(cp.normal.x, s.towardSelf, 1e-3f);
            EXPECT_EQ(cp.thisCollider, s.self);
            EXPECT_EQ(cp.otherCollider, s.otherCollider);
            EXPECT_NEAR(cp.point.x, 0, 0.1f) << "halfway between the balls";
        }
    }
    EXPECT_EQ(aRec->collisions.front().rigidbody, b->GetComponent<Rigidbody>());
    EXPECT_EQ(bRec->collisions.front().rigidbody, aBody);
}

TEST_F(PhysicsTest, RollingBallStaysInContactWithoutFlicker) {
    Physics::set_gravity({0, -30, 0});
    Ground();
    // At y = 0.5 the ball touches the ground from the first step on, so 100 frames make 1 enter
    // and 99 stays. At speed 3 it travels 6 units at most and stays on the ground, which reaches
    // to 10.
    GameObject* ball = Ball("Ball", {0, 0.5f, 0});
    ball->GetComponent<Rigidbody>()->set_velocity({3, 0, 0});
    std::vector<std::string> log;
    auto* rec = ball->AddComponent<Recorder>();
    rec->log = &log;
    Frames(100, kStep);
    // The recorder has no tag, hence the leading colon.
    EXPECT_EQ(Count(log, ":CollisionEnter:Ground"), 1);
    EXPECT_EQ(Count(log, ":CollisionExit:Ground"), 0);
    EXPECT_EQ(Count(log, ":CollisionStay:Ground"), 99);
}

TEST_F(PhysicsTest, ObjectDeactivatedInACallbackGetsNoMoreCallbacks) {
    struct Deactivator : Component {
        int calls = 0;
        void OnCollisionEnter(const Collision&) override {
            ++calls;
            gameObject()->SetActive(false);
        }
    };
    struct Counter : Component {
        int calls = 0;
        void OnCollisionEnter(const Collision&) override { ++calls; }
    };
    Physics::set_gravity({0, -10, 0});
    GameObject* ground = Ground();
    auto* groundCounter = ground->AddComponent<Counter>();
    GameObject* a = Ball("A", {0, 0.6f, 0});
    // Added before the counter on the same object, so its callback comes first and the counter has
    // to be skipped within the same delivery.
    auto* first = a->AddComponent<Deactivator>();
    auto* second = a->AddComponent<Counter>();
    GameObject* b = Ball("B", {3, 0.6f, 0});
    auto* bCounter = b->AddComponent<Counter>();
    Frames(20, kStep);
    EXPECT_EQ(first->calls, 1);
    EXPECT_EQ(second->calls, 0) << "its object was deactivated by the first callback";
    EXPECT_FALSE(a->activeSelf());
    EXPECT_EQ(bCounter->calls, 1) << "other pairs are still delivered";
    // Turning A off in its own callback also drops the ground's call for that pair, and A stays
    // off, so that pair never enters again.
    EXPECT_EQ(groundCounter->calls, 1) << "the ground heard of B only";
}

TEST_F(PhysicsTest, IgnoredLayersPassThrough) {
    Physics::set_gravity({0, -10, 0});
    Physics::IgnoreLayerCollision(8, 9);
    // Set as (8, 9) and asked as (9, 8): the order of the two layers does not matter.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(9, 8));
    Ground({20, 1, 20}, 8);
    GameObject* ghost = Ball("Ghost", {0, 1, 0});
    // The layer is changed after the collider and body were added, and must still count when the
    // steps run.
    ghost->set_layer(9);
    GameObject* solid = Ball("Solid", {3, 1, 0});
    Advance(1.0f, kStep);
    // One second of free fall at gravity 10 covers about 5 units, so the ghost ends far below the
    // ground, while the ball on layer 0 is held.
    EXPECT_LT(ghost->transform()->position().y, -1);
    EXPECT_NEAR(solid->transform()->position().y, 0.5f, 0.05f);
}

TEST_F(PhysicsTest, TransformsSyncBothWaysAndQueriesSeeTheScene) {
    Physics::set_gravity({});
    GameObject* ground = Ground();
    // A kinematic body moved by code carries the move into the physics world.
    GameObject* pusher = GameObject::Create("Pusher");
    pusher->transform()->set_position({-3, 0.5f, 0});
    pusher->AddComponent<BoxCollider>();
    pusher->AddComponent<Rigidbody>()->set_isKinematic(true);
    GameObject* ball = Ball("Ball", {0, 0.5f, 0});
    ball->set_layer(3);
    Frame(kStep);
    for (int i = 0; i < 40; ++i) {
        // 0.1 per step amounts to 5 units per second, and 40 steps carry the box from x = -3 to x
        // = 1, past the place where the ball started.
        pusher->transform()->Translate({0.1f, 0, 0}, true);
        Frame(kStep);
    }
    EXPECT_GT(ball->transform()->position().x, 0.3f) << "the kinematic box pushed the ball";
    EXPECT_GT(ball->GetComponent<Rigidbody>()->velocity().x, 1);

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({5, 10, 5}, Vec3::down(), hit));
    EXPECT_EQ(hit.collider, ground->GetComponent<BoxCollider>());
    EXPECT_NEAR(hit.point.y, 0, 1e-4f);
    EXPECT_NEAR(hit.distance, 10, 1e-3f);
    EXPECT_NEAR(hit.normal.y, 1, 1e-4f);
    // A script teleporting a dynamic body: the query sees it at once.
    ball->transform()->set_position({7, 3, 7});
    // No frame runs between the move and this query, so the query itself has to take up the
    // changed transform. The ball's top is at 3 + 0.5 = 3.5.
    ASSERT_TRUE(Physics::Raycast({7, 10, 7}, Vec3::down(), hit));
    EXPECT_EQ(hit.rigidbody, ball->GetComponent<Rigidbody>());
    EXPECT_NEAR(hit.point.y, 3.5f, 1e-3f);
    // The mask leaves out layer 3 (the ball) and layer 0 (the ground), and a reach of 5 from y =
    // 10 ends above the ball's top.
    EXPECT_FALSE(Physics::Raycast({7, 10, 7}, Vec3::down(), hit, 5.0f, ~(1 << 3) & ~1));
    ASSERT_TRUE(Physics::SphereCast({7, 10, 7}, 0.5f, Vec3::down(), hit));
    // The distance is how far the moving sphere's centre travels until the surfaces meet: from 10
    // down to 3, less the two radii of 0.5, makes 6.
    EXPECT_NEAR(hit.distance, 10 - 3 - 1, 1e-2f);
    // The ball's centre is 1 away, within 0.6 + 0.5 = 1.1, though outside the query radius itself.
    // The ground lies 3 below and is not reached.
    auto near = Physics::OverlapSphere({7, 3, 8}, 0.6f);
    ASSERT_EQ(near.size(), 1u);
    EXPECT_EQ(near[0]->gameObject(), ball);
}

TEST_F(PhysicsTest, DestroyedBodiesLeaveTheWorld) {
    Physics::set_gravity({0, -10, 0});
    GameObject* ground = Ground();
    GameObject* ball = Ball("Ball", {0, 0.5f, 0});
    Frames(5, kStep);
    Destroy(ground);
    Frames(25, kStep);
    // 25 steps at gravity 10 drop the ball by about 1.3, from 0.5 to about -0.8.
    EXPECT_LT(ball->transform()->position().y, -0.5f) << "nothing holds the ball up any more";
    Destroy(ball);
    Frames(2, kStep);
    // The ray runs down the line on which both the ball and the ground stood, so a collider left
    // behind by either would be hit.
    EXPECT_FALSE(Physics::Raycast({0, 10, 0}, Vec3::down()));
}

}  // namespace
}  // namespace platform
