/*
 * Runs ToData on a fresh buffer of fixed size; one overload returns it whole with the byte count,
 * the other cuts it to that count.
 */
#include "framework/net/Packet.h"

#include "foundation/LogHelper.h"
#include "foundation/XDebug.h"
#include "framework/net/Define.h"

namespace LumBasic::Net {

std::optional<std::vector<uint8_t>> Packet::ByteArray(int64_t& size) {
    std::vector<uint8_t> buffer(Define::SOCKET_TCP_PACKET);
    size = 0;
    // Zero counts as failure too, so an empty body yields nothing.
    if (ToData(buffer, size) <= 0) {
        XDebug::LogError("data erro", LogHelper::HIGHBIT);
        size = 0;
        return std::nullopt;
    }
    return buffer;
}

std::optional<std::vector<uint8_t>> Packet::ByteArray() {
    int64_t size = 0;
    auto buffer = ByteArray(size);
    if (buffer) buffer->resize(static_cast<size_t>(size));
    return buffer;
}

}  // namespace LumBasic::Net
