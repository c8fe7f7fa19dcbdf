#pragma once
// A session over one channel. A heart-beat time above 0 makes it a long connection with
// heartbeats and error reports; otherwise it is short and closes 10 seconds after its last
// send.
#include <limits>
#include <memory>
#include <optional>
#include <string>

#include "framework/net/InOrderReceiver.h"
#include "framework/net/Session.h"
#include "platform/net/DnsEndPoint.h"

namespace LumBasic::Net {

class AChannel;
class IMessageDispatch;
class MemoryStream;

class SingleSession : public Session {
public:
    static constexpr float ShortIdleTime = 10.0f;

    SingleSession(enSocketType type, AService& service, IMessageDispatch& messageDispatch,
                  float heartTime);
    ~SingleSession() override;

    bool IsConnect() const override { return channel != nullptr; }
    bool LongConnect() const { return HeartTime > 0; }
    void Send(MPInfo info) override;
    void Close() override;
    void OnUpdate() override;
    // A platform::IPEndPoint or platform::DnsEndPoint; anything else clears the address.
    void SetAddress(const std::any& address) override;
    // "host:port", the host a name or a numeric address; a text that does not parse is
    // logged and clears the address.
    void SetAddress(const std::string& address);
    void SetAddress(const std::string& host, const std::string& port);

    const std::optional<platform::DnsEndPoint>& Address() const { return address; }

    const float HeartTime;

private:
    void ConnectChannel();
    void DropChannel();
    void OnChannelError(int code);
    void OnChannelRead(MemoryStream& stream);

    std::shared_ptr<AChannel> channel;
    std::optional<platform::DnsEndPoint> address;
    IMessageDispatch* messageDispatch;
    float heartTimer = -1;
    float connectTimer = -1;
    float heartTimer_rc = std::numeric_limits<float>::max();
    InOrderReceiver received;
    uint32_t m_nIndexSend = 1;
    std::optional<MPInfo> heartInfo;
    int errorToken = 0;
    int readToken = 0;
};

}  // namespace LumBasic::Net
