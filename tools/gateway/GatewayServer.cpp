/*
 * Accepted connections feed OnRead, which decodes one message at a time and picks a handler by its
 * main id; replies pass through SendTo, which builds the frame and applies the corrupt, bad-size
 * and delay faults. In login mode a reply returns on the connection that asked. In gateway mode
 * each accepted connection is given a key, a register command ties connections to the Client
 * behind a key, and game answers are numbered per Client and spread over its connections. Run
 * drives it all from one loop, so conns, clients and delayed need no lock.
 */
#include "GatewayServer.h"

#include <chrono>
#include <cstdio>
#include <iostream>
#include <stdexcept>

#include "framework/net/AChannel.h"
#include "framework/net/Define.h"
#include "framework/net/GatewayMessage.h"
#include "framework/net/GatewayRecords.h"
#include "framework/net/MemoryStream.h"
#include "framework/net/OneThreadSynchronizationContext.h"
#include "framework/net/PBPacket.h"
#include "framework/net/PacketParser.h"
#include "framework/net/Session.h"
#include "framework/net/TChannel.h"
#include "framework/net/TService.h"
#include "login/CMD_MB_LogonFailure.h"
#include "login/CMD_MB_LogonSuccess.h"
#include "login/NetMessages.h"
#include "login/protobufLogin.pb.h"

namespace Gateway {

using namespace LumBasic::Net;
using Korvo::Login::NetMessages;

namespace {

// Widens byte by byte without decoding, so only ASCII text arrives as the same characters.
// Stopping at N - 1 leaves the last element untouched: it is the terminator as long as the array
// came in zeroed. The cast to uint8_t keeps a byte such as 0xE9 at 0x00E9 instead of
// sign-extending it.
template <size_t N>
void CopyText(std::array<char16_t, N>& to, const std::string& from) {
    for (size_t i = 0; i < N - 1 && i < from.size(); ++i)
        to[i] = static_cast<uint8_t>(from[i]);
}

// A record that yields no bytes becomes an empty body, so the message is still sent.
template <typename T>
std::vector<uint8_t> Bytes(T& record) {
    return record.ByteArray().value_or(std::vector<uint8_t>{});
}

// std::endl flushes each line, so a program reading the output through a pipe sees an event when
// it happens.
void Say(const std::string& line) {
    std::cout << line << std::endl;
}

}  // namespace

// Splits at the first colon and changes options only once the name is known and the argument
// parsed, so a false result leaves them as they were. Repeated calls add up on the same Options.
bool ParseFault(const std::string& text, Options& o) {
    const auto colon = text.find(':');
    const std::string name = text.substr(0, colon);
    // A fault named without an argument gets 1: "drop-after" closes after the first message, while
    // "delay:200" sets 200 ms. An empty argument, as in "delay:", makes stoi throw and is refused.
    int arg = 1;
    if (colon != std::string::npos) {
        try {
            arg = std::stoi(text.substr(colon + 1));
        } catch (const std::exception&) {
            return false;
        }
    }
    if (name == "logon-fail") {
        o.logonFail = true;
        // Without an explicit code the default in Options stays, not the 1 that arg holds here.
        if (colon != std::string::npos) o.logonFailCode = arg;
    } else if (name == "drop-after") {
        o.dropAfter = arg;
    } else if (name == "delay") {
        o.delayMs = arg;
    } else if (name == "reorder") {
        o.reorder = true;
    } else if (name == "loss") {
        o.loss = true;
    } else if (name == "corrupt") {
        o.corruptFrame = arg;
    } else if (name == "bad-size") {
        o.badSizeFrame = arg;
    } else if (name == "oversized") {
        o.oversizedFrame = arg;
    } else if (name == "mute-heartbeat") {
        o.muteHeartbeats = arg;
    } else if (name == "bind-fail") {
        o.bindFailGateway = arg;
    } else {
        return false;
    }
    return true;
}

GatewayServer::GatewayServer(Options opts) : options(std::move(opts)) {
    OneThreadSynchronizationContext::Instance();
    uint16_t gatewayId = 0;
    for (const auto& ep : options.listen) {
        // Ids start at 1 in the order of the listen list, so "bind-fail:2" means the second
        // address and the default 0 matches none. The callback captures id by value because
        // gatewayId moves on.
        const uint16_t id = ++gatewayId;
        services.push_back(std::make_unique<TService>(
            ep, [this, id](AChannel& channel) { OnAccept(channel, id); }));
    }
}

GatewayServer::~GatewayServer() {
    // Lets go of the channel references before the services that accepted them are destroyed.
    conns.clear();
    services.clear();
}

std::vector<platform::IPEndPoint> GatewayServer::Endpoints() const {
    std::vector<platform::IPEndPoint> out;
    // Asks the services instead of options.listen, because a requested port 0 has been replaced by
    // a real one.
    for (const auto& s : services)
        out.push_back(s->LocalEndPoint());
    return out;
}

double GatewayServer::Now() {
    using namespace std::chrono;
    // Seconds on the steady clock: only differences mean anything, and a change of the system time
    // cannot upset the delays.
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void GatewayServer::Run(const std::atomic<bool>& stop) {
    auto& context = OneThreadSynchronizationContext::Instance();
    while (!stop) {
        // The wait is short so that stop, due frames and held answers are looked at even when no
        // traffic arrives.
        context.Wait(std::chrono::milliseconds(2));
        context.Update();
        Tick();
        for (auto& s : services)
            s->Update();
    }
}

void GatewayServer::Tick() {
    const double now = Now();
    // The delay is the same for every frame, so the queue is already sorted by due time and
    // checking the front is enough. The connection is looked up by id because it may have been
    // dropped meanwhile; its waiting frames are then discarded.
    while (!delayed.empty() && delayed.front().due <= now) {
        Delayed d = std::move(delayed.front());
        delayed.pop_front();
        auto it = conns.find(d.channelId);
        if (it != conns.end() && !it->second.channel->IsDisposed()) {
            static_cast<TChannel&>(*it->second.channel).SendFramed(d.frame);
        }
    }
    // A held answer that no second answer came to release goes out on its own.
    for (auto& [key, client] : clients) {
        // Without this 50 ms limit, the last of an odd number of answers would stay held for ever
        // under reorder.
        if (client.held && now - client.heldSince > 0.05) {
            MPInfo held = std::move(*client.held);
            client.held.reset();
            SendOn(client, held, held.nIndex);
        }
    }
}

void GatewayServer::OnAccept(AChannel& channel, uint16_t gatewayId) {
    const int64_t id = channel.Id();
    Conn& conn = conns[id];
    conn.channel = channel.shared_from_this();
    conn.gatewayId = gatewayId;
    conn.clientId = ++nextClientId;
    // The callbacks hold the id, not the Conn, since Drop may erase that entry before they run.
    // They are attached before Start so that no early message or error is missed.
    channel.ReadCallback.Add([this, id](MemoryStream& s) { OnRead(id, s); });
    channel.ErrorCallback.Add([this, id](AChannel&, int code) {
        Say("closed " + std::to_string(id) + " code " + std::to_string(code));
        Drop(id, nullptr);
    });
    Say("accept gateway " + std::to_string(gatewayId) + " from " +
        channel.RemoteAddress().ToString());
    channel.Start();
    if (!options.gatewayMode) return;
    CMD_GW_S_ResultBind3 bind;
    // A refused bind creates no entry in clients, so no key exists for a later register command to
    // find. Otherwise the key is the gateway id with a number counted over all gateways: if the
    // very first connection comes in on gateway 2, its key is 2,1.
    if (gatewayId == options.bindFailGateway) {
        bind.eError = GatewayErrorType::GatewayErrorType_ConnectFull;
    } else {
        bind.nIDSocketGateway3 = gatewayId;
        bind.nIDSocketClient = conn.clientId;
        clients[{gatewayId, conn.clientId}];
    }
    SendCommand(conn, GatewayMessage::SUB_GW_S_ResultBind3, Bytes(bind));
}

// Calling it again for the same id does nothing, so an error callback raised by Close is harmless.
// The local copy of the channel keeps it alive after its entry is erased. The Client itself stays
// in clients, so its key can be registered again from a new connection.
void GatewayServer::Drop(int64_t channelId, const char* why) {
    auto it = conns.find(channelId);
    if (it == conns.end()) return;
    if (why) Say(std::string("drop ") + std::to_string(channelId) + ": " + why);
    if (Client* c = it->second.client) std::erase(c->conns, channelId);
    auto channel = it->second.channel;
    conns.erase(it);
    // What was answered still goes out before the connection closes.
    channel->Close();
}

void GatewayServer::OnRead(int64_t channelId, MemoryStream& stream) {
    auto it = conns.find(channelId);
    if (it == conns.end()) return;
    Conn& conn = it->second;
    const MPInfo info = packer.DeserializeFrom(stream);
    ++conn.received;
    // Outside gateway mode these commands are not special and fall through to OnGameData, which
    // echoes them.
    if (options.gatewayMode && info.mainId == GatewayMessage::MDM_GW_GatewayServer) {
        OnGatewayCommand(conn, info);
    } else if (info.mainId == GatewayMessage::MDM_KN_COMMAND) {
        Say("probe answered on " + std::to_string(channelId));
    } else if (info.mainId == Define::MDM_CS_Platform &&
               info.subId == Define::SUB_CS_C_HeartLogic) {
        // One count serves all connections and both kinds of heartbeat, the logic one here and the
        // gateway one in OnGatewayCommand.
        if (options.muteHeartbeats > 0) {
            --options.muteHeartbeats;
            Say("heartbeat left unanswered");
        } else {
            SendIndexed(conn, Define::MDM_CS_Platform, Define::SUB_CS_S_HeartLogic, {});
        }
    } else {
        OnGameData(conn, info);
    }
    // Checked after handling, so with "drop-after:3" the third message is still answered.
    // Heartbeats and commands count too. Drop destroys conn, so nothing may use it afterwards.
    if (options.dropAfter > 0 && conn.received >= options.dropAfter) {
        Drop(channelId, "drop-after");
    }
}

void GatewayServer::OnGatewayCommand(Conn& conn, const MPInfo& info) {
    if (info.subId == GatewayMessage::SUB_GW_C_Register2) {
        const auto reg = Packet::Deserialize<CMD_GW_C_Register2>(info.data);
        // The key comes from the message, not from this connection, which is how connections to
        // several gateways join one Client.
        auto it = clients.find({reg->nKey.nIDSocketGateway3, reg->nKey.nIDSocketClient});
        CMD_GW_S_ResultRegister3 result;
        if (it == clients.end()) {
            result.eResult = GatewayErrorType::GatewayErrorType_UnExistSocket;
        } else {
            // The pointer stays valid because std::map does not move its elements and entries of
            // clients are not erased while the server runs.
            conn.client = &it->second;
            it->second.conns.push_back(conn.channel->Id());
        }
        Say("register gateway " + std::to_string(reg->nKey.nIDGateway3) + " key " +
            std::to_string(reg->nKey.nIDSocketGateway3) + "," +
            std::to_string(reg->nKey.nIDSocketClient) + (conn.client ? " ok" : " unknown key"));
        SendCommand(conn, GatewayMessage::SUB_GW_S_ResultRegister3, Bytes(result));
    } else if (info.subId == GatewayMessage::SUB_GW_C_HeartGateway2) {
        if (options.muteHeartbeats > 0) {
            --options.muteHeartbeats;
            Say("heartbeat left unanswered on gateway " + std::to_string(conn.gatewayId));
        } else {
            SendCommand(conn, GatewayMessage::SUB_GW_S_HeartGateway2, {});
        }
    }
}

void GatewayServer::OnGameData(Conn& conn, const MPInfo& info) {
    if (!options.gatewayMode) {
        for (auto& answer : Answer(info))
            SendIndexed(conn, answer.mainId, answer.subId, answer.data);
        return;
    }
    // Control messages are handled before the registration check and are not entered in seen, so
    // they work on an unregistered connection and can be repeated. The close commands only send
    // the notice; the connection stays open here.
    if (info.mainId == MDM_TEST_CONTROL) {
        const auto reason = static_cast<CloseConnectReason>(info.data.empty() ? 0 : info.data[0]);
        if (info.subId == SUB_TEST_PROBE) {
            MPInfo probe({}, 0, GatewayMessage::MDM_KN_COMMAND,
                         GatewayMessage::SUB_KN_DETECT_SOCKET, 0, 0, 0);
            SendTo(conn, probe);
        } else if (info.subId == SUB_TEST_CLOSE3 || info.subId == SUB_TEST_CLOSE2) {
            CMD_GW_S_CloseConnect3 close;
            close.eReason = reason;
            SendCommand(conn,
                        info.subId == SUB_TEST_CLOSE3 ? GatewayMessage::SUB_GW_S_CloseConnect3
                                                      : GatewayMessage::SUB_GW_S_CloseConnect2,
                        Bytes(close));
        }
        return;
    }
    if (!conn.client) {
        Say("game data on an unregistered connection dropped");
        return;
    }
    Client& client = *conn.client;
    if (!client.seen.insert(info.nIndex).second) return;  // a copy from another gateway
    for (auto& answer : Answer(info))
        Distribute(client, std::move(answer));
}

std::vector<MPInfo> GatewayServer::Answer(const MPInfo& info) {
    std::vector<MPInfo> answers;
    // Counts over all connections from 1, so the default 0 never matches. The extra message goes
    // ahead of the normal answer.
    if (++answered == options.oversizedFrame) {
        // The largest frame the 16-bit length allows, as a message of its own.
        std::vector<uint8_t> body(Define::MaxFrameBody - Define::PACKET_TCP_COMMAND);
        // A repeating pattern, kept to its low byte (i = 40 gives 280, stored as 24), so that
        // missing or shifted bytes can be noticed.
        for (size_t i = 0; i < body.size(); ++i)
            body[i] = static_cast<uint8_t>(i * 7);
        const auto size = static_cast<int64_t>(body.size());
        answers.emplace_back(std::move(body), size, MDM_TEST_OVERSIZED, 1, 0, 0, 0);
        Say("oversized frame of 65535 bytes");
    }
    if (info.mainId == NetMessages::MDM_MB_LOGON &&
        info.subId == NetMessages::SUB_MB_LOGON_VISTOR) {
        answers.push_back(LogonAnswer(info));
    } else {
        // Any other game message comes back as it went.
        answers.emplace_back(info.data, info.dataSize, info.mainId, info.subId, 0, 0, 0);
    }
    return answers;
}

// Both outcomes log the request first. A refusal returns before nextUserId is raised, so it uses
// up no user id.
MPInfo GatewayServer::LogonAnswer(const MPInfo& request) {
    PBPacket<protobufLogin::PBF_MB_LogonVistor> logon;
    logon.FromData(request.data, request.dataSize);
    const auto& v = logon.Value;
    Say("logon visitor MachineID=" + v.machineid() + " Account=" + v.account() + " ClientAddr=" +
        std::to_string(v.clientaddr()) + " DeviceType=" + std::to_string(v.cbdevicetype()) +
        " ModuleID=" + std::to_string(v.wmoduleid()));
    if (options.logonFail) {
        Korvo::Login::CMD_MB_LogonFailure failure;
        failure.lResultCode = options.logonFailCode;
        CopyText(failure.szDescribeString, "visitor logon refused");
        auto body = Bytes(failure);
        const auto size = static_cast<int64_t>(body.size());
        return MPInfo(std::move(body), size, NetMessages::MDM_MB_LOGON,
                      NetMessages::SUB_MB_LOGON_FAILURE, 0, 0, 0);
    }
    protobufLogin::PBF_MB_CustomUserDataInfo custom;
    custom.set_strcity("Porto");
    custom.set_dwgender(1);
    custom.set_strbirthday("2001-04-05");
    custom.set_strrealname("Visitor Guest");
    // Takes at most eight characters; a shorter machine id is used whole and an empty one leaves
    // just "P".
    custom.set_strpassportid(std::string("P").append(v.machineid(), 0, 8));
    custom.set_nviplevel(2);
    auto success = std::make_unique<Korvo::Login::CMD_MB_LogonSuccess>();
    success->nIDUser = ++nextUserId;
    // The first visitor gets user id 10001 and so game id 510001.
    success->nIDGame = 500000 + success->nIDUser;
    success->nGender = 1;
    CopyText(success->arrcAccounts, v.account());
    CopyText(success->arrcNickName, "Guest" + std::to_string(success->nIDUser));
    CopyText(success->arrcUnderWrite, "hello");
    const std::string head = "http://127.0.0.1/head/" + std::to_string(success->nIDUser) + ".png";
    std::copy(head.begin(), head.end(), success->arrcHeadImage.begin());
    // The profile goes into a fixed array, so the length written is sent along to tell the used
    // part from the rest.
    success->nSizeDataCustom =
        static_cast<uint16_t>(WriteProtobuf(custom, std::span<uint8_t>(success->arrnDataCustom)));
    success->nScore = 1000;
    success->nRoomCard = 3;
    success->lUserEPScore = 250;
    auto body = Bytes(*success);
    const auto size = static_cast<int64_t>(body.size());
    return MPInfo(std::move(body), size, NetMessages::MDM_MB_LOGON,
                  NetMessages::SUB_MB_LOGON_SUCCESS, 0, 0, 0);
}

// The index is given once per message, before it is copied to connections, so all copies share it.
// Under reorder with two connections, message 0 is held; when 1 comes it leaves first on
// connection 1, then 0 on connection 0.
void GatewayServer::Distribute(Client& client, MPInfo message) {
    message.nIndex = client.outIndex++;
    if (!options.reorder) {
        SendOn(client, message, SIZE_MAX);
        return;
    }
    // Pairs swap places, and each goes through a different connection.
    if (!client.held) {
        client.held = std::move(message);
        client.heldSince = Now();
        return;
    }
    MPInfo first = std::move(*client.held);
    client.held.reset();
    SendOn(client, message, message.nIndex);
    SendOn(client, first, first.nIndex);
}

// SIZE_MAX for only means every connection; another value picks one, modulo their number. With no
// connections the loop does not run, so there is no division by zero and the message is lost.
void GatewayServer::SendOn(Client& client, const MPInfo& message, size_t only) {
    const size_t n = client.conns.size();
    for (size_t i = 0; i < n; ++i) {
        if (only != SIZE_MAX && i != only % n) continue;
        // The skipped connection rotates with the index: with three of them, message 4 misses
        // number 1 and goes out on 0 and 2. A lone connection is never skipped, or its client
        // would get nothing.
        if (only == SIZE_MAX && options.loss && n > 1 && i == message.nIndex % n) continue;
        auto it = conns.find(client.conns[i]);
        if (it != conns.end()) SendTo(it->second, message);
    }
}

// Uses the connection's own counter, separate from the one in Client that Distribute uses.
void GatewayServer::SendIndexed(Conn& conn, int mainId, int subId, std::vector<uint8_t> body) {
    const auto size = static_cast<int64_t>(body.size());
    MPInfo info(std::move(body), size, mainId, subId, 0, conn.outIndex++, 0);
    SendTo(conn, info);
}

// Puts the sub id where SendIndexed puts its counter, so commands leave no gaps in the numbering.
void GatewayServer::SendCommand(Conn& conn, int subId, std::vector<uint8_t> body) {
    const auto size = static_cast<int64_t>(body.size());
    MPInfo info(std::move(body), size, GatewayMessage::MDM_GW_GatewayServer, subId, 0,
                static_cast<uint32_t>(subId), 0);
    SendTo(conn, info);
}

void GatewayServer::SendTo(Conn& conn, const MPInfo& info) {
    if (conn.channel->IsDisposed()) return;
    // Counted per connection from 1, over every kind of message; in gateway mode frame 1 is the
    // bind result.
    const int frameNumber = ++conn.framesSent;
    MemoryStream& stream = packer.SerializeTo(info);
    PacketParser::HeadInfo head;
    const int length = static_cast<int>(stream.Length());
    // Must come before the frame is put together, since it fills head and works on the bytes
    // copied below.
    PacketParser::MapperBuffer(stream.GetBuffer(), length, head);
    // The length includes the head and is sent low byte first: 300 goes out as 0x2C, 0x01.
    const uint16_t frameSize = static_cast<uint16_t>(length + Define::PACKET_TCP_INFO);
    std::vector<uint8_t> frame = {head.cbDataKind, head.cbCheckCode,
                                  static_cast<uint8_t>(frameSize & 0xFF),
                                  static_cast<uint8_t>(frameSize >> 8)};
    frame.insert(frame.end(), stream.GetBuffer(), stream.GetBuffer() + length);
    if (frameNumber == options.corruptFrame) {
        // XOR with a non-zero value changes the byte whatever it was, while the head stays as
        // computed for the undamaged body.
        frame[Define::PACKET_TCP_INFO + 1] ^= 0x5A;
        Say("corrupted frame " + std::to_string(frameNumber));
    }
    if (frameNumber == options.badSizeFrame) {
        // Replaces the whole frame by a bare head that claims 2 bytes, less than the head itself.
        frame = {static_cast<uint8_t>(Define::DK_MAPPED), 0, 2, 0};
        Say("bad frame size sent");
    }
    if (options.delayMs > 0) {
        // Queued after the faults are applied, so a damaged frame is delayed like any other.
        delayed.push_back({Now() + options.delayMs / 1000.0, conn.channel->Id(), std::move(frame)});
        return;
    }
    static_cast<TChannel&>(*conn.channel).SendFramed(frame);
}

}  // namespace Gateway
