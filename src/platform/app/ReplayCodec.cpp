/*
 * Turns the numbers and texts of replay records into bytes and back. The Put functions append to a
 * buffer, and a Cursor read such as Varint undoes its Put counterpart, so the two must change
 * together. Every read checks the bytes left before it takes them, which keeps pos at or below
 * size and the subtraction size - pos from wrapping.
 */
#include "platform/app/ReplayCodec.h"

#include <array>
#include <cstring>

namespace platform {

// Seven bits a byte, lowest first, with the top bit set while more follow: 300 becomes 0xAC 0x02.
void ReplayCodec::PutVarint(std::vector<uint8_t>& out, uint64_t v) {
    while (v >= 0x80) {
        out.push_back(static_cast<uint8_t>(v | 0x80));
        v >>= 7;
    }
    out.push_back(static_cast<uint8_t>(v));
}

void ReplayCodec::PutSigned(std::vector<uint8_t>& out, int64_t v) {
    // Zigzag puts the sign in the lowest bit, so small negatives stay short: -1 becomes 1, 1
    // becomes 2, -2 becomes 3.
    PutVarint(out, (static_cast<uint64_t>(v) << 1) ^ static_cast<uint64_t>(v >> 63));
}

void ReplayCodec::PutFloat(std::vector<uint8_t>& out, float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    PutU32(out, bits);
}

void ReplayCodec::PutU32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void ReplayCodec::PutText(std::vector<uint8_t>& out, const std::string& s, size_t limit) {
    size_t n = std::min(s.size(), limit);
    PutVarint(out, n);
    out.insert(out.end(), s.begin(), s.begin() + static_cast<std::ptrdiff_t>(n));
}

bool ReplayCodec::Cursor::Byte(uint8_t& v) {
    if (pos >= size) return false;
    v = data[pos++];
    return true;
}

bool ReplayCodec::Cursor::Varint(uint64_t& v) {
    v = 0;
    // Shifts 0 to 63 make at most ten bytes, enough for 64 bits; a tenth byte that still asks for
    // more is bad.
    for (int shift = 0; shift < 70; shift += 7) {
        uint8_t b;
        if (!Byte(b)) return false;
        v |= static_cast<uint64_t>(b & 0x7F) << shift;
        if (!(b & 0x80)) return true;
    }
    bad = true;
    return false;
}

bool ReplayCodec::Cursor::Signed(int64_t& v) {
    uint64_t u;
    if (!Varint(u)) return false;
    v = static_cast<int64_t>(u >> 1) ^ -static_cast<int64_t>(u & 1);
    return true;
}

bool ReplayCodec::Cursor::U32(uint32_t& v) {
    if (size - pos < 4) return false;
    v = 0;
    for (int i = 0; i < 4; ++i)
        v |= static_cast<uint32_t>(data[pos++]) << (8 * i);
    return true;
}

bool ReplayCodec::Cursor::Float(float& v) {
    uint32_t bits;
    if (!U32(bits)) return false;
    std::memcpy(&v, &bits, sizeof v);
    return true;
}

bool ReplayCodec::Cursor::Text(std::string& s, size_t limit) {
    uint64_t n;
    if (!Varint(n)) return false;
    if (n > limit) {
        bad = true;
        return false;
    }
    if (n > size - pos) return false;
    s.assign(reinterpret_cast<const char*>(data + pos), n);
    pos += n;
    return true;
}

uint32_t ReplayCodec::Crc32(const uint8_t* data, size_t size, uint32_t crc) {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    // Inverting on entry as well as on exit lets a caller pass the last result back in and go on,
    // as ReplayWriter::Flush does piece by piece.
    crc = ~crc;
    for (size_t i = 0; i < size; ++i)
        crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

}  // namespace platform
