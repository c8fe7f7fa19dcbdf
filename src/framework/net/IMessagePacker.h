#pragma once

namespace LumBasic::Net {

class MemoryStream;

template <typename T>
class IMessagePacker {
public:
    virtual ~IMessagePacker() = default;
    // The returned stream belongs to the packer and is valid until the next call.
    virtual MemoryStream& SerializeTo(const T& obj) = 0;
    virtual T DeserializeFrom(const MemoryStream& stream) = 0;
    virtual void Dispose() = 0;
};

}  // namespace LumBasic::Net
