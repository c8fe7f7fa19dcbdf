/*
 * Turns message bodies into frames in the send queue, and frames in the receive queue back into
 * bodies, one at a time. The substitution tables are shared by all parsers, while each parser
 * keeps its own receive state. SendHandle writes head and body, then goes back to fill in the
 * check byte. RecvHandle reads a head, waits until the whole body is queued and has TakeBody
 * restore it into the stream. The caller collects it with GetPacket, which lets the next
 * RecvHandle go on.
 */
#include "framework/net/PacketParser.h"

#include <stdexcept>

#include <fmt/format.h>

#include "foundation/LogHelper.h"
#include "foundation/XDebug.h"
#include "framework/common/ByteMap.h"
#include "framework/net/ByteSubstitution.h"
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
    ByteSubstitution::Table send;
    ByteSubstitution::Table recv;
};

TableState& tables() {
    static TableState state;
    return state;
}

}  // namespace

// Takes effect for every parser at once, including those in the middle of a connection.
void PacketParser::UseByteMap(const Common::ByteMap& map) {
    g_SendByteMap = map.send;
    g_RecvByteMap = map.recv;
    TableState& t = tables();
    // Marking the load as tried too keeps ByteMapReady from later reading the file over this
    // table.
    t.tried = t.loaded = true;
    t.error.clear();
    t.fingerprint = map.Fingerprint();
    t.send = ByteSubstitution::Table(map.send.data());
    t.recv = ByteSubstitution::Table(map.recv.data());
}

bool PacketParser::ByteMapReady(std::string& error) {
    TableState& t = tables();
    if (!t.tried) {
        // Set before loading, so a failed load is not repeated; later calls return the error kept
        // in t.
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
    // MapSum and UnmapSum use the tables without checking them, so no parser may exist before they
    // are loaded.
    if (!ByteMapReady(error)) throw std::runtime_error("no gateway byte table: " + error);
}

namespace {

// The checksums are of the plain bytes: those read when mapping, those written when
// restoring.
uint8_t MapSum(const uint8_t* from, uint8_t* to, size_t n) {
    return ByteSubstitution::SubstituteAndSum(ByteSubstitution::PlainSide::Input, from, to, n,
                                              tables().send);
}

uint8_t UnmapSum(const uint8_t* from, uint8_t* to, size_t n) {
    return ByteSubstitution::SubstituteAndSum(ByteSubstitution::PlainSide::Output, from, to, n,
                                              tables().recv);
}

// The static helpers may run before any parser exists.
void EnsureTables() {
    if (tables().loaded) return;
    std::string error;
    PacketParser::ByteMapReady(error);
}

}  // namespace

void PacketParser::MapperBuffer(uint8_t* buffer, int byteSize, HeadInfo& head) {
    EnsureTables();
    // Source and target are the same buffer, so the sum must come from this pass: afterwards the
    // plain bytes are gone.
    const uint8_t sum = MapSum(buffer, buffer, byteSize);
    head.cbDataKind |= Define::DK_MAPPED;
    // The check byte brings the sum to zero modulo 256: bytes 200 and 100 sum to 44, the check is
    // 212, and 212 + 44 wraps to 0.
    head.cbCheckCode = static_cast<uint8_t>(-sum);
}

bool PacketParser::UnmapperBuffer(uint8_t* buffer, int byteSize, const HeadInfo& head) {
    if ((head.cbDataKind & Define::DK_MAPPED) == 0) return true;
    EnsureTables();
    // The buffer is rewritten even when the check then fails, so the caller has to discard it on
    // false.
    const uint8_t sum = UnmapSum(buffer, buffer, byteSize);
    return static_cast<uint8_t>(head.cbCheckCode + sum) == 0;
}

bool PacketParser::SendHandle(MemoryStream& stream) {
    const size_t length = stream.Length();
    // Tested before anything is appended, so an oversized body leaves the queue untouched. The
    // limit also keeps length plus head within 16 bits.
    if (length > static_cast<size_t>(Define::MaxFrameBody)) {
        throw std::length_error(fmt::format("send packet too large: {0}", length));
    }
    // The body is substituted on its way into the queue's storage, in the same pass as its
    // sum; the check byte, ahead of it in the head, is filled in afterwards.
    sendinfo =
        HeadInfo{Define::DK_MAPPED, 0, static_cast<uint16_t>(length + Define::PACKET_TCP_INFO)};
    const uint8_t head[4] = {sendinfo.cbDataKind, 0,
                             static_cast<uint8_t>(sendinfo.wPacketSize & 0xFF),
                             static_cast<uint8_t>(sendinfo.wPacketSize >> 8)};
    // The head may straddle two pieces of the queue's storage, so the address of its second byte
    // is noted in passing. It is written through after the body's Append calls, which therefore
    // must not move storage already handed out.
    uint8_t* check = nullptr;
    for (int done = 0; done < 4;) {
        for (uint8_t& b : sendBuffer.Append(4 - done)) {
            if (done == 1) check = &b;
            b = head[done++];
        }
    }
    const uint8_t* from = stream.GetBuffer();
    uint8_t sum = 0;
    for (size_t done = 0; done < length;) {
        const auto part = sendBuffer.Append(static_cast<int>(length - done));
        sum += MapSum(from + done, part.data(), part.size());
        done += part.size();
    }
    // Until this byte is stored the queued frame is incomplete, so nothing may be sent from
    // sendBuffer while this method runs.
    sendinfo.cbCheckCode = static_cast<uint8_t>(-sum);
    *check = sendinfo.cbCheckCode;
    return true;
}

bool PacketParser::RecvHandle() {
    // A frame dropped for its checksum does not stop the parse: frames behind it in the
    // same read are delivered now, not when the next bytes arrive.
    while (!isOK) {
        if (state == ParserState::PacketSize) {
            if (recvBuffer.Length() < Define::PACKET_TCP_INFO) return false;
            // The stream's storage serves as scratch space for the head, which overwrites the
            // start of the previous body.
            memoryStream.Reserve(Define::PACKET_TCP_INFO);
            uint8_t* head = memoryStream.GetBuffer();
            recvBuffer.Read(head, memoryStream.Capacity(), 0, Define::PACKET_TCP_INFO);
            recinfo.cbDataKind = head[0];
            recinfo.cbCheckCode = head[1];
            const uint16_t size = static_cast<uint16_t>(head[2] | (head[3] << 8));
            if (size < Define::PACKET_TCP_INFO) {
                throw std::runtime_error(fmt::format("recv packet size error: {0}", size));
            }
            // From here on the field holds the body length alone, unlike in sendinfo: 7 on the
            // wire becomes 3.
            recinfo.wPacketSize = static_cast<uint16_t>(size - Define::PACKET_TCP_INFO);
            // The head has left the queue, so if the body is still short, the next call must
            // resume here and not read a head again.
            state = ParserState::PacketBody;
        }
        const int bodyLength = recinfo.wPacketSize;
        if (recvBuffer.Length() < bodyLength) return false;
        memoryStream.SetPosition(0);
        memoryStream.SetLength(bodyLength);
        // TakeBody consumes the whole body whether or not its sum fits, so the next byte in the
        // queue is the start of a head either way.
        state = ParserState::PacketSize;
        if (TakeBody(bodyLength)) {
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

bool PacketParser::TakeBody(int bodyLength) {
    uint8_t* to = memoryStream.GetBuffer();
    if ((recinfo.cbDataKind & Define::DK_MAPPED) == 0) {
        recvBuffer.Read(to, memoryStream.Capacity(), 0, bodyLength);
        return true;
    }
    // Restored on its way out of the queue, in the same pass as its sum.
    uint8_t check = recinfo.cbCheckCode;
    // A part may be shorter than asked for, so done carries the offset on. An empty body skips the
    // loop and passes only with a check byte of 0, which is what SendHandle writes for it.
    for (int done = 0; done < bodyLength;) {
        const auto part = recvBuffer.Take(bodyLength - done);
        check += UnmapSum(part.data(), to + done, part.size());
        done += static_cast<int>(part.size());
    }
    return check == 0;
}

MemoryStream& PacketParser::GetPacket() {
    // While isOK is set, RecvHandle returns true without touching the stream. Once it is cleared,
    // the next RecvHandle may overwrite the body, so the caller must be done with it by then.
    isOK = false;
    return memoryStream;
}

void PacketParser::Clear() {
    // Neither queue is emptied: bytes left in recvBuffer will be read as the start of a frame, so
    // the rest of a half-read one must be removed separately.
    isOK = false;
    state = ParserState::PacketSize;
}

}  // namespace LumBasic::Net
