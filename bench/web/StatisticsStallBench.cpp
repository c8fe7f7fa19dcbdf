// Does a frame ever wait on the statistics server? Frames of an engine whose statistics
// client posts a record every frame, against a healthy server, a server that is down and
// one that accepts connections and never answers, beside frames with no network at all.
// Reported per case: the mean and the longest frame (counters "mean_us", "max_us").
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>

#include "StatisticsHost.h"
#include "datanet/ButtonClick.h"
#include "datanet/NetMgr.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/web/WebRequests.h"

namespace {

using benchweb::HostKind;
using benchweb::StatisticsHost;

// -1: no network at all, the baseline; otherwise a HostKind.
constexpr int kNoNetwork = -1;

void BM_StatisticsFrame(benchmark::State& state) {
    const bool network = state.range(0) != kNoNetwork;
    platform::Log::SetEchoInfo(false);
    std::unique_ptr<StatisticsHost> host;
    if (network) host = std::make_unique<StatisticsHost>(static_cast<HostKind>(state.range(0)));

    platform::Engine engine;
    platform::Time::Reset();
    Korvo::DataNet::NetMgr mgr("http://" + (host ? host->Address() : "127.0.0.1:9") +
                               "/GameStatic.asmx/GameStaticData");
    Korvo::DataNet::ButtonClick click;
    double sum = 0, longest = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        platform::Time::BeginFrame(1.0f / 60,
                                   platform::Time::realtimeSinceStartupAsDouble() + 1.0 / 60);
        if (network) mgr.Send(click);
        engine.RunFrame();  // polls the transfers first
        mgr.OnUpdate();
        const double us =
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
                .count();
        sum += us;
        longest = std::max(longest, us);
        ++frames;
    }
    state.counters["mean_us"] = frames ? sum / frames : 0;
    state.counters["max_us"] = longest;
    state.counters["in_flight"] = static_cast<double>(platform::WebRequests::InFlight());
    // What is still running is left behind with this case's host (healthy posts finish).
    platform::WebRequests::Drain(
        std::chrono::milliseconds(host && host->kind() == HostKind::Healthy ? 2000 : 0));
}

}  // namespace

BENCHMARK(BM_StatisticsFrame)
    ->ArgName("host")
    ->Arg(kNoNetwork)
    ->Arg(static_cast<int>(HostKind::Healthy))
    ->Arg(static_cast<int>(HostKind::Down))
    ->Arg(static_cast<int>(HostKind::Silent))
    ->Iterations(600)
    ->Unit(benchmark::kMicrosecond);
