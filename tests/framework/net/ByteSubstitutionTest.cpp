#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <numeric>
#include <random>
#include <vector>

#include "framework/net/ByteSubstitution.h"

using namespace LumBasic::Net;
using Width = ByteSubstitution::Width;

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

class ByteSubstitutionAt : public testing::TestWithParam<Width> {};

}  // namespace

// Each path the processor has gives exactly the table's entries, over the blocks it does,
// in place or into another buffer; the dispatched substitution, capped at that width, does
// the tails too.
TEST_P(ByteSubstitutionAt, GivesTheTablesEntryForEveryByte) {
    const Width width = GetParam();
    if (!ByteSubstitution::Has(width)) GTEST_SKIP() << "this processor lacks the path";
    const auto table = ShuffledTable(7);
    for (size_t n : {0, 1, 7, 8, 31, 32, 33, 63, 64, 65, 255, 256, 257, 1000, 4099}) {
        const auto in = Input(n, static_cast<unsigned>(n));
        std::vector<uint8_t> want(n);
        for (size_t i = 0; i < n; ++i)
            want[i] = table[in[i]];

        std::vector<uint8_t> out(n, 0xAB);
        const size_t done =
            ByteSubstitution::SubstituteAt(width, in.data(), out.data(), n, table.data());
        ASSERT_LE(done, n);
        EXPECT_TRUE(std::equal(out.begin(), out.begin() + done, want.begin())) << "n=" << n;
        EXPECT_TRUE(std::all_of(out.begin() + done, out.end(), [](uint8_t b) { return b == 0xAB; }))
            << "wrote past its blocks, n=" << n;

        ByteSubstitution::UseAtMost(width);
        auto inPlace = in;
        ByteSubstitution::Substitute(inPlace.data(), inPlace.data(), n, table.data());
        ByteSubstitution::UseAtMost(Width::Vbmi);
        EXPECT_EQ(inPlace, want) << "n=" << n;
    }
}

INSTANTIATE_TEST_SUITE_P(Widths, ByteSubstitutionAt, testing::Values(Width::Scalar, Width::Vbmi),
                         [](const auto& info) {
                             return info.param == Width::Scalar ? "Scalar" : "Vbmi";
                         });

TEST(ByteSubstitution, SumIsTheBytesSumModulo256) {
    for (size_t n : {0, 1, 15, 16, 17, 1000}) {
        const auto in = Input(n, 3);
        const unsigned want = std::accumulate(in.begin(), in.end(), 0u) & 0xFF;
        EXPECT_EQ(ByteSubstitution::Sum(in.data(), n), want) << "n=" << n;
    }
}
