/*
 * Checks how message bodies are cut into frames and recovered from a byte stream. A frame is a
 * 4-byte head (kind, check byte, 16-bit length) and the body, whose bytes are looked up in a send
 * table and turned back through a receive table. Link joins a sending and a receiving parser
 * through their queues, so tests can split, damage or join the bytes in between. The last test
 * covers the chunked queue on its own.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <vector>

#include "framework/net/CircularBuffer.h"
#include "framework/net/MemoryStream.h"
#include "framework/net/PacketParser.h"
#include "support/NetPump.h"

using namespace LumBasic::Net;
using Bytes = std::vector<uint8_t>;

namespace {

// A sender and a receiver joined by hand: frames written by one are fed to the other.
struct Link {
    // Each parser needs a queue for both directions, hence the unused ones. Queues and streams
    // stand above their parser because members are built in declaration order.
    CircularBuffer sendQueue, unusedRecv;
    MemoryStream sendStream{64};
    PacketParser sender{unusedRecv, sendQueue, sendStream};
    CircularBuffer recvQueue, unusedSend;
    MemoryStream recvStream{65535};
    PacketParser receiver{recvQueue, unusedSend, recvStream};

    // Empties the send queue, so each call returns just the frame it made as long as the queue was
    // empty before.
    Bytes Frame(const Bytes& body) {
        MemoryStream s;
        s.Write(body.data(), body.size());
        sender.SendHandle(s);
        Bytes out(static_cast<size_t>(sendQueue.Length()));
        sendQueue.Read(out.data(), out.size(), 0, static_cast<int>(out.size()));
        return out;
    }
    // The receiver keeps its state between calls, so a frame begun in one call can be finished by
    // a later one.
    std::vector<Bytes> Feed(const Bytes& bytes) {
        recvQueue.Write(bytes.data(), 0, static_cast<int>(bytes.size()));
        std::vector<Bytes> bodies;
        // One write may complete several frames, so parsing goes on until no whole one is left;
        // each body is copied before the next is parsed.
        while (receiver.RecvHandle()) {
            const auto data = receiver.GetPacket().Data();
            bodies.emplace_back(data.begin(), data.end());
        }
        return bodies;
    }
};

// Since 31 is odd, 256 consecutive positions run through every byte value once, so longer bodies
// use the whole table.
Bytes Body(size_t n, uint8_t seed) {
    Bytes b(n);
    for (size_t i = 0; i < n; ++i)
        b[i] = static_cast<uint8_t>(seed + i * 31);
    return b;
}

}  // namespace

TEST(PacketFraming, MappingThenRestoringGivesThePlainBytesAndAZeroCheck) {
    Bytes body = Body(300, 3);
    const Bytes plain = body;
    PacketParser::HeadInfo head;
    PacketParser::MapperBuffer(body.data(), static_cast<int>(body.size()), head);
    EXPECT_EQ(head.cbDataKind, 1);
    EXPECT_NE(body, plain);
    // The lambda narrows after each addition, keeping the sum modulo 256 like the check byte.
    const uint8_t sum = std::accumulate(plain.begin(), plain.end(), uint8_t{0},
                                        [](uint8_t a, uint8_t b) { return uint8_t(a + b); });
    // Check byte and plain bytes add up to 0 modulo 256, which is what the receiver can test after
    // restoring.
    EXPECT_EQ(uint8_t(head.cbCheckCode + sum), 0);
    EXPECT_TRUE(PacketParser::UnmapperBuffer(body.data(), static_cast<int>(body.size()), head));
    EXPECT_EQ(body, plain);
    std::string error;
    ASSERT_TRUE(PacketParser::ByteMapReady(error)) << error;
    // The receive table must undo the send table for every byte value, or restored bodies would
    // differ from those sent.
    for (int i = 0; i < 256; ++i) {
        EXPECT_EQ(PacketParser::g_RecvByteMap[PacketParser::g_SendByteMap[i]], i);
    }
}

TEST(PacketFraming, FrameHeadCarriesKindCheckAndLength) {
    Link link;
    const Bytes frame = link.Frame(Bytes{1, 2, 3});
    ASSERT_EQ(frame.size(), 7u);
    EXPECT_EQ(frame[0], 1);
    // The plain bytes add up to 1+2+3 = 6, so the check byte is -6, stored as 250.
    EXPECT_EQ(frame[1], uint8_t(-6));
    // The length counts the head, 4 + 3 = 7, with its low byte first.
    EXPECT_EQ(frame[2], 7);
    EXPECT_EQ(frame[3], 0);
}

// The frame goes into the queue's chunks directly: its head straddles a chunk edge here
// and its body (every byte value, in blocks and a tail) spans three chunks. The bytes are
// the head and each body byte looked up in the send table, the check byte the negated sum
// of the plain bytes; the sender's stream is left plain, and the frame parses back.
TEST(PacketFraming, FrameWrittenAcrossChunkEdgesIsTheHeadAndTheBodyLookedUpInTheTable) {
    Link link;
    // Leaves two free bytes in the first chunk, so two of the four head bytes fall on each side of
    // the edge.
    const Bytes filler(CircularBuffer::ChunkSize - 2, 0);
    link.sendQueue.Write(filler.data(), 0, static_cast<int>(filler.size()));
    const Bytes body = Body(20000, 9);
    MemoryStream s;
    s.Write(body.data(), body.size());
    link.sender.SendHandle(s);
    EXPECT_TRUE(std::equal(body.begin(), body.end(), s.GetBuffer()));

    uint8_t sum = 0;
    for (uint8_t b : body)
        sum += b;
    // The length is 20000 + 4 = 20004, or 0x4E24, sent as 24 4E.
    Bytes expected = {1, static_cast<uint8_t>(-sum), 20004 & 0xFF, 20004 >> 8};
    for (uint8_t b : body)
        expected.push_back(PacketParser::g_SendByteMap[b]);
    Bytes wire(static_cast<size_t>(link.sendQueue.Length()));
    link.sendQueue.Read(wire.data(), wire.size(), 0, static_cast<int>(wire.size()));
    EXPECT_EQ(Bytes(wire.begin() + static_cast<long>(filler.size()), wire.end()), expected);

    const auto bodies = link.Feed(expected);
    ASSERT_EQ(bodies.size(), 1u);
    EXPECT_EQ(bodies[0], body);
}

TEST(PacketFraming, EmptyBodyNeedsAZeroCheckWhenMapped) {
    Link link;
    // Nothing to add up gives a sum of 0, so only check byte 0 fits an empty mapped body.
    EXPECT_EQ(link.Feed(Bytes{1, 0, 4, 0}), std::vector<Bytes>{Bytes{}});
    testsupport::LogCapture log;
    EXPECT_TRUE(link.Feed(Bytes{1, 5, 4, 0}).empty());
    EXPECT_TRUE(log.Contains("UnmapperBuffer error cbDataKind:1 cbCheckCode:5 wPacketSize0"));
    // Without the mapped bit the body is taken as it is.
    EXPECT_EQ(link.Feed(Bytes{0, 5, 6, 0, 9, 9}), std::vector<Bytes>{(Bytes{9, 9})});
}

TEST(PacketFraming, StreamSplitAtEveryByteBoundaryYieldsEachBodyOnce) {
    Link make;
    const Bytes a = Body(40, 1), b = Body(9000, 2), c = Body(1, 3);
    Bytes stream = make.Frame(a);
    for (const Bytes& body : {b, c}) {
        const Bytes f = make.Frame(body);
        stream.insert(stream.end(), f.begin(), f.end());
    }
    // Cuts move by one byte up to 60 and again beyond 9000, where the frame heads and ends lie;
    // inside the long second body steps of 97 keep the run short.
    for (size_t cut = 0; cut <= stream.size(); cut += (cut < 60 || cut > 9000) ? 1 : 97) {
        // A new link for each cut, so no receiver state carries over.
        Link link;
        auto got = link.Feed(Bytes(stream.begin(), stream.begin() + cut));
        const auto rest = link.Feed(Bytes(stream.begin() + cut, stream.end()));
        got.insert(got.end(), rest.begin(), rest.end());
        ASSERT_EQ(got, (std::vector<Bytes>{a, b, c})) << "cut at " << cut;
    }
    Link slow;
    std::vector<Bytes> got;
    for (size_t i = 0; i < stream.size(); ++i) {
        auto bodies = slow.Feed(Bytes{stream[i]});
        if (!bodies.empty()) {
            // The frames are 44, 9004 and 5 bytes long, so a body may appear only at their last
            // bytes, offsets 43, 9047 and 9052.
            EXPECT_TRUE(i == 43 || i == 43 + 9004 || i == stream.size() - 1) << i;
        }
        got.insert(got.end(), bodies.begin(), bodies.end());
    }
    EXPECT_EQ(got, (std::vector<Bytes>{a, b, c}));
}

TEST(PacketFraming, CorruptedBodyIsDroppedAndTheNextFrameInTheSameReadStillArrives) {
    Link link;
    Bytes bad = link.Frame(Body(20, 5));
    // Offset 10 lies past the 4-byte head, so the length stays right and the parser can skip
    // exactly this frame. One changed byte restores to a different value, which breaks the sum.
    bad[10] ^= 0x40;
    const Bytes good = link.Frame(Body(8, 6));
    bad.insert(bad.end(), good.begin(), good.end());
    EXPECT_EQ(link.Feed(bad), std::vector<Bytes>{Body(8, 6)});
}

TEST(PacketFraming, LengthLimits) {
    Link link;
    MemoryStream largest;
    // 65531 + 4 is 65535, the largest length the 16-bit field holds; one byte more is refused
    // before it could wrap to 0.
    largest.SetLength(65531);
    link.sender.SendHandle(largest);
    EXPECT_EQ(link.sendQueue.Length(), 65535);
    MemoryStream tooLarge;
    tooLarge.SetLength(65532);
    EXPECT_THROW(link.sender.SendHandle(tooLarge), std::length_error);
    // A length of 3 is less than the head itself, so no frame boundary can be found and parsing
    // throws.
    EXPECT_THROW(link.Feed(Bytes{1, 0, 3, 0}), std::runtime_error);
}

TEST(PacketFraming, ChunkQueueRecyclesWholeChunks) {
    CircularBuffer q;
    const Bytes full(8192, 7);
    q.Write(full.data(), 0, 8192);
    // The first chunk is exactly full, so this byte needs a second one.
    q.WriteByte(9);
    EXPECT_EQ(q.ChunkCount(), 2);
    EXPECT_EQ(q.Length(), 8193);
    Bytes out(8192);
    EXPECT_EQ(q.Read(out.data(), out.size(), 0, 8192), 8192);
    EXPECT_EQ(q.ChunkCount(), 1);
    EXPECT_EQ(q.Length(), 1);
    // Offset 2 plus 3 bytes would end at 5 in a target of 4.
    EXPECT_THROW(q.Read(out.data(), 4, 2, 3), std::out_of_range);
    MemoryStream s;
    EXPECT_THROW(q.Read(s, 2), std::out_of_range);
    // The 9 is still there, so the two refused reads took nothing from the queue.
    q.Read(s, 1);
    EXPECT_EQ(s.Data()[0], 9);
    EXPECT_EQ(q.Length(), 0);
}
