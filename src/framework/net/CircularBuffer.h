#pragma once
// A first-in-first-out byte queue of fixed 8192-byte chunks. Used chunks are recycled,
// never compacted; the sender reads straight out of First() from FirstIndex.
#include <cstdint>
#include <deque>
#include <memory>
#include <span>

namespace LumBasic::Net {

class MemoryStream;

class CircularBuffer {
public:
    static constexpr int ChunkSize = 8192;

    CircularBuffer();

    int64_t Length() const {
        if (bufferQueue.empty()) return 0;
        const int64_t c =
            static_cast<int64_t>(bufferQueue.size() - 1) * ChunkSize + LastIndex - FirstIndex;
        if (c < 0) LogNegativeLength();
        return c;
    }
    uint8_t* First();
    uint8_t* Last();
    void AddLast();
    void RemoveFirst();

    int Read(uint8_t* buffer, size_t bufferLength, int offset, int count);
    void Read(MemoryStream& stream, int count);
    void Write(const uint8_t* buffer, int offset, int count);
    // Writes the stream's bytes from its position to its end.
    void Write(const MemoryStream& stream);
    void WriteByte(uint8_t value);
    // The next free bytes at the end that lie in one chunk, at most `count`, counted as
    // written: the caller fills them now (a frame is encoded straight into the queue).
    std::span<uint8_t> Append(int count);
    // The next queued bytes at the front that lie in one chunk, at most `count`, counted
    // as read; valid until the next write.
    std::span<const uint8_t> Take(int count);
    void Clear();
    void Dispose();

    int ChunkCount() const { return static_cast<int>(bufferQueue.size()); }

    int FirstIndex = 0;
    int LastIndex = 0;

private:
    void LogNegativeLength() const;

    using Chunk = std::unique_ptr<uint8_t[]>;
    std::deque<Chunk> bufferQueue;
    std::deque<Chunk> bufferCache;
    uint8_t* lastBuffer = nullptr;
};

}  // namespace LumBasic::Net
