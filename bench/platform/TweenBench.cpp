// One frame of N looping move and scale tweens.
#include <benchmark/benchmark.h>

#include "BenchEngine.h"
#include "platform/tween/TweenShortcuts.h"

namespace platform {
namespace {

void BM_Tweens(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    bench::BenchEngine sim;
    // Odd indices move and even ones scale, so 1000 objects give 500 tweens of each kind.
    for (int i = 0; i < n; ++i) {
        Transform* t = GameObject::Create("T")->transform();
        if (i % 2)
            DOMove(t, {static_cast<float>(i), 1, 0}, 1)->SetLoops(-1, LoopType::Yoyo);
        else
            DOScale(t, 2, 0.5f)->SetLoops(-1, LoopType::Restart)->SetEase(Ease::OutBack);
    }
    // One untimed frame keeps the tweens' first update out of the measurement.
    sim.Frame();
    for (auto _ : state)
        sim.Frame();
    // An item is one tween in one frame: 1000 per iteration here.
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_Tweens)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace platform
