// The opponent AI of N balls for one frame: every ball's dead check and state machine
// tick, the path requests they make and the path callbacks answered in the frame, on a
// platform with a hole. The balls glide along their steering (no physics, no drive) so
// that waypoints are reached and paths end as in play. BM_AiTick/0 is the same frame
// without balls, the baseline; compare BM_AiTick/10 with BM_MatchStep.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "../platform/BenchEngine.h"
#include "game/arena/BallConst.h"
#include "game/arena/BallDataSystem.h"
#include "game/arena/BallGameManage.h"
#include "game/arena/BallGameScene.h"
#include "game/arena/BallInput.h"
#include "game/arena/ai/BallAI.h"
#include "platform/core/Random.h"
#include "platform/nav/Navigation.h"
#include "platform/physics/Collider.h"

namespace {

using platform::GameObject;
using platform::Vec3;
namespace arena = Korvo::Rondafel;

void Slab(Vec3 min, Vec3 max) {
    GameObject* g = GameObject::Create("Ground");
    g->set_layer(arena::BallConst::GroundLayer);
    g->transform()->set_position((min + max) * 0.5f);
    g->AddComponent<platform::BoxCollider>()->set_size(max - min);
}

void BM_AiTick(benchmark::State& state) {
    platform::Log::SetEchoInfo(false);
    platform::bench::BenchEngine sim;
    platform::Random::InitState(3);
    // A 20 x 20 platform round a 4 x 4 hole.
    Slab({-10, -1, -10}, {-2, 0, 10});
    Slab({2, -1, -10}, {10, 0, 10});
    Slab({-2, -1, 2}, {2, 0, 10});
    Slab({-2, -1, -10}, {2, 0, -2});
    platform::NavMeshSettings& nav = platform::Navigation::settings();
    nav.layerMask = 1 << arena::BallConst::GroundLayer;
    nav.agentRadius = 0.5f;
    platform::Navigation::Scan();

    auto* manage = GameObject::Create("BallGameManage")->AddComponent<arena::BallGameManage>();
    auto* scene = GameObject::Create("BallGameScene")->AddComponent<arena::BallGameScene>();
    for (int i = 0; i < 10; ++i) {
        float a = 6.2832f * static_cast<float>(i) / 10;
        scene->bornPos.push_back({6 * std::cos(a), 0.5f, 6 * std::sin(a)});
    }
    std::vector<arena::BallInput*> balls;
    for (int seat = 0; seat < state.range(0); ++seat) {
        GameObject* g = GameObject::Create("BallCtr");
        g->transform()->set_position(scene->GetBornPos(seat));
        auto* input = g->AddComponent<arena::BallInput>();
        input->set_enabled(false);  // no drive: the balls glide below
        input->gameManage = manage;
        input->dataSystem = GameObject::Create("BallDataSystem", g->transform())
                                ->AddComponent<arena::BallDataSystem>();
        input->dataSystem->chairID = seat;
        manage->ballInputDict[seat] = input;
        g->AddComponent<arena::BallAI>()->InitAI();
        balls.push_back(input);
    }
    constexpr float dt = 1.0f / 60;
    for (auto _ : state) {
        for (arena::BallInput* b : balls) {
            platform::Transform* t = b->transform();
            t->set_position(t->position() + b->joystickDir * (6 * dt));
        }
        sim.Frame(dt);
    }
}
BENCHMARK(BM_AiTick)->Arg(0)->Arg(1)->Arg(10);

}  // namespace
