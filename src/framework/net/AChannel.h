/*
 * Keeps the state that connections have in common and turns OnRead, OnError and OnConnect into
 * events for subscribers. A derived class supplies the transport through the pure virtual methods
 * and calls the On methods as things happen.
 */
#pragma once
// A connection owned by a service, keyed by a 64-bit id.
#include <cstdint>
#include <memory>

#include "platform/core/Event.h"
#include "platform/net/IPEndPoint.h"

namespace LumBasic::Net {

class AService;
class MemoryStream;

enum class ChannelType { Connect = 0, Accept = 1 };

// shared_from_this() needs a shared_ptr that already owns the channel, so it cannot be used in a
// constructor.
class AChannel : public std::enable_shared_from_this<AChannel> {
public:
    AChannel(AService& service, ChannelType type);
    virtual ~AChannel() = default;
    AChannel(const AChannel&) = delete;
    AChannel& operator=(const AChannel&) = delete;

    ChannelType GetChannelType() const { return channelType; }
    int64_t Id() const { return id; }
    AService& Service() const { return *service; }
    int Error() const { return error; }
    const platform::IPEndPoint& RemoteAddress() const { return remoteAddress; }
    bool IsDisposed() const { return isDisposed; }

    virtual bool IsConnect() const = 0;
    virtual MemoryStream* Stream() = 0;
    virtual void OnRead(MemoryStream& stream) { ReadCallback.Invoke(stream); }
    virtual void OnError(int e);
    virtual void OnConnect() { ConnectCallback.Invoke(*this); }
    virtual void Start() = 0;
    // Throws std::logic_error on a disposed channel.
    virtual void Send(MemoryStream& stream) = 0;
    virtual void Close() = 0;
    virtual void Dispose();

    platform::Event<AChannel&, int> ErrorCallback;
    platform::Event<MemoryStream&> ReadCallback;
    platform::Event<AChannel&> ConnectCallback;

protected:
    platform::IPEndPoint remoteAddress;

private:
    ChannelType channelType;
    int64_t id;
    // Not owned: the service has to outlive its channels, since Service() dereferences this
    // without a check.
    AService* service;
    int error = 0;
    // Private and set only by AChannel::Dispose, so an override must call the base for
    // IsDisposed() to turn true.
    bool isDisposed = false;
};

}  // namespace LumBasic::Net
