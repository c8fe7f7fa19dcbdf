#pragma once
// Recycles the byte queues and memory streams of the channels so that a channel does not
// allocate per message. Main thread only.
#include <memory>
#include <string>

namespace LumBasic::Net {

class CircularBuffer;
class MemoryStream;

class MessageResPool {
public:
    static std::unique_ptr<CircularBuffer> CreatCBuffer();
    static void ReleaseCBuffer(std::unique_ptr<CircularBuffer> buffer);
    // A stream of at least the required capacity, labelled with the tag.
    static std::unique_ptr<MemoryStream> CreatMemoryStream(const std::string& tag,
                                                           size_t requiredSize);
    static void ReleaseMemoryStream(std::unique_ptr<MemoryStream> stream);
};

}  // namespace LumBasic::Net
