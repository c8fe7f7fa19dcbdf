/*
 * Tests a session over a single connection, together with the dispatch centre, the net manager,
 * address parsing and the byte table shared with the gateway. A send opens the connection when
 * there is none, updates move data and timers, and received messages reach handlers registered by
 * main id, sub id and socket type. A heart time of -1 gives a short session that closes when idle;
 * a positive one gives a long session kept up by heartbeats, whose failures reach the error
 * callback. Some tests talk to a gateway process, others to a server in the same thread that must
 * be updated too.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>

#include "framework/common/ByteMap.h"
#include "framework/net/MemoryStream.h"
#include "framework/net/MessageError.h"
#include "framework/net/MessagePacker.h"
#include "framework/net/NetMgr.h"
#include "framework/net/NetworkHelper.h"
#include "framework/net/PacketParser.h"
#include "framework/net/SingleSession.h"
#include "framework/net/TChannel.h"
#include "framework/net/TService.h"
#include "platform/net/DnsEndPoint.h"
#include "platform/net/TcpSocket.h"
#include "support/GatewayProcess.h"
#include "support/NetPump.h"

using namespace LumBasic::Net;
using Bytes = std::vector<uint8_t>;

namespace {

// Each handler adds its own number to one shared list, so a test can see both which handler ran
// and in what order.
struct Received {
    std::vector<std::pair<int, Bytes>> got;
    void OnEcho(std::span<const uint8_t> d) { got.emplace_back(1, Bytes(d.begin(), d.end())); }
    void OnOther(std::span<const uint8_t> d) { got.emplace_back(2, Bytes(d.begin(), d.end())); }
    void OnHeart(std::span<const uint8_t>) { got.emplace_back(3, Bytes{}); }
};

struct SessionFixture : ::testing::Test {
    // Connects nothing yet: it sets the address, hands the session to net and records errors. The
    // raw pointer is taken before the move, as net owns the session afterwards.
    void Use(const platform::IPEndPoint& ep, float heartTime) {
        auto s = std::make_unique<SingleSession>(enSocketType::Login, net.m_service,
                                                 net.m_messageDispatch, heartTime);
        session = s.get();
        session->SetAddress(std::any(ep));
        net.AddSession(enSocketType::Login, std::move(s));
        net.AddSocketErrorCallBack([this](enSocketType t, int code) {
            EXPECT_EQ(t, enSocketType::Login);
            errors.push_back(code);
        });
    }
    bool Pump(const std::function<bool()>& done) {
        return testsupport::PumpUntil(done, [this] { net.OnUpdate(); });
    }
    void Send(int main, int sub, const Bytes& body) {
        net.SendPacket(body, main, sub, enSocketType::Login);
    }

    testsupport::VirtualClock clock;
    NetMgr net;
    SingleSession* session = nullptr;
    Received r;
    std::vector<int> errors;
};

}  // namespace

TEST_F(SessionFixture, ShortSessionConnectsOnSendAndClosesTenSecondsAfterTheLastSend) {
    testsupport::GatewayProcess gateway;
    Use(gateway.Endpoints()[0], -1.0f);
    net.RegisterRequest(7, 1, enSocketType::Login, MessageHandler::Of<&Received::OnEcho>(&r));
    EXPECT_FALSE(session->IsConnect());
    Send(7, 1, Bytes{1, 2});
    // True before any update, so IsConnect reports a connection that has been started, not one
    // known to be established.
    EXPECT_TRUE(session->IsConnect());
    Send(7, 1, Bytes{3});
    ASSERT_TRUE(Pump([&] { return r.got.size() == 2; }));
    EXPECT_EQ(r.got[0].second, (Bytes{1, 2}));
    EXPECT_EQ(r.got[1].second, Bytes{3});
    // 9.9 s and then 0.2 s more put the clock just below and just above the ten-second limit,
    // counted from the last send.
    clock.Advance(9.9f);
    net.OnUpdate();
    EXPECT_TRUE(session->IsConnect());
    clock.Advance(0.2f);
    net.OnUpdate();
    EXPECT_FALSE(session->IsConnect());
    // Read from the gateway's side, which shows that the close and its code reached the peer.
    EXPECT_TRUE(gateway.WaitForLine("code 200000"));
    EXPECT_TRUE(errors.empty());  // a short session reports nothing
    // The next send connects again with fresh indexes.
    Send(7, 1, Bytes{4});
    ASSERT_TRUE(Pump([&] { return r.got.size() == 3; }));
}

TEST_F(SessionFixture, MessagesAreDispatchedInIndexOrderAndRepeatsAreDropped) {
    // A server of our own that answers the first message with indexes 0, 2, 2, 1, 3.
    std::shared_ptr<AChannel> peer;
    MessagePacker packer;
    // Declared after peer and packer, which its callbacks use by reference, so it is destroyed
    // before them.
    TService server(*NetworkHelper::ToIPEndPoint(testsupport::GatewayProcess::LoopbackHost(), 0),
                    [&](AChannel& c) {
                        peer = c.shared_from_this();
                        c.ReadCallback.Add([&](MemoryStream&) {
                            // Index 0 is delivered at once, the first 2 is held back, the second 2
                            // is a repeat, and 1 releases both 1 and 2. Index 3 follows under
                            // another main id, so order is kept across message types.
                            for (uint32_t index : {0u, 2u, 2u, 1u, 3u}) {
                                const int sub = index == 3 ? 1 : 2;
                                const int main = index == 3 ? 400 : 7;
                                MPInfo m(Bytes{uint8_t(index)}, 1, main, sub, 0, index, 0);
                                peer->Send(packer.SerializeTo(m));
                            }
                        });
                        // Started only after the read callback is in place, so the first message
                        // cannot be missed.
                        c.Start();
                    });
    Use(server.LocalEndPoint(), 30.0f);
    net.RegisterRequest(7, 2, enSocketType::Login, MessageHandler::Of<&Received::OnOther>(&r));
    net.RegisterRequest(400, 1, enSocketType::Login, MessageHandler::Of<&Received::OnHeart>(&r));
    Send(7, 2, Bytes{});
    // The server lives in this thread and makes progress only if it is updated here as well.
    ASSERT_TRUE(Pump([&] {
        server.Update();
        return r.got.size() == 4;
    }));
    EXPECT_EQ(r.got[0].second, Bytes{0});
    EXPECT_EQ(r.got[1].second, Bytes{1});
    EXPECT_EQ(r.got[2].second, Bytes{2});
    EXPECT_EQ(r.got[3].first, 3);
    // The server sent no time of its own, so this value was stamped on the client at receipt.
    EXPECT_GT(net.m_messageDispatch.LastPacketTimestamp(), 1700000000);
}

TEST_F(SessionFixture, UnansweredHeartbeatClosesALongSessionWithHeartTimeOut) {
    testsupport::GatewayProcess gateway(1, {"--fault", "mute-heartbeat:1"});
    Use(gateway.Endpoints()[0], 5.0f);
    net.RegisterRequest(400, 1, enSocketType::Login, MessageHandler::Of<&Received::OnHeart>(&r));
    net.RegisterRequest(7, 1, enSocketType::Login, MessageHandler::Of<&Received::OnEcho>(&r));
    Send(7, 1, Bytes{1});
    ASSERT_TRUE(Pump([&] { return r.got.size() == 1; }));
    clock.Advance(5.1f);  // first heartbeat: left unanswered
    net.OnUpdate();
    // Waits until the gateway has seen the heartbeat, so the silence that follows is a missing
    // answer and not a slow delivery.
    ASSERT_TRUE(
        Pump([&] { return gateway.Output().find("left unanswered") != std::string::npos; }));
    testsupport::PumpUntil([] { return false; }, [this] { net.OnUpdate(); },
                           std::chrono::milliseconds(100));  // nothing comes
    // Silence alone is not yet an error; the session gives up only when the next interval has
    // passed.
    EXPECT_TRUE(errors.empty());
    clock.Advance(5.1f);
    net.OnUpdate();
    EXPECT_EQ(errors, std::vector<int>{MessageError::HeartTimeOut});
    EXPECT_FALSE(session->IsConnect());

    // A new connection, and this time the heartbeat is answered.
    Send(7, 1, Bytes{2});
    ASSERT_TRUE(Pump([&] { return r.got.size() == 2; }));
    clock.Advance(5.1f);
    net.OnUpdate();
    ASSERT_TRUE(Pump([&] { return r.got.size() == 3; }));
    EXPECT_EQ(r.got[2].first, 3);
    // A further interval after an answered heartbeat must leave the session open, since the answer
    // ended the wait.
    clock.Advance(5.1f);
    net.OnUpdate();
    EXPECT_TRUE(session->IsConnect());
    EXPECT_EQ(errors.size(), 1u);
}

TEST(MessageDispatchCenter, ReplaceUnregisterAndUnknownKeys) {
    testsupport::LogCapture log;
    MessageDispatchCenter d;
    Received first, second;
    d.RegisterRequest(1, 2, enSocketType::Game, MessageHandler::Of<&Received::OnEcho>(&first));
    // The same ids and socket type again: the later handler takes the place of the first, and a
    // message is logged.
    d.RegisterRequest(1, 2, enSocketType::Game, MessageHandler::Of<&Received::OnEcho>(&second));
    EXPECT_TRUE(log.Contains("消息注册了多次回调:1,2,"));
    // Carries two bytes but states a size of 1, and has 77 as its receive time.
    MPInfo m(Bytes{5, 6}, 1, 1, 2, 0, 0, 77);
    d.MessageDispatch(&m, enSocketType::Game);
    EXPECT_TRUE(first.got.empty());
    ASSERT_EQ(second.got.size(), 1u);
    EXPECT_EQ(second.got[0].second, Bytes{5});  // dataSize bytes only
    // Unregistering the replaced handler, or another method of the same object, leaves it.
    d.UnRegisterRequest(1, 2, enSocketType::Game, MessageHandler::Of<&Received::OnEcho>(&first));
    // Removal must match the registered object and method, not just the ids, so an outdated owner
    // cannot remove its successor's handler.
    d.UnRegisterRequest(1, 2, enSocketType::Game, MessageHandler::Of<&Received::OnOther>(&second));
    d.MessageDispatch(&m, enSocketType::Game);
    EXPECT_EQ(second.got.size(), 2u);
    d.UnRegisterRequest(1, 2, enSocketType::Game, MessageHandler::Of<&Received::OnEcho>(&second));
    MPInfo late(Bytes{}, 0, 1, 2, 0, 9, 88);
    d.MessageDispatch(&late, enSocketType::Game);
    EXPECT_EQ(second.got.size(), 2u);
    // The time is taken over even though no handler was left to receive the message.
    EXPECT_EQ(d.LastPacketTimestamp(), 88);
    EXPECT_TRUE(log.Contains("MessageDispatch(NoRegister): 1: mainID: 1 | subId:2 | index:9"));
    // The socket type is part of the key: the same ids on the Login socket have no handler. The
    // number after the colon in the log is that type, 0 here and 1 for Game above.
    d.MessageDispatch(&m, enSocketType::Login);
    EXPECT_TRUE(log.Contains("MessageDispatch(NoRegister): 0: mainID: 1 | subId:2"));
}

TEST(NetMgr, AfterClearAllSendsFindNoSession) {
    testsupport::LogCapture log;
    NetMgr net;
    net.AddSession(enSocketType::Login,
                   std::make_unique<SingleSession>(enSocketType::Login, net.m_service,
                                                   net.m_messageDispatch, -1.0f));
    EXPECT_NE(net.GetSession(enSocketType::Login), nullptr);
    net.ClearAll();
    EXPECT_EQ(net.GetSession(enSocketType::Login), nullptr);
    EXPECT_FALSE(net.IsSocketConnect(enSocketType::Login));
    // Sending without a session is logged and otherwise has no effect.
    net.SendPacket(Bytes{1}, 1, 1, enSocketType::Login);
    EXPECT_TRUE(log.Contains("No Conncting:0"));
}

namespace {

// One row of the fault table: the gateway's fault argument and everything the client should show
// for it.
struct FaultCase {
    const char* fault;
    int expectedError;    // 0: none
    size_t echoes;        // answers delivered
    size_t oversized;     // 65535-byte frames delivered
    const char* logLine;  // what the client logs, or ""
};

class GatewayFaults : public SessionFixture, public ::testing::WithParamInterface<FaultCase> {};

}  // namespace

TEST_P(GatewayFaults, LongSessionMeetsTheInjectedFault) {
    const FaultCase& c = GetParam();
    testsupport::LogCapture log;
    testsupport::GatewayProcess gateway(1, {"--fault", c.fault});
    Use(gateway.Endpoints()[0], 30.0f);
    net.RegisterRequest(7, 1, enSocketType::Login, MessageHandler::Of<&Received::OnEcho>(&r));
    // Main id 999 is how the oversized frames arrive, kept apart from the echoes by the number 2
    // in the list.
    net.RegisterRequest(999, 1, enSocketType::Login, MessageHandler::Of<&Received::OnOther>(&r));
    // Taken before the first send, so that the whole injected delay falls inside the measured
    // time.
    const auto start = std::chrono::steady_clock::now();
    Send(7, 1, Bytes{1});
    Send(7, 1, Bytes{2});
    auto echoes = [&] {
        return static_cast<size_t>(
            std::count_if(r.got.begin(), r.got.end(), [](auto& g) { return g.first == 1; }));
    };
    // The result is not asserted, because the checks below say more about what went wrong. For a
    // case with no echoes and no error the condition holds from the start.
    Pump([&] { return echoes() == c.echoes && (c.expectedError == 0 || !errors.empty()); });
    // Leaves time for anything that should not come, and for the log line of the case whose
    // condition held at once.
    testsupport::PumpUntil([] { return false; }, [this] { net.OnUpdate(); },
                           std::chrono::milliseconds(100));
    EXPECT_EQ(echoes(), c.echoes);
    EXPECT_EQ(r.got.size() - echoes(), c.oversized);
    for (const auto& g : r.got) {
        if (g.first == 2) {
            // The largest frame of 65535 bytes less the 4-byte frame head and the 12-byte message
            // head.
            EXPECT_EQ(g.second.size(), 65519u);
        }
    }
    EXPECT_EQ(errors, c.expectedError ? std::vector<int>{c.expectedError} : std::vector<int>{});
    if (*c.logLine) {
        EXPECT_TRUE(log.Contains(c.logLine));
    }
    // Real time is measured, since the gateway runs in its own process and the virtual clock does
    // not slow it.
    if (std::string(c.fault) == "delay:150") {
        EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(150));
    }
}

// Each row reads fault, error, echoes, oversized frames, log text. The bad-size row announces a
// length of 2, less than the 4-byte head, which ends the connection with DataParser; drop-after
// lets one echo through before RemoteShut.
INSTANTIATE_TEST_SUITE_P(
    Injected, GatewayFaults,
    ::testing::Values(
        // The first answer fails its checksum and is dropped; the second waits for it.
        FaultCase{"corrupt:1", 0, 0, 0, "UnmapperBuffer error"},
        FaultCase{"bad-size:1", MessageError::DataParser, 0, 0, "recv packet size error: 2"},
        FaultCase{"oversized:1", 0, 2, 1, ""},
        FaultCase{"drop-after:1", MessageError::RemoteShut, 1, 0, ""},
        FaultCase{"delay:150", 0, 2, 0, ""}));

TEST(SingleSessionAddress, HostNamesAndNumericAddressesParse) {
    struct Case {
        const char* text;
        const char* host;  // nullptr: refused
        uint16_t port;
    };
    // The port follows the last colon, so ::1:9000 gives host ::1 even without brackets. Refused
    // are a space in the name, a port above 65535, a missing port or host, a name starting with a
    // hyphen and an empty part between dots.
    for (const Case& c :
         {Case{"localhost:9000", "localhost", 9000},
          Case{"login.example-1.net:1", "login.example-1.net", 1},
          Case{"127.0.0.9:9000", "127.0.0.9", 9000}, Case{"[::1]:9000", "::1", 9000},
          Case{"::1:9000", "::1", 9000}, Case{"bad host:9000", nullptr, 0},
          Case{"host:99999", nullptr, 0}, Case{"host", nullptr, 0}, Case{":9000", nullptr, 0},
          Case{"-x:1", nullptr, 0}, Case{"a..b:1", nullptr, 0}}) {
        const auto ep = platform::DnsEndPoint::Parse(c.text);
        ASSERT_EQ(ep.has_value(), c.host != nullptr) << c.text;
        // A refused address has no host or port to compare.
        if (!ep) continue;
        EXPECT_EQ(ep->host, c.host) << c.text;
        EXPECT_EQ(ep->port, c.port) << c.text;
    }
}

TEST_F(SessionFixture, AHostNameResolvesAndConnects) {
    int got = 0;
    std::shared_ptr<AChannel> peer;
    TService server(*NetworkHelper::ToIPEndPoint("127.0.0.1", 0), [&](AChannel& c) {
        peer = c.shared_from_this();
        c.ReadCallback.Add([&](MemoryStream&) { ++got; });
        c.Start();
    });
    auto s = std::make_unique<SingleSession>(enSocketType::Login, net.m_service,
                                             net.m_messageDispatch, -1.0f);
    session = s.get();
    // Host and port are passed as two strings here, the port being the one the system picked.
    session->SetAddress("localhost", std::to_string(server.LocalEndPoint().Port()));
    ASSERT_TRUE(session->Address());
    // The session keeps the name as given and does not replace it with a numeric address.
    EXPECT_EQ(session->Address()->host, "localhost");
    net.AddSession(enSocketType::Login, std::move(s));
    Send(7, 1, Bytes{1});
    // Sent before any update, so both messages must be kept while the name is resolved and the
    // connection is made.
    Send(7, 1, Bytes{2});
    ASSERT_TRUE(Pump([&] {
        server.Update();
        return got == 2;
    }));
}

TEST_F(SessionFixture, AHostNameThatDoesNotResolveIsAnErrorNamingIt) {
    testsupport::LogCapture log;
    auto s = std::make_unique<SingleSession>(enSocketType::Login, net.m_service,
                                             net.m_messageDispatch, 30.0f);
    session = s.get();
    // The .invalid domain is reserved and never resolves, so the outcome does not depend on the
    // network.
    session->SetAddress(std::string("nohost.invalid:9000"));
    net.AddSession(enSocketType::Login, std::move(s));
    net.AddSocketErrorCallBack([this](enSocketType, int code) { errors.push_back(code); });
    Send(7, 1, Bytes{1});
    ASSERT_TRUE(Pump([&] { return !errors.empty(); }));
    // The socket's own error code is passed on unchanged to the manager's callback.
    EXPECT_EQ(errors, std::vector<int>{platform::TcpSocket::HostNotFound});
    EXPECT_TRUE(log.Contains("cannot resolve host \"nohost.invalid\""));
    EXPECT_FALSE(session->IsConnect());
}

namespace {

// A table of the test's own (every byte value reversed) in a file, and the one in force
// put back afterwards.
struct OwnTable {
    // Makes sure the table in force is loaded before saving it; otherwise the destructor could put
    // back an empty one.
    OwnTable() {
        std::string error;
        EXPECT_TRUE(PacketParser::ByteMapReady(error)) << error;
        saved.send = PacketParser::g_SendByteMap;
        saved.recv = PacketParser::g_RecvByteMap;
        std::ofstream out(file);
        std::string row;
        for (int i = 0; i < 256; ++i) {
            if (i) row += ',';
            // Value i maps to 255 - i, so 0 becomes 255 and 255 becomes 0. The mapping is its own
            // inverse, which is why one row serves for both send and recv.
            row += std::to_string(255 - i);
        }
        out << R"({"send": [)" << row << R"(], "recv": [)" << row << "]}";
    }
    // The tables are shared by the whole process, so later tests would use this one if it were not
    // put back.
    ~OwnTable() {
        PacketParser::UseByteMap(saved);
        std::filesystem::remove(file);
    }
    // Initialised before the constructor body runs, which already writes to it. The process id
    // keeps test processes running at the same time from sharing a file.
    std::string file = (std::filesystem::temp_directory_path() /
                        ("own-bytemap-" + std::to_string(::getpid()) + ".json"))
                           .string();
    LumBasic::Common::ByteMap saved;
};

}  // namespace

TEST_F(SessionFixture, ClientAndGatewayWithATableOfTheirOwnUnderstandEachOther) {
    // Declared before the gateway, so the file exists when the process starts and is removed only
    // after the gateway object is gone.
    OwnTable own;
    testsupport::GatewayProcess gateway(1, {"--bytemap", own.file});
    std::string error;
    auto map = LumBasic::Common::ByteMap::Load(own.file, error);
    ASSERT_TRUE(map) << error;
    // Has to come before the first send, since each frame is mapped with the table then in force.
    PacketParser::UseByteMap(*map);
    Use(gateway.Endpoints()[0], -1.0f);
    net.RegisterRequest(7, 1, enSocketType::Login, MessageHandler::Of<&Received::OnEcho>(&r));
    Send(7, 1, Bytes{1, 2, 3});
    ASSERT_TRUE(Pump([&] { return r.got.size() == 1; }));
    EXPECT_EQ(r.got[0].second, (Bytes{1, 2, 3}));
    // The gateway prints the fingerprint of the table it loaded; matching the client's own shows
    // that both read the same one.
    EXPECT_TRUE(gateway.WaitForLine("byte table " + own.file + " (" + map->Fingerprint() + ")"));
}

TEST_F(SessionFixture, AGatewayWithAnotherTableIsToldAsAMismatch) {
    OwnTable own;  // the gateway's; the client keeps the shipped one
    testsupport::GatewayProcess gateway(1, {"--bytemap", own.file});
    Use(gateway.Endpoints()[0], -1.0f);
    Send(7, 1, Bytes{1, 2, 3});
    // A second frame that cannot be restored, needed to show below that the mismatch is reported
    // once and not per frame.
    Send(7, 1, Bytes{4});
    EXPECT_TRUE(Pump([&] {
        return gateway.Output().find("its byte table does not match ours") != std::string::npos;
    }));
    EXPECT_TRUE(gateway.WaitForLine("UnmapperBuffer error"));
    // Said once per connection, however many frames fail.
    const std::string out = gateway.Output();
    // First and last position agree only when the phrase occurs no more than once, and the wait
    // above expects it to be there.
    EXPECT_EQ(out.find("does not match"), out.rfind("does not match"));
}
