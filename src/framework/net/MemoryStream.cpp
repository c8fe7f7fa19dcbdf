/*
 * Keeps a length and a position over a buffer that only grows.
 */
#include "framework/net/MemoryStream.h"

#include <algorithm>
#include <cstring>

namespace LumBasic::Net {

void MemoryStream::SetLength(size_t length) {
    Reserve(length);
    length_ = length;
    position_ = std::min(position_, length_);
}

void MemoryStream::Write(const void* data, size_t count) {
    if (count == 0) return;
    const size_t end = position_ + count;
    // Doubling keeps small writes from reallocating each time: one byte written at 1000 in a
    // 1000-byte buffer grows it to 2000.
    if (end > buffer_.size()) Reserve(std::max(end, buffer_.size() * 2));
    std::memcpy(buffer_.data() + position_, data, count);
    position_ = end;
    length_ = std::max(length_, end);
}

}  // namespace LumBasic::Net
