#include "framework/net/PacketParser.h"

#include <stdexcept>

#include <fmt/format.h>

#include "foundation/LogHelper.h"
#include "foundation/XDebug.h"
#include "framework/common/ByteMap.h"
#include "framework/net/CircularBuffer.h"
#include "framework/net/Define.h"
#include "framework/net/MemoryStream.h"

namespace LumBasic::Net {

namespace {

struct TableState {
    bool tried = false;
    bool loaded = false;
    std::string error;
    std::string fingerprint;
};

TableState& tables() {
    static TableState state;
    return state;
}

}  // namespace

void PacketParser::UseByteMap(const Common::ByteMap& map) {
    g_SendByteMap = map.send;
    g_RecvByteMap = map.recv;
    TableState& t = tables();
    t.tried = t.loaded = true;
    t.error.clear();
    t.fingerprint = map.Fingerprint();
}

bool PacketParser::ByteMapReady(std::string& error) {
    TableState& t = tables();
    if (!t.tried) {
        t.tried = true;
        const auto file = Common::ByteMap::ContentFile(TableFile);
        if (auto map = Common::ByteMap::Load(file, t.error)) {
            UseByteMap(*map);
            XDebug::Log("network: byte table " + file.string() + " (" + t.fingerprint + ")",
                        LogHelper::Net);
        }
    }
    error = t.error;
    return t.loaded;
}

std::string PacketParser::ByteMapFingerprint() {
    return tables().fingerprint;
}

PacketParser::PacketParser(CircularBuffer& recvBuffer, CircularBuffer& sendBuffer,
                           MemoryStream& memoryStream)
    : memoryStream(memoryStream), recvBuffer(recvBuffer), sendBuffer(sendBuffer) {
    std::string error;
    if (!ByteMapReady(error)) throw std::runtime_error("no gateway byte table: " + error);
}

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

namespace {

// The static helpers may run before any parser exists.
void EnsureTables() {
    if (tables().loaded) return;
    std::string error;
    PacketParser::ByteMapReady(error);
}

}  // namespace

void PacketParser::MapperBuffer(uint8_t* buffer, int byteSize, HeadInfo& head) {
    EnsureTables();
    const uint8_t sum = MapSum(buffer, byteSize, g_SendByteMap.data());
    head.cbDataKind |= Define::DK_MAPPED;
    head.cbCheckCode = static_cast<uint8_t>(-sum);
}

bool PacketParser::UnmapperBuffer(uint8_t* buffer, int byteSize, const HeadInfo& head) {
    if ((head.cbDataKind & Define::DK_MAPPED) == 0) return true;
    EnsureTables();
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
            ++verifiedFrames;
        } else {
            if (verifiedFrames == 0 && !mismatchTold) {
                mismatchTold = true;
                XDebug::LogError(
                    "the peer's frames fail their checksum from the first one on: "
                    "its byte table does not match ours (" +
                        ByteMapFingerprint() + ", " + TableFile + ")",
                    LogHelper::Net);
            }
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
