#pragma once
// A session through several gateway servers at once: one connection per gateway, bound and
// registered under one client key; every message goes out on up to sendCount registered
// connections, best ranked first; game messages come back once and in order by index,
// whichever connection carried them. Lost connections are made again after a pause.
#include <memory>
#include <unordered_map>
#include <vector>

#include "framework/net/GatewayMessage.h"
#include "framework/net/GatewayRecords.h"
#include "framework/net/InOrderReceiver.h"
#include "framework/net/MutilSessionConnect.h"
#include "framework/net/Session.h"

namespace LumBasic::Net {

class IMessageDispatch;
class MemoryStream;

class MutilSession : public Session {
public:
    enum class CState { Connect = 0, Disconnect = 1, Connecting = 2, RemoteShut = 3 };
    using Connect = MutilSessionConnect;

    struct AddressInfo {
        std::vector<GatewayAddress> address;
        int sendCount = 1;
    };

    static constexpr float C_ReconnectTime = 3.0f;
    static constexpr float C_RegisterTime = 3.0f;
    static constexpr float C_ConnectTimeOut = 8.0f;
    static constexpr float C_ShutWaitTime = 1.0f;

    MutilSession(enSocketType type, AService& service, IMessageDispatch& messageDispatch,
                 float heartTime);
    ~MutilSession() override;

    bool IsConnect() const override { return mState == CState::Connect; }
    bool LongConnect() const { return HeartTime > 0; }
    // An AddressInfo; anything else is ignored.
    void SetAddress(const std::any& address) override;
    void Send(MPInfo info) override;
    void Close() override;
    void CloseAll(int e);
    void OnUpdate() override;

    const std::vector<std::unique_ptr<Connect>>& GetConnects() const { return connects; }
    CState State() const { return mState; }
    const ClientConnectKey& Key() const { return m_nKeyRegister; }

    const float HeartTime;

private:
    void ResetSession();
    void SendInfoEx(MPInfo info);
    void SendMessageFun(Connect& c, const MPInfo& info);
    void OnRegisterFun(Connect& c);
    void ConnectsSort(bool force);
    bool Better(const Connect* a, const Connect* b) const;
    void CreatChannel(Connect& c);
    void DropChannel(Connect& c);
    void OnChannelError(int64_t channelId, int code);
    void OnChannelRead(int64_t channelId, MemoryStream& stream);
    void OnBind(Connect& c, const MPInfo& info);
    void SendDirect(Connect& c, int mainId, int subId, uint32_t index,
                    std::vector<uint8_t> body = {});
    void CloseConnect(Connect& c, int e);
    void CloseChannelOf(Connect& c, int e);
    void GoRemoteShut(Connect& c, int code);
    static int CloseCode(CloseConnectReason reason);
    bool InSendRecord(const Connect* c) const;

    IMessageDispatch* messageDispatch;
    CState mState = CState::Disconnect;
    int curMaxCount = 0;
    std::deque<MPInfo> infoQueue;
    std::vector<std::unique_ptr<Connect>> connects;
    std::unordered_map<int64_t, Connect*> connectDic;
    ClientConnectKey m_nKeyRegister;
    uint32_t m_nIndexSend = 1;
    std::unordered_map<uint32_t, int> indexCount;
    std::vector<Connect*> sendRecordList;
    float sortTimer = 0;       // earliest time of the next unforced ranking
    InOrderReceiver received;  // game messages, whichever connection carried them
};

}  // namespace LumBasic::Net
