/*
 * Tests a session that carries one conversation over several gateway connections at once: copies
 * per message, removal of duplicates, ordering, heartbeats, closes and reconnects. Most tests
 * start a gateway process, some with injected faults, send through NetMgr and then pump OnUpdate
 * until a condition holds or the wait gives up. Timeouts are reached by moving a virtual clock
 * instead of waiting. The last test uses an in-process server, so that it can send a malformed
 * record, and therefore has to pump both ends.
 */
#include <gtest/gtest.h>

#include <vector>

#include "framework/net/AChannel.h"
#include "framework/net/MessageError.h"
#include "framework/net/MutilSession.h"
#include "framework/net/NetMgr.h"
#include "framework/net/NetworkHelper.h"
#include "framework/net/TService.h"
#include "support/GatewayProcess.h"
#include "support/NetPump.h"

using namespace LumBasic::Net;
using Bytes = std::vector<uint8_t>;

namespace {

constexpr int kControl = 900;  // the test gateway's command messages

struct Echoes {
    std::vector<Bytes> got;
    // Copies the bytes, since a span does not own what it points at.
    void On(std::span<const uint8_t> d) { got.emplace_back(d.begin(), d.end()); }
};

// The clock is declared first, so it is in place before net is built and is destroyed after it.
struct MutilFixture : ::testing::Test {
    // Each fault becomes its own --fault argument pair, and an empty list leaves the gateway with
    // --gateway alone.
    void Start(int gateways, int sendCount, float heartTime, std::vector<std::string> faults = {}) {
        std::vector<std::string> args = {"--gateway"};
        for (auto& f : faults) {
            args.push_back("--fault");
            args.push_back(f);
        }
        gateway = std::make_unique<testsupport::GatewayProcess>(gateways, args);
        auto s = std::make_unique<MutilSession>(enSocketType::Game, net.m_service,
                                                net.m_messageDispatch, heartTime);
        // Taken before the move below hands ownership to net; the pointer is usable only while net
        // keeps the session.
        session = s.get();
        MutilSession::AddressInfo info;
        info.sendCount = sendCount;
        uint16_t id = 0;
        // Ids are pre-incremented and so start at 1: three endpoints get 1, 2 and 3.
        for (const auto& ep : gateway->Endpoints()) {
            info.address.push_back({++id, ep.Address(), ep.Port()});
        }
        session->SetAddress(std::any(info));
        net.AddSession(enSocketType::Game, std::move(s));
        net.AddSocketErrorCallBack([this](enSocketType, int code) { errors.push_back(code); });
        net.RegisterRequest(7, 1, enSocketType::Game, MessageHandler::Of<&Echoes::On>(&echoes));
    }
    bool Pump(const std::function<bool()>& done) {
        return testsupport::PumpUntil(done, [this] { net.OnUpdate(); });
    }
    void Send(int main, int sub, Bytes body) {
        net.SendPacket(body, main, sub, enSocketType::Game);
    }
    // Lets late copies arrive, if any would.
    void Settle() {
        // The condition never holds, so this pumps for the full 100 ms.
        testsupport::PumpUntil([] { return false; }, [this] { net.OnUpdate(); },
                               std::chrono::milliseconds(100));
    }
    // Adds the registered flag of each connection, so the result is the number of connections
    // ready to carry messages.
    int Registered() const {
        int n = 0;
        for (const auto& c : session->GetConnects())
            n += c->registered;
        return n;
    }
    // Sums the sends of all connections after taking 10 off each allSendCount; two connections
    // reading 12 each give 4.
    int64_t SendsCounted() const {
        int64_t n = 0;
        for (const auto& c : session->GetConnects())
            n += c->netLost.allSendCount - 10;
        return n;
    }

    testsupport::VirtualClock clock;
    NetMgr net;
    std::unique_ptr<testsupport::GatewayProcess> gateway;
    MutilSession* session = nullptr;
    Echoes echoes;
    std::vector<int> errors;
};

}  // namespace

TEST_F(MutilFixture, TwoGatewaysCarryEveryMessageTwiceAndAnswersArriveOnce) {
    Start(2, 2, -1.0f);
    Send(7, 1, Bytes{1});
    // Checked before any pumping: the send itself has to start the connecting.
    EXPECT_EQ(session->State(), MutilSession::CState::Connecting);
    // Waiting for both registrations, not just the echo, ensures that the second message has two
    // connections to go out on.
    ASSERT_TRUE(Pump([&] { return echoes.got.size() == 1 && Registered() == 2; }));
    Send(7, 1, Bytes{2});
    ASSERT_TRUE(Pump([&] { return echoes.got.size() == 2; }));
    Settle();
    EXPECT_EQ(echoes.got, (std::vector<Bytes>{{1}, {2}}));
    // Two messages with two copies each make 4 sends, while the handler above saw each answer
    // once.
    EXPECT_EQ(SendsCounted(), 4);
    EXPECT_EQ(session->Key().nIDSocketGateway3 != 0, true);
}

TEST_F(MutilFixture, ThreeGatewaysWithOneCopySendOnTheBestRegisteredOnly) {
    Start(3, 1, -1.0f);
    Send(7, 1, Bytes{1});
    // All three connections must be registered before the next sends, otherwise a single send per
    // message would prove nothing about choosing among them.
    ASSERT_TRUE(Pump([&] { return echoes.got.size() == 1 && Registered() == 3; }));
    for (uint8_t i = 2; i <= 5; ++i)
        Send(7, 1, Bytes{i});
    ASSERT_TRUE(Pump([&] { return echoes.got.size() == 5; }));
    // The counter is summed over the connections, so 5 means one send per message, whichever
    // connection carried it.
    EXPECT_EQ(SendsCounted(), 5);
}

class MutilFaults : public MutilFixture, public ::testing::WithParamInterface<const char*> {};

TEST_P(MutilFaults, GameMessagesAreDeliveredOnceAndInOrderAcrossConnections) {
    Start(2, 2, -1.0f, {GetParam()});
    std::vector<Bytes> sent;
    for (uint8_t i = 0; i < 30; ++i) {
        // The two-byte body identifies the message: i = 29 gives {29, 87}, so a swap, gap or
        // repeat shows in the comparison.
        sent.push_back(Bytes{i, uint8_t(i * 3)});
        Send(7, 1, sent.back());
        // Updating only at i = 0, 7, 14, 21 and 28 sends the messages in bursts and lets some be
        // queued before the connections are up.
        if (i % 7 == 0) net.OnUpdate();
    }
    // The test is >= and not ==, so an extra copy ends the wait and then fails the comparison
    // instead of running into the time limit.
    ASSERT_TRUE(Pump([&] { return echoes.got.size() >= sent.size(); }));
    Settle();
    EXPECT_EQ(echoes.got, sent);
}

INSTANTIATE_TEST_SUITE_P(Injected, MutilFaults, ::testing::Values("reorder", "loss"));

TEST_F(MutilFixture, UnansweredHeartbeatClosesOneConnectionWhichComesBackAfterThePause) {
    Start(2, 2, 5.0f, {"mute-heartbeat:1"});
    Send(7, 1, Bytes{1});
    ASSERT_TRUE(Pump([&] { return echoes.got.size() == 1 && Registered() == 2; }));
    // Just past the 5.0 s heartbeat interval, so the next update sends the heartbeats.
    clock.Advance(5.1f);
    // A heartTimer_rc at the float maximum is read as no answer being awaited. Waiting for exactly
    // 1 means that one heartbeat has been answered while the other is still pending.
    auto answered = [&] {
        int n = 0;
        for (const auto& c : session->GetConnects())
            n += c->heartTimer_rc == std::numeric_limits<float>::max();
        return n;
    };
    ASSERT_TRUE(Pump([&] { return answered() == 1; }));
    // A second interval passes with the one heartbeat still unanswered, which makes the single
    // update below close that connection.
    clock.Advance(5.1f);
    testsupport::LogCapture log;
    net.OnUpdate();
    EXPECT_TRUE(log.Contains(",200002"));
    EXPECT_EQ(Registered(), 1);
    EXPECT_EQ(session->State(), MutilSession::CState::Connect);
    EXPECT_TRUE(errors.empty());  // another connection still carries the session
    // Moves past the pause before the closed connection is tried again; pumping then completes its
    // registration.
    clock.Advance(3.1f);
    ASSERT_TRUE(Pump([&] { return Registered() == 2; }));
    Send(7, 1, Bytes{2});
    ASSERT_TRUE(Pump([&] { return echoes.got.size() == 2; }));
}

TEST_F(MutilFixture, BindFailureClosesOnlyThatConnection) {
    Start(2, 2, -1.0f, {"bind-fail:2"});
    testsupport::LogCapture log;
    Send(7, 1, Bytes{1});
    ASSERT_TRUE(Pump([&] { return echoes.got.size() == 1; }));
    // A separate wait, because the echo can come over the good connection before the other one's
    // bind result has been handled.
    ASSERT_TRUE(Pump([&] { return log.Contains("OnSUB_GW_S_ResultBind3:1,2,8"); }));
    EXPECT_EQ(Registered(), 1);
    // The failed bind must not clear or replace the key in use.
    EXPECT_EQ(session->Key().nIDSocketGateway3, 1u);
    EXPECT_EQ(session->State(), MutilSession::CState::Connect);
}

// The pair holds the reason byte sent to the gateway and the error code expected from the net
// manager.
class CloseReasons : public MutilFixture,
                     public ::testing::WithParamInterface<std::pair<uint8_t, int>> {};

TEST_P(CloseReasons, GatewayCloseOfTheLastConnectionReachesTheNetManager) {
    // With one gateway there is no other connection to carry the session, so its close has to be
    // reported as an error.
    Start(1, 1, 30.0f);
    Send(7, 1, Bytes{1});
    ASSERT_TRUE(Pump([&] { return echoes.got.size() == 1; }));
    // The command travels as an ordinary message and asks the gateway to close with the given
    // reason.
    Send(kControl, 1, Bytes{GetParam().first});
    ASSERT_TRUE(Pump([&] { return !errors.empty(); }));
    EXPECT_EQ(errors, std::vector<int>{GetParam().second});
    EXPECT_EQ(session->State(), MutilSession::CState::Disconnect);
}

INSTANTIATE_TEST_SUITE_P(Codes, CloseReasons,
                         ::testing::Values(std::pair<uint8_t, int>{1, 300003},
                                           std::pair<uint8_t, int>{7, 300005}));

TEST_F(MutilFixture, RemoteShutdownDropsSendsUntilEveryConnectionHasClosed) {
    Start(2, 2, 30.0f);
    Send(7, 1, Bytes{1});
    ASSERT_TRUE(Pump([&] { return echoes.got.size() == 1 && Registered() == 2; }));
    Send(kControl, 2, Bytes{0});
    ASSERT_TRUE(Pump([&] { return session->State() == MutilSession::CState::RemoteShut; }));
    // One connection has already gone while the other is still registered, which is the state in
    // which sends are dropped.
    EXPECT_EQ(Registered(), 1);
    Send(7, 1, Bytes{2});  // dropped
    // Runs out the wait for the remaining connection, so one update ends the session with TimeOut.
    clock.Advance(1.1f);
    net.OnUpdate();
    EXPECT_EQ(session->State(), MutilSession::CState::Disconnect);
    EXPECT_EQ(errors, std::vector<int>{MessageError::TimeOut});
    Send(7, 1, Bytes{3});
    ASSERT_TRUE(Pump([&] { return echoes.got.size() == 2; }));
    // Finding 3 directly after the first echo shows that message 2 was dropped and not kept for
    // the new connection.
    EXPECT_EQ(echoes.got[1], Bytes{3});
}

TEST_F(MutilFixture, ProbeIsAnsweredOnARegisteredConnection) {
    Start(1, 1, -1.0f);
    Send(7, 1, Bytes{1});
    ASSERT_TRUE(Pump([&] { return echoes.got.size() == 1; }));
    Send(kControl, 3, Bytes{});
    // The evidence is taken from the gateway's output, since no handler here would record a probe.
    ASSERT_TRUE(
        Pump([&] { return gateway->Output().find("probe answered") != std::string::npos; }));
}

TEST(MutilSessionRecords, TruncatedGatewayRecordClosesTheConnectionAsAParseError) {
    testsupport::LogCapture quiet;
    MessagePacker packer;
    std::shared_ptr<AChannel> peer;
    // Port 0 lets the system pick a free port; the client reads it back from LocalEndPoint below.
    TService server(*NetworkHelper::ToIPEndPoint(testsupport::GatewayProcess::LoopbackHost(), 0),
                    [&](AChannel& c) {
                        // Holding a shared pointer keeps the accepted channel alive after this
                        // callback returns.
                        peer = c.shared_from_this();
                        c.Start();
                        // A bind result of 3 bytes where 9 are due.
                        MPInfo bind(Bytes{0, 1, 0}, 3, GatewayMessage::MDM_GW_GatewayServer,
                                    GatewayMessage::SUB_GW_S_ResultBind3, 0, 0, 0);
                        peer->Send(packer.SerializeTo(bind));
                    });
    NetMgr net;
    auto s = std::make_unique<MutilSession>(enSocketType::Game, net.m_service,
                                            net.m_messageDispatch, 30.0f);
    MutilSession* session = s.get();
    MutilSession::AddressInfo info;
    info.address.push_back({1, server.LocalEndPoint().Address(), server.LocalEndPoint().Port()});
    session->SetAddress(std::any(info));
    net.AddSession(enSocketType::Game, std::move(s));
    std::vector<int> errors;
    net.AddSocketErrorCallBack([&](enSocketType, int code) { errors.push_back(code); });
    net.SendPacket(Bytes{1}, 7, 1, enSocketType::Game);
    // Client and server share this thread, so each round has to update both.
    ASSERT_TRUE(testsupport::PumpUntil([&] { return !errors.empty(); },
                                       [&] {
                                           net.OnUpdate();
                                           server.Update();
                                       }));
    EXPECT_EQ(errors, std::vector<int>{MessageError::DataParser});
    EXPECT_EQ(session->State(), MutilSession::CState::Disconnect);
    // The key is still 0, so nothing from the 3-byte record was stored.
    EXPECT_EQ(session->Key().nIDSocketGateway3, 0u);
}
