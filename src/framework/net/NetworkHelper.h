#pragma once
#include <optional>
#include <string>

#include "platform/net/IPEndPoint.h"

namespace LumBasic::Net {

class NetworkHelper {
public:
    // Numeric addresses only; empty when host or port do not parse.
    static std::optional<platform::IPEndPoint> ToIPEndPoint(const std::string& host, int port);
    // "host:port", split at the last colon (so "::1:9000" is host ::1, port 9000).
    static std::optional<platform::IPEndPoint> ToIPEndPoint(const std::string& address);
};

}  // namespace LumBasic::Net
