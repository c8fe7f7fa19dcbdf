#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/net/TcpSocket.h"

namespace {

using namespace std::chrono_literals;

// A plain listening socket on a free loopback port.
struct RawListener {
    RawListener() {
        fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in at{};
        at.sin_family = AF_INET;
        at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd, reinterpret_cast<sockaddr*>(&at), sizeof at);
        ::listen(fd, 1);
        socklen_t len = sizeof at;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&at), &len);
        port = ntohs(at.sin_port);
    }
    ~RawListener() { ::close(fd); }
    // Connects the socket here and returns the accepted end; -1 when either side failed.
    int Connect(platform::TcpSocket& socket) const {
        std::promise<int> connected;
        socket.ConnectAsync(*platform::IPEndPoint::Parse("127.0.0.1", port),
                            [&](int error) { connected.set_value(error); });
        const int peer = ::accept(fd, nullptr, nullptr);
        if (connected.get_future().get() == 0) return peer;
        if (peer >= 0) ::close(peer);
        return -1;
    }
    int fd = -1;
    uint16_t port = 0;
};

// What the socket has handed over and not yet been given back.
struct Receives {
    std::mutex lock;
    std::condition_variable arrived;
    std::deque<std::pair<const uint8_t*, size_t>> held;
    size_t mostHeld = 0;
    bool ended = false;

    void On(int error, const uint8_t* data, size_t n) {
        std::lock_guard guard(lock);
        if (error != 0 || n == 0) {
            ended = true;
        } else {
            held.emplace_back(data, n);
            mostHeld = std::max(mostHeld, held.size());
        }
        arrived.notify_all();
    }
    bool WaitFor(size_t count) {
        std::unique_lock guard(lock);
        return arrived.wait_for(guard, 3s, [&] { return held.size() >= count || ended; });
    }
};

}  // namespace

// A caller that keeps the bytes of its receives: reading stops with both buffers out, the
// bytes handed over stay intact until they are given back, and nothing is lost.
TEST(TcpSocket, ReceivingPausesWhileTheCallerHoldsBothBuffersAndLosesNothing) {
    RawListener listener;
    platform::TcpSocket socket;
    const int peer = listener.Connect(socket);
    ASSERT_GE(peer, 0);

    std::vector<uint8_t> sent(300000);
    for (size_t i = 0; i < sent.size(); ++i)
        sent[i] = static_cast<uint8_t>(i * 7 + i / 251);
    std::thread writer([&] {
        for (size_t at = 0; at < sent.size();) {
            const ssize_t n = ::send(peer, sent.data() + at, sent.size() - at, MSG_NOSIGNAL);
            if (n <= 0) break;
            at += static_cast<size_t>(n);
        }
        ::shutdown(peer, SHUT_WR);
    });

    Receives r;
    socket.StartReceive([&](int error, const uint8_t* data, size_t n) { r.On(error, data, n); });
    ASSERT_TRUE(r.WaitFor(2));
    std::this_thread::sleep_for(20ms);  // room for a third receive, which must not come
    {
        std::lock_guard guard(r.lock);
        EXPECT_EQ(r.held.size(), 2u);
    }
    std::vector<uint8_t> got;
    for (;;) {
        if (!r.WaitFor(1)) break;
        std::pair<const uint8_t*, size_t> oldest;
        {
            std::lock_guard guard(r.lock);
            if (r.held.empty()) break;  // ended with nothing held
            oldest = r.held.front();
            r.held.pop_front();
        }
        got.insert(got.end(), oldest.first, oldest.first + oldest.second);
        socket.ReleaseReceive();
    }
    writer.join();
    ::close(peer);
    EXPECT_TRUE(r.ended);
    EXPECT_LE(r.mostHeld, 2u);
    EXPECT_EQ(got.size(), sent.size());
    EXPECT_TRUE(got == sent);
}

// TrySend writes from the calling thread; it takes nothing before the connection exists.
TEST(TcpSocket, TrySendWritesFromTheCallerOnceConnected) {
    RawListener listener;
    platform::TcpSocket socket;
    const uint8_t bytes[3] = {7, 8, 9};
    EXPECT_EQ(socket.TrySend(bytes, 3), 0u);
    const int peer = listener.Connect(socket);
    ASSERT_GE(peer, 0);
    EXPECT_EQ(socket.TrySend(bytes, 3), 3u);
    uint8_t in[3] = {};
    EXPECT_EQ(::recv(peer, in, 3, MSG_WAITALL), 3);
    EXPECT_EQ(in[2], 9);
    socket.Close();
    EXPECT_EQ(socket.TrySend(bytes, 3), 0u);
    ::close(peer);
}
