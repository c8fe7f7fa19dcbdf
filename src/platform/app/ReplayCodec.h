#pragma once
// The byte encoding of replay records: unsigned and zigzag varints, raw float bits,
// length-prefixed texts, and the CRC-32 of the checksum records.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/app/ReplayData.h"

namespace platform {

class ReplayCodec {
public:
    static void PutVarint(std::vector<uint8_t>& out, uint64_t v);
    static void PutSigned(std::vector<uint8_t>& out, int64_t v);
    static void PutFloat(std::vector<uint8_t>& out, float v);
    static void PutU32(std::vector<uint8_t>& out, uint32_t v);
    static void PutText(std::vector<uint8_t>& out, const std::string& s,
                        size_t limit = replay::kMaxText);

    // Reads from `data` at `pos`, advancing it; false when the bytes run out, or with `bad`
    // set when they cannot be a record (a varint over 10 bytes, a text over kMaxText).
    struct Cursor {
        const uint8_t* data;
        size_t size;
        size_t pos = 0;
        bool bad = false;
        bool Byte(uint8_t& v);
        bool Varint(uint64_t& v);
        bool Signed(int64_t& v);
        bool Float(float& v);
        bool U32(uint32_t& v);
        bool Text(std::string& s, size_t limit = replay::kMaxText);
    };

    static uint32_t Crc32(const uint8_t* data, size_t size, uint32_t crc = 0);
};

}  // namespace platform
