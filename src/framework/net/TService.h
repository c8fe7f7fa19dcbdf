#pragma once
// Owns the TCP channels by id, starts the sends of channels that have just connected (a
// connected channel writes as it is given frames) and removes them on error or close. Client mode
// by default; the listening constructor also accepts connections.
#include <memory>
#include <unordered_map>
#include <unordered_set>

#include "framework/net/AService.h"

namespace platform {
class TcpListener;
class TcpSocket;
}  // namespace platform

namespace LumBasic::Net {

class TChannel;

class TService : public AService {
public:
    TService();
    // Listens on the end point (port 0 picks a free port, see LocalEndPoint). Throws
    // std::runtime_error when the address cannot be bound.
    TService(const platform::IPEndPoint& ipEndPoint, std::function<void(AChannel&)> acceptCallback);
    ~TService() override;

    std::shared_ptr<AChannel> GetChannel(int64_t id) override;
    std::shared_ptr<AChannel> ConnectChannel(const platform::IPEndPoint& ipEndPoint) override;
    // Null when the address does not parse.
    std::shared_ptr<AChannel> ConnectChannel(const platform::DnsEndPoint& endPoint) override;
    std::shared_ptr<AChannel> ConnectChannel(const std::string& address) override;
    void Remove(int64_t id) override;
    void MarkNeedStartSend(int64_t id) override;
    void Update() override;
    // Disposes every channel and stops listening; the service can still make channels.
    void Dispose() override;

    platform::IPEndPoint LocalEndPoint() const;
    size_t ChannelCount() const { return idChannels.size(); }

private:
    void AcceptAsync();
    void OnAcceptComplete(int error, std::unique_ptr<platform::TcpSocket> socket);

    std::unordered_map<int64_t, std::shared_ptr<TChannel>> idChannels;
    std::unordered_set<int64_t> needStartSendChannel;
    std::unique_ptr<platform::TcpListener> acceptor;
    // Accept completions reach the main thread only while the service lives.
    std::shared_ptr<TService*> alive;
};

}  // namespace LumBasic::Net
