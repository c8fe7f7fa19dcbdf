#include "platform/net/TcpSocket.h"

#include "platform/core/WallClockDemand.h"

#include <cstring>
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

// All socket calls happen on the I/O thread; the other thread only posts to it.
struct TcpSocket::Impl {
    Impl() : socket(detail::IoContext()) {}
    asio::ip::tcp::socket socket;
    std::vector<uint8_t> recv = std::vector<uint8_t>(ReceiveBufferSize);
    std::vector<uint8_t> send;
    mutable std::mutex remoteLock;
    IPEndPoint remote;
};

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
        impl->socket.async_connect(
            endpoint, [impl, handler](const asio::error_code& e) { handler(e ? e.value() : 0); });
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
                            std::lock_guard lock(impl->remoteLock);
                            impl->remote = FromAsio(to);
                        }
                        handler(e ? e.value() : 0);
                    });
            });
    });
}

void TcpSocket::ReceiveAsync(ReceiveHandler handler) {
    asio::post(detail::IoContext(), [impl = impl_, handler = std::move(handler)] {
        impl->socket.async_read_some(asio::buffer(impl->recv),
                                     [impl, handler](const asio::error_code& ec, size_t n) {
                                         handler(ErrorNumber(ec), impl->recv.data(), ec ? 0 : n);
                                     });
    });
}

void TcpSocket::SendAsync(const uint8_t* data, size_t n, SendHandler handler) {
    std::vector<uint8_t> bytes(data, data + n);
    asio::post(detail::IoContext(), [impl = impl_, bytes = std::move(bytes),
                                     handler = std::move(handler)]() mutable {
        impl->send = std::move(bytes);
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
