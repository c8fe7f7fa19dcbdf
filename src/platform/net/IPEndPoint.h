#pragma once
// A numeric IP address (IPv4 or IPv6) and a port. No name lookup ever happens here.
#include <cstdint>
#include <optional>
#include <string>

namespace platform {

class IPEndPoint {
public:
    IPEndPoint() = default;

    // Empty when host is not a numeric address.
    static std::optional<IPEndPoint> Parse(const std::string& host, uint16_t port);

    const std::string& Address() const { return address_; }
    uint16_t Port() const { return port_; }
    bool IsV6() const { return v6_; }
    // "1.2.3.4:5" or "[::1]:5".
    std::string ToString() const;

    bool operator==(const IPEndPoint& other) const = default;

private:
    std::string address_;  // canonical text form
    uint16_t port_ = 0;
    bool v6_ = false;
};

}  // namespace platform
