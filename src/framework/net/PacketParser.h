#pragma once
// Cuts frames out of the received byte queue and writes frames into the send queue.
// A frame: kind byte, check byte, 16-bit little-endian length (head included), then the
// body, substituted byte by byte through a 256-entry table and checked by a sum.
#include <array>
#include <cstdint>
#include <string>

namespace LumBasic::Common {
struct ByteMap;
}

namespace LumBasic::Net {

class CircularBuffer;
class MemoryStream;

enum class ParserState { PacketSize = 0, PacketBody = 1 };

class PacketParser {
public:
    struct HeadInfo {
        uint8_t cbDataKind = 0;
        uint8_t cbCheckCode = 0;
        uint16_t wPacketSize = 0;
    };

    // Throws when no byte table can be in force (see ByteMapReady).
    PacketParser(CircularBuffer& recvBuffer, CircularBuffer& sendBuffer,
                 MemoryStream& memoryStream);

    // True when a complete, verified body waits in the stream. Throws on a frame length
    // below the head size; the channel then closes.
    bool RecvHandle();
    // The body of the last frame, from index 0; reused for the next frame.
    MemoryStream& GetPacket();
    // Frames the stream's content into the send queue (the stream is left as it was).
    // Throws past 65531 bytes.
    bool SendHandle(MemoryStream& stream);
    void Clear();

    static void MapperBuffer(uint8_t* buffer, int byteSize, HeadInfo& head);
    // False when the checksum does not match.
    static bool UnmapperBuffer(uint8_t* buffer, int byteSize, const HeadInfo& head);

    // The substitution agreed with the gateway servers: a permutation and its inverse,
    // read from the content file TableFile on first need unless UseByteMap gave one (set
    // them through UseByteMap: the codec reads its own copy made there).
    static inline std::array<uint8_t, 256> g_SendByteMap{};
    static inline std::array<uint8_t, 256> g_RecvByteMap{};
    static constexpr const char* TableFile = "Net/ByteMap";

    static void UseByteMap(const Common::ByteMap& map);
    // True when a table is in force; otherwise the reason it could not be read (the
    // content file is tried once).
    static bool ByteMapReady(std::string& error);
    // The table in force, for the log.
    static std::string ByteMapFingerprint();

    MemoryStream& memoryStream;

private:
    // Moves the awaited body from the queue into the stream, restoring it; false when its
    // checksum fails.
    bool TakeBody(int bodyLength);

    CircularBuffer& recvBuffer;
    CircularBuffer& sendBuffer;
    ParserState state = ParserState::PacketSize;
    HeadInfo sendinfo;
    HeadInfo recinfo;
    bool isOK = false;
    // Frames of this connection that passed their checksum; while none has, a failing
    // one points at a peer with another table, which is said once.
    int verifiedFrames = 0;
    bool mismatchTold = false;
};

}  // namespace LumBasic::Net
