#pragma once
// A Protocol Buffers message carried as a message body.
#include <cstdint>
#include <span>

#include <google/protobuf/message_lite.h>

#include "framework/net/Packet.h"

namespace LumBasic::Net {

// The encoding is deterministic, so equal messages give equal bytes.
int64_t WriteProtobuf(const google::protobuf::MessageLite& message, std::span<uint8_t> arrcData);
// False (and logged) when the bytes are not a valid message.
bool MergeProtobuf(google::protobuf::MessageLite& message, std::span<const uint8_t> bytes);

template <typename T>
class PBPacket : public Packet {
public:
    T Value;

    // The bytes go to the start of arrcData, not to a cursor.
    int64_t ToData(std::span<uint8_t> arrcData, int64_t& nSize) override {
        nSize = WriteProtobuf(Value, arrcData);
        return nSize;
    }
    int64_t FromData(std::span<const uint8_t> arrcData, int64_t nSize) override {
        if (nSize < 0 || static_cast<uint64_t>(nSize) > arrcData.size()) nSize = 0;
        return MergeProtobuf(Value, arrcData.first(static_cast<size_t>(nSize))) ? nSize : 0;
    }
};

}  // namespace LumBasic::Net
