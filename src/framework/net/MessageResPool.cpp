/*
 * Keeps idle byte queues and memory streams for reuse. Queues go through an ObjectPool, streams
 * through a plain vector that is searched by capacity. A caller owns what it is given until it
 * moves it back to the matching release function; both release functions accept null and do
 * nothing.
 */
#include "framework/net/MessageResPool.h"

#include <vector>

#include "framework/common/ObjectPool.h"
#include "framework/net/CircularBuffer.h"
#include "framework/net/MemoryStream.h"

namespace LumBasic::Net {

namespace {

// Idle chunks beyond these counts are freed rather than kept.
constexpr int kMaxIdleBuffers = 64;
constexpr size_t kMaxIdleStreams = 64;

Common::ObjectPool<std::unique_ptr<CircularBuffer>>& BufferPool() {
    static Common::ObjectPool<std::unique_ptr<CircularBuffer>> pool = [] {
        Common::ObjectPool<std::unique_ptr<CircularBuffer>> p(
            [](auto done) { done(std::make_unique<CircularBuffer>()); },
            [](std::unique_ptr<CircularBuffer> b) { b->Dispose(); });
        p.SetMaxLimit(kMaxIdleBuffers);
        return p;
    }();
    return pool;
}

std::vector<std::unique_ptr<MemoryStream>>& IdleStreams() {
    static std::vector<std::unique_ptr<MemoryStream>> streams;
    return streams;
}

}  // namespace

std::unique_ptr<CircularBuffer> MessageResPool::CreatCBuffer() {
    return BufferPool().Get();
}

void MessageResPool::ReleaseCBuffer(std::unique_ptr<CircularBuffer> buffer) {
    if (!buffer) return;
    // Cleared before it goes back, as CreatCBuffer itself resets nothing.
    buffer->Clear();
    BufferPool().Add(std::move(buffer));
}

std::unique_ptr<MemoryStream> MessageResPool::CreatMemoryStream(const std::string& tag,
                                                                size_t requiredSize) {
    auto& idle = IdleStreams();
    for (auto it = idle.begin(); it != idle.end(); ++it) {
        // First fit, not best fit: with idle streams of 1024 and 8192 bytes, a request for 4096
        // takes the second.
        if ((*it)->Capacity() >= requiredSize) {
            auto stream = std::move(*it);
            idle.erase(it);
            stream->tag = tag;
            return stream;
        }
    }
    auto stream = std::make_unique<MemoryStream>(requiredSize);
    stream->tag = tag;
    return stream;
}

void MessageResPool::ReleaseMemoryStream(std::unique_ptr<MemoryStream> stream) {
    if (!stream) return;
    auto& idle = IdleStreams();
    // When the list is full, returning here frees the stream.
    if (idle.size() >= kMaxIdleStreams) return;
    // The buffer keeps its capacity and old bytes; only length and position go back to 0.
    stream->SetLength(0);
    stream->SetPosition(0);
    idle.push_back(std::move(stream));
}

}  // namespace LumBasic::Net
