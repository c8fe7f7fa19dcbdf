// Does a frame ever wait on the statistics server? Frames of an engine whose statistics
// client posts a record every frame, against a healthy server, a server that is down and
// one that accepts connections and never answers, beside frames with no network at all.
// Reported per case: the mean and the longest frame (counters "mean_us", "max_us").
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>

#include "datanet/ButtonClick.h"
#include "datanet/NetMgr.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/web/WebRequests.h"

namespace {

enum class Server { None, Healthy, Down, Silent };

// A listening socket that takes connections and never reads or answers.
class SilentServer {
public:
    SilentServer() {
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
    ~SilentServer() { close(fd_); }
    int port() const { return port_; }

private:
    int fd_ = -1;
    int port_ = 0;
};

int ClosedPort() {
    SilentServer probe;  // bound, then closed when it goes: nothing listens there after
    return probe.port();
}

void BM_StatisticsFrame(benchmark::State& state) {
    const auto mode = static_cast<Server>(state.range(0));
    platform::Log::SetEchoInfo(false);
    httplib::Server healthy;
    std::thread healthyThread;
    std::unique_ptr<SilentServer> silent;
    int port = 0;
    if (mode == Server::Healthy) {
        healthy.set_tcp_nodelay(true);
        healthy.Post(R"(/GameStatic\.asmx/GameStaticData\d+)",
                     [](const httplib::Request&, httplib::Response& res) {
                         res.set_content("ok", "text/plain");
                     });
        port = healthy.bind_to_any_port("127.0.0.1");
        healthyThread = std::thread([&] { healthy.listen_after_bind(); });
        while (!healthy.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    } else if (mode == Server::Silent) {
        silent = std::make_unique<SilentServer>();
        port = silent->port();
    } else if (mode == Server::Down) {
        port = ClosedPort();
    }

    platform::Engine engine;
    platform::Time::Reset();
    Korvo::DataNet::NetMgr mgr("http://127.0.0.1:" + std::to_string(port) +
                               "/GameStatic.asmx/GameStaticData");
    Korvo::DataNet::ButtonClick click;
    double sum = 0, longest = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        platform::Time::BeginFrame(1.0f / 60,
                                   platform::Time::realtimeSinceStartupAsDouble() + 1.0 / 60);
        if (mode != Server::None) mgr.Send(click);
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
    // Whatever is still running is abandoned with the engine's transfers of this case.
    platform::WebRequests::Drain(std::chrono::milliseconds(mode == Server::Healthy ? 2000 : 0));
    if (mode == Server::Healthy) {
        healthy.stop();
        healthyThread.join();
    }
}

}  // namespace

BENCHMARK(BM_StatisticsFrame)
    ->ArgName("server")
    ->Arg(static_cast<int>(Server::None))
    ->Arg(static_cast<int>(Server::Healthy))
    ->Arg(static_cast<int>(Server::Down))
    ->Arg(static_cast<int>(Server::Silent))
    ->Iterations(600)
    ->Unit(benchmark::kMicrosecond);
