#pragma once
// A TCP connection: outgoing envelope streams become frames that are sent chunk by chunk,
// received bytes become frames whose bodies go up through ReadCallback. Socket completions
// come back on the main thread through OneThreadSynchronizationContext. A send on an idle
// connection is written at once from the caller; while a write waits for the peer, later
// frames queue behind it.
#include <memory>
#include <optional>
#include <span>

#include "framework/net/AChannel.h"
#include "platform/net/DnsEndPoint.h"

namespace platform {
class TcpSocket;
}

namespace LumBasic::Net {

class CircularBuffer;
class PacketParser;

class TChannel : public AChannel {
public:
    // A client channel for the address; Start connects.
    TChannel(AService& service, const platform::IPEndPoint& ipEndPoint);
    // A client channel for a host name, resolved when Start connects.
    TChannel(AService& service, const platform::DnsEndPoint& endPoint);
    // A channel over a socket accepted by a listening service; it is connected already.
    TChannel(AService& service, std::unique_ptr<platform::TcpSocket> accepted);
    ~TChannel() override;

    bool IsConnect() const override { return isConnected; }
    MemoryStream* Stream() override { return readStream.get(); }
    void OnError(int e) override;
    void Start() override;
    void Send(MemoryStream& stream) override;
    // Queues bytes that are framed already, as they are (a peer can send damaged frames so).
    void SendFramed(std::span<const uint8_t> frames);
    void Close() override;
    void Dispose() override;

    // Bytes queued for the peer and not yet taken by the socket. A peer that lets more
    // than kMaxQueuedBytes pile up reads too slowly (or not at all): the channel closes
    // with MessageError::SendQueueFull instead of holding its data without end.
    int64_t QueuedBytes() const;
    static constexpr int64_t kMaxQueuedBytes = 4 << 20;

    // Writes the queue until the socket is full (the rest then goes when it has room).
    // Send does it at once; the service does it for a channel that has just connected.
    void StartSend();
    bool IsSending() const { return isSending; }
    bool IsCloseing() const { return isCloseing; }

private:
    void Init();
    void RecvAsync();
    void OnConnectComplete(int error);
    void OnRecvComplete(int error, const uint8_t* data, size_t n);
    void OnSendComplete(int error, size_t sent);
    // The socket took `bytes` from the front of the queue.
    void Sent(size_t bytes);
    std::weak_ptr<TChannel> Weak();
    // False (and the channel closing) when `bytes` more would pass kMaxQueuedBytes.
    bool RoomFor(int64_t bytes);

    std::unique_ptr<platform::TcpSocket> socket;
    std::optional<platform::DnsEndPoint> remoteHost;  // a client channel's host by name
    std::unique_ptr<CircularBuffer> recvBuffer;
    std::unique_ptr<CircularBuffer> sendBuffer;
    // The raw receive buffer belongs to the platform socket, so a receive that completes
    // after disposal never writes into memory that went back to the pool.
    std::unique_ptr<MemoryStream> readStream;
    std::unique_ptr<PacketParser> parser;
    bool isSending = false;  // a write waits on the I/O thread
    bool isRecving = false;
    bool isConnected = false;
    bool isCloseing = false;
};

}  // namespace LumBasic::Net
