#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <numeric>
#include <random>
#include <vector>

#include "framework/net/ByteSubstitution.h"

using namespace LumBasic::Net;
using Width = ByteSubstitution::Width;
using PlainSide = ByteSubstitution::PlainSide;

namespace {

std::array<uint8_t, 256> ShuffledTable(unsigned seed) {
    std::array<uint8_t, 256> t;
    std::iota(t.begin(), t.end(), 0);
    std::shuffle(t.begin(), t.end(), std::mt19937(seed));
    return t;
}

// Every byte value at every lane of every block, with lengths that leave tails of each size.
std::vector<uint8_t> Input(size_t n, unsigned seed) {
    std::vector<uint8_t> v(n);
    std::mt19937 rng(seed);
    for (size_t i = 0; i < n; ++i)
        v[i] = static_cast<uint8_t>(i < 256 ? i : rng());
    return v;
}

uint8_t SumOf(const std::vector<uint8_t>& v) {
    return static_cast<uint8_t>(std::accumulate(v.begin(), v.end(), 0u));
}

// Tails of every size for the 8-, 16- and 64-byte blocks, and the lengths either side of
// where the output starts being summed behind the writes (256 bytes and one round more).
constexpr size_t kLengths[] = {0,   1,   7,   8,   9,   15,  16,  17,   31,   32,  33,
                               63,  64,  65,  255, 256, 257, 271, 272,  273,  287, 288,
                               289, 319, 320, 321, 511, 512, 513, 1000, 1024, 4099};
// Starts at and off an 8- and 16-byte boundary, in either buffer.
constexpr size_t kOffsets[] = {0, 1, 3, 8, 13};

class ByteSubstitutionAt : public testing::TestWithParam<Width> {
protected:
    void SetUp() override {
        if (!ByteSubstitution::Has(GetParam())) GTEST_SKIP() << "this processor lacks the path";
    }
    void TearDown() override { ByteSubstitution::UseAtMost(Width::Vbmi); }
    const std::array<uint8_t, 256> map = ShuffledTable(7);
    const ByteSubstitution::Table table{map.data()};
};

}  // namespace

// Each path the processor has gives exactly the table's entries over the blocks it does,
// from any start into any other, and writes nothing past them.
TEST_P(ByteSubstitutionAt, GivesTheTablesEntryForEveryByteOfItsBlocks) {
    for (size_t n : kLengths) {
        for (size_t offset : kOffsets) {
            const auto in = Input(n + offset, static_cast<unsigned>(n));
            std::vector<uint8_t> out(n + 2 * offset, 0xAB);
            const size_t done = ByteSubstitution::SubstituteAt(GetParam(), in.data() + offset,
                                                               out.data() + 2 * offset, n, table);
            ASSERT_LE(done, n);
            EXPECT_GE(done + 64, n) << "left more than a block undone, n=" << n;
            for (size_t i = 0; i < done; ++i)
                ASSERT_EQ(out[2 * offset + i], map[in[offset + i]])
                    << "n=" << n << " offset=" << offset << " i=" << i;
            EXPECT_TRUE(std::all_of(out.begin() + 2 * offset + done, out.end(),
                                    [](uint8_t b) { return b == 0xAB; }))
                << "wrote past its blocks, n=" << n << " offset=" << offset;
            EXPECT_TRUE(std::all_of(out.begin(), out.begin() + 2 * offset,
                                    [](uint8_t b) { return b == 0xAB; }))
                << "wrote before its start, n=" << n << " offset=" << offset;
        }
    }
}

// Capped at each width, the whole substitution (blocks and tail) gives the table's entries
// and the sum of the side asked for, in place or into another buffer, from any start.
TEST_P(ByteSubstitutionAt, SubstitutesWholeRunsAndSumsThePlainSide) {
    ByteSubstitution::UseAtMost(GetParam());
    for (size_t n : kLengths) {
        for (size_t offset : kOffsets) {
            const auto in = Input(n, static_cast<unsigned>(n + offset));
            std::vector<uint8_t> want(n);
            for (size_t i = 0; i < n; ++i)
                want[i] = map[in[i]];
            for (PlainSide side : {PlainSide::Input, PlainSide::Output}) {
                const uint8_t wantSum = SumOf(side == PlainSide::Input ? in : want);
                const auto where = [&] {
                    return testing::Message()
                           << "n=" << n << " offset=" << offset
                           << " side=" << (side == PlainSide::Input ? "input" : "output");
                };

                std::vector<uint8_t> buffer(offset + n + 1, 0xCD);
                std::copy(in.begin(), in.end(), buffer.begin() + offset);
                uint8_t* at = buffer.data() + offset;
                EXPECT_EQ(ByteSubstitution::SubstituteAndSum(side, at, at, n, table), wantSum)
                    << "in place, " << where();
                EXPECT_TRUE(std::equal(want.begin(), want.end(), at)) << "in place, " << where();
                EXPECT_EQ(buffer.back(), 0xCD) << "wrote past the end, " << where();

                std::vector<uint8_t> out(offset + n, 0xCD);
                EXPECT_EQ(ByteSubstitution::SubstituteAndSum(side, in.data(), out.data() + offset,
                                                             n, table),
                          wantSum)
                    << where();
                EXPECT_TRUE(std::equal(want.begin(), want.end(), out.begin() + offset)) << where();
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Widths, ByteSubstitutionAt,
                         testing::Values(Width::Plain, Width::Scalar, Width::Vbmi),
                         [](const auto& info) {
                             switch (info.param) {
                                 case Width::Plain:
                                     return "Plain";
                                 case Width::Scalar:
                                     return "Scalar";
                                 case Width::Vbmi:
                                     return "Vbmi";
                             }
                             return "Unknown";
                         });

TEST(ByteSubstitution, SumIsTheBytesSumModulo256) {
    for (size_t n : {0, 1, 15, 16, 17, 1000}) {
        const auto in = Input(n, 3);
        const unsigned want = std::accumulate(in.begin(), in.end(), 0u) & 0xFF;
        EXPECT_EQ(ByteSubstitution::Sum(in.data(), n), want) << "n=" << n;
    }
}
