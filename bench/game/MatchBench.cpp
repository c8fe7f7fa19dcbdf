// A 10-ball match step through the whole game (drive, physics, contacts, game logic)
// against the same bodies and platform stepped in Bullet alone, the same step with more or
// fewer balls, and whole headless matches.
#include <benchmark/benchmark.h>
#include <bullet/btBulletDynamicsCommon.h>
#include <stdlib.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>

#include "game/arena/BallData.h"
#include "game/arena/BallDataSystem.h"
#include "game/arena/BallGameManage.h"
#include "game/arena/BallGameScene.h"
#include "game/arena/BallInput.h"
#include "game/arena/ai/BallAI.h"
#include "platform/app/SdlWindow.h"
#include "platform/core/Clock.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/GLDevice.h"
#include "platform/store/PlayerPrefs.h"
#include "shell/KRMain.h"

namespace {

using Korvo::Rondafel::BallGameManage;

// Both step benchmarks play the first matches' large round map.
constexpr int kMap = 9;

// The arena module running on a store in a fresh folder.
class ArenaModule {
public:
    ArenaModule() {
        platform::Log::SetEchoInfo(false);
        std::string p = (std::filesystem::temp_directory_path() / "rondafel-bench-XXXXXX").string();
        if (mkdtemp(p.data())) folder_ = p;
        std::string error;
        if (!platform::PlayerPrefs::Open((folder_ / "settings.db").string(), error)) return;
        platform::Clock::SetFixed(platform::DateTime::FromParts(2026, 12, 22, 10, 0, 0));
        platform::Time::Reset();
        platform::Random::InitState(11);
        engine_ = std::make_unique<platform::Engine>();
        platform::GameObject::Create("KRMain")->AddComponent<Korvo::Main::KRMain>();
        for (int i = 0; i < 300 && !manage; ++i) {
            Frame(1.0f / 60);
            manage = Korvo::Rondafel::FindBallGameManage();
        }
    }
    ~ArenaModule() {
        engine_.reset();
        platform::PlayerPrefs::Close();
        platform::Clock::UseSystem();
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }
    void Frame(float dt) {
        t_ += dt;
        platform::Time::BeginFrame(dt, t_);
        engine_->RunFrame();
    }
    // A released match with every ball steered by the opponent AI.
    void NewMatch() {
        if (manage->gameScene()) {
            manage->DestroyArena();
            for (int i = 0; i < 6; ++i)
                Frame(0.02f);
        }
        manage->steerPlayer = true;
        manage->StartMatch();
        manage->isPause = false;
        Frame(0.02f);
    }
    int Living() const {
        int n = 0;
        for (auto& [seat, ball] : manage->ballInputDict)
            n += ball && !ball->dataSystem->isDead;
        return n;
    }

    BallGameManage* manage = nullptr;

private:
    std::filesystem::path folder_;
    std::unique_ptr<platform::Engine> engine_;
    double t_ = 0;
};

// The step benchmarks time frames of exactly one fixed step (0.02 s) for a fixed number of
// frames, so that every run times the same frames of the same matches (the game is seeded)
// whatever the machine's speed. Each match is played for kSettleFrames outside the timing
// first (the start's one-off work: components' Start, first path requests, allocations).
constexpr int kSettleFrames = 5;
constexpr int kTimedFrames = 2000;

// A new match of `balls` on kMap.
void NewMatchOf(ArenaModule& module, int balls) {
    module.manage->ballData()->isLockMap = true;
    module.manage->ballData()->_map = kMap;
    module.manage->ballData()->chairsNumber = balls;
    module.NewMatch();
}

// The same, past its start.
void SettledMatch(ArenaModule& module, int balls) {
    NewMatchOf(module, balls);
    for (int i = 0; i < kSettleFrames; ++i)
        module.Frame(0.02f);
}

// A match that keeps ten balls in play: the arena is rebuilt (outside the timing) when a
// ball has fallen.
void BM_MatchStep(benchmark::State& state) {
    ArenaModule module;
    if (!module.manage) return state.SkipWithError("the arena module did not start");
    SettledMatch(module, 10);
    for (auto _ : state) {
        module.Frame(0.02f);
        if (module.Living() < 10) {
            state.PauseTiming();
            SettledMatch(module, 10);
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_MatchStep)->Iterations(kTimedFrames);

// BM_MatchStep with N balls on the same map (seats past its spawn markers share them): how
// the cost of a frame grows with the number of balls. Every match is timed over the same
// window of its life on every N (a match of more balls losing a quarter of them sooner
// would otherwise weigh the crowded start more), then rebuilt outside the timing.
// `balls/frame` is the mean number in play (falling ones leave the count).
constexpr int kWindowFrames = 200;  // four seconds, before many balls have fallen

void BM_MatchBalls(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    ArenaModule module;
    if (!module.manage) return state.SkipWithError("the arena module did not start");
    SettledMatch(module, n);
    int frame = 0;
    double living = 0;
    for (auto _ : state) {
        module.Frame(0.02f);
        living += module.Living();
        if (++frame == kWindowFrames) {
            state.PauseTiming();
            SettledMatch(module, n);
            frame = 0;
            state.ResumeTiming();
        }
    }
    state.counters["balls/frame"] = living / static_cast<double>(state.iterations());
}
BENCHMARK(BM_MatchBalls)->Arg(10)->Arg(20)->Iterations(kTimedFrames)->Unit(benchmark::kMicrosecond);

// The same match's bodies and platform, the very Bullet objects, stepped in Bullet alone:
// the drive goes straight to the bodies (each toward its nearest ball), and nothing of the
// game runs: no transform sync, no contact delivery, no component, no path. A fallen ball
// rebuilds the match outside the timing, and a new match settles, as in BM_MatchStep (its
// settling steps in Bullet alone too).
void BM_RawBulletStep(benchmark::State& state) {
    ArenaModule module;
    if (!module.manage) return state.SkipWithError("the arena module did not start");
    btDiscreteDynamicsWorld* world = nullptr;
    std::vector<btRigidBody*> balls;
    auto step = [&] {
        bool fallen = false;
        for (btRigidBody* b : balls) {
            btVector3 p = b->getWorldTransform().getOrigin();
            btVector3 to(0, 0, 0);
            for (btRigidBody* other : balls) {
                btVector3 d = other->getWorldTransform().getOrigin() - p;
                d.setY(0);
                if (other != b && (to.isZero() || d.length2() < to.length2())) to = d;
            }
            if (to.length2() > 1e-4f) b->applyCentralForce(to.normalized() * 21.7f);
            b->setLinearVelocity(b->getLinearVelocity() / (1 + 0.9f * 0.02f));
            fallen |= p.y() < -2;
        }
        world->stepSimulation(0.02f, 0);
        return fallen;
    };
    // A new match: its dynamic bodies (the balls), stepped past the start.
    auto newMatch = [&] {
        NewMatchOf(module, 10);
        world = &platform::PhysicsWorld::Get().world();
        balls.clear();
        for (int i = 0; i < world->getNumCollisionObjects(); ++i)
            if (btRigidBody* b = btRigidBody::upcast(world->getCollisionObjectArray()[i]);
                b && b->getInvMass() > 0)
                balls.push_back(b);
        for (int i = 0; i < kSettleFrames; ++i)
            step();
    };
    newMatch();
    if (balls.size() != 10) return state.SkipWithError("expected ten ball bodies");
    for (auto _ : state) {
        if (step()) {
            state.PauseTiming();
            newMatch();
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_RawBulletStep)->Iterations(kTimedFrames);

// Whole headless matches at the default 60 frames a second: simulated match seconds per
// wall-clock second, and per second of the processor's time (what a busy machine disturbs
// least).
void BM_BotMatch(benchmark::State& state) {
    ArenaModule module;
    if (!module.manage) return state.SkipWithError("the arena module did not start");
    double simulated = 0, wall = 0, cpu = 0;
    for (auto _ : state) {
        module.NewMatch();
        auto start = std::chrono::steady_clock::now();
        std::clock_t cpuStart = std::clock();
        int frames = 0;
        while (module.manage->isDetectionGameOver && frames < 600 * 60) {
            module.Frame(1.0f / 60);
            ++frames;
        }
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        cpu += static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;
        simulated += frames / 60.0;
    }
    state.counters["sim_s_per_wall_s"] = wall > 0 ? simulated / wall : 0;
    state.counters["sim_s_per_cpu_s"] = cpu > 0 ? simulated / cpu : 0;
    state.counters["match_s"] = simulated / static_cast<double>(state.iterations());
}
BENCHMARK(BM_BotMatch)->Unit(benchmark::kMillisecond)->Iterations(10);

// Frames of a match drawn with GL in a 540x960 window (llvmpipe, off screen), a second into
// the match and on: the GL calls a frame makes (`gl_calls`), and the main thread's time for
// the frame with the hand-over of its picture.
void BM_FrameGLCalls(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    platform::SdlWindow window;
    platform::SdlWindow::Options o;
    o.vsync = false;
    std::string error;
    if (!window.Open(o, error)) return state.SkipWithError(("no GL context: " + error).c_str());
    {
        ArenaModule module;
        if (!module.manage) return state.SkipWithError("the arena module did not start");
        auto frame = [&] {
            module.Frame(1.0f / 60);
            window.Swap();
        };
        auto newMatch = [&] {
            module.NewMatch();
            for (int i = 0; i < 60; ++i)
                frame();
        };
        newMatch();
        uint64_t calls = 0;
        for (auto _ : state) {
            uint64_t before = platform::GLDevice::callCount();
            frame();
            calls += platform::GLDevice::callCount() - before;
            if (!module.manage->isDetectionGameOver) {
                state.PauseTiming();
                newMatch();
                state.ResumeTiming();
            }
        }
        state.counters["gl_calls"] =
            static_cast<double>(calls) / static_cast<double>(state.iterations());
    }
    window.Close();
    platform::Screen::SetSize(1080, 1920);
}
BENCHMARK(BM_FrameGLCalls)->Unit(benchmark::kMillisecond)->Iterations(600)->UseRealTime();

}  // namespace
