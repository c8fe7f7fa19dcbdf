#include "platform/net/TcpSocket.h"

#include "platform/core/WallClockDemand.h"

#include <sys/socket.h>

#include <array>
#include <atomic>
#include <future>
#include <mutex>
#include <vector>

#include <asio/connect.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/post.hpp>

#include "platform/net/IoThread.h"

namespace platform {

namespace {

// End of stream is reported as a zero-byte completion, like the operating system does.
int ErrorNumber(const asio::error_code& ec) {
    if (!ec || ec == asio::error::eof) return 0;
    return ec.value();
}

// An end point that was never set (no address) fails with the parse error.
asio::ip::tcp::endpoint ToAsio(const IPEndPoint& ep, asio::error_code& ec) {
    return {asio::ip::make_address(ep.Address(), ec), ep.Port()};
}

IPEndPoint FromAsio(const asio::ip::tcp::endpoint& ep) {
    return IPEndPoint::Parse(ep.address().to_string(), ep.port()).value_or(IPEndPoint{});
}

}  // namespace

// All socket calls happen on the I/O thread except TrySend, a plain non-blocking send on
// the connected descriptor from the caller's thread (the kernel allows it beside the I/O
// thread's receives; the caller never sends after Close).
struct TcpSocket::Impl {
    Impl() : socket(detail::IoContext()) {}
    // Connected: the caller's sends may use the descriptor.
    void Connected() { descriptor.store(socket.native_handle(), std::memory_order_release); }

    asio::ip::tcp::socket socket;
    std::atomic<int> descriptor{-1};
    std::vector<uint8_t> send;
    mutable std::mutex remoteLock;
    IPEndPoint remote;

    // Receives fill the two buffers in turn; the caller hands them back in order.
    ReceiveHandler onReceive;  // set and called on the I/O thread
    std::array<std::vector<uint8_t>, 2> recv{std::vector<uint8_t>(ReceiveBufferSize),
                                             std::vector<uint8_t>(ReceiveBufferSize)};
    std::mutex receiveLock;
    int nextRecv = 0;          // the buffer the next receive fills
    int heldRecv = 0;          // buffers with the caller
    bool recvParked = false;   // a receive waits for a buffer to come back
    bool recvStopped = false;  // closed: nothing resumes
};

namespace {

// On the I/O thread: one receive into the next buffer, and after it the next receive at
// once while the caller still has a buffer to spare.
void ReceiveNext(const std::shared_ptr<TcpSocket::Impl>& impl) {
    uint8_t* into;
    {
        std::lock_guard lock(impl->receiveLock);
        into = impl->recv[impl->nextRecv].data();
    }
    impl->socket.async_read_some(
        asio::buffer(into, TcpSocket::ReceiveBufferSize),
        [impl, into](const asio::error_code& ec, size_t n) {
            {
                std::lock_guard lock(impl->receiveLock);
                impl->nextRecv ^= 1;
                ++impl->heldRecv;
            }
            impl->onReceive(ErrorNumber(ec), into, ec ? 0 : n);
            if (ec || n == 0) return;
            {
                std::lock_guard lock(impl->receiveLock);
                if (impl->heldRecv == static_cast<int>(impl->recv.size())) {
                    impl->recvParked = true;
                    return;
                }
            }
            ReceiveNext(impl);
        });
}

}  // namespace

TcpSocket::TcpSocket() : impl_(std::make_shared<Impl>()) {}
TcpSocket::TcpSocket(std::shared_ptr<Impl> impl) : impl_(std::move(impl)) {}
TcpSocket::~TcpSocket() {
    Close();
}

void TcpSocket::HoldWallClock() {
    if (!pacing_) {
        pacing_ = true;
        WallClockDemand::Acquire();
    }
}

void TcpSocket::ConnectAsync(const IPEndPoint& remote, ConnectHandler handler) {
    HoldWallClock();
    {
        std::lock_guard lock(impl_->remoteLock);
        impl_->remote = remote;
    }
    asio::post(detail::IoContext(), [impl = impl_, remote, handler = std::move(handler)] {
        asio::error_code ec;
        const auto endpoint = ToAsio(remote, ec);
        if (!ec) impl->socket.open(endpoint.protocol(), ec);
        if (!ec) impl->socket.set_option(asio::ip::tcp::no_delay(true), ec);
        if (ec) {
            handler(ec.value());
            return;
        }
        impl->socket.async_connect(endpoint, [impl, handler](const asio::error_code& e) {
            if (!e) impl->Connected();
            handler(e ? e.value() : 0);
        });
    });
}

void TcpSocket::ConnectAsync(const DnsEndPoint& remote, ConnectHandler handler) {
    HoldWallClock();
    asio::post(detail::IoContext(), [impl = impl_, remote, handler = std::move(handler)] {
        auto resolver = std::make_shared<asio::ip::tcp::resolver>(detail::IoContext());
        resolver->async_resolve(
            remote.host, std::to_string(remote.port),
            [impl, resolver, handler](const asio::error_code& ec,
                                      const asio::ip::tcp::resolver::results_type& results) {
                if (ec || results.empty()) {
                    handler(HostNotFound);
                    return;
                }
                asio::async_connect(
                    impl->socket, results,
                    [impl, handler](const asio::error_code& e, const asio::ip::tcp::endpoint& to) {
                        if (!e) {
                            asio::error_code ignored;
                            impl->socket.set_option(asio::ip::tcp::no_delay(true), ignored);
                            impl->Connected();
                            std::lock_guard lock(impl->remoteLock);
                            impl->remote = FromAsio(to);
                        }
                        handler(e ? e.value() : 0);
                    });
            });
    });
}

void TcpSocket::StartReceive(ReceiveHandler handler) {
    asio::post(detail::IoContext(), [impl = impl_, handler = std::move(handler)]() mutable {
        impl->onReceive = std::move(handler);
        ReceiveNext(impl);
    });
}

void TcpSocket::ReleaseReceive() {
    bool resume;
    {
        std::lock_guard lock(impl_->receiveLock);
        --impl_->heldRecv;
        resume = impl_->recvParked && !impl_->recvStopped;
        impl_->recvParked = false;
    }
    if (resume) asio::post(detail::IoContext(), [impl = impl_] { ReceiveNext(impl); });
}

size_t TcpSocket::TrySend(const uint8_t* data, size_t n) {
    const int fd = impl_->descriptor.load(std::memory_order_acquire);
    if (fd < 0 || n == 0) return 0;
    const ssize_t sent = ::send(fd, data, n, MSG_DONTWAIT | MSG_NOSIGNAL);
    return sent > 0 ? static_cast<size_t>(sent) : 0;
}

void TcpSocket::SendAsync(const uint8_t* data, size_t n, SendHandler handler) {
    // No send is in flight, so the I/O thread does not touch the buffer meanwhile.
    impl_->send.assign(data, data + n);
    asio::post(detail::IoContext(), [impl = impl_, handler = std::move(handler)] {
        impl->socket.async_write_some(asio::buffer(impl->send),
                                      [impl, handler](const asio::error_code& ec, size_t sent) {
                                          handler(ErrorNumber(ec), ec ? 0 : sent);
                                      });
    });
}

void TcpSocket::Close() {
    if (pacing_) {
        pacing_ = false;
        WallClockDemand::Release();
    }
    if (!impl_) return;
    impl_->descriptor.store(-1, std::memory_order_release);
    {
        std::lock_guard lock(impl_->receiveLock);
        impl_->recvStopped = true;
    }
    asio::post(detail::IoContext(), [impl = impl_] {
        asio::error_code ec;
        impl->socket.shutdown(asio::ip::tcp::socket::shutdown_both, ec);
        impl->socket.close(ec);
    });
}

IPEndPoint TcpSocket::RemoteEndPoint() const {
    std::lock_guard lock(impl_->remoteLock);
    return impl_->remote;
}

struct TcpListener::Impl {
    Impl() : acceptor(detail::IoContext()) {}
    asio::ip::tcp::acceptor acceptor;
    mutable std::mutex localLock;
    IPEndPoint local;
};

TcpListener::TcpListener() : impl_(std::make_shared<Impl>()) {}
TcpListener::~TcpListener() {
    Close();
}

int TcpListener::Listen(const IPEndPoint& local, int backlog) {
    // Set up synchronously on the I/O thread so that the caller learns the result and port.
    std::promise<int> done;
    auto result = done.get_future();
    asio::post(detail::IoContext(), [impl = impl_, local, backlog, &done] {
        asio::error_code ec;
        const auto endpoint = ToAsio(local, ec);
        auto& a = impl->acceptor;
        if (!ec) a.open(endpoint.protocol(), ec);
        if (!ec) a.set_option(asio::ip::tcp::acceptor::reuse_address(true), ec);
        if (!ec) a.bind(endpoint, ec);
        if (!ec) a.listen(backlog, ec);
        if (!ec) {
            const auto bound = a.local_endpoint(ec);
            std::lock_guard lock(impl->localLock);
            impl->local = FromAsio(bound);
        }
        if (ec) {
            asio::error_code ignored;
            a.close(ignored);
        }
        done.set_value(ec ? ec.value() : 0);
    });
    return result.get();
}

IPEndPoint TcpListener::LocalEndPoint() const {
    std::lock_guard lock(impl_->localLock);
    return impl_->local;
}

void TcpListener::AcceptAsync(AcceptHandler handler) {
    asio::post(detail::IoContext(), [impl = impl_, handler = std::move(handler)] {
        auto accepted = std::make_shared<TcpSocket::Impl>();
        impl->acceptor.async_accept(
            accepted->socket, [accepted, handler](const asio::error_code& ec) {
                if (ec) {
                    handler(ec.value(), nullptr);
                    return;
                }
                asio::error_code ignored;
                accepted->socket.set_option(asio::ip::tcp::no_delay(true), ignored);
                const auto remote = accepted->socket.remote_endpoint(ignored);
                accepted->remote = FromAsio(remote);
                accepted->Connected();
                handler(0, std::unique_ptr<TcpSocket>(new TcpSocket(accepted)));
            });
    });
}

void TcpListener::Close() {
    if (!impl_) return;
    asio::post(detail::IoContext(), [impl = impl_] {
        asio::error_code ec;
        impl->acceptor.close(ec);
    });
}

}  // namespace platform
