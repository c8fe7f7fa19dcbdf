#pragma once
// A TCP stream socket with asynchronous connect, receive and send. Every completion
// handler runs on the socket I/O thread, never on the caller's thread: the caller hands
// the result over to its own thread. Operations may be started from any one thread (the
// caller's). After Close (or destruction) pending handlers still run, with an error.
// An idle socket costs no trip through the I/O thread: TrySend writes from the caller,
// and receiving keeps itself going on the I/O thread while the caller keeps up.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/net/DnsEndPoint.h"
#include "platform/net/IPEndPoint.h"

namespace platform {

class TcpSocket {
public:
    // error is 0 or the operating system's error number.
    using ConnectHandler = std::function<void(int error)>;
    // n == 0 with error 0: the peer closed the connection. data stays valid until the
    // caller hands it back with ReleaseReceive.
    using ReceiveHandler = std::function<void(int error, const uint8_t* data, size_t n)>;
    using SendHandler = std::function<void(int error, size_t n)>;

    static constexpr size_t ReceiveBufferSize = 16384;
    // The connect handler's error when the host name does not resolve (the number the
    // socket layer of the phones reports for it).
    static constexpr int HostNotFound = 11001;

    TcpSocket();
    ~TcpSocket();
    TcpSocket(const TcpSocket&) = delete;
    TcpSocket& operator=(const TcpSocket&) = delete;

    // Opens the socket with no send coalescing (no-delay) and connects.
    void ConnectAsync(const IPEndPoint& remote, ConnectHandler handler);
    // Resolves the host name on the I/O thread (the lookup itself runs beside it, so no
    // other socket waits), then connects to its addresses, IPv4 or IPv6, in the order the
    // lookup gives them, until one answers. HostNotFound when the name does not resolve.
    void ConnectAsync(const DnsEndPoint& remote, ConnectHandler handler);
    // Receives until the connection ends, up to ReceiveBufferSize bytes at a time: the
    // handler runs once per receive, the last time with an error or n == 0. The socket
    // has two receive buffers; while the caller holds both, receiving pauses (a peer
    // cannot pile data up in this process faster than the caller takes it).
    void StartReceive(ReceiveHandler handler);
    // Hands back the oldest receive's bytes (receives are handed back in order).
    void ReleaseReceive();
    // Sends at once, from the calling thread and without waiting, what the socket takes
    // now; not while a SendAsync is pending. Returns the count taken: less than n when the
    // socket's buffer is full or the send failed, and then a SendAsync of the rest waits
    // for room or reports the failure.
    size_t TrySend(const uint8_t* data, size_t n);
    // Sends some of the bytes once the socket has room; one send at a time. The bytes are
    // copied into the socket's own send buffer, which is reused from send to send.
    void SendAsync(const uint8_t* data, size_t n, SendHandler handler);
    void Close();

    IPEndPoint RemoteEndPoint() const;

    struct Impl;

private:
    friend class TcpListener;
    explicit TcpSocket(std::shared_ptr<Impl> impl);
    std::shared_ptr<Impl> impl_;
    // An outgoing connection holds a headless run to the wall clock until it is closed.
    void HoldWallClock();
    bool pacing_ = false;
};

// A listening socket (IPv4 or IPv6 by the address) with address reuse.
class TcpListener {
public:
    using AcceptHandler = std::function<void(int error, std::unique_ptr<TcpSocket> socket)>;

    TcpListener();
    ~TcpListener();
    TcpListener(const TcpListener&) = delete;
    TcpListener& operator=(const TcpListener&) = delete;

    // 0 or the error number. Port 0 picks a free port; LocalEndPoint tells which.
    int Listen(const IPEndPoint& local, int backlog);
    IPEndPoint LocalEndPoint() const;
    // The handler runs on the I/O thread.
    void AcceptAsync(AcceptHandler handler);
    void Close();

    struct Impl;

private:
    std::shared_ptr<Impl> impl_;
};

}  // namespace platform
