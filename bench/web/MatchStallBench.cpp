// Does a match frame ever wait on the statistics server? Whole headless bot matches (the
// arena module under KRMain, every ball steered by the opponent AI) with the statistics
// host healthy, down, accepting connections and never answering, or answering everything
// with an endless body. Each iteration is one
// frame of 1/60 s; a match that has ended is rebuilt outside the timing. Reported: the
// mean and the longest frame ("mean_us", "max_us"), the records sent and the process's peak
// resident memory ("peak_rss_mb").
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <chrono>
#include <filesystem>
#include <memory>

#include "StatisticsHost.h"
#include "game/arena/BallGameManage.h"
#include "game/arena/BallGameScene.h"
#include "game/arena/ai/BallAI.h"
#include "platform/core/Clock.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/web/WebRequests.h"
#include "shell/GameInfo.h"
#include "shell/KRMain.h"

namespace {

using benchweb::HostKind;

void BM_MatchFrameWithStatistics(benchmark::State& state) {
    platform::Log::SetEchoInfo(false);
    benchweb::StatisticsHost host(static_cast<HostKind>(state.range(0)));
    Korvo::Main::Endpoints endpoints;
    endpoints.statisticsHost = host.Address();
    endpoints.adRuleHosts = {endpoints.statisticsHost};
    Korvo::Main::GameInfo::SetEndpoints(endpoints);

    std::string folder =
        (std::filesystem::temp_directory_path() / "rondafel-bench-XXXXXX").string();
    if (!mkdtemp(folder.data())) return state.SkipWithError("no temporary folder");
    std::string error;
    if (!platform::PlayerPrefs::Open(folder + "/settings.db", error))
        return state.SkipWithError(error.c_str());
    platform::Clock::SetFixed(platform::DateTime::FromParts(2026, 12, 22, 10, 0, 0));
    platform::Time::Reset();
    platform::Random::InitState(11);
    double t = 0;
    {
        platform::Engine engine;
        auto frame = [&] {
            t += 1.0 / 60;
            platform::Clock::Advance(platform::TimeSpan::FromSeconds(1.0 / 60));
            platform::Time::BeginFrame(1.0f / 60, t);
            engine.RunFrame();
        };
        platform::GameObject::Create("KRMain")->AddComponent<Korvo::Main::KRMain>();
        Korvo::Rondafel::BallGameManage* manage = nullptr;
        for (int i = 0; i < 300 && !manage; ++i) {
            frame();
            manage = Korvo::Rondafel::FindBallGameManage();
        }
        if (!manage) return state.SkipWithError("the arena module did not start");
        manage->steerPlayer = true;
        auto newMatch = [&] {
            if (manage->gameScene()) {
                manage->DestroyArena();
                for (int i = 0; i < 6; ++i)
                    frame();
            }
            manage->StartMatch();
            manage->isPause = false;
            frame();
        };
        newMatch();
        double sum = 0, longest = 0;
        int64_t frames = 0, matches = 1;
        for (auto _ : state) {
            const auto start = std::chrono::steady_clock::now();
            frame();
            const double us =
                std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
                    .count();
            sum += us;
            longest = std::max(longest, us);
            ++frames;
            // The match is decided once detection stops.
            if (!manage->isDetectionGameOver) {
                state.PauseTiming();
                newMatch();
                ++matches;
                state.ResumeTiming();
            }
        }
        state.counters["mean_us"] = frames ? sum / frames : 0;
        state.counters["max_us"] = longest;
        state.counters["matches"] = static_cast<double>(matches);
        state.counters["received"] = host.received();
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        state.counters["peak_rss_mb"] = static_cast<double>(usage.ru_maxrss) / 1024;
        manage->steerPlayer = false;
    }
    platform::WebRequests::Drain(
        std::chrono::milliseconds(host.kind() == HostKind::Healthy ? 2000 : 0));
    platform::PlayerPrefs::Close();
    platform::Clock::UseSystem();
    Korvo::Main::GameInfo::SetEndpoints(Korvo::Main::Endpoints{});
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}

}  // namespace

BENCHMARK(BM_MatchFrameWithStatistics)
    ->ArgName("host")
    ->Arg(static_cast<int>(HostKind::Healthy))
    ->Arg(static_cast<int>(HostKind::Down))
    ->Arg(static_cast<int>(HostKind::Silent))
    ->Arg(static_cast<int>(HostKind::Endless))
    ->Iterations(3000)
    ->Unit(benchmark::kMicrosecond);
