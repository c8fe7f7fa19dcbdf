/*
 * Keeps a table of channels by id, fills it from outgoing connects and accepted sockets, and
 * empties it through Remove, which also disposes the channel. Channels mark themselves when they
 * are connected, and Update, which the owner has to call regularly, starts their sends. Accepting
 * is a chain in which each completion asks for the next connection.
 */
#include "framework/net/TService.h"

#include <stdexcept>
#include <vector>

#include <fmt/format.h>

#include "foundation/LogHelper.h"
#include "foundation/XDebug.h"
#include "framework/net/OneThreadSynchronizationContext.h"
#include "framework/net/TChannel.h"
#include "platform/net/TcpSocket.h"

namespace LumBasic::Net {

// Accept completions hold only a weak pointer to this cell, so resetting it in the destructor cuts
// them off.
TService::TService() : alive(std::make_shared<TService*>(this)) {}

TService::TService(const platform::IPEndPoint& ipEndPoint,
                   std::function<void(AChannel&)> acceptCallback)
    : TService() {
    OneThreadSynchronizationContext::Instance();
    if (acceptCallback) AcceptCallback.Add(std::move(acceptCallback));
    acceptor = std::make_unique<platform::TcpListener>();
    if (const int error = acceptor->Listen(ipEndPoint, 1000); error != 0) {
        // The delegated constructor has finished, so the throw below runs the destructor, whose
        // Dispose must find no half-opened listener.
        acceptor.reset();
        throw std::runtime_error(
            fmt::format("cannot listen on {0}: error {1}", ipEndPoint.ToString(), error));
    }
    AcceptAsync();
}

TService::~TService() {
    Dispose();
    alive.reset();
}

void TService::AcceptAsync() {
    std::weak_ptr<TService*> weak = alive;
    acceptor->AcceptAsync([weak](int error, std::unique_ptr<platform::TcpSocket> socket) {
        // std::function needs a copyable callable: the socket travels in a shared_ptr.
        auto held = std::make_shared<std::unique_ptr<platform::TcpSocket>>(std::move(socket));
        // The completion is handed to the main thread, where the channel table is used.
        OneThreadSynchronizationContext::Instance().Post([weak, error, held] {
            if (auto self = weak.lock()) (*self)->OnAcceptComplete(error, std::move(*held));
        });
    });
}

void TService::OnAcceptComplete(int error, std::unique_ptr<platform::TcpSocket> socket) {
    // After Dispose a connection that was still on its way is dropped along with its socket.
    if (!acceptor) return;
    if (error != 0) {
        XDebug::LogErrorFormat(LogHelper::Net, "accept error {0}", error);
    } else {
        auto channel = std::make_shared<TChannel>(*this, std::move(socket));
        // Registered before the handlers run, so they can already start, look up or remove the
        // channel by its id.
        idChannels[channel->Id()] = channel;
        try {
            OnAccept(*channel);
        } catch (const std::exception& e) {
            // A failing handler costs neither the service nor the next connections.
            XDebug::LogError(e.what(), LogHelper::Net);
        }
    }
    // Tested again because an accept handler may have disposed the service.
    if (acceptor) AcceptAsync();
}

platform::IPEndPoint TService::LocalEndPoint() const {
    return acceptor ? acceptor->LocalEndPoint() : platform::IPEndPoint{};
}

std::shared_ptr<AChannel> TService::GetChannel(int64_t id) {
    auto it = idChannels.find(id);
    return it == idChannels.end() ? nullptr : it->second;
}

std::shared_ptr<AChannel> TService::ConnectChannel(const platform::IPEndPoint& ipEndPoint) {
    auto channel = std::make_shared<TChannel>(*this, ipEndPoint);
    idChannels[channel->Id()] = channel;
    return channel;
}

std::shared_ptr<AChannel> TService::ConnectChannel(const platform::DnsEndPoint& endPoint) {
    // A numeric address needs no name lookup and takes the other overload.
    if (auto ip = platform::IPEndPoint::Parse(endPoint.host, endPoint.port))
        return ConnectChannel(*ip);
    auto channel = std::make_shared<TChannel>(*this, endPoint);
    idChannels[channel->Id()] = channel;
    return channel;
}

std::shared_ptr<AChannel> TService::ConnectChannel(const std::string& address) {
    // Stored like every other channel, so that Update drives its sends.
    const auto ep = platform::DnsEndPoint::Parse(address);
    if (!ep) {
        XDebug::LogError("ConnectChannel bad address: " + address, LogHelper::Net);
        return nullptr;
    }
    return ConnectChannel(*ep);
}

void TService::Remove(int64_t id) {
    auto it = idChannels.find(id);
    if (it == idChannels.end()) return;
    // The entry is gone before Dispose runs, so a nested Remove for the same id finds nothing; the
    // local pointer keeps the channel alive meanwhile.
    auto channel = std::move(it->second);
    idChannels.erase(it);
    channel->Dispose();
}

void TService::MarkNeedStartSend(int64_t id) {
    needStartSendChannel.insert(id);
}

void TService::Update() {
    std::unordered_set<int64_t> marked;
    // Marks made during the loop go into the emptied set and wait for the next Update, so the set
    // being walked never changes.
    marked.swap(needStartSendChannel);
    for (int64_t id : marked) {
        auto it = idChannels.find(id);
        // The channel may have been removed since it was marked.
        if (it == idChannels.end()) continue;
        // StartSend can remove the channel from the table when it is closing or fails, so a
        // reference is held here.
        auto channel = it->second;
        if (!channel->IsSending()) channel->StartSend();
    }
}

void TService::Dispose() {
    // Remove erases from the table, which would break a loop over it; the ids are copied first.
    std::vector<int64_t> ids;
    ids.reserve(idChannels.size());
    for (auto& [id, channel] : idChannels)
        ids.push_back(id);
    for (int64_t id : ids)
        Remove(id);
    idChannels.clear();
    if (acceptor) {
        acceptor->Close();
        acceptor.reset();
    }
}

}  // namespace LumBasic::Net
