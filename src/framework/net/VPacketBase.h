/*
 * Template half of the record codec: the type of a field decides at compile time how it travels,
 * and one Fields list serves writing and reading because Field looks at the current direction.
 * Methods ending in Packet or PacketMask write, those ending in Packeted or PacketMasked read, and
 * the two sides must be called in the same order with the same sizes. They all share one cursor,
 * which counts from the record's start.
 */
#pragma once
// A binary record with a cursor: little-endian scalars, fixed arrays, NUL-terminated
// strings, nested records inline and fields selected by a mask. A record lists its public
// fields, in declaration order, in Fields(); that list is its default encoding in both
// directions. Hand-written encoders override ToData/FromData and call Reset first.
#include <array>
#include <cstdint>
#include <cstring>
#include <span>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "framework/net/Packet.h"

namespace LumBasic::Net {

class VPacketBase;

// T must be a complete type here, so a nested record is defined before the record that holds it.
template <typename T>
inline constexpr bool IsRecord = std::is_base_of_v<VPacketBase, T>;

// Types outside this list, such as char or int8_t, stop the build at the static_assert in
// DataPacket and DataPacketed.
template <typename T>
inline constexpr bool IsScalar =
    std::is_same_v<T, bool> || std::is_same_v<T, char16_t> || std::is_same_v<T, uint8_t> ||
    std::is_same_v<T, int16_t> || std::is_same_v<T, uint16_t> || std::is_same_v<T, int32_t> ||
    std::is_same_v<T, uint32_t> || std::is_same_v<T, int64_t> || std::is_same_v<T, uint64_t> ||
    std::is_same_v<T, float> || std::is_same_v<T, double> || std::is_enum_v<T>;

class VPacketBase : public Packet {
public:
    // The constness of the span picks the direction: a writable span starts writing, a read-only
    // one starts reading.
    void Reset(std::span<uint8_t> data, int64_t size);
    void Reset(std::span<const uint8_t> data, int64_t size);

    int64_t ToData(std::span<uint8_t> arrcData, int64_t& nSize) override;
    int64_t FromData(std::span<const uint8_t> arrcData, int64_t nSize) override;
    void OnDeserialize(int64_t length) override;

    int64_t Offset() const { return _offset; }
    // Moves the cursor without a check; the next read or write tests the position.
    void SetOffset(int64_t offset) { _offset = offset; }

    // Position of this record's first byte in the buffer; set by the parent of a nested
    // record, never reset by the record itself.
    int64_t start = 0;

protected:
    // The default encoding: hands each public field to Field(), in declaration order.
    virtual void Fields() {}

    template <typename T>
    void Field(T& value) {
        if (writing_) {
            Put(value);
        } else {
            Get(value);
        }
    }

    // Gives the position in the buffer and then steps on: with start 10 and _offset 3 it returns
    // 13 and leaves _offset at 4. GOffset returns the same 13 without moving.
    int64_t AOffset() { return start + _offset++; }
    int64_t GOffset() const { return start + _offset; }

    template <typename T>
    void DataPacket(const T& v) {
        if constexpr (IsRecord<T>) {
            // Writing changes the nested record's cursor, buffer and start, so the const has to
            // go.
            WriteRecord(const_cast<T&>(v));
        } else if constexpr (std::is_enum_v<T>) {
            // An enum takes the width of its underlying type, so changing that type changes the
            // format.
            DataPacket(static_cast<std::underlying_type_t<T>>(v));
        } else {
            static_assert(IsScalar<T>, "this type does not travel in a record");
            if constexpr (std::is_same_v<T, bool>) {
                WriteBytes(static_cast<uint64_t>(v ? 1 : 0), 1);
            } else if constexpr (std::is_same_v<T, float>) {
                uint32_t bits;
                // Copies the bit pattern, where a cast would convert the value: 1.0f is 0x3F800000
                // and travels as 00 00 80 3F.
                std::memcpy(&bits, &v, 4);
                WriteBytes(bits, 4);
            } else if constexpr (std::is_same_v<T, double>) {
                uint64_t bits;
                std::memcpy(&bits, &v, 8);
                WriteBytes(bits, 8);
            } else {
                // A negative value is widened with its sign and only its low bytes are written:
                // int16_t -2 goes out as FE FF.
                WriteBytes(static_cast<uint64_t>(v), sizeof(T));
            }
        }
    }

    template <typename T>
    void DataPacketed(T& v) {
        if constexpr (IsRecord<T>) {
            ReadRecord(v);
        } else if constexpr (std::is_enum_v<T>) {
            std::underlying_type_t<T> raw{};
            DataPacketed(raw);
            // The number is not compared with the enumerators, so a record can hold an enum value
            // that has no name.
            v = static_cast<T>(raw);
        } else {
            static_assert(IsScalar<T>, "this type does not travel in a record");
            const uint64_t raw = ReadBytes(std::is_same_v<T, bool> ? 1 : sizeof(T));
            if constexpr (std::is_same_v<T, bool>) {
                // Every byte other than 0 reads as true, though writing produces only 0 and 1.
                v = raw != 0;
            } else if constexpr (std::is_same_v<T, float>) {
                const uint32_t bits = static_cast<uint32_t>(raw);
                std::memcpy(&v, &bits, 4);
            } else if constexpr (std::is_same_v<T, double>) {
                std::memcpy(&v, &raw, 8);
            } else {
                // Cutting to the width of T brings the sign back: FE FF is read as 0xFFFE and
                // becomes -2 in an int16_t.
                v = static_cast<T>(raw);
            }
        }
    }

    // The first size elements of a one-dimensional array; bytes are copied in one block.
    template <typename T>
    void ArrayPacket(std::span<const T> array, int size) {
        // When the array is too short, nothing is written and the cursor stays, instead of a part
        // going out.
        if (!CheckLength(array.size(), size)) return;
        if constexpr (std::is_same_v<T, uint8_t>) {
            // memcpy checks nothing itself, so the whole block is tested beforehand. A negative
            // size has been turned away by CheckLength already.
            Need(size);
            std::memcpy(writeData_.data() + GOffset(), array.data(), size);
            _offset += size;
        } else {
            for (int i = 0; i < size; ++i)
                DataPacket(array[i]);
        }
    }
    template <typename T>
    void ArrayPacketed(std::span<T> array, int size) {
        if (!CheckLength(array.size(), size)) return;
        if constexpr (std::is_same_v<T, uint8_t>) {
            // Throws before the copy, so the array keeps its old content when the buffer is too
            // short.
            Need(size);
            std::memcpy(array.data(), readData_.data() + GOffset(), size);
            _offset += size;
        } else {
            for (int i = 0; i < size; ++i)
                DataPacketed(array[i]);
        }
    }
    // Two dimensions, row by row; size1 = 0 means the rows alone.
    template <typename T, size_t R, size_t C>
    void ArrayPacket(const std::array<std::array<T, C>, R>& array, int size, int size1) {
        if (!CheckLength(R, size) || !CheckLength(C, size1)) return;
        // With size 2 and size1 3 the order is [0][0], [0][1], [0][2], [1][0] and so on; columns
        // beyond size1 are skipped.
        for (int r = 0; r < size; ++r)
            for (int c = 0; c < size1; ++c)
                DataPacket(array[r][c]);
    }
    template <typename T, size_t R, size_t C>
    void ArrayPacketed(std::array<std::array<T, C>, R>& array, int size, int size1) {
        if (!CheckLength(R, size) || !CheckLength(C, size1)) return;
        for (int r = 0; r < size; ++r)
            for (int c = 0; c < size1; ++c)
                DataPacketed(array[r][c]);
    }

    // The field travels when mask and nMask share a bit: with nMask 5, a field of mask 4 is
    // written and one of mask 2 takes no bytes. The reader must have the same nMask set before the
    // first masked field, or all later fields shift.
    template <typename T>
    void DataPacketMask(const T& value, uint32_t mask) {
        if (mask & nMask) DataPacket(value);
    }
    template <typename T>
    void DataPacketMasked(T& value, uint32_t mask) {
        if (mask & nMask) DataPacketed(value);
    }
    template <typename T>
    void ArrayPacketMask(std::span<const T> array, int size, uint32_t mask) {
        if (mask & nMask) ArrayPacket(array, size);
    }
    template <typename T>
    void ArrayPacketMasked(std::span<T> array, int size, uint32_t mask) {
        if (mask & nMask) ArrayPacketed(array, size);
    }

    // Characters up to and including the first NUL, two bytes each.
    void StringPacket(std::span<const char16_t> pcText);
    // The width of the array does not show in the data: "ab" takes 6 bytes, NUL included, in an
    // array of 10 as in one of 100.
    void StringPacketed(std::span<char16_t> pcText);
    // Bytes up to and including the first NUL.
    void AStringPacket(std::span<const uint8_t> pcText);
    void AStringPacketed(std::span<uint8_t> pcText);

    uint32_t nMask = 0;
    // While reading, the size given by the caller; while writing, 0 until ToData stores the
    // finished length.
    int64_t nSize = 0;
    // Counted from start, not from the beginning of the buffer.
    int64_t _offset = 0;

private:
    // Arrays always go at their full declared size, without a count in front. Two levels are
    // unpacked here; a third would reach DataPacket as an array and fail its static_assert.
    template <typename T>
    void Put(T& value) {
        if constexpr (IsStdArray<T>::value) {
            using E = typename T::value_type;
            if constexpr (IsStdArray<E>::value) {
                ArrayPacket(value, static_cast<int>(std::tuple_size_v<T>),
                            static_cast<int>(std::tuple_size_v<E>));
            } else {
                ArrayPacket(std::span<const E>(value), static_cast<int>(value.size()));
            }
        } else {
            DataPacket(value);
        }
    }
    template <typename T>
    void Get(T& value) {
        if constexpr (IsStdArray<T>::value) {
            using E = typename T::value_type;
            if constexpr (IsStdArray<E>::value) {
                ArrayPacketed(value, static_cast<int>(std::tuple_size_v<T>),
                              static_cast<int>(std::tuple_size_v<E>));
            } else {
                // An array of records takes this way too and is read element by element.
                ArrayPacketed(std::span<E>(value), static_cast<int>(value.size()));
            }
        } else {
            DataPacketed(value);
        }
    }

    template <typename T>
    struct IsStdArray : std::false_type {};
    template <typename T, size_t N>
    struct IsStdArray<std::array<T, N>> : std::true_type {};

    // Defined in the .cpp, so these two templates can only be used there, by the four string
    // methods.
    template <typename C>
    void PutText(std::span<const C> text, const char* noEnd);
    template <typename C>
    void GetText(std::span<C> text, const char* noEnd);
    void WriteBytes(uint64_t value, int count);
    uint64_t ReadBytes(int count);
    // Throws when count bytes from the cursor would leave the buffer.
    void Need(int64_t count) const;
    bool CheckLength(size_t actual, int size) const;
    void WriteRecord(VPacketBase& nested);
    void ReadRecord(VPacketBase& nested);
    std::string Name() const;

    // Reset fills one of the two spans and empties the other, with writing_ telling which. They do
    // not own the buffer, so it must outlive the encoding or decoding.
    std::span<uint8_t> writeData_;
    std::span<const uint8_t> readData_;
    bool writing_ = false;
};

}  // namespace LumBasic::Net
