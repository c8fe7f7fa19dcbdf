#pragma once
// The statistics host of the stall benchmarks, on a loopback port: a healthy service, a
// port where nothing listens, a listener that takes connections and never answers, or a
// hostile host that answers every request (rules and records) with an endless body.
#include <httplib.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace benchweb {

enum class HostKind { Healthy = 0, Down = 1, Silent = 2, Endless = 3 };

class StatisticsHost {
public:
    explicit StatisticsHost(HostKind kind) : kind_(kind) {
        if (kind == HostKind::Healthy || kind == HostKind::Endless) {
            healthy_.set_tcp_nodelay(true);
            healthy_.Post(R"(/GameStatic\.asmx/GameStaticData\d+)",
                          [this](const httplib::Request&, httplib::Response& res) {
                              ++received_;
                              Answer(res);
                          });
            healthy_.Get(".*", [this](const httplib::Request&, httplib::Response& res) {
                if (kind_ == HostKind::Endless)
                    Answer(res);
                else
                    res.status = 404;
            });
            port_ = healthy_.bind_to_any_port("127.0.0.1");
            thread_ = std::thread([this] { healthy_.listen_after_bind(); });
            while (!healthy_.is_running())
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return;
        }
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        listen(fd_, 1024);
        socklen_t len = sizeof a;
        getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        // Down: the port was free a moment ago and nothing listens there now.
        if (kind == HostKind::Down) Close();
    }
    ~StatisticsHost() {
        Close();
        if (thread_.joinable()) {
            healthy_.stop();
            thread_.join();
        }
    }
    std::string Address() const { return "127.0.0.1:" + std::to_string(port_); }
    int received() const { return received_; }
    HostKind kind() const { return kind_; }

private:
    void Answer(httplib::Response& res) {
        if (kind_ != HostKind::Endless) return res.set_content("ok", "text/plain");
        res.set_chunked_content_provider("application/json", [](size_t, httplib::DataSink& sink) {
            static const std::string chunk(64 << 10, ' ');
            return sink.write(chunk.data(), chunk.size());
        });
    }
    void Close() {
        if (fd_ >= 0) close(fd_);
        fd_ = -1;
    }

    HostKind kind_;
    httplib::Server healthy_;
    std::thread thread_;
    std::atomic<int> received_{0};
    int fd_ = -1;
    int port_ = 0;
};

}  // namespace benchweb
