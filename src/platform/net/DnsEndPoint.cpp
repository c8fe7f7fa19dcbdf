/*
 * Parses and prints host-and-port text, trying the host as a numeric address before testing it as
 * a name.
 */
#include "platform/net/DnsEndPoint.h"

#include <cctype>
#include <charconv>

#include "platform/net/IPEndPoint.h"

namespace platform {

bool DnsEndPoint::IsHostName(const std::string& host) {
    if (host.empty() || host.size() > 253 || host.front() == '.' || host.front() == '-')
        return false;
    for (char c : host) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '.') return false;
    }
    // Two dots in a row would mean an empty label, so "a..b" fails; a single trailing dot passes.
    return host.find("..") == std::string::npos;
}

std::optional<DnsEndPoint> DnsEndPoint::Parse(const std::string& text) {
    const auto colon = text.rfind(':');
    if (colon == std::string::npos) return std::nullopt;
    const std::string port = text.substr(colon + 1);
    int value = -1;
    const auto [end, ec] = std::from_chars(port.data(), port.data() + port.size(), value);
    // The end check rejects trailing characters: "80x" parses as 80 but stops at the x.
    if (ec != std::errc() || end != port.data() + port.size() || value < 0 || value > 65535)
        return std::nullopt;
    DnsEndPoint ep{text.substr(0, colon), static_cast<uint16_t>(value)};
    // Must precede the name test, which refuses the colons of IPv6. The host becomes the address's
    // canonical text, without brackets.
    if (const auto ip = IPEndPoint::Parse(ep.host, ep.port)) {
        ep.host = ip->Address();
        return ep;
    }
    if (!IsHostName(ep.host)) return std::nullopt;
    return ep;
}

std::string DnsEndPoint::ToString() const {
    const bool v6 = host.find(':') != std::string::npos;
    return (v6 ? "[" + host + "]" : host) + ":" + std::to_string(port);
}

}  // namespace platform
