#pragma once
// The base of everything that travels as a message body.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace LumBasic::Net {

class Packet {
public:
    virtual ~Packet() = default;

    // Writes the body into arrcData; the result and nSize are the bytes written, 0 or less
    // is a failure. Writing past the end of arrcData throws std::out_of_range.
    virtual int64_t ToData(std::span<uint8_t> arrcData, int64_t& nSize) = 0;
    // Reads the body, of which nSize bytes are available; returns the bytes consumed.
    // Reading past the end of arrcData throws std::out_of_range.
    virtual int64_t FromData(std::span<const uint8_t> arrcData, int64_t nSize) = 0;
    virtual void OnDeserialize(int64_t length) { (void)length; }

    // The body in a buffer of Define::SOCKET_TCP_PACKET bytes, of which size are written;
    // empty (and logged) on failure.
    std::optional<std::vector<uint8_t>> ByteArray(int64_t& size);
    // The body, exactly the bytes written.
    std::optional<std::vector<uint8_t>> ByteArray();

    // Decodes a record from data; length -1 means the whole of data.
    template <typename T>
    static std::unique_ptr<T> Deserialize(std::span<const uint8_t> data, int64_t length = -1) {
        auto record = std::make_unique<T>();
        if (length == -1) length = static_cast<int64_t>(data.size());
        record->FromData(data, length);
        record->OnDeserialize(length);
        return record;
    }
};

}  // namespace LumBasic::Net
