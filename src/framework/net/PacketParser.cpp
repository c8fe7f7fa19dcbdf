#include "framework/net/PacketParser.h"

#include <stdexcept>

#include <fmt/format.h>

#include "foundation/LogHelper.h"
#include "foundation/XDebug.h"
#include "framework/net/CircularBuffer.h"
#include "framework/net/Define.h"
#include "framework/net/MemoryStream.h"

namespace LumBasic::Net {

// The gateway servers hold the same table; changing a value breaks every connection.
const std::array<uint8_t, 256> PacketParser::g_SendByteMap = {
    0x88, 0x17, 0x7F, 0x80, 0x24, 0x18, 0xDC, 0x83, 0xBE, 0xF9, 0x78, 0x5E, 0xFA, 0x4A, 0xB6, 0xA9,
    0xDE, 0x9A, 0x70, 0x7C, 0x7B, 0xB0, 0x30, 0xF4, 0xD6, 0x41, 0xE7, 0x63, 0x84, 0xBD, 0xED, 0xA1,
    0x02, 0x1E, 0x81, 0x32, 0xE5, 0x72, 0x38, 0x4F, 0x6A, 0x61, 0xBC, 0xB9, 0xD0, 0xAC, 0x3A, 0x65,
    0x68, 0xB2, 0x40, 0x5D, 0xB7, 0x64, 0x45, 0xC3, 0xCE, 0x26, 0xF5, 0x4E, 0x59, 0x2F, 0x8A, 0x11,
    0xBB, 0x20, 0x5F, 0xB5, 0x3D, 0x89, 0xEC, 0x99, 0xF6, 0x6E, 0x54, 0x73, 0x7E, 0xA8, 0xDA, 0x1D,
    0x82, 0x4D, 0x8E, 0x58, 0xEE, 0xCB, 0x49, 0x5A, 0xD9, 0x48, 0x01, 0x53, 0x6C, 0xD1, 0xC1, 0x8F,
    0x0D, 0x0F, 0x66, 0xFB, 0x6F, 0xDF, 0x56, 0x77, 0x00, 0xE1, 0xA2, 0x33, 0xB1, 0xA3, 0x2D, 0x12,
    0xD4, 0x87, 0x9F, 0x3F, 0x2A, 0x4C, 0xC2, 0xAF, 0x8B, 0x23, 0x3E, 0xE8, 0x98, 0xA7, 0xFD, 0xC0,
    0xAE, 0x91, 0x9B, 0xB3, 0x21, 0xA4, 0xE0, 0x74, 0xFE, 0x55, 0xEA, 0xFF, 0x0A, 0xB8, 0xF7, 0x76,
    0x71, 0x27, 0x57, 0x50, 0x08, 0xBA, 0xC9, 0x69, 0xB4, 0x42, 0xA5, 0x05, 0x47, 0x46, 0x44, 0xF0,
    0x3C, 0x31, 0xD2, 0x43, 0x9D, 0xCD, 0x10, 0x9C, 0x2E, 0xCA, 0x6D, 0x06, 0xC8, 0xCF, 0x04, 0x67,
    0xAA, 0xA6, 0x29, 0xDB, 0xD8, 0x0E, 0xE4, 0x62, 0xDD, 0xA0, 0x94, 0x16, 0x8C, 0xE6, 0xD7, 0xE9,
    0x5B, 0x2C, 0x8D, 0x19, 0x07, 0x03, 0xF8, 0xE3, 0x2B, 0xAB, 0x96, 0x5C, 0x7A, 0xBF, 0x97, 0x14,
    0x93, 0xC7, 0x52, 0xF3, 0x51, 0xFC, 0x7D, 0x79, 0x1C, 0x60, 0xEF, 0x90, 0x85, 0x25, 0x1B, 0x09,
    0xF1, 0x13, 0x37, 0x1F, 0x92, 0x34, 0xEB, 0x0B, 0xCC, 0x3B, 0x15, 0xC5, 0x6B, 0x4B, 0x86, 0x35,
    0xE2, 0x39, 0x95, 0xC6, 0x22, 0xF2, 0x36, 0x28, 0xAD, 0x0C, 0x9E, 0xC4, 0xD5, 0x75, 0xD3, 0x1A};

namespace {

std::array<uint8_t, 256> Inverse(const std::array<uint8_t, 256>& map) {
    std::array<uint8_t, 256> inv{};
    for (int i = 0; i < 256; ++i)
        inv[map[i]] = static_cast<uint8_t>(i);
    return inv;
}

}  // namespace

const std::array<uint8_t, 256> PacketParser::g_RecvByteMap = Inverse(g_SendByteMap);

PacketParser::PacketParser(CircularBuffer& recvBuffer, CircularBuffer& sendBuffer,
                           MemoryStream& memoryStream)
    : memoryStream(memoryStream), recvBuffer(recvBuffer), sendBuffer(sendBuffer) {}

namespace {

// Substitutes the bytes in place, four lanes at a time so that neither the sum nor the
// table lookups wait on each other. `sum` receives the bytes that were in the buffer
// (mapping) or that went into it (restoring).
struct Lanes {
    uint32_t s[4] = {0, 0, 0, 0};
    uint8_t Total() const { return static_cast<uint8_t>(s[0] + s[1] + s[2] + s[3]); }
};

uint8_t MapSum(uint8_t* buffer, int byteSize, const uint8_t* map) {
    Lanes l;
    int i = 0;
    for (; i + 4 <= byteSize; i += 4) {
        for (int k = 0; k < 4; ++k) {
            const uint8_t v = buffer[i + k];
            l.s[k] += v;
            buffer[i + k] = map[v];
        }
    }
    for (; i < byteSize; ++i) {
        l.s[0] += buffer[i];
        buffer[i] = map[buffer[i]];
    }
    return l.Total();
}

uint8_t UnmapSum(uint8_t* buffer, int byteSize, const uint8_t* map) {
    Lanes l;
    int i = 0;
    for (; i + 4 <= byteSize; i += 4) {
        for (int k = 0; k < 4; ++k) {
            const uint8_t v = map[buffer[i + k]];
            l.s[k] += v;
            buffer[i + k] = v;
        }
    }
    for (; i < byteSize; ++i) {
        buffer[i] = map[buffer[i]];
        l.s[0] += buffer[i];
    }
    return l.Total();
}

}  // namespace

void PacketParser::MapperBuffer(uint8_t* buffer, int byteSize, HeadInfo& head) {
    const uint8_t sum = MapSum(buffer, byteSize, g_SendByteMap.data());
    head.cbDataKind |= Define::DK_MAPPED;
    head.cbCheckCode = static_cast<uint8_t>(-sum);
}

bool PacketParser::UnmapperBuffer(uint8_t* buffer, int byteSize, const HeadInfo& head) {
    if ((head.cbDataKind & Define::DK_MAPPED) == 0) return true;
    const uint8_t sum = UnmapSum(buffer, byteSize, g_RecvByteMap.data());
    return static_cast<uint8_t>(head.cbCheckCode + sum) == 0;
}

bool PacketParser::SendHandle(MemoryStream& stream) {
    const size_t length = stream.Length();
    if (length > static_cast<size_t>(Define::MaxFrameBody)) {
        throw std::length_error(fmt::format("send packet too large: {0}", length));
    }
    sendinfo = HeadInfo{0, 0, static_cast<uint16_t>(length + Define::PACKET_TCP_INFO)};
    MapperBuffer(stream.GetBuffer(), static_cast<int>(length), sendinfo);
    const uint8_t head[4] = {sendinfo.cbDataKind, sendinfo.cbCheckCode,
                             static_cast<uint8_t>(sendinfo.wPacketSize & 0xFF),
                             static_cast<uint8_t>(sendinfo.wPacketSize >> 8)};
    sendBuffer.Write(head, 0, 4);
    sendBuffer.Write(stream.GetBuffer(), 0, static_cast<int>(length));
    return true;
}

bool PacketParser::RecvHandle() {
    // A frame dropped for its checksum does not stop the parse: frames behind it in the
    // same read are delivered now, not when the next bytes arrive.
    while (!isOK) {
        if (state == ParserState::PacketSize) {
            if (recvBuffer.Length() < Define::PACKET_TCP_INFO) return false;
            memoryStream.Reserve(Define::PACKET_TCP_INFO);
            uint8_t* head = memoryStream.GetBuffer();
            recvBuffer.Read(head, memoryStream.Capacity(), 0, Define::PACKET_TCP_INFO);
            recinfo.cbDataKind = head[0];
            recinfo.cbCheckCode = head[1];
            const uint16_t size = static_cast<uint16_t>(head[2] | (head[3] << 8));
            if (size < Define::PACKET_TCP_INFO) {
                throw std::runtime_error(fmt::format("recv packet size error: {0}", size));
            }
            recinfo.wPacketSize = static_cast<uint16_t>(size - Define::PACKET_TCP_INFO);
            state = ParserState::PacketBody;
        }
        const int bodyLength = recinfo.wPacketSize;
        if (recvBuffer.Length() < bodyLength) return false;
        memoryStream.SetPosition(0);
        memoryStream.SetLength(bodyLength);
        recvBuffer.Read(memoryStream.GetBuffer(), memoryStream.Capacity(), 0, bodyLength);
        state = ParserState::PacketSize;
        if (UnmapperBuffer(memoryStream.GetBuffer(), bodyLength, recinfo)) {
            isOK = true;
        } else {
            XDebug::LogErrorFormat(LogHelper::Net,
                                   "UnmapperBuffer error cbDataKind:{0} cbCheckCode:{1} "
                                   "wPacketSize{2}",
                                   recinfo.cbDataKind, recinfo.cbCheckCode, bodyLength);
        }
    }
    return true;
}

MemoryStream& PacketParser::GetPacket() {
    isOK = false;
    return memoryStream;
}

void PacketParser::Clear() {
    isOK = false;
    state = ParserState::PacketSize;
}

}  // namespace LumBasic::Net
