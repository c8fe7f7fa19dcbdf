// One physics frame (a 50 Hz step, contact and trigger delivery included) with N balls
// wandering about a platform whose area grows with N (the crowd stays as dense), turning
// back at its edge and shoving each other.
#include <benchmark/benchmark.h>
#include <bullet/btBulletDynamicsCommon.h>

#include <cmath>
#include <memory>
#include <vector>

#include "BenchEngine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

namespace platform {
namespace {
int gFilterCalls = 0;

// The scene of both benchmarks: N balls in a grid 3 apart on a ground whose side grows
// with the grid, each with its own heading and turn.
struct XCrowd {
    explicit XCrowd(int n)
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
};

struct XDriver : Component {
    Rigidbody* rb = nullptr;
    float heading = 0;
    float turn = 1;
    float edge = 10;
    int hits = 0;
    void FixedUpdate() override {
        heading += turn * 0.02f;
        Vec3 dir{std::cos(heading), 0, std::sin(heading)};
        Vec3 p = transform()->position();
        if (std::fabs(p.x) > edge || std::fabs(p.z) > edge) dir = Vec3{-p.x, 0, -p.z}.normalized();
        rb->AddForce(dir * 4);  // about 8 units per second against the drag
    }
    void OnCollisionEnter(const Collision&) override { ++hits; }
    void OnCollisionStay(const Collision&) override { ++stays; }
    int stays = 0;
};

void BM_XPhysicsStep(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    bench::BenchEngine sim;
    Physics::set_gravity({0, -30, 0});
    const XCrowd crowd(n);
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
        auto* d = g->AddComponent<XDriver>();
        d->rb = rb;
        d->heading = XCrowd::heading(i);
        d->turn = XCrowd::turn(i);
        d->edge = crowd.edge();
    }
    for (int i = 0; i < 50; ++i)
        sim.Frame();  // let them meet before measuring
    std::vector<XDriver*> drivers = GameObject::FindObjectsOfType<XDriver>();
    for (XDriver* d : drivers)
        d->stays = 0;
    for (auto _ : state)
        sim.Frame();
    state.SetItemsProcessed(state.iterations() * n);
    double touching = 0;
    for (XDriver* d : drivers)
        touching += d->stays;
    // Contacts each ball is in per step (the ground included): the crowd's density.
    state.counters["contacts/ball"] = touching / static_cast<double>(state.iterations()) / n;
}
BENCHMARK(BM_XPhysicsStep)->Arg(1000)->Iterations(300)->Unit(benchmark::kMicrosecond);

// The same scene in Bullet alone: the ground box and N spheres with the bodies' settings of
// the physics layer (mass 1, friction 0.6, the drag applied as it does, continuous collision
// for fast balls), driven the same way, and after each step the pass over the manifolds any
// user of Bullet makes to find the touching pairs. Nothing of the engine runs.
struct XFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        ++gFilterCalls;
        auto* a = static_cast<btCollisionObject*>(p0->m_clientObject);
        auto* b = static_cast<btCollisionObject*>(p1->m_clientObject);
        return a != b && !(a->isStaticObject() && b->isStaticObject());
    }
};
template <int F>
void BM_XRaw(benchmark::State& state) {
    gFilterCalls = 0;
    std::vector<std::unique_ptr<char[]>> junk;
    const int n = static_cast<int>(state.range(0));
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher(&config);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
    world.setGravity(btVector3(0, -30, 0));
    XFilter filter;
    if (F & 1) world.getPairCache()->setOverlapFilterCallback(&filter);
    const XCrowd crowd(n);
    btBoxShape groundShape(btVector3(crowd.half, 0.5f, crowd.half));
    btRigidBody::btRigidBodyConstructionInfo groundInfo(0, nullptr, &groundShape);
    groundInfo.m_friction = 0.6f;
    btRigidBody ground(groundInfo);
    ground.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
    if (!(F & 2)) world.addRigidBody(&ground);
    btSphereShape sphere(0.5f);
    btVector3 inertia(0, 0, 0);
    sphere.calculateLocalInertia(1, inertia);
    struct Ball {
        std::unique_ptr<btRigidBody> body;
        float heading, turn;
    };
    std::vector<Ball> balls;
    std::vector<std::unique_ptr<btSphereShape>> shapes;
    for (int i = 0; i < n; ++i) {
        std::unique_ptr<btSphereShape> own = std::make_unique<btSphereShape>(0.5f);
        if (F & 8) for (int k = 0; k < 6; ++k) junk.push_back(std::make_unique<char[]>(100 + k * 40));
        btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, (F & 4) ? own.get() : &sphere, inertia);
        info.m_friction = 0.6f;
        auto body = std::make_unique<btRigidBody>(info);
        const Vec3 p = crowd.start(i);
        body->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
        body->setCcdMotionThreshold(0.25f);
        body->setCcdSweptSphereRadius(0.25f);
        world.addRigidBody(body.get());
        body->forceActivationState(DISABLE_DEACTIVATION);
        balls.push_back({std::move(body), XCrowd::heading(i), XCrowd::turn(i)});
        if (F & 4) shapes.push_back(std::move(own));
    }
    if (F & 2) world.addRigidBody(&ground);
    if (F & 16) for (Ball& b : balls) { b.body->setCcdMotionThreshold(0.433f); b.body->setCcdSweptSphereRadius(0.433f); }
    const float dt = 0.02f, edge = crowd.edge();
    long touching = 0;
    auto step = [&] {
        for (Ball& b : balls) {
            b.heading += b.turn * dt;
            btVector3 dir(std::cos(b.heading), 0, std::sin(b.heading));
            btVector3 p = b.body->getWorldTransform().getOrigin();
            if (std::fabs(p.x()) > edge || std::fabs(p.z()) > edge)
                dir = btVector3(-p.x(), 0, -p.z()).normalized();
            b.body->applyCentralForce(dir * 4);
            b.body->setLinearVelocity(b.body->getLinearVelocity() / (1 + 0.5f * dt));
            b.body->setAngularVelocity(b.body->getAngularVelocity() / (1 + 0.05f * dt));
        }
        world.stepSimulation(dt, 0, dt);
        for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
            btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            for (int j = 0; j < m->getNumContacts(); ++j)
                if (m->getContactPoint(j).getDistance() <= 0) {
                    ++touching;
                    break;
                }
        }
    };
    for (int i = 0; i < 50; ++i)
        step();  // let them meet before measuring
    touching = 0;
    gFilterCalls = 0;
    for (auto _ : state)
        step();
    state.SetItemsProcessed(state.iterations() * n);
    // Touching pairs per ball and step (the ground included): compare the crowd's density.
    state.counters["filter/step"] = gFilterCalls / double(state.iterations());
    state.counters["pairs/ball"] =
        static_cast<double>(touching) / static_cast<double>(state.iterations()) / n;
    for (Ball& b : balls)
        world.removeRigidBody(b.body.get());
    world.removeRigidBody(&ground);
}
BENCHMARK_TEMPLATE(BM_XRaw, 0)->Arg(1000)->Iterations(300)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_XRaw, 1)->Arg(1000)->Iterations(300)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_XRaw, 2)->Arg(1000)->Iterations(300)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_XRaw, 4)->Arg(1000)->Iterations(300)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_XRaw, 8)->Arg(1000)->Iterations(300)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_XRaw, 16)->Arg(1000)->Iterations(300)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_XRaw, 31)->Arg(1000)->Iterations(300)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace platform
