/*
 * Turns messages into bytes and back. SerializeTo writes the 12-byte head and the body into the
 * packer's one stream, so each call overwrites the result of the last; DeserializeFrom copies the
 * body out and leaves that stream alone. Dispose hands the stream back to the pool, after which
 * SerializeTo throws.
 */
#include "framework/net/MessagePacker.h"

#include <stdexcept>

#include <fmt/format.h>

#include "framework/net/Define.h"
#include "framework/net/MemoryStream.h"
#include "framework/net/MessageResPool.h"
#include "framework/net/TimeHelper.h"

namespace LumBasic::Net {

namespace {

// Lowest byte first whatever the platform: 0x1234 in two bytes is stored as 34 12.
void Put(uint8_t* p, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i)
        p[i] = static_cast<uint8_t>(v >> (8 * i));
}

uint32_t Take(const uint8_t* p, int bytes) {
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i)
        v |= static_cast<uint32_t>(p[i]) << (8 * i);
    return v;
}

}  // namespace

MessagePacker::MessagePacker()
    : stream(MessageResPool::CreatMemoryStream("packer", Define::SOCKET_TCP_BUFFER)) {}

MessagePacker::~MessagePacker() {
    Dispose();
}

MemoryStream& MessagePacker::SerializeTo(const MPInfo& info) {
    if (!stream) throw std::logic_error("MessagePacker used after Dispose");
    stream->SetPosition(0);
    stream->SetLength(0);
    uint8_t head[Define::PACKET_TCP_COMMAND];
    // Only the low 16 bits of each id are sent; Take reads them back unsigned, so -1 arrives as
    // 65535.
    Put(head, static_cast<uint16_t>(info.mainId), 2);
    Put(head + 2, static_cast<uint16_t>(info.subId), 2);
    Put(head + 4, info.nTime, 4);
    Put(head + 8, info.nIndex, 4);
    stream->Write(head, sizeof head);
    if (info.dataSize > 0) stream->Write(info.data.data(), static_cast<size_t>(info.dataSize));
    return *stream;
}

MPInfo MessagePacker::DeserializeFrom(const MemoryStream& in) {
    // A message of exactly 12 bytes is accepted and has an empty body.
    if (in.Length() < static_cast<size_t>(Define::PACKET_TCP_COMMAND)) {
        throw std::runtime_error(
            fmt::format("message shorter than its command head: {0} bytes", in.Length()));
    }
    const uint8_t* p = in.GetBuffer();
    MPInfo info;
    info.mainId = static_cast<int>(Take(p, 2));
    info.subId = static_cast<int>(Take(p + 2, 2));
    info.nTime = Take(p + 4, 4);
    info.nIndex = Take(p + 8, 4);
    info.data.assign(p + Define::PACKET_TCP_COMMAND, p + in.Length());
    info.dataSize = static_cast<int64_t>(info.data.size());
    info.nTimeReceive = static_cast<uint64_t>(TimeHelper::Now(TimeHelper::S2T));
    return info;
}

void MessagePacker::Dispose() {
    // Moving leaves stream null, so the destructor can follow an explicit Dispose without
    // returning it twice.
    MessageResPool::ReleaseMemoryStream(std::move(stream));
}

}  // namespace LumBasic::Net
