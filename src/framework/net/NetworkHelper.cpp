/*
 * Builds IP endpoints from text; the one-string form cuts off the port and leaves the range check
 * to the other.
 */
#include "framework/net/NetworkHelper.h"

#include <charconv>

namespace LumBasic::Net {

std::optional<platform::IPEndPoint> NetworkHelper::ToIPEndPoint(const std::string& host, int port) {
    if (port < 0 || port > 65535) return std::nullopt;
    return platform::IPEndPoint::Parse(host, static_cast<uint16_t>(port));
}

std::optional<platform::IPEndPoint> NetworkHelper::ToIPEndPoint(const std::string& address) {
    const auto colon = address.rfind(':');
    if (colon == std::string::npos) return std::nullopt;
    const std::string port = address.substr(colon + 1);
    int value = -1;
    const auto [end, ec] = std::from_chars(port.data(), port.data() + port.size(), value);
    // The whole port text must be a number: "80x" fails on end, an empty port on ec, while "-1"
    // parses and fails the range check.
    if (ec != std::errc() || end != port.data() + port.size()) return std::nullopt;
    return ToIPEndPoint(address.substr(0, colon), value);
}

}  // namespace LumBasic::Net
