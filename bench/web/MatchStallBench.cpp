// Does a match frame ever wait on the statistics server? Whole headless bot matches (the
// arena module under KRMain, every ball on the autopilot) with the statistics host healthy,
// down, or accepting connections and never answering. Each iteration is one frame of
// 1/60 s; a match that has ended is rebuilt outside the timing. Reported: the mean and
// the longest frame ("mean_us", "max_us") and the records sent.
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <stdlib.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

#include "game/arena/BallAutopilot.h"
#include "game/arena/BallGameManage.h"
#include "game/arena/BallGameScene.h"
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

enum class Host { Healthy = 0, Down = 1, Silent = 2 };

// A loopback listener that takes connections and never reads or answers; closed at once,
// it leaves a port where nothing listens.
class Listener {
public:
    Listener() {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        listen(fd_, 1024);
        socklen_t len = sizeof a;
        getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
    }
    ~Listener() { close(fd_); }
    int port() const { return port_; }

private:
    int fd_ = -1;
    int port_ = 0;
};

void BM_MatchFrameWithStatistics(benchmark::State& state) {
    const auto host = static_cast<Host>(state.range(0));
    platform::Log::SetEchoInfo(false);
    httplib::Server healthy;
    std::thread healthyThread;
    std::atomic<int> received{0};
    std::unique_ptr<Listener> silent;
    int port = 0;
    if (host == Host::Healthy) {
        healthy.set_tcp_nodelay(true);
        healthy.Post(R"(/GameStatic\.asmx/GameStaticData\d+)",
                     [&](const httplib::Request&, httplib::Response& res) {
                         ++received;
                         res.set_content("ok", "text/plain");
                     });
        port = healthy.bind_to_any_port("127.0.0.1");
        healthyThread = std::thread([&] { healthy.listen_after_bind(); });
        while (!healthy.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    } else if (host == Host::Silent) {
        silent = std::make_unique<Listener>();
        port = silent->port();
    } else {
        port = Listener().port();
    }
    Korvo::Main::Endpoints endpoints;
    endpoints.statisticsHost = "127.0.0.1:" + std::to_string(port);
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
        Korvo::Rondafel::BallAutopilot::steerPlayer = true;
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
        state.counters["received"] = received.load();
        Korvo::Rondafel::BallAutopilot::steerPlayer = false;
    }
    platform::WebRequests::Drain(std::chrono::milliseconds(host == Host::Healthy ? 2000 : 0));
    platform::PlayerPrefs::Close();
    platform::Clock::UseSystem();
    Korvo::Main::GameInfo::SetEndpoints(Korvo::Main::Endpoints{});
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    if (host == Host::Healthy) {
        healthy.stop();
        healthyThread.join();
    }
}

}  // namespace

BENCHMARK(BM_MatchFrameWithStatistics)
    ->ArgName("host")
    ->Arg(static_cast<int>(Host::Healthy))
    ->Arg(static_cast<int>(Host::Down))
    ->Arg(static_cast<int>(Host::Silent))
    ->Iterations(3000)
    ->Unit(benchmark::kMicrosecond);
