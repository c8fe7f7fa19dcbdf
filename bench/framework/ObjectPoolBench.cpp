// Pooled reuse of scene objects against creating and destroying them, in the same run:
// a burst of 32 effect objects per iteration, as a match spawns hit effects.
#include <benchmark/benchmark.h>

#include "framework/common/ObjectPoolFactroy.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace {
constexpr int kBurst = 32;

void BM_ObjectPoolReuse(benchmark::State& state) {
    platform::Log::SetEchoInfo(false);
    platform::Engine engine;
    LumBasic::Common::ObjectPoolFactroy<platform::GameObject*> pool;
    pool.OnIfSpawn.Add([](platform::GameObject* g) { return !g->activeSelf(); });
    pool.OnSpawning.Add([] { return platform::GameObject::Create("Effect"); });
    pool.OnCycleSpawning.Add([](platform::GameObject* g) { g->SetActive(true); });
    pool.OnRemoveing.Add([](platform::GameObject* g) { g->SetActive(false); });
    platform::GameObject* burst[kBurst];
    for (auto _ : state) {
        for (auto& g : burst)
            g = pool.SpawnObject();
        for (auto* g : burst)
            pool.RemoveObject(g);
        benchmark::DoNotOptimize(burst);
    }
    state.SetItemsProcessed(state.iterations() * kBurst);
}
BENCHMARK(BM_ObjectPoolReuse);

// The baseline: every object made anew and destroyed at the end of its frame.
void BM_ObjectPoolReuse_Allocation(benchmark::State& state) {
    platform::Log::SetEchoInfo(false);
    platform::Engine engine;
    platform::GameObject* burst[kBurst];
    for (auto _ : state) {
        for (auto& g : burst)
            g = platform::GameObject::Create("Effect");
        for (auto* g : burst)
            platform::Destroy(g);
        engine.FlushDestroyed();
        benchmark::DoNotOptimize(burst);
    }
    state.SetItemsProcessed(state.iterations() * kBurst);
}
BENCHMARK(BM_ObjectPoolReuse_Allocation);

}  // namespace
