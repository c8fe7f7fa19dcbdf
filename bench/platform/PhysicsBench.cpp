// One physics frame (a 50 Hz step, contact and trigger delivery included) with N balls
// wandering about a platform whose area grows with N (the crowd stays as dense), turning
// back at its edge and shoving each other. Both benchmarks run the very same simulation
// (the same bodies added in the same order, the same pushes), step it until the crowd is
// as dense as it stays, then time a fixed number of steps: every run times the same
// states on both sides, whatever the machine's speed.
#include <benchmark/benchmark.h>
#include <bullet/btBulletDynamicsCommon.h>

#include <cmath>
#include <memory>
#include <vector>

#include "BenchEngine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace platform {
namespace {

// Steps before the timing: the grid spreads into a crowd whose contacts per ball no
// longer grow (they climb for about the first 100 steps).
constexpr int kSettleSteps = 150;
constexpr float kStep = 0.02f;

// The scene of both benchmarks: N balls in a grid 3 apart on a ground whose side grows
// with the grid, each with its own heading and turn.
struct Crowd {
    explicit Crowd(int n)
        : side(static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))))),
          half(static_cast<float>(side) * 1.5f + 5) {}
    int side;
    float half;  // half the ground's side
    float edge() const { return half - 3; }
    Vec3 start(int i) const {
        return {static_cast<float>(i % side) * 3 - half + 5, 0.5f,
                static_cast<float>(i / side) * 3 - half + 5};
    }
    static float heading(int i) { return static_cast<float>(i) * 2.4f; }
    static float turn(int i) {
        return (i % 3 == 0 ? -1.0f : 1.0f) * (0.5f + static_cast<float>(i % 5) * 0.3f);
    }
    // A ball's push for the next step, about 8 units per second against the drag: along
    // its heading, or back to the middle once past the edge. One function for both sides
    // so that their floats, and so their simulations, are the same.
    Vec3 push(float& heading, float turn, Vec3 at) const {
        heading += turn * kStep;
        Vec3 dir{std::cos(heading), 0, std::sin(heading)};
        if (std::fabs(at.x) > edge() || std::fabs(at.z) > edge())
            dir = Vec3{-at.x, 0, -at.z}.normalized();
        return dir * 4;
    }
};

// The pairs touching in the world's last step (the ground included), read from the
// contact manifolds: the pass over them that any Bullet user makes, and after the timing,
// per ball, a figure equal on both sides when they simulate the same.
int TouchingPairs(btCollisionDispatcher& dispatcher) {
    int touching = 0;
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        for (int j = 0; j < m->getNumContacts(); ++j)
            if (m->getContactPoint(j).getDistance() <= 0) {
                ++touching;
                break;
            }
    }
    return touching;
}
double PairsPerBall(btCollisionDispatcher& dispatcher, int n) {
    return static_cast<double>(TouchingPairs(dispatcher)) / n;
}

// Pushes its ball, and takes its contacts (so that the engine delivers every one of them).
struct Driver : Component {
    const Crowd* crowd = nullptr;
    Rigidbody* rb = nullptr;
    float heading = 0;
    float turn = 1;
    void FixedUpdate() override {
        rb->AddForce(crowd->push(heading, turn, transform()->position()));
    }
    void OnCollisionEnter(const Collision&) override {}
    void OnCollisionStay(const Collision&) override {}
};

void BM_PhysicsStep(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    bench::BenchEngine sim;
    Physics::set_gravity({0, -30, 0});
    const Crowd crowd(n);
    GameObject* ground = GameObject::Create("Ground");
    ground->set_layer(8);
    ground->transform()->set_position({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->set_size({2 * crowd.half, 1, 2 * crowd.half});
    for (int i = 0; i < n; ++i) {
        GameObject* g = GameObject::Create("Ball");
        g->set_tag("Player");
        g->transform()->set_position(crowd.start(i));
        g->AddComponent<SphereCollider>()->set_radius(0.5f);
        auto* rb = g->AddComponent<Rigidbody>();
        rb->set_drag(0.5f);
        auto* d = g->AddComponent<Driver>();
        d->crowd = &crowd;
        d->rb = rb;
        d->heading = Crowd::heading(i);
        d->turn = Crowd::turn(i);
    }
    for (int i = 0; i < kSettleSteps; ++i)
        sim.Frame(kStep);
    for (auto _ : state)
        sim.Frame(kStep);
    state.SetItemsProcessed(state.iterations() * n);
    auto& dispatcher =
        static_cast<btCollisionDispatcher&>(*PhysicsWorld::Get().world().getDispatcher());
    state.counters["pairs/ball"] = PairsPerBall(dispatcher, n);
}
// A fixed number of steps, the same for both benchmarks of a size (about half a second).
BENCHMARK(BM_PhysicsStep)->Arg(100)->Iterations(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PhysicsStep)->Arg(1000)->Iterations(200)->Unit(benchmark::kMicrosecond);

// The same scene in Bullet alone: the ground box and N spheres with the bodies' settings of
// the physics layer (mass 1, friction 0.6, the drag applied as it does, continuous collision
// for fast balls as it sets it), added in its order (each ball as its Rigidbody joins, the
// static ground at the first step), driven the same way, and after each step the pass over
// the manifolds any user of Bullet makes to find the touching pairs. Nothing of the engine
// runs.
void BM_RawBulletPhysicsStep(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher(&config);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
    world.setGravity(btVector3(0, -30, 0));
    const Crowd crowd(n);
    btBoxShape groundShape(btVector3(crowd.half, 0.5f, crowd.half));
    btRigidBody::btRigidBodyConstructionInfo groundInfo(0, nullptr, &groundShape);
    groundInfo.m_friction = 0.6f;
    btRigidBody ground(groundInfo);
    ground.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
    btSphereShape sphere(0.5f);
    btVector3 inertia(0, 0, 0);
    sphere.calculateLocalInertia(1, inertia);
    struct Ball {
        std::unique_ptr<btRigidBody> body;
        float heading, turn;
    };
    std::vector<Ball> balls;
    for (int i = 0; i < n; ++i) {
        btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, &sphere, inertia);
        info.m_friction = 0.6f;
        auto body = std::make_unique<btRigidBody>(info);
        const Vec3 p = crowd.start(i);
        body->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
        // Half the shape's bounding sphere, as the physics layer takes it.
        btVector3 centre;
        btScalar radius = 0;
        sphere.getBoundingSphere(centre, radius);
        body->setCcdMotionThreshold(radius * 0.5f);
        body->setCcdSweptSphereRadius(radius * 0.5f);
        world.addRigidBody(body.get());
        body->forceActivationState(DISABLE_DEACTIVATION);
        balls.push_back({std::move(body), Crowd::heading(i), Crowd::turn(i)});
    }
    world.addRigidBody(&ground);
    long touching = 0;
    auto step = [&] {
        for (Ball& b : balls) {
            const btVector3& p = b.body->getWorldTransform().getOrigin();
            Vec3 push = crowd.push(b.heading, b.turn, {p.x(), p.y(), p.z()});
            b.body->applyCentralForce(btVector3(push.x, push.y, push.z));
            b.body->setLinearVelocity(b.body->getLinearVelocity() / (1 + 0.5f * kStep));
            b.body->setAngularVelocity(b.body->getAngularVelocity() / (1 + 0.05f * kStep));
        }
        world.stepSimulation(kStep, 0, kStep);
        touching += TouchingPairs(dispatcher);
    };
    for (int i = 0; i < kSettleSteps; ++i)
        step();
    for (auto _ : state)
        step();
    state.SetItemsProcessed(state.iterations() * n);
    state.counters["pairs/ball"] = PairsPerBall(dispatcher, n);
    benchmark::DoNotOptimize(touching);
    for (Ball& b : balls)
        world.removeRigidBody(b.body.get());
    world.removeRigidBody(&ground);
}
BENCHMARK(BM_RawBulletPhysicsStep)->Arg(100)->Iterations(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RawBulletPhysicsStep)->Arg(1000)->Iterations(200)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace platform
