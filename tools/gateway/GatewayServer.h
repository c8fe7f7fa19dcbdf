#pragma once
// A loopback test server that speaks the frame, the envelope, heartbeats, the gateway
// commands and the login records, and injects faults on request. Everything runs on the
// thread that calls Run (the framework's channels post their completions to it).
#include <atomic>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "framework/net/MPInfo.h"
#include "framework/net/MessagePacker.h"
#include "platform/net/IPEndPoint.h"

namespace LumBasic::Net {
class AChannel;
class MemoryStream;
class TService;
}  // namespace LumBasic::Net

namespace Gateway {

struct Options {
    std::vector<platform::IPEndPoint> listen;
    // Gateway mode binds and registers connections (multi-connection sessions); login
    // mode serves single connections.
    bool gatewayMode = false;
    bool logonFail = false;
    int logonFailCode = 3;
    int dropAfter = 0;        // close a connection after it received this many messages
    int delayMs = 0;          // hold every answer this long
    bool reorder = false;     // swap answers in pairs, each on one connection only
    bool loss = false;        // every answer misses one of the session's connections
    int corruptFrame = 0;     // damage the body of the n-th frame sent on a connection
    int badSizeFrame = 0;     // send a frame head with a length below 4 instead
    int oversizedFrame = 0;   // send a largest legal frame (65535 bytes) before the n-th answer
    int muteHeartbeats = 0;   // leave this many heartbeats unanswered
    int bindFailGateway = 0;  // this gateway id refuses to bind
};

// Parses one --fault value ("reorder", "delay:200", ...); false for an unknown one.
bool ParseFault(const std::string& text, Options& options);

class GatewayServer {
public:
    // Throws std::runtime_error when a listen address cannot be bound.
    explicit GatewayServer(Options options);
    ~GatewayServer();

    std::vector<platform::IPEndPoint> Endpoints() const;
    void Run(const std::atomic<bool>& stop);

    // Test commands sent as game data with this main id.
    static constexpr int MDM_TEST_CONTROL = 900;
    static constexpr int SUB_TEST_CLOSE3 = 1;  // body byte 0: the reason
    static constexpr int SUB_TEST_CLOSE2 = 2;
    static constexpr int SUB_TEST_PROBE = 3;
    static constexpr int MDM_TEST_OVERSIZED = 999;

private:
    struct Client;
    struct Conn {
        std::shared_ptr<LumBasic::Net::AChannel> channel;
        uint16_t gatewayId = 0;
        uint32_t clientId = 0;
        Client* client = nullptr;
        int received = 0;
        int framesSent = 0;
        uint32_t outIndex = 0;
    };
    struct Client {
        std::vector<int64_t> conns;
        std::set<uint32_t> seen;
        uint32_t outIndex = 0;
        std::optional<LumBasic::Net::MPInfo> held;
        double heldSince = 0;
    };
    struct Delayed {
        double due;
        int64_t channelId;
        std::vector<uint8_t> frame;
    };

    void OnAccept(LumBasic::Net::AChannel& channel, uint16_t gatewayId);
    void OnRead(int64_t channelId, LumBasic::Net::MemoryStream& stream);
    void OnGatewayCommand(Conn& conn, const LumBasic::Net::MPInfo& info);
    void OnGameData(Conn& conn, const LumBasic::Net::MPInfo& info);
    std::vector<LumBasic::Net::MPInfo> Answer(const LumBasic::Net::MPInfo& info);
    LumBasic::Net::MPInfo LogonAnswer(const LumBasic::Net::MPInfo& request);
    void Distribute(Client& client, LumBasic::Net::MPInfo message);
    void SendOn(Client& client, const LumBasic::Net::MPInfo& message, size_t only);
    void SendTo(Conn& conn, const LumBasic::Net::MPInfo& info);
    void SendIndexed(Conn& conn, int mainId, int subId, std::vector<uint8_t> body);
    void SendCommand(Conn& conn, int subId, std::vector<uint8_t> body);
    void Drop(int64_t channelId, const char* why);
    void Tick();
    static double Now();

    Options options;
    std::vector<std::unique_ptr<LumBasic::Net::TService>> services;
    std::map<int64_t, Conn> conns;
    std::map<std::pair<uint32_t, uint32_t>, Client> clients;
    std::deque<Delayed> delayed;
    LumBasic::Net::MessagePacker packer;
    uint32_t nextClientId = 0;
    uint32_t nextUserId = 10000;
    int answered = 0;
};

}  // namespace Gateway
