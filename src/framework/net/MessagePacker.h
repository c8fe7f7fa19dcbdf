#pragma once
// The envelope: main id and sub id (16 bits each), time and index (32 bits each), then the
// body. One reusable stream per packer.
#include <memory>

#include "framework/net/IMessagePacker.h"
#include "framework/net/MPInfo.h"

namespace LumBasic::Net {

class MessagePacker : public IMessagePacker<MPInfo> {
public:
    MessagePacker();
    ~MessagePacker() override;

    MemoryStream& SerializeTo(const MPInfo& info) override;
    // Throws std::runtime_error for a stream shorter than the 12-byte command head.
    MPInfo DeserializeFrom(const MemoryStream& stream) override;
    void Dispose() override;

private:
    std::unique_ptr<MemoryStream> stream;
};

}  // namespace LumBasic::Net
