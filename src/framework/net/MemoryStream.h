#pragma once
// A growable byte buffer with a length and a read/write position, the unit that the
// framing and envelope layers hand each other.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace LumBasic::Net {

class MemoryStream {
public:
    explicit MemoryStream(size_t capacity = 0) : buffer_(capacity) {}

    uint8_t* GetBuffer() { return buffer_.data(); }
    const uint8_t* GetBuffer() const { return buffer_.data(); }
    size_t Capacity() const { return buffer_.size(); }
    void Reserve(size_t capacity) {
        if (capacity > buffer_.size()) buffer_.resize(capacity);
    }

    size_t Length() const { return length_; }
    // Grows the buffer as needed; a shorter length moves the position back with it.
    void SetLength(size_t length);
    size_t Position() const { return position_; }
    void SetPosition(size_t position) { position_ = position; }

    // Writes at the position, extending the length past its end.
    void Write(const void* data, size_t count);
    void WriteByte(uint8_t value) { Write(&value, 1); }

    std::span<const uint8_t> Data() const { return {buffer_.data(), length_}; }
    std::span<uint8_t> Data() { return {buffer_.data(), length_}; }

    std::string tag;

private:
    std::vector<uint8_t> buffer_;
    size_t length_ = 0;
    size_t position_ = 0;
};

}  // namespace LumBasic::Net
