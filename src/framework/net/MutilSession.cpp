/*
 * Runs one session over several gateway connections at once. Send starts the channels and holds
 * messages until the first connection has registered; from then on SendInfoEx numbers each message
 * and sends copies over up to curMaxCount connections. Arriving copies pass through one shared
 * in-order receiver, so the dispatcher gets an index once per session. connectDic maps the ids of
 * open channels to their connections, and when CloseConnect empties it the session is
 * disconnected. OnUpdate must be called regularly, since heartbeats and timeouts are checked only
 * there.
 */
#include "framework/net/MutilSession.h"

#include <algorithm>

#include "foundation/LogHelper.h"
#include "foundation/XDebug.h"
#include "framework/net/AChannel.h"
#include "framework/net/AService.h"
#include "framework/net/Define.h"
#include "framework/net/IMessageDispatch.h"
#include "framework/net/MessageError.h"
#include "framework/net/Packet.h"
#include "framework/net/TimeHelper.h"

namespace LumBasic::Net {

namespace {

float Now() {
    return TimeHelper::RealtimeSinceStartup();
}
uint32_t NowSeconds() {
    return static_cast<uint32_t>(TimeHelper::Now(TimeHelper::S2T));
}

template <typename T>
std::unique_ptr<T> Decode(const MPInfo& info) {
    return Packet::Deserialize<T>(
        std::span<const uint8_t>(info.data.data(), static_cast<size_t>(info.dataSize)));
}

}  // namespace

MutilSession::MutilSession(enSocketType type, AService& service, IMessageDispatch& dispatch,
                           float heartTime)
    : Session(type, service), HeartTime(heartTime), messageDispatch(&dispatch) {}

MutilSession::~MutilSession() {
    for (auto& c : connects)
        DropChannel(*c);
}

void MutilSession::SetAddress(const std::any& value) {
    const auto* info = std::any_cast<AddressInfo>(&value);
    if (!info) {
        XDebug::LogError("MutilSession.SetAddress needs an AddressInfo", LogHelper::Net);
        return;
    }
    connectDic.clear();
    // Copies sent per message: three addresses with a sendCount of 2 give 2, one address gives 1.
    curMaxCount = std::min(static_cast<int>(info->address.size()), info->sendCount);
    for (size_t i = 0; i < info->address.size(); ++i) {
        const GatewayAddress& a = info->address[i];
        if (i < connects.size()) {
            // Reconfiguring is no failure: the old channel goes without an error report.
            CloseChannelOf(*connects[i], -1);
        } else {
            connects.push_back(std::make_unique<Connect>());
        }
        Connect& c = *connects[i];
        c.id = a.nID;
        // A host name is looked up when its connection starts.
        const auto ep = platform::DnsEndPoint::Parse(a.strAddress + ":" + std::to_string(a.nPort));
        if (!ep)
            XDebug::LogError("MutilSession bad gateway address: " + a.strAddress, LogHelper::Net);
        c.address = ep.value_or(platform::DnsEndPoint{});
        c.netLost.Reset();
        c.netSpeed.Reset();
    }
    while (connects.size() > info->address.size()) {
        CloseChannelOf(*connects.back(), -1);
        // The list holds raw pointers, so the entry must go before pop_back destroys the
        // connection.
        std::erase(sendRecordList, connects.back().get());
        connects.pop_back();
    }
}

void MutilSession::ResetSession() {
    received.Reset();
    // Outgoing indexes start at 1, while the receiver starts by expecting 0.
    m_nIndexSend = 1;
    m_nKeyRegister.Reset();
    indexCount.clear();
    infoQueue.clear();
}

void MutilSession::Send(MPInfo info) {
    switch (mState) {
        case CState::RemoteShut:
            return;
        case CState::Disconnect:
            // The reset empties infoQueue, so it must come before this message is queued below.
            ResetSession();
            mState = CState::Connecting;
            for (auto& c : connects) {
                if (!c->channel) CreatChannel(*c);
            }
            [[fallthrough]];
        case CState::Connecting:
            infoQueue.push_back(std::move(info));
            return;
        case CState::Connect:
            SendInfoEx(std::move(info));
            return;
    }
}

void MutilSession::SendInfoEx(MPInfo info) {
    info.nIndex = m_nIndexSend++;
    info.nTime = NowSeconds();
    ConnectsSort(false);
    // A copy of the order, because closing a connection during the loop can sort connects again.
    const std::vector<Connect*> order = [this] {
        std::vector<Connect*> v;
        for (auto& c : connects)
            v.push_back(c.get());
        return v;
    }();
    for (Connect* c : order) {
        // indexCount counts copies sent, not copies queued. With a limit of 2 and only the first
        // of three connections registered, that one sends and the other two each queue a copy;
        // whichever registers first sends the second copy, and SendMessageFun skips the last.
        if (indexCount[info.nIndex] >= curMaxCount) break;
        if (!c->channel) CreatChannel(*c);
        if (c->registered) {
            SendMessageFun(*c, info);
        } else {
            c->infoQueue.push_back(info);
        }
    }
}

void MutilSession::SendMessageFun(Connect& c, const MPInfo& info) {
    int& count = indexCount[info.nIndex];
    if (curMaxCount < 0 || count >= curMaxCount || !c.channel) return;
    if (!InSendRecord(&c)) sendRecordList.push_back(&c);
    c.channel->Send(messagePacker.SerializeTo(info));
    ++count;
    c.netLost.AddSend();
    // Each send pushes the deadline back. OnUpdate tests it for connections outside the heartbeat
    // branch, so without LongConnect a connection closes once nothing has been sent on it for
    // C_ConnectTimeOut.
    c.connectTimer = Now() + C_ConnectTimeOut;
}

void MutilSession::OnRegisterFun(Connect&) {
    if (mState != CState::Connecting) return;
    mState = CState::Connect;
    std::deque<MPInfo> waiting;
    // Indexes are assigned as this queue is drained, so the waiting messages are numbered in the
    // order they were passed to Send.
    waiting.swap(infoQueue);
    for (auto& info : waiting)
        SendInfoEx(std::move(info));
}

bool MutilSession::InSendRecord(const Connect* c) const {
    return std::find(sendRecordList.begin(), sendRecordList.end(), c) != sendRecordList.end();
}

// Ranks registered before unregistered, then recorded senders before others, then lower delay,
// then lower loss rate. A registered connection with delay 200 therefore comes before an
// unregistered one with delay 20.
bool MutilSession::Better(const Connect* a, const Connect* b) const {
    if (a->registered != b->registered) return a->registered;
    const bool ra = InSendRecord(a), rb = InSendRecord(b);
    if (ra != rb) return ra;
    if (a->netSpeed.delay != b->netSpeed.delay) return a->netSpeed.delay < b->netSpeed.delay;
    return a->netLost.Rate() < b->netLost.Rate();
}

// Unless forced, does nothing until sortTimer has passed. At most two recorded senders keep their
// advantage when connects is sorted, and the record is then cleared so that the next period starts
// afresh.
void MutilSession::ConnectsSort(bool force) {
    const float now = Now();
    if (!force && now < sortTimer) return;
    sortTimer = now + 60;
    auto better = [this](const Connect* a, const Connect* b) { return Better(a, b); };
    std::stable_sort(sendRecordList.begin(), sendRecordList.end(), better);
    if (sendRecordList.size() > 2) sendRecordList.resize(2);
    std::stable_sort(connects.begin(), connects.end(),
                     [&](const auto& a, const auto& b) { return better(a.get(), b.get()); });
    sendRecordList.clear();
}

void MutilSession::CreatChannel(Connect& c) {
    c.channel = Service().ConnectChannel(c.address);
    const int64_t id = c.channel->Id();
    // The callbacks hold the channel id, not the connection, so a call from a channel already
    // taken out of connectDic finds nothing and is ignored.
    c.errorToken =
        c.channel->ErrorCallback.Add([this, id](AChannel&, int code) { OnChannelError(id, code); });
    c.readToken =
        c.channel->ReadCallback.Add([this, id](MemoryStream& s) { OnChannelRead(id, s); });
    c.channel->Start();
    connectDic[id] = &c;
    c.netSpeed.Record();
    const float now = Now();
    c.heart = now + HeartTime;
    c.connectTimer = now + C_RegisterTime;
}

void MutilSession::DropChannel(Connect& c) {
    if (!c.channel) return;
    // Callbacks go first, so that Close cannot report back into this session; moving the channel
    // out also leaves c.channel null while Close runs.
    c.channel->ErrorCallback.Remove(c.errorToken);
    c.channel->ReadCallback.Remove(c.readToken);
    auto channel = std::move(c.channel);
    channel->Close();
}

void MutilSession::OnChannelError(int64_t channelId, int code) {
    auto it = connectDic.find(channelId);
    if (it != connectDic.end()) CloseConnect(*it->second, code);
}

// Sends outside the message numbering: the caller supplies the index, and neither indexCount nor
// sendRecordList changes.
void MutilSession::SendDirect(Connect& c, int mainId, int subId, uint32_t index,
                              std::vector<uint8_t> body) {
    if (!c.channel) return;
    const int64_t size = static_cast<int64_t>(body.size());
    MPInfo info(std::move(body), size, mainId, subId, NowSeconds(), index, 0);
    c.channel->Send(messagePacker.SerializeTo(info));
}

void MutilSession::OnChannelRead(int64_t channelId, MemoryStream& stream) {
    auto it = connectDic.find(channelId);
    if (it == connectDic.end()) {
        XDebug::Log("OnReadCallback No Connect:" + std::to_string(channelId), LogHelper::Net);
        return;
    }
    Connect& c = *it->second;
    MPInfo info = messagePacker.DeserializeFrom(stream);
    const int type = static_cast<int>(ScocketType());
    using GM = GatewayMessage;
    // Gateway commands are handled here and do not reach the receiver, so their indexes do not
    // disturb its sequence. Failures and closes reported by the commands ending in 3 affect this
    // connection alone, while those ending in 2 end the whole session.
    if (info.mainId == GM::MDM_GW_GatewayServer) {
        switch (info.subId) {
            case GM::SUB_GW_S_ResultBind3:
                OnBind(c, info);
                break;
            case GM::SUB_GW_S_ResultBind2: {
                const auto r = Decode<CMD_GW_S_ResultBind2>(info);
                if (r->eError != GatewayErrorType::GatewayErrorType_Success) {
                    XDebug::LogFormat(LogHelper::Net, "OnSUB_GW_S_ResultBind2:{0},{1},{2}", type,
                                      c.id, static_cast<int>(r->eError));
                    CloseAll(MessageError::RemoteShut);
                }
                break;
            }
            case GM::SUB_GW_S_ResultRegister3: {
                const auto r = Decode<CMD_GW_S_ResultRegister3>(info);
                if (r->eResult != GatewayErrorType::GatewayErrorType_Success) {
                    XDebug::LogFormat(LogHelper::Net, "OnSUB_GW_S_ResultRegister3:{0},{1},{2}",
                                      type, c.id, static_cast<int>(r->eResult));
                    CloseConnect(c, MessageError::GatewayClose_RegisterFail3);
                }
                break;
            }
            case GM::SUB_GW_S_ResultRegister2: {
                const auto r = Decode<CMD_GW_S_ResultRegister2>(info);
                if (r->eResult != GatewayErrorType::GatewayErrorType_Success) {
                    if (r->eResult == GatewayErrorType::GatewayErrorType_IPUnsame) {
                        XDebug::LogError("串流到其他玩家的通信通道上了!", LogHelper::Net);
                    }
                    CloseAll(MessageError::GatewayClose_RegisterFail2);
                }
                break;
            }
            case GM::SUB_GW_S_CloseConnect3: {
                const int code = CloseCode(Decode<CMD_GW_S_CloseConnect3>(info)->eReason);
                XDebug::LogFormat(LogHelper::Net, "OnSUB_GW_S_CloseConnect3:{0},{1},{2}", type,
                                  c.id, code);
                CloseConnect(c, code);
                break;
            }
            case GM::SUB_GW_S_CloseConnect2:
                GoRemoteShut(c, CloseCode(Decode<CMD_GW_S_CloseConnect2>(info)->eReason));
                break;
            case GM::SUB_GW_S_HeartGateway2:
                c.netSpeed.End();
                // The maximum means that no heartbeat answer is awaited.
                c.heartTimer_rc = std::numeric_limits<float>::max();
                break;
            default:
                break;
        }
        return;
    }
    if (info.mainId == GM::MDM_KN_COMMAND) {
        if (info.subId == GM::SUB_KN_DETECT_SOCKET && c.channel && c.registered) {
            MPInfo answer({}, 0, GM::MDM_KN_COMMAND, GM::SUB_KN_DETECT_SOCKET, 0, 0, 0);
            c.channel->Send(messagePacker.SerializeTo(answer));
        }
        return;
    }
    // Copies of one message share its index, so the first to arrive is kept and the rest are
    // dropped.
    received.Receive(std::move(info), [this](MPInfo& message) {
        messageDispatch->MessageDispatch(&message, ScocketType());
    });
}

void MutilSession::OnBind(Connect& c, const MPInfo& info) {
    const auto r = Decode<CMD_GW_S_ResultBind3>(info);
    if (r->eError != GatewayErrorType::GatewayErrorType_Success) {
        XDebug::LogFormat(LogHelper::Net, "OnSUB_GW_S_ResultBind3:{0},{1},{2}",
                          static_cast<int>(ScocketType()), c.id, static_cast<int>(r->eError));
        CloseConnect(c, MessageError::RemoteShut);
        return;
    }
    if (m_nKeyRegister.nIDSocketGateway3 == 0) {
        // The first connection bound in a session defines the key.
        m_nKeyRegister.nIDSocketGateway3 = r->nIDSocketGateway3;
        m_nKeyRegister.nIDSocketClient = r->nIDSocketClient;
        XDebug::LogFormat(LogHelper::Net, "m_nKeyRegister:{0},{1},{2}",
                          m_nKeyRegister.nIDSocketGateway3, m_nKeyRegister.nIDSocketClient,
                          m_nKeyRegister.nIDGateway3);
    }
    // The other two parts of the key are shared by the session's connections; this one changes to
    // the gateway being registered.
    m_nKeyRegister.nIDGateway3 = c.id;
    CMD_GW_C_Register2 reg;
    reg.nKey = ClientConnectKey(m_nKeyRegister.nIDSocketGateway3, m_nKeyRegister.nIDSocketClient,
                                m_nKeyRegister.nIDGateway3);
    // Sent before registered is set, so that the registration goes out ahead of the messages
    // released below.
    if (auto body = reg.ByteArray()) {
        SendDirect(c, GatewayMessage::MDM_GW_GatewayServer, GatewayMessage::SUB_GW_C_Register2,
                   GatewayMessage::SUB_GW_C_Register2, std::move(*body));
    }
    c.netSpeed.End();
    c.registered = true;
    OnRegisterFun(c);
    std::deque<MPInfo> waiting;
    // Swapped out because closing the connection clears its queue. SendMessageFun checks the count
    // again and skips messages that have had enough copies by now.
    waiting.swap(c.infoQueue);
    for (const auto& queued : waiting)
        SendMessageFun(c, queued);
}

void MutilSession::OnUpdate() {
    if (mState == CState::Disconnect) return;
    const float now = Now();
    // CloseConnect can reorder connects, so the loop runs over a copy.
    std::vector<Connect*> order;
    for (auto& c : connects)
        order.push_back(c.get());
    for (Connect* c : order) {
        if (!c->channel) {
            if (LongConnect() && mState == CState::Connect && now > c->reconnectTimer) {
                CreatChannel(*c);
            }
        } else if (LongConnect() && c->registered && mState == CState::Connect) {
            // The answer deadline is tested before the next beat. With a HeartTime of 10, a beat
            // at 100 sets both to 110; an answer in between lifts the deadline and the next beat
            // goes out after 110, otherwise the connection is closed then.
            if (now > c->heartTimer_rc) {
                CloseConnect(*c, MessageError::HeartTimeOut);
                // Lifted so that a reconnected channel does not inherit the expired deadline.
                c->heartTimer_rc = std::numeric_limits<float>::max();
            } else if (now > c->heart) {
                SendDirect(*c, GatewayMessage::MDM_GW_GatewayServer,
                           GatewayMessage::SUB_GW_C_HeartGateway2,
                           GatewayMessage::SUB_GW_C_HeartGateway2);
                c->netLost.AddSend();
                c->netSpeed.Record();
                c->heart = now + HeartTime;
                c->heartTimer_rc = now + HeartTime;
            }
        } else if (now > c->connectTimer) {
            // Reached by channels not yet registered, sessions without LongConnect, and
            // connections waiting out a remote shutdown.
            CloseConnect(*c, MessageError::TimeOut);
        }
    }
}

// Leaves connectDic alone, so each caller must take the entry out itself. Messages waiting for
// this connection are dropped. A heartbeat timeout counts as a loss; RemoteShut, TimeOut and the
// -1 used for deliberate closing do not.
void MutilSession::CloseChannelOf(Connect& c, int e) {
    DropChannel(c);
    c.registered = false;
    c.infoQueue.clear();
    if (e != MessageError::RemoteShut && e != MessageError::TimeOut && e != -1) {
        c.netLost.AddLost();
    }
    c.reconnectTimer = Now() + C_ReconnectTime;
}

void MutilSession::CloseConnect(Connect& c, int e) {
    if (c.channel) connectDic.erase(c.channel->Id());
    XDebug::LogFormat(LogHelper::Net, "MutilSessionCloseConnect:{0},{1},{2},{3}", c.id,
                      c.netSpeed.delay, c.netLost.Rate(), e);
    CloseChannelOf(c, e);
    // Losing the last channel ends the session, and the next Send starts a new one; with
    // LongConnect, the error of that last channel is reported.
    if (connectDic.empty()) {
        mState = CState::Disconnect;
        sendRecordList.clear();
        if (LongConnect()) OnError(e);
    } else if (InSendRecord(&c)) {
        std::erase(sendRecordList, &c);
        ConnectsSort(true);
    }
}

void MutilSession::Close() {
    for (auto& c : connects)
        CloseChannelOf(*c, -1);
    connectDic.clear();
    mState = CState::Disconnect;
    sendRecordList.clear();
}

void MutilSession::CloseAll(int e) {
    Close();
    if (LongConnect()) OnError(e);
}

void MutilSession::GoRemoteShut(Connect& c, int code) {
    if (mState == CState::RemoteShut) return;
    // Set first, so that Send drops new messages and a second notice returns above.
    mState = CState::RemoteShut;
    const float now = Now();
    std::vector<Connect*> order;
    for (auto& o : connects)
        order.push_back(o.get());
    for (Connect* o : order) {
        if (o == &c || !o->channel) continue;
        if (o->registered) {
            // A registered connection stays open for C_ShutWaitTime, during which it can still
            // receive; OnUpdate then closes it.
            o->connectTimer = now + C_ShutWaitTime;
        } else {
            CloseConnect(*o, code);
        }
    }
    // Closed last: while it is still in connectDic, closing the others cannot make the session
    // disconnected.
    CloseConnect(c, code);
}

// Reasons 0 to 2 map to 300002, 300003 and 300004; 3 and above give 300005.
int MutilSession::CloseCode(CloseConnectReason reason) {
    const int r = static_cast<int>(reason);
    return r <= 2 ? MessageError::GatewayClose_ServerClose3 + r
                  : MessageError::GatewayClose_OtherException;
}

}  // namespace LumBasic::Net
