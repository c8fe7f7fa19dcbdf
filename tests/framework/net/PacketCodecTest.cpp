/*
 * Checks the byte layout of records and of the message envelope against literal bytes, in both
 * directions. Small record types defined here each exercise one feature: scalars, text, nesting,
 * arrays or masks. Most list their members once in Fields, which serves both encoding and
 * decoding; those that need text or masks override ToData or FromData and must report the size
 * themselves. Input that is too long is logged and accepted, while input that is too short throws.
 */
#include <gtest/gtest.h>

#include <vector>

#include "framework/net/GatewayRecords.h"
#include "framework/net/MPInfo.h"
#include "framework/net/MemoryStream.h"
#include "framework/net/MessagePacker.h"
#include "framework/net/VPacketBase.h"
#include "support/NetPump.h"

using namespace LumBasic::Net;
using Bytes = std::vector<uint8_t>;

namespace {

// A record that yields no bytes becomes an empty vector, so the comparison in the test fails
// instead of an empty optional being read.
Bytes Encode(Packet& p) {
    return p.ByteArray().value_or(Bytes{});
}

// Takes 6 bytes when encoded, 4 + 2, with no padding between or after the members.
struct IntShort : VPacketBase {
    int32_t a = 5;
    uint16_t b = 7;
    void Fields() override {
        Field(a);
        Field(b);
    }
};

// One member of each scalar width plus an enum; the encoding is 1+2+1+2+8+8+4+8+1 = 35 bytes.
struct AllScalars : VPacketBase {
    bool flag = true;
    char16_t ch = u'é';
    uint8_t byte = 0xAB;
    int16_t s16 = -2;
    int64_t s64 = -3;
    uint64_t u64 = 0x0102030405060708ull;
    float f = 1.0f;
    double d = -2.0;
    GatewayErrorType e = GatewayErrorType::GatewayErrorType_IPUnsame;
    void Fields() override {
        Field(flag);
        Field(ch);
        Field(byte);
        Field(s16);
        Field(s64);
        Field(u64);
        Field(f);
        Field(d);
        Field(e);
    }
};

struct WithText : VPacketBase {
    std::array<char16_t, 32> text{};
    // The length depends on the text, so size is set from the offset reached after writing and not
    // from the array's capacity.
    int64_t ToData(std::span<uint8_t> data, int64_t& size) override {
        Reset(data, 0);
        StringPacket(text);
        size = _offset;
        return _offset;
    }
    int64_t FromData(std::span<const uint8_t> data, int64_t size) override {
        Reset(data, size);
        StringPacketed(text);
        return _offset;
    }
};

// The single bytes on either side of the key reveal a nested record that advances the offset by
// too much or too little.
struct Outer : VPacketBase {
    uint8_t head = 0x11;
    ClientConnectKey key{1, 2, 3};
    uint8_t tail = 0x22;
    void Fields() override {
        Field(head);
        Field(key);
        Field(tail);
    }
};

struct ThreeBytes : VPacketBase {
    std::array<uint8_t, 3> arr{};
    void Fields() override { Field(arr); }
};

struct Grid : VPacketBase {
    std::array<std::array<uint16_t, 2>, 2> cells{{{1, 2}, {3, 4}}};
    void Fields() override { Field(cells); }
};

struct Masked : VPacketBase {
    uint8_t a = 1, b = 2;
    int64_t ToData(std::span<uint8_t> data, int64_t& size) override {
        Reset(data, 0);
        // With mask 2, a is skipped because 1 & 2 is 0, and b is written because 2 & 2 is not,
        // leaving the single byte 2.
        nMask = 2;
        DataPacketMask(a, 1);
        DataPacketMask(b, 2);
        size = _offset;
        return _offset;
    }
};

}  // namespace

TEST(PacketCodec, ScalarsAreLittleEndianInDeclarationOrder) {
    IntShort r;
    EXPECT_EQ(Encode(r), (Bytes{0x05, 0, 0, 0, 0x07, 0}));

    AllScalars all;
    const Bytes bytes = Encode(all);
    // Low byte first throughout: -2 as 16 bits is FE FF, 1.0f (0x3F800000) is 00 00 80 3F, and
    // -2.0 is seven zero bytes and C0. The enum takes one byte at the end.
    const Bytes expected = {1,    0xE9, 0x00, 0xAB, 0xFE, 0xFF, 0xFD, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                            0xFF, 0xFF, 0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01, 0x00, 0x00,
                            0x80, 0x3F, 0,    0,    0,    0,    0,    0,    0,    0xC0, 17};
    EXPECT_EQ(bytes, expected);
    auto back = Packet::Deserialize<AllScalars>(expected);
    EXPECT_EQ(back->ch, u'é');
    EXPECT_EQ(back->u64, all.u64);
    EXPECT_EQ(back->d, -2.0);
    EXPECT_EQ(back->e, GatewayErrorType::GatewayErrorType_IPUnsame);
    // Any non-zero byte reads as true.
    Bytes seven = expected;
    seven[0] = 7;
    EXPECT_TRUE(Packet::Deserialize<AllScalars>(seven)->flag);
}

TEST(PacketCodec, StringsEndAtTheirFirstNul) {
    testsupport::LogCapture log;
    WithText r;
    r.text[0] = u'a';
    r.text[1] = u'b';
    // Two characters and the NUL take 3 × 2 = 6 bytes; the remaining 29 array elements are not
    // sent.
    EXPECT_EQ(Encode(r), (Bytes{0x61, 0, 0x62, 0, 0, 0}));
    EXPECT_FALSE(log.Contains("无结尾字符"));

    // With all 32 elements filled there is no NUL to stop at, so the whole array is written, 64
    // bytes, and a warning is logged.
    r.text.fill(u'x');
    EXPECT_EQ(Encode(r).size(), 64u);
    EXPECT_TRUE(log.Contains("StringPacket发现字符串无结尾字符"));

    // Reading takes 4 bytes, the letter and the NUL, out of 6; the unread rest is logged as 6|4
    // and is not an error.
    auto back = Packet::Deserialize<WithText>(Bytes{0x61, 0, 0, 0, 0x62, 0});
    EXPECT_EQ(back->text[0], u'a');
    EXPECT_EQ(back->text[1], 0);
    EXPECT_EQ(back->text[2], 0);  // reading stopped at the NUL
    EXPECT_TRUE(log.Contains("（长度不对应）:6|4"));
}

TEST(PacketCodec, NestedRecordIsInlineAndAdvancesByItsSize) {
    Outer r;
    // The key takes 4 + 4 + 2 = 10 bytes, so the tail lands at offset 11 of 12.
    EXPECT_EQ(Encode(r), (Bytes{0x11, 1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0x22}));
    auto back = Packet::Deserialize<Outer>(Bytes{9, 4, 0, 0, 0, 5, 0, 0, 0, 6, 0, 8});
    EXPECT_EQ(back->key.nIDSocketGateway3, 4u);
    EXPECT_EQ(back->key.nIDSocketClient, 5u);
    EXPECT_EQ(back->key.nIDGateway3, 6);
    EXPECT_EQ(back->tail, 8);
}

TEST(PacketCodec, ArraysMasksAndTwoDimensions) {
    testsupport::LogCapture log;
    // The array uses 3 of the 5 bytes; the surplus is only logged.
    auto r = Packet::Deserialize<ThreeBytes>(Bytes{1, 2, 3, 4, 5});
    EXPECT_EQ(r->arr, (std::array<uint8_t, 3>{1, 2, 3}));
    EXPECT_TRUE(log.Contains("（长度不对应）:5|3"));

    Grid g;
    // Rows are written one after the other, the last index varying fastest.
    EXPECT_EQ(Encode(g), (Bytes{1, 0, 2, 0, 3, 0, 4, 0}));
    Masked m;
    EXPECT_EQ(Encode(m), Bytes{2});
}

TEST(PacketCodec, ReadingPastTheBufferThrows) {
    // The int takes 4 of the 5 bytes, leaving 1 where the short needs 2.
    EXPECT_THROW(Packet::Deserialize<IntShort>(Bytes{1, 2, 3, 4, 5}), std::out_of_range);
    EXPECT_NO_THROW(Packet::Deserialize<IntShort>(Bytes{1, 2, 3, 4, 5, 6}));
}

TEST(PacketCodec, GatewayRecordSizes) {
    CMD_GW_C_Register2 reg;
    reg.nKey = ClientConnectKey(0x01020304, 7, 2);
    EXPECT_EQ(Encode(reg), (Bytes{4, 3, 2, 1, 7, 0, 0, 0, 2, 0}));
    CMD_GW_S_ResultBind3 bind;
    bind.nIDSocketGateway3 = 1;
    bind.nIDSocketClient = 2;
    // One leading byte and two 4-byte ids make the 9 bytes a bind result needs.
    EXPECT_EQ(Encode(bind), (Bytes{0, 1, 0, 0, 0, 2, 0, 0, 0}));
    CMD_GW_S_CloseConnect3 close;
    close.eReason = CloseConnectReason::CloseConnectReason_ClientClose;
    EXPECT_EQ(Encode(close), Bytes{2});
    reg.nKey.Reset();
    EXPECT_EQ(reg.nKey.nIDSocketGateway3 + reg.nKey.nIDSocketClient + reg.nKey.nIDGateway3, 0u);
}

TEST(PacketCodec, EnvelopeHeadAndBody) {
    MessagePacker packer;
    MPInfo heart({}, 0, 300, 304, 0, 304, 0);
    const MemoryStream& s = packer.SerializeTo(heart);
    // The head is 12 bytes: main id 300 (0x012C) and sub id 304 (0x0130) in two bytes each, then
    // time and index in four bytes each.
    EXPECT_EQ(Bytes(s.Data().begin(), s.Data().end()),
              (Bytes{0x2C, 0x01, 0x30, 0x01, 0, 0, 0, 0, 0x30, 0x01, 0, 0}));

    MPInfo game(Bytes{9, 8, 7, 6}, 3, 100, 9, 0x11223344, 1, 0);
    // Copied into a stream of its own because SerializeTo returns a reference to a stream the
    // caller does not own.
    MemoryStream copy;
    const auto data = packer.SerializeTo(game).Data();
    copy.Write(data.data(), data.size());
    // 12 head bytes plus the 3 that dataSize states; the fourth byte of the vector is left out.
    EXPECT_EQ(copy.Length(), 15u);
    const MPInfo back = packer.DeserializeFrom(copy);
    EXPECT_EQ(back.mainId, 100);
    EXPECT_EQ(back.subId, 9);
    EXPECT_EQ(back.nTime, 0x11223344u);
    EXPECT_EQ(back.nIndex, 1u);
    EXPECT_EQ(back.data, (Bytes{9, 8, 7}));
    // The sender passed 0 and the 15 bytes have no room for this value, so the decoder fills it in
    // on arrival.
    EXPECT_GT(back.nTimeReceive, 1700000000u);

    MemoryStream tiny;
    tiny.Write("abc", 3);
    // Three bytes cannot hold the 12-byte head.
    EXPECT_THROW(packer.DeserializeFrom(tiny), std::runtime_error);
}

TEST(PacketCodec, MessageWithoutTheBodyItClaimsCarriesNone) {
    testsupport::LogCapture log;
    // The constructor is given a size of 5 with no data; it sets the size to 0, so later code does
    // not read 5 absent bytes.
    MPInfo info({}, 5, 1, 2, 0, 0, 0);
    EXPECT_EQ(info.dataSize, 0);
    EXPECT_TRUE(log.Contains("dataSize!=0:5"));
}
