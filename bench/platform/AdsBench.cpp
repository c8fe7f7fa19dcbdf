#include <benchmark/benchmark.h>

#include "platform/ads/AdNetworks.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

using namespace platform;

namespace {

// What the simulated advertising networks add to a frame. Baseline: an empty engine frame
// (which already pumps both networks when they exist).
void BM_AdEmptyFrame(benchmark::State& state) {
    Log::SetEchoInfo(false);
    Time::Reset();
    AdNetworks::Reset();
    Engine engine;
    AdNetworks::AdMob();
    AdNetworks::Mintegral();
    double t = 0;
    for (auto _ : state) {
        t += 1.0 / 60;
        Time::BeginFrame(1.0f / 60, t);
        engine.RunFrame();
    }
}
BENCHMARK(BM_AdEmptyFrame);

// A frame in which one answer comes due: the hand-over to the network's thread and the
// wait for its delivery.
void BM_AdFrameWithOneAnswer(benchmark::State& state) {
    Log::SetEchoInfo(false);
    Time::Reset();
    AdNetworks::Reset();
    Engine engine;
    auto& net = AdNetworks::AdMob();
    int delivered = 0;
    double t = 0;
    for (auto _ : state) {
        net.After(0, [&delivered] { ++delivered; });
        t += 1.0 / 60;
        Time::BeginFrame(1.0f / 60, t);
        engine.RunFrame();
    }
    benchmark::DoNotOptimize(delivered);
    AdNetworks::Reset();
}
BENCHMARK(BM_AdFrameWithOneAnswer);

}  // namespace
