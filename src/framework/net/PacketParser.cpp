#include "framework/net/PacketParser.h"

#include <stdexcept>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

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

// The sum of the bytes, mod 256. With SSE2 (every x86-64) sixteen bytes are summed per
// instruction, so the checksum costs a small fraction of the substitution beside it.
uint8_t Sum(const uint8_t* bytes, size_t n) {
    uint32_t sum = 0;
    size_t i = 0;
#if defined(__SSE2__)
    __m128i acc = _mm_setzero_si128();
    for (; i + 16 <= n; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i));
        acc = _mm_add_epi64(acc, _mm_sad_epu8(v, _mm_setzero_si128()));
    }
    sum = static_cast<uint32_t>(_mm_cvtsi128_si32(acc) +
                                _mm_cvtsi128_si32(_mm_unpackhi_epi64(acc, acc)));
#endif
    for (; i < n; ++i)
        sum += bytes[i];
    return static_cast<uint8_t>(sum);
}

#if defined(__x86_64__)
// Where the processor has AVX-512 VBMI, 64 bytes are substituted at once: two 128-entry
// lookups (vpermi2b over the table's halves) and the byte's top bit choosing between them.
// Returns the count done; the scalar loop does the rest.
__attribute__((target("avx512f,avx512bw,avx512vbmi"))) size_t SubstituteWide(const uint8_t* from,
                                                                             uint8_t* to, size_t n,
                                                                             const uint8_t* map) {
    const __m512i t0 = _mm512_loadu_si512(map);
    const __m512i t1 = _mm512_loadu_si512(map + 64);
    const __m512i t2 = _mm512_loadu_si512(map + 128);
    const __m512i t3 = _mm512_loadu_si512(map + 192);
    size_t i = 0;
    for (; i + 64 <= n; i += 64) {
        const __m512i x = _mm512_loadu_si512(from + i);
        const __m512i low = _mm512_permutex2var_epi8(t0, x, t1);
        const __m512i high = _mm512_permutex2var_epi8(t2, x, t3);
        _mm512_storeu_si512(to + i, _mm512_mask_blend_epi8(_mm512_movepi8_mask(x), low, high));
    }
    return i;
}

bool WideLookups() {
    static const bool wide = (__builtin_cpu_init(), __builtin_cpu_supports("avx512bw") &&
                                                        __builtin_cpu_supports("avx512vbmi"));
    return wide;
}
#endif

// Substitutes `from` into `to` (the same buffer or another). The scalar loop takes eight
// bytes per round so that no lookup waits on the store before it; it is kept scalar and
// aligned: GCC's vectorizer would assemble the bytes into vector registers by shifts,
// which is slower, and the tight loop ran a third slower in builds where it happened to
// cross a 32-byte boundary.
__attribute__((optimize("no-tree-vectorize"), aligned(64))) void Substitute(const uint8_t* from,
                                                                            uint8_t* to, size_t n,
                                                                            const uint8_t* map) {
    size_t i = 0;
#if defined(__x86_64__)
    if (WideLookups()) i = SubstituteWide(from, to, n, map);
#endif
    for (; i + 8 <= n; i += 8) {
        for (int k = 0; k < 8; ++k)
            to[i + k] = map[from[i + k]];
    }
    for (; i < n; ++i)
        to[i] = map[from[i]];
}

// The checksums are of the plain bytes: those read when mapping, those written when
// restoring.
uint8_t MapSum(const uint8_t* from, uint8_t* to, size_t n, const uint8_t* map) {
    const uint8_t sum = Sum(from, n);
    Substitute(from, to, n, map);
    return sum;
}

uint8_t UnmapSum(const uint8_t* from, uint8_t* to, size_t n, const uint8_t* map) {
    Substitute(from, to, n, map);
    return Sum(to, n);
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
    const uint8_t sum = MapSum(buffer, buffer, byteSize, g_SendByteMap.data());
    head.cbDataKind |= Define::DK_MAPPED;
    head.cbCheckCode = static_cast<uint8_t>(-sum);
}

bool PacketParser::UnmapperBuffer(uint8_t* buffer, int byteSize, const HeadInfo& head) {
    if ((head.cbDataKind & Define::DK_MAPPED) == 0) return true;
    EnsureTables();
    const uint8_t sum = UnmapSum(buffer, buffer, byteSize, g_RecvByteMap.data());
    return static_cast<uint8_t>(head.cbCheckCode + sum) == 0;
}

bool PacketParser::SendHandle(MemoryStream& stream) {
    const size_t length = stream.Length();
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
        sum += MapSum(from + done, part.data(), part.size(), g_SendByteMap.data());
        done += part.size();
    }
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
    for (int done = 0; done < bodyLength;) {
        const auto part = recvBuffer.Take(bodyLength - done);
        check += UnmapSum(part.data(), to + done, part.size(), g_RecvByteMap.data());
        done += static_cast<int>(part.size());
    }
    return check == 0;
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
