#pragma once
// A module's network: one TCP service, one dispatcher and the sessions by socket type.
#include <any>
#include <functional>
#include <memory>
#include <span>
#include <unordered_map>

#include "framework/net/MessageDispatchCenter.h"
#include "framework/net/Session.h"
#include "framework/net/TService.h"

namespace LumBasic::Net {

class Packet;

class NetMgr {
public:
    // Refuses to start (logged; no session opens) when the gateway's byte table cannot be
    // read or is no permutation.
    NetMgr();
    ~NetMgr();

    void AddSession(enSocketType type, std::unique_ptr<Session> s);
    Session* GetSession(enSocketType type);
    void SetSessionAddress(enSocketType socketType, const std::any& data);
    bool IsSocketConnect(enSocketType socketType);
    void CloseSocket(enSocketType socketType);
    // The token removes the listener again.
    int AddSocketErrorCallBack(std::function<void(enSocketType, int)> call);
    void RemoveSocketErrorCallBack(int token);

    void SendPacket(Packet& packet, int mainId, int subId, enSocketType eSocketType);
    void SendPacket(std::span<const uint8_t> data, int mainId, int subId, enSocketType eSocketType);
    void RegisterRequest(int mainId, int subId, enSocketType socketType, MessageHandler callBack);
    void UnRegisterRequest(int mainId, int subId, enSocketType socketType,
                           const MessageHandler& callBack);

    // Once per frame: starts pending sends, then updates every session.
    void OnUpdate();
    void ClearAll();

    TService m_service;
    MessageDispatchCenter m_messageDispatch;

private:
    void SendPacketInner(std::vector<uint8_t> data, int64_t size, int mainId, int subId,
                         enSocketType type);

    bool started = false;
    std::unordered_map<enSocketType, std::unique_ptr<Session>> m_sessions;
    platform::Event<enSocketType, int> m_socketErrorCall;
};

}  // namespace LumBasic::Net
