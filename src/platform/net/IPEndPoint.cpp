/*
 * Turns numeric address text into an end point and back, with asio doing the parsing.
 */
#include "platform/net/IPEndPoint.h"

#include <asio/ip/address.hpp>

namespace platform {

std::optional<IPEndPoint> IPEndPoint::Parse(const std::string& host, uint16_t port) {
    asio::error_code ec;
    std::string text = host;
    // Brackets come off only as a pair around something; "[]" stays whole and fails to parse.
    if (text.size() > 2 && text.front() == '[' && text.back() == ']') {
        text = text.substr(1, text.size() - 2);
    }
    const asio::ip::address address = asio::ip::make_address(text, ec);
    if (ec) return std::nullopt;
    IPEndPoint ep;
    // Different spellings become equal here: "0:0:0:0:0:0:0:1" is stored as "::1".
    ep.address_ = address.to_string();
    ep.port_ = port;
    ep.v6_ = address.is_v6();
    return ep;
}

std::string IPEndPoint::ToString() const {
    return (v6_ ? "[" + address_ + "]" : address_) + ":" + std::to_string(port_);
}

}  // namespace platform
