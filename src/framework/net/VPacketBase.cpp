/*
 * Moves bytes between a record and a buffer that the caller owns. Reset picks the direction and
 * puts the cursor at 0, Fields then walks the record, and each scalar passes through WriteBytes or
 * ReadBytes, which check the bounds first. Nested records work on the same buffer from their own
 * start. Leaving the buffer throws, while wrong lengths and missing string ends are only logged.
 */
#include "framework/net/VPacketBase.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include <fmt/format.h>

#include "foundation/LogHelper.h"
#include "foundation/XDebug.h"

namespace LumBasic::Net {

void VPacketBase::Reset(std::span<uint8_t> data, int64_t size) {
    _offset = 0;
    writeData_ = data;
    readData_ = {};
    writing_ = true;
    nSize = size;
    // The mask is cleared too, so a hand-written encoder sets it after Reset. The start position
    // is kept for nested records.
    nMask = 0;
}

void VPacketBase::Reset(std::span<const uint8_t> data, int64_t size) {
    _offset = 0;
    readData_ = data;
    writeData_ = {};
    writing_ = false;
    nSize = size;
    nMask = 0;
}

int64_t VPacketBase::ToData(std::span<uint8_t> arrcData, int64_t& size) {
    Reset(arrcData, 0);
    Fields();
    nSize = _offset;
    size = _offset;
    return _offset;
}

int64_t VPacketBase::FromData(std::span<const uint8_t> arrcData, int64_t size) {
    Reset(arrcData, size);
    Fields();
    return _offset;
}

void VPacketBase::OnDeserialize(int64_t length) {
    if (length != _offset) {
        XDebug::LogErrorFormat(LogHelper::Net, "解包出错:{0}（长度不对应）:{1}|{2}", Name(), length,
                               _offset);
    }
}

void VPacketBase::Need(int64_t count) const {
    const size_t limit = writing_ ? writeData_.size() : readData_.size();
    const int64_t at = GOffset();
    // The signs are tested first, since a negative value would turn huge as unsigned. With 8
    // bytes, a count of 4 at position 6 ends at 10 and throws.
    if (at < 0 || count < 0 || static_cast<uint64_t>(at) + count > limit) {
        throw std::out_of_range(
            fmt::format("{0}: {1} bytes at {2} leave a buffer of {3}", Name(), count, at, limit));
    }
}

void VPacketBase::WriteBytes(uint64_t value, int count) {
    Need(count);
    // Lowest byte first: 0x1234 in two bytes becomes 34 12, whatever the byte order of the
    // machine.
    for (int i = 0; i < count; ++i)
        writeData_[AOffset()] = static_cast<uint8_t>(value >> (8 * i));
}

uint64_t VPacketBase::ReadBytes(int count) {
    Need(count);
    const uint8_t* p = readData_.data() + GOffset();
    uint64_t value = 0;
    for (int i = 0; i < count; ++i)
        value |= static_cast<uint64_t>(p[i]) << (8 * i);
    _offset += count;
    return value;
}

bool VPacketBase::CheckLength(size_t actual, int size) const {
    // The array may be longer than asked, not shorter.
    if (size < 0 || actual < static_cast<size_t>(size)) {
        XDebug::LogErrorFormat(LogHelper::Net, "数组实际长度不够:{0},{1},{2}", Name(), actual,
                               size);
        return false;
    }
    return true;
}

void VPacketBase::WriteRecord(VPacketBase& nested) {
    // The nested record counts from its own start: at position 10 it gets start 10, and if it
    // writes 6 bytes this cursor moves on by 6.
    nested.start = GOffset();
    int64_t n = 0;
    if (nested.ToData(writeData_, n) <= 0) XDebug::LogError("DataPacket Error", LogHelper::Net);
    _offset += n;
}

void VPacketBase::ReadRecord(VPacketBase& nested) {
    nested.start = GOffset();
    // The nested record is told how many bytes remain, but sees the whole buffer.
    _offset += nested.FromData(readData_, nSize - _offset);
}

template <typename C>
void VPacketBase::PutText(std::span<const C> text, const char* noEnd) {
    for (C c : text) {
        DataPacket(c);
        if (c == 0) return;
    }
    XDebug::LogError(noEnd, LogHelper::Net);
}

template <typename C>
void VPacketBase::GetText(std::span<C> text, const char* noEnd) {
    // Elements behind the NUL keep their old values. Without a NUL, reading ends at the width of
    // the array.
    for (C& c : text) {
        DataPacketed(c);
        if (c == 0) return;
    }
    XDebug::LogError(noEnd, LogHelper::Net);
}

void VPacketBase::StringPacket(std::span<const char16_t> pcText) {
    PutText(pcText, "StringPacket发现字符串无结尾字符");
}

void VPacketBase::StringPacketed(std::span<char16_t> pcText) {
    GetText(pcText, "StringPacketed发现字符串无结尾字符");
}

void VPacketBase::AStringPacket(std::span<const uint8_t> pcText) {
    PutText(pcText, "AStringPacketed发现字符串无结尾字符");
}

void VPacketBase::AStringPacketed(std::span<uint8_t> pcText) {
    GetText(pcText, "AStringPacketed发现字符串无结尾字符");
}

std::string VPacketBase::Name() const {
    const char* raw = typeid(*this).name();
    int status = 0;
    // The demangled name is allocated with malloc, hence std::free; if demangling fails, the raw
    // name serves.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(raw, nullptr, nullptr, &status), std::free);
    return status == 0 && demangled ? demangled.get() : raw;
}

}  // namespace LumBasic::Net
