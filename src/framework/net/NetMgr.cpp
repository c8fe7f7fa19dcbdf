/*
 * Turns outgoing packets into bytes, wraps them in an MPInfo and hands them to the session of
 * their socket type, or drops them with a log entry when there is none. Errors travel the other
 * way: each session's callback passes them, with the session's type, to the listeners held here.
 * OnUpdate has to be called regularly, since it drives both the service and the sessions.
 */
#include "framework/net/NetMgr.h"

#include "foundation/LogHelper.h"
#include "foundation/XDebug.h"
#include "framework/net/Packet.h"
#include "framework/net/PacketParser.h"

namespace LumBasic::Net {

NetMgr::NetMgr() {
    std::string error;
    // Asked here, before any session exists, because the PacketParser constructor throws when no
    // table is in force.
    started = PacketParser::ByteMapReady(error);
    if (!started) XDebug::LogError("network refused to start: " + error, LogHelper::Net);
}

NetMgr::~NetMgr() {
    // May follow an explicit ClearAll: the session loop then finds nothing, but the service is
    // disposed and the dispatcher cleared a second time, so both must bear that.
    ClearAll();
}

void NetMgr::AddSession(enSocketType type, std::unique_ptr<Session> s) {
    // Without the gateway's byte table no frame could be read or written: no session
    // opens, and sends find none (each drop is logged).
    if (!started) return;
    s->ErrorCallback.Add([this](Session& session, int code) {
        m_socketErrorCall.Invoke(session.ScocketType(), code);
    });
    // A session already held under this type is destroyed by the assignment.
    m_sessions[type] = std::move(s);
}

Session* NetMgr::GetSession(enSocketType type) {
    auto it = m_sessions.find(type);
    return it == m_sessions.end() ? nullptr : it->second.get();
}

void NetMgr::SetSessionAddress(enSocketType socketType, const std::any& data) {
    if (Session* s = GetSession(socketType)) s->SetAddress(data);
}

bool NetMgr::IsSocketConnect(enSocketType socketType) {
    Session* s = GetSession(socketType);
    return s && s->IsConnect();
}

void NetMgr::CloseSocket(enSocketType socketType) {
    if (Session* s = GetSession(socketType)) s->Close();
}

int NetMgr::AddSocketErrorCallBack(std::function<void(enSocketType, int)> call) {
    return m_socketErrorCall.Add(std::move(call));
}

void NetMgr::RemoveSocketErrorCallBack(int token) {
    m_socketErrorCall.Remove(token);
}

void NetMgr::SendPacket(Packet& packet, int mainId, int subId, enSocketType eSocketType) {
    int64_t size = 0;
    auto data = packet.ByteArray(size);
    if (!data) return;  // logged by ByteArray
    // The vector still has the full length of the packet buffer, so size, not the vector's own
    // length, tells how much of it is body.
    SendPacketInner(std::move(*data), size, mainId, subId, eSocketType);
}

void NetMgr::SendPacket(std::span<const uint8_t> data, int mainId, int subId,
                        enSocketType eSocketType) {
    // Copied, so the caller's memory need not outlive this call.
    SendPacketInner(std::vector<uint8_t>(data.begin(), data.end()),
                    static_cast<int64_t>(data.size()), mainId, subId, eSocketType);
}

void NetMgr::SendPacketInner(std::vector<uint8_t> data, int64_t size, int mainId, int subId,
                             enSocketType type) {
    Session* s = GetSession(type);
    if (!s) {
        XDebug::LogFormat(LogHelper::Net, "No Conncting:{0}", static_cast<int>(type));
        return;
    }
    XDebug::LogFormat(LogHelper::Net, "SendPacket: {0}: mainID: {1} | subId:{2}",
                      static_cast<int>(type), mainId, subId);
    s->Send(MPInfo(std::move(data), size, mainId, subId, 0, 0, 0));
}

void NetMgr::RegisterRequest(int mainId, int subId, enSocketType socketType,
                             MessageHandler callBack) {
    m_messageDispatch.RegisterRequest(mainId, subId, socketType, std::move(callBack));
}

void NetMgr::UnRegisterRequest(int mainId, int subId, enSocketType socketType,
                               const MessageHandler& callBack) {
    m_messageDispatch.UnRegisterRequest(mainId, subId, socketType, callBack);
}

void NetMgr::OnUpdate() {
    m_service.Update();
    // A session's error listener may tear sessions down: look each one up afresh.
    std::vector<enSocketType> types;
    for (auto& [type, session] : m_sessions)
        types.push_back(type);
    for (enSocketType type : types) {
        if (Session* s = GetSession(type)) s->OnUpdate();
    }
}

void NetMgr::ClearAll() {
    // Sessions close while the error listeners and the service still exist, so an error raised by
    // Close is still passed on. They are destroyed before the service is disposed.
    for (auto& [type, session] : m_sessions)
        session->Close();
    m_sessions.clear();
    m_socketErrorCall.Clear();
    m_service.Dispose();
    m_messageDispatch.Clear();
}

}  // namespace LumBasic::Net
