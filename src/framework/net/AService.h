/*
 * The interface through which channels are opened, found by id and removed, and through which
 * accepted ones are announced to the subscribers of AcceptCallback.
 */
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/Event.h"
#include "platform/net/DnsEndPoint.h"
#include "platform/net/IPEndPoint.h"

namespace LumBasic::Net {

class AChannel;

class AService {
public:
    virtual ~AService() = default;

    virtual std::shared_ptr<AChannel> GetChannel(int64_t id) = 0;
    virtual std::shared_ptr<AChannel> ConnectChannel(const platform::IPEndPoint& ipEndPoint) = 0;
    // A host name resolves when the channel starts; a numeric address connects directly.
    virtual std::shared_ptr<AChannel> ConnectChannel(const platform::DnsEndPoint& endPoint) = 0;
    virtual std::shared_ptr<AChannel> ConnectChannel(const std::string& address) = 0;
    virtual void Remove(int64_t channelId) = 0;
    virtual void MarkNeedStartSend(int64_t id) = 0;
    virtual void Update() = 0;
    // The base does nothing and leaves IsDisposed as it is; an implementation that relies on the
    // flag sets it itself.
    virtual void Dispose() {}

    void OnAccept(AChannel& channel) { AcceptCallback.Invoke(channel); }

    platform::Event<AChannel&> AcceptCallback;
    bool IsDisposed = false;
};

}  // namespace LumBasic::Net
