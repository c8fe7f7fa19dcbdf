/*
 * Bytes go in at LastIndex of the last chunk and come out at FirstIndex of the first. The copying
 * reads and writes loop over Take and Append, each of which serves at most the rest of one chunk.
 * Drained chunks move to a cache that AddLast empties before it allocates. Code that advances
 * FirstIndex itself must do what Take does at ChunkSize: zero the index and call RemoveFirst.
 */
#include "framework/net/CircularBuffer.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include <fmt/format.h>

#include "foundation/LogHelper.h"
#include "foundation/XDebug.h"
#include "framework/net/MemoryStream.h"

namespace LumBasic::Net {

CircularBuffer::CircularBuffer() {
    AddLast();
}

void CircularBuffer::LogNegativeLength() const {
    XDebug::LogFormat(LogHelper::Net, "CircularBuffer count < 0: {0}, {1}, {2}", bufferQueue.size(),
                      LastIndex, FirstIndex);
}

uint8_t* CircularBuffer::First() {
    if (bufferQueue.empty()) AddLast();
    return bufferQueue.front().get();
}

uint8_t* CircularBuffer::Last() {
    if (bufferQueue.empty()) AddLast();
    return lastBuffer;
}

void CircularBuffer::AddLast() {
    Chunk chunk;
    if (!bufferCache.empty()) {
        chunk = std::move(bufferCache.front());
        bufferCache.pop_front();
    } else {
        chunk = std::make_unique<uint8_t[]>(ChunkSize);
    }
    // Taken before the move; moving the unique_ptr leaves the array at the same address.
    lastBuffer = chunk.get();
    bufferQueue.push_back(std::move(chunk));
}

void CircularBuffer::RemoveFirst() {
    bufferCache.push_back(std::move(bufferQueue.front()));
    bufferQueue.pop_front();
    if (bufferQueue.empty()) lastBuffer = nullptr;
}

std::span<uint8_t> CircularBuffer::Append(int count) {
    // A full last chunk is replaced only when more bytes arrive, so LastIndex can rest at 8192.
    // With LastIndex at 8190, writing 5 bytes takes 2 here, and the next round opens a chunk for
    // the other 3.
    if (bufferQueue.empty() || LastIndex == ChunkSize) {
        AddLast();
        LastIndex = 0;
    }
    const int n = std::min(count, ChunkSize - LastIndex);
    uint8_t* at = lastBuffer + LastIndex;
    LastIndex += n;
    return {at, static_cast<size_t>(n)};
}

std::span<const uint8_t> CircularBuffer::Take(int count) {
    // The smallest of the request, the rest of the chunk and the queued bytes. With FirstIndex
    // 8000 and 500 bytes queued, a request for 300 yields 192, then 108 from the next chunk.
    const int n = static_cast<int>(std::min<int64_t>({count, ChunkSize - FirstIndex, Length()}));
    const uint8_t* at = First() + FirstIndex;
    FirstIndex += n;
    if (FirstIndex == ChunkSize) {
        FirstIndex = 0;
        RemoveFirst();  // the chunk waits in the cache, untouched until the next write
    }
    return {at, static_cast<size_t>(n)};
}

int CircularBuffer::Read(uint8_t* buffer, size_t bufferLength, int offset, int count) {
    // Checked before any byte is taken, so a throw leaves the queue unchanged. The sum is done in
    // size_t, where two large ints cannot overflow.
    if (offset < 0 || count < 0 || static_cast<size_t>(offset) + count > bufferLength) {
        throw std::out_of_range(fmt::format("bufferList length < coutn, buffer length: {0} {1} {2}",
                                            bufferLength, offset, count));
    }
    const int64_t length = Length();
    // A short queue shortens the read and the return value tells by how much, whereas the stream
    // overload throws.
    if (length < count) count = static_cast<int>(length);
    for (int done = 0; done < count;) {
        const auto part = Take(count - done);
        std::memcpy(buffer + offset + done, part.data(), part.size());
        done += static_cast<int>(part.size());
    }
    return count;
}

void CircularBuffer::Read(MemoryStream& stream, int count) {
    if (Length() < count) {
        throw std::out_of_range(fmt::format("bufferList length < count,{0} {1}", Length(), count));
    }
    for (int done = 0; done < count;) {
        const auto part = Take(count - done);
        stream.Write(part.data(), part.size());
        done += static_cast<int>(part.size());
    }
}

void CircularBuffer::Write(const uint8_t* buffer, int offset, int count) {
    for (int done = 0; done < count;) {
        const auto part = Append(count - done);
        std::memcpy(part.data(), buffer + offset + done, part.size());
        done += static_cast<int>(part.size());
    }
}

void CircularBuffer::Write(const MemoryStream& stream) {
    // Clamped because both values are unsigned: a position past the end would make the subtraction
    // below wrap.
    const size_t pos = std::min(stream.Position(), stream.Length());
    Write(stream.GetBuffer(), static_cast<int>(pos), static_cast<int>(stream.Length() - pos));
}

void CircularBuffer::WriteByte(uint8_t value) {
    Write(&value, 0, 1);
}

void CircularBuffer::Clear() {
    // Keeps one chunk in the queue and sends the others to the cache for reuse.
    while (bufferQueue.size() > 1)
        RemoveFirst();
    if (bufferQueue.empty()) AddLast();
    lastBuffer = bufferQueue.back().get();
    LastIndex = FirstIndex = 0;
}

void CircularBuffer::Dispose() {
    // Frees the chunks, cached ones included, where Clear keeps them. A later write still works,
    // because Append adds a chunk to an empty queue.
    bufferQueue.clear();
    bufferCache.clear();
    lastBuffer = nullptr;
    LastIndex = FirstIndex = 0;
}

}  // namespace LumBasic::Net
