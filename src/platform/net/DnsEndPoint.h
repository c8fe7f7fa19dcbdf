#pragma once
// A host by name (or numeric address) and a port: what a connect resolves before it
// connects.
#include <cstdint>
#include <optional>
#include <string>

namespace platform {

struct DnsEndPoint {
    std::string host;
    uint16_t port = 0;

    // "host:port", split at the last colon ("::1:9000" and "[::1]:9000" are host ::1);
    // empty when the port is no number of 0-65535 or the host is neither a numeric
    // address nor a host name (letters, digits, '-' and '.', at most 253 characters).
    static std::optional<DnsEndPoint> Parse(const std::string& text);
    static bool IsHostName(const std::string& host);
    std::string ToString() const;
};

}  // namespace platform
