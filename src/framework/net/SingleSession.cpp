/*
 * Runs a session over a channel that the first Send opens and that is forgotten on close or error,
 * so a later Send opens a new one. Bytes read go through the packer and the in-order receiver to
 * the dispatcher. The timers are only looked at in OnUpdate, which has to be called regularly for
 * heartbeats, timeouts and idle closing to happen.
 */
#include "framework/net/SingleSession.h"

#include "foundation/LogHelper.h"
#include "foundation/XDebug.h"
#include "framework/net/AChannel.h"
#include "framework/net/AService.h"
#include "framework/net/IMessageDispatch.h"
#include "framework/net/MessageError.h"
#include "framework/net/TimeHelper.h"

namespace LumBasic::Net {

SingleSession::SingleSession(enSocketType type, AService& service, IMessageDispatch& dispatch,
                             float heartTime)
    : Session(type, service), HeartTime(heartTime), messageDispatch(&dispatch) {}

// A session that goes (replaced in its net manager, or torn down) closes its connection.
SingleSession::~SingleSession() {
    Close();
}

void SingleSession::SetAddress(const std::any& value) {
    if (const auto* ip = std::any_cast<platform::IPEndPoint>(&value))
        address = platform::DnsEndPoint{ip->Address(), ip->Port()};
    else if (const auto* named = std::any_cast<platform::DnsEndPoint>(&value))
        address = *named;
    else
        address.reset();
    // A channel to the former address is of no use now; the next Send connects to the new one.
    if (channel) {
        channel->Close();
        DropChannel();
    }
}

void SingleSession::SetAddress(const std::string& text) {
    const auto ep = platform::DnsEndPoint::Parse(text);
    if (!ep) XDebug::LogError("SetAddress: not an address: " + text, LogHelper::Net);
    SetAddress(ep ? std::any(*ep) : std::any());
}

void SingleSession::SetAddress(const std::string& host, const std::string& port) {
    SetAddress(host + ":" + port);
}

void SingleSession::ConnectChannel() {
    if (!address) return;
    channel = Service().ConnectChannel(*address);
    // The handlers are in place before Start, so no early error or read is missed.
    errorToken = channel->ErrorCallback.Add([this](AChannel&, int code) { OnChannelError(code); });
    readToken = channel->ReadCallback.Add([this](MemoryStream& s) { OnChannelRead(s); });
    channel->Start();
    if (LongConnect()) heartTimer = TimeHelper::RealtimeSinceStartup() + HeartTime;
    // Message numbers count per connection: both directions start afresh with a new channel.
    received.Reset();
    m_nIndexSend = 1;
}

void SingleSession::DropChannel() {
    if (!channel) return;
    // The channel may live on a moment in the service (draining its queue): it must not
    // call back into this session.
    channel->ErrorCallback.Remove(errorToken);
    channel->ReadCallback.Remove(readToken);
    channel.reset();
}

void SingleSession::Send(MPInfo info) {
    if (!channel) ConnectChannel();
    if (!channel) {
        XDebug::LogError("SingleSession has no address, message dropped", LogHelper::Net);
        return;
    }
    if (!LongConnect()) connectTimer = TimeHelper::RealtimeSinceStartup() + ShortIdleTime;
    info.nIndex = m_nIndexSend++;
    channel->Send(messagePacker.SerializeTo(info));
}

void SingleSession::Close() {
    if (!channel) return;
    // The local copy keeps the channel alive past DropChannel, so it can be closed once its
    // handlers are off.
    auto closing = channel;
    DropChannel();
    closing->Close();
}

void SingleSession::OnChannelError(int code) {
    // The channel goes first, so an error handler that calls Send opens a new connection. A short
    // session loses its channel without a report.
    DropChannel();
    if (LongConnect()) OnError(code);
}

void SingleSession::OnChannelRead(MemoryStream& stream) {
    received.Receive(messagePacker.DeserializeFrom(stream), [this](MPInfo& message) {
        if (message.mainId == PlatformMessage::MDM_CS_Platform &&
            message.subId == PlatformMessage::SUB_CS_S_HeartLogic) {
            // A reply lifts the deadline; the message is still dispatched like the others.
            heartTimer_rc = std::numeric_limits<float>::max();
        }
        messageDispatch->MessageDispatch(&message, ScocketType());
    });
}

void SingleSession::OnUpdate() {
    if (!channel) return;
    const float now = TimeHelper::RealtimeSinceStartup();
    if (LongConnect()) {
        // The deadline is tested before the next beat because both fall at the same moment. With
        // HeartTime 5, a beat at 100 sets both to 105: without a reply the first update after 105
        // closes the session, with one it sends the next beat.
        if (now > heartTimer_rc) {
            Close();
            heartTimer_rc = std::numeric_limits<float>::max();
            OnError(MessageError::HeartTimeOut);
        } else if (now > heartTimer) {
            heartTimer = now + HeartTime;
            if (!heartInfo) {
                heartInfo = MPInfo({}, 0, PlatformMessage::MDM_CS_Platform,
                                   PlatformMessage::SUB_CS_C_HeartLogic, 0, 0, 0);
            }
            heartInfo->nTime = static_cast<uint32_t>(TimeHelper::Now(TimeHelper::S2T));
            // Goes to the channel directly, so it takes no number from m_nIndexSend.
            channel->Send(messagePacker.SerializeTo(*heartInfo));
            heartTimer_rc = now + HeartTime;
        }
    } else if (now > connectTimer) {
        Close();
    }
}

}  // namespace LumBasic::Net
