/*
 * Runs real TCP connections over the loopback address inside one process and checks what a channel
 * does on send, connect, close and failure, along with short checks of the synchronization
 * context, id generator and address parsing. Loopback owns both services and collects what their
 * callbacks deliver, while its pump drives their Update calls. A typical test connects, starts the
 * channel and pumps until a condition holds, then compares the collected data. SlowPeer replaces
 * the client service where the server's send queue has to fill.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>

#include <thread>
#include <vector>

#include "framework/net/IdGenerater.h"
#include "framework/net/MemoryStream.h"
#include "framework/net/MessageError.h"
#include "framework/net/NetworkHelper.h"
#include "framework/net/OneThreadSynchronizationContext.h"
#include "framework/net/TChannel.h"
#include "framework/net/TService.h"
#include "support/GatewayProcess.h"
#include "support/NetPump.h"

using namespace LumBasic::Net;
using Bytes = std::vector<uint8_t>;

namespace {

// A listening service and a client service in the same process, pumped together.
struct Loopback {
    // Port 0 lets the kernel pick a free port; clients learn the real one from LocalEndPoint.
    Loopback()
        : server(*NetworkHelper::ToIPEndPoint(testsupport::GatewayProcess::LoopbackHost(), 0),
                 [this](AChannel& c) {
                     // The shared pointer keeps the channel object alive for the test after the
                     // server has removed it.
                     accepted.push_back(c.shared_from_this());
                     // Added before Start, so the first frame already finds its listener. The
                     // bytes are copied out, so tests can compare them after the callback has
                     // returned.
                     c.ReadCallback.Add([this](MemoryStream& s) {
                         serverGot.emplace_back(s.Data().begin(), s.Data().end());
                     });
                     c.Start();
                 }) {}

    std::shared_ptr<AChannel> Connect() {
        // The channel is returned unstarted: the caller has to call Start, and can add further
        // callbacks before that.
        auto c = client.ConnectChannel(server.LocalEndPoint());
        c->ErrorCallback.Add([this](AChannel&, int e) { clientErrors.push_back(e); });
        c->ReadCallback.Add(
            [this](MemoryStream& s) { clientGot.emplace_back(s.Data().begin(), s.Data().end()); });
        return c;
    }
    // Updates both ends from the test's own thread until done holds. Callers assert the result, so
    // a condition that is not reached fails the test.
    bool Pump(const std::function<bool()>& done) {
        return testsupport::PumpUntil(done, [this] {
            client.Update();
            server.Update();
        });
    }
    static void Send(AChannel& c, const Bytes& body) {
        MemoryStream s;
        s.Write(body.data(), body.size());
        c.Send(s);
    }

    TService server;
    TService client;
    std::vector<std::shared_ptr<AChannel>> accepted;
    std::vector<Bytes> serverGot, clientGot;
    std::vector<int> clientErrors;
};

// A plain socket connected to the loopback server that reads only when told to, with as
// small a receive buffer as the kernel allows: the server's writes back up behind it.
struct SlowPeer {
    explicit SlowPeer(Loopback& net) {
        fd = ::socket(AF_INET, SOCK_STREAM, 0);
        // Set before connect, because TCP settles its window scaling during the handshake.
        int small = 4096;
        setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(net.server.LocalEndPoint().Port());
        inet_pton(AF_INET, net.server.LocalEndPoint().Address().c_str(), &to.sin_addr);
        // The kernel completes the handshake from the listen queue, so this blocking call returns
        // although the same thread has not yet updated the server. The accepted channel appears
        // only once the test pumps.
        connected = ::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) == 0;
    }
    ~SlowPeer() { ::close(fd); }
    // Reads what is there without waiting; false once the server has closed.
    bool ReadSome() {
        uint8_t buffer[65536];
        for (;;) {
            const ssize_t n = ::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
            // Zero is the end of the stream. A negative result, such as EAGAIN once the buffer is
            // drained, ends the loop but still counts as open.
            if (n <= 0) return n != 0;
            received += n;
        }
    }

    int fd = -1;
    // Kept as a flag because a gtest ASSERT cannot be used in a constructor; the tests assert it
    // instead.
    bool connected = false;
    int64_t received = 0;
};

}  // namespace

// An idle connection writes from the caller: the bytes reach the peer although the
// sender's service is never updated.
TEST(TChannel, SendOnAnIdleConnectionIsWrittenAtOnce) {
    Loopback net;
    auto c = net.Connect();
    c->Start();
    ASSERT_TRUE(net.Pump([&] { return c->IsConnect() && net.accepted.size() == 1; }));
    for (uint8_t i = 1; i <= 3; ++i) {
        Loopback::Send(*c, Bytes{i, i});
        // Checked before any Update: an empty queue here means Send itself handed the whole frame
        // to the socket.
        EXPECT_EQ(static_cast<TChannel&>(*c).QueuedBytes(), 0);
        EXPECT_FALSE(static_cast<TChannel&>(*c).IsSending());
        // Only the server is updated, so the client cannot be finishing a delayed write in the
        // background.
        ASSERT_TRUE(testsupport::PumpUntil([&] { return net.serverGot.size() == i; },
                                           [&] { net.server.Update(); }));
        EXPECT_EQ(net.serverGot.back(), (Bytes{i, i}));
    }
}

TEST(TChannel, SendBeforeTheConnectGoesOutAfterItBothWays) {
    Loopback net;
    auto c = net.Connect();
    c->Start();
    // Start has not completed the connection yet, so this frame must be held and written once the
    // connect succeeds.
    Loopback::Send(*c, Bytes{1, 2, 3});
    EXPECT_FALSE(c->IsConnect());
    ASSERT_TRUE(net.Pump([&] { return net.serverGot.size() == 1; }));
    EXPECT_TRUE(c->IsConnect());
    EXPECT_EQ(net.serverGot[0], (Bytes{1, 2, 3}));
    // Larger than a chunk: it goes out chunk by chunk.
    Bytes big(20000);
    // Byte i holds i modulo 256, so byte 300 is 44; a lost or shifted piece shows in the
    // comparison.
    for (size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<uint8_t>(i);
    Loopback::Send(*net.accepted[0], big);
    // An empty body is still a message: the client must get a second callback with no bytes, after
    // the big one.
    Loopback::Send(*net.accepted[0], Bytes{});
    ASSERT_TRUE(net.Pump([&] { return net.clientGot.size() == 2; }));
    EXPECT_EQ(net.clientGot[0], big);
    EXPECT_TRUE(net.clientGot[1].empty());
}

TEST(TChannel, PeerCloseGivesOneRemoteShutAndTheChannelLeavesItsService) {
    Loopback net;
    auto c = net.Connect();
    c->Start();
    ASSERT_TRUE(net.Pump([&] { return net.accepted.size() == 1 && c->IsConnect(); }));
    // Removing the server's channel closes its socket, which the client sees as the remote end
    // shutting down.
    net.server.Remove(net.accepted[0]->Id());
    ASSERT_TRUE(net.Pump([&] { return !net.clientErrors.empty(); }));
    // Comparing the whole vector also proves that the error was reported just once.
    EXPECT_EQ(net.clientErrors, std::vector<int>{MessageError::RemoteShut});
    EXPECT_EQ(c->Error(), MessageError::RemoteShut);
    EXPECT_TRUE(c->IsDisposed());
    EXPECT_EQ(net.client.GetChannel(c->Id()), nullptr);
    // A disposed channel throws on Send, whereas one that is still closing ignores it, as the
    // close test below shows.
    EXPECT_THROW(Loopback::Send(*c, Bytes{1}), std::logic_error);
}

TEST(TChannel, FrameLengthBelowTheHeadIsADataParserError) {
    Loopback net;
    auto c = net.Connect();
    c->Start();
    ASSERT_TRUE(net.Pump([&] { return net.accepted.size() == 1; }));
    const Bytes broken = {1, 0, 3, 0};
    // SendFramed is given the frame bytes directly, so the malformed length reaches the client's
    // parser instead of being replaced by a correct one.
    static_cast<TChannel&>(*net.accepted[0]).SendFramed(broken);
    ASSERT_TRUE(net.Pump([&] { return !net.clientErrors.empty(); }));
    EXPECT_EQ(net.clientErrors, std::vector<int>{MessageError::DataParser});
}

TEST(TChannel, ConnectRefusedReportsTheSocketError) {
    Loopback net;
    // Copied before Dispose, which gives the port up; connecting to it afterwards is refused.
    const auto port = net.server.LocalEndPoint();
    net.server.Dispose();
    auto c = net.client.ConnectChannel(port);
    std::vector<int> errors;
    c->ErrorCallback.Add([&](AChannel&, int e) { errors.push_back(e); });
    c->Start();
    ASSERT_TRUE(net.Pump([&] { return !errors.empty(); }));
    // The callback receives the plain errno value, not a MessageError code.
    EXPECT_EQ(errors, std::vector<int>{ECONNREFUSED});
}

TEST(TChannel, ChannelWithoutAnAddressFailsWithAnError) {
    Loopback net;
    auto c = net.client.ConnectChannel(platform::IPEndPoint{});
    std::vector<int> errors;
    c->ErrorCallback.Add([&](AChannel&, int e) { errors.push_back(e); });
    c->Start();
    ASSERT_TRUE(net.Pump([&] { return !errors.empty(); }));
    // The exact code is left open; what matters is that Start does not throw and that the failure
    // arrives through the callback.
    EXPECT_NE(errors[0], 0);
}

TEST(TChannel, CloseSendsWhatIsQueuedThenRemovesTheChannelWithoutAnError) {
    Loopback net;
    SlowPeer peer(net);
    ASSERT_TRUE(peer.connected);
    ASSERT_TRUE(net.Pump([&] { return !net.accepted.empty(); }));
    auto& channel = static_cast<TChannel&>(*net.accepted[0]);
    std::vector<int> serverErrors;
    channel.ErrorCallback.Add([&](AChannel&, int e) { serverErrors.push_back(e); });
    // Written until the peer's side is full and frames wait in the queue.
    const Bytes block(60000, 0x33);
    int64_t framed = 0;
    // No Update runs in this loop, so the queue starts to grow once the kernel buffers are full.
    // The 64 MiB limit ends it after at most 1119 blocks of 60004 bytes, head included, and the
    // assertion below then fails.
    while (channel.QueuedBytes() == 0 && framed < (64 << 20)) {
        Loopback::Send(channel, block);
        framed += static_cast<int64_t>(block.size()) + 4;
    }
    ASSERT_GT(channel.QueuedBytes(), 0);
    const int64_t id = channel.Id();
    channel.Close();
    EXPECT_TRUE(channel.IsCloseing());
    // Not added to framed, so the byte count below would be too high if this block were sent.
    Loopback::Send(channel, block);  // ignored while closing
    // The condition itself drains the peer, which makes room for the server's next writes; it
    // holds once the server has closed the stream.
    ASSERT_TRUE(net.Pump([&] { return !peer.ReadSome(); }));
    EXPECT_EQ(peer.received, framed);
    EXPECT_EQ(net.server.GetChannel(id), nullptr);
    EXPECT_TRUE(serverErrors.empty());
}

TEST(OneThreadSynchronizationContext, MainThreadRunsAtOnceOthersWaitForThePump) {
    auto& context = OneThreadSynchronizationContext::Instance();
    // The instance is shared by the process, so work left by earlier tests is run first.
    context.Update();
    std::vector<int> order;
    context.Post([&] { order.push_back(1); });
    EXPECT_EQ(order, std::vector<int>{1});
    // Joining before the checks means both posts are queued by then, and order is still changed by
    // the main thread alone.
    std::thread([&] {
        context.Post([&] { order.push_back(2); });
        context.Post([&] { order.push_back(3); });
    }).join();
    EXPECT_EQ(order.size(), 1u);
    // A zero timeout asks whether work is pending without blocking for it.
    EXPECT_TRUE(context.Wait(std::chrono::milliseconds(0)));
    context.Update();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST(NetHelpers, IdsAndAddresses) {
    IdGenerater::AppId = 5;
    const int64_t a = IdGenerater::GenerateId(), b = IdGenerater::GenerateId();
    // AppId is static, so it is put back before the checks to leave later tests unaffected.
    IdGenerater::AppId = 0;
    // Two ids made in a row must already differ in their low 16 bits.
    EXPECT_NE(a & 0xFFFF, b & 0xFFFF);
    EXPECT_EQ(IdGenerater::GetAppIdFromId(a), 5);

    // The port follows the last colon, so the colons inside an IPv6 address do not confuse the
    // split.
    const auto v6 = NetworkHelper::ToIPEndPoint("::1:9000");
    ASSERT_TRUE(v6);
    EXPECT_EQ(v6->Address(), "::1");
    EXPECT_EQ(v6->Port(), 9000);
    EXPECT_TRUE(v6->IsV6());
    EXPECT_EQ(NetworkHelper::ToIPEndPoint("127.0.0.9:9000")->ToString(), "127.0.0.9:9000");
    // In turn: no port, a host name instead of a numeric address, a port above 65535, and a port
    // that is not a number.
    for (const char* bad : {"127.0.0.1", "localhost:9000", "127.0.0.1:70000", "1.2.3.4:x"}) {
        EXPECT_FALSE(NetworkHelper::ToIPEndPoint(bad)) << bad;
    }
}

TEST(TService, ListeningOnAnAddressInUseThrows) {
    TService first(*NetworkHelper::ToIPEndPoint(testsupport::GatewayProcess::LoopbackHost(), 0),
                   nullptr);
    // The first service is still alive and its LocalEndPoint names the port really bound, so the
    // second bind must fail in the constructor.
    EXPECT_THROW(TService(first.LocalEndPoint(), nullptr), std::runtime_error);
}

// A peer that connects and never reads: what is queued for it stays under the bound, and
// the channel closes instead of holding ever more.
TEST(TChannel, APeerThatNeverReadsIsClosedAtTheQueueBound) {
    Loopback net;
    std::vector<int> serverErrors;
    SlowPeer peer(net);
    ASSERT_TRUE(peer.connected);
    ASSERT_TRUE(net.Pump([&] { return !net.accepted.empty(); }));
    auto& channel = static_cast<TChannel&>(*net.accepted[0]);
    channel.ErrorCallback.Add([&](AChannel&, int e) { serverErrors.push_back(e); });
    const Bytes block(60000, 0x5A);
    int64_t mostQueued = 0;
    // 64 MB offered; a reading peer would take it all.
    for (int i = 0; i < 1100 && serverErrors.empty(); ++i) {
        Loopback::Send(channel, block);
        // Sampled after each Send, before the updates can drain the queue, so the peak is what
        // gets compared with the bound.
        mostQueued = std::max(mostQueued, channel.QueuedBytes());
        net.client.Update();
        net.server.Update();
        OneThreadSynchronizationContext::Instance().Update();
    }
    EXPECT_EQ(serverErrors, std::vector<int>{MessageError::SendQueueFull});
    EXPECT_LE(mostQueued, TChannel::kMaxQueuedBytes);
}
