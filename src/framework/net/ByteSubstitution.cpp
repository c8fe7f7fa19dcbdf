#include "framework/net/ByteSubstitution.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace LumBasic::Net {

namespace {

using Width = ByteSubstitution::Width;
using PlainSide = ByteSubstitution::PlainSide;
using Table = ByteSubstitution::Table;

std::atomic<Width> g_cap{Width::Vbmi};

struct Summed {
    size_t done = 0;
    uint32_t sum = 0;  // mod 256 is all that counts
};

static_assert(std::endian::native == std::endian::little,
              "the word-at-a-time lookups take a word's low byte as its first");

// Eight bytes: one load of the eight, eight lookups, four stores of a pair each. Loads and
// stores are what a lookup loop waits on (a byte-at-a-time loop makes three of them per
// byte), so reading the bytes as one word and writing them in pairs leaves one and a half.
[[gnu::always_inline]] inline void Substitute8(const uint8_t* from, uint8_t* to,
                                               const Table& table) {
    uint64_t word;
    std::memcpy(&word, from, 8);
    for (int k = 0; k < 8; k += 2) {
        const auto pair =
            static_cast<uint16_t>(table.bytes[word & 0xFF] | table.high[(word >> 8) & 0xFF]);
        std::memcpy(to + k, &pair, 2);
        word >>= 16;
#if defined(__x86_64__)
        // Kept shifted in its register: its two low bytes are then read as they are (al,
        // ah), where GCC would otherwise shift a copy for every byte.
        __asm__("" : "+r"(word));
#endif
    }
}

// The loops are kept scalar and aligned: GCC's vectorizer would assemble the looked-up
// bytes into vector registers by shifts, which is slower, and a tight loop ran a third
// slower in builds where it happened to cross a 32-byte boundary.
__attribute__((optimize("no-tree-vectorize"), aligned(64))) size_t Plain(const uint8_t* from,
                                                                         uint8_t* to, size_t n,
                                                                         const Table& table) {
    size_t i = 0;
    for (; i + 8 <= n; i += 8)
        Substitute8(from + i, to + i, table);
    return i;
}

uint32_t PlainSum(const uint8_t* bytes, size_t n) {
    uint32_t sum = 0;
    for (size_t i = 0; i < n; ++i)
        sum += bytes[i];
    return sum;
}

// Processors other than x86-64: the plain side is summed in a pass of its own, ahead of the
// substitution when it is the input (an in-place pass overwrites it).
template <PlainSide side>
Summed PlainSummed(const uint8_t* from, uint8_t* to, size_t n, const Table& table) {
    Summed s;
    if constexpr (side == PlainSide::Input) s.sum = PlainSum(from, n - n % 8);
    s.done = Plain(from, to, n, table);
    if constexpr (side == PlainSide::Output) s.sum = PlainSum(to, s.done);
    return s;
}

#if defined(__x86_64__)
uint32_t Total(__m128i sums) {
    return static_cast<uint32_t>(_mm_cvtsi128_si32(sums) +
                                 _mm_cvtsi128_si32(_mm_unpackhi_epi64(sums, sums)));
}

__m128i AddSum16(__m128i sums, const uint8_t* bytes) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
    return _mm_add_epi64(sums, _mm_sad_epu8(v, _mm_setzero_si128()));
}

// A load of bytes that byte stores have just written waits until those stores reach the
// cache; 256 stores later they have on any processor's store queue, so the output is summed
// that far behind the writes.
constexpr size_t kOutputSumLag = 256;

// Sixteen bytes a round: two eight-byte lookups and one SSE2 sum of sixteen plain bytes,
// which the vector unit does beside the lookups.
template <PlainSide side>
__attribute__((optimize("no-tree-vectorize"), aligned(64))) Summed ScalarSummed(
    const uint8_t* from, uint8_t* to, size_t n, const Table& table) {
    __m128i sums = _mm_setzero_si128();
    size_t i = 0;
    for (; i + 16 <= n; i += 16) {
        if constexpr (side == PlainSide::Input) {
            sums = AddSum16(sums, from + i);  // before an in-place round overwrites it
        } else if (i >= kOutputSumLag) {
            sums = AddSum16(sums, to + i - kOutputSumLag);
        }
        Substitute8(from + i, to + i, table);
        Substitute8(from + i + 8, to + i + 8, table);
    }
    uint32_t sum = Total(sums);
    if constexpr (side == PlainSide::Output) {
        const size_t summed = i > kOutputSumLag ? i - kOutputSumLag : 0;
        sum += ByteSubstitution::Sum(to + summed, i - summed);
    }
    return {i, sum};
}

// 64 bytes at once: two 128-entry lookups (vpermi2b over the table's halves) and the
// byte's top bit choosing between them; the sum from the register either side holds.
template <PlainSide side>
__attribute__((target("avx512f,avx512bw,avx512vbmi"))) Summed VbmiSummed(const uint8_t* from,
                                                                         uint8_t* to, size_t n,
                                                                         const Table& table) {
    const __m512i t0 = _mm512_loadu_si512(table.bytes);
    const __m512i t1 = _mm512_loadu_si512(table.bytes + 64);
    const __m512i t2 = _mm512_loadu_si512(table.bytes + 128);
    const __m512i t3 = _mm512_loadu_si512(table.bytes + 192);
    __m512i sums = _mm512_setzero_si512();
    size_t i = 0;
    for (; i + 64 <= n; i += 64) {
        const __m512i x = _mm512_loadu_si512(from + i);
        const __m512i low = _mm512_permutex2var_epi8(t0, x, t1);
        const __m512i high = _mm512_permutex2var_epi8(t2, x, t3);
        const __m512i y = _mm512_mask_blend_epi8(_mm512_movepi8_mask(x), low, high);
        _mm512_storeu_si512(to + i, y);
        sums = _mm512_add_epi64(
            sums, _mm512_sad_epu8(side == PlainSide::Input ? x : y, _mm512_setzero_si512()));
    }
    uint64_t lanes[8];
    _mm512_storeu_si512(lanes, sums);
    uint64_t sum = 0;
    for (uint64_t lane : lanes)
        sum += lane;
    return {i, static_cast<uint32_t>(sum)};
}
#endif

template <PlainSide side>
uint8_t SubstituteAndSumAt(Width width, const uint8_t* from, uint8_t* to, size_t n,
                           const Table& table) {
    Summed s;
    if (width == Width::Plain) s = PlainSummed<side>(from, to, n, table);
#if defined(__x86_64__)
    if (width == Width::Vbmi) s = VbmiSummed<side>(from, to, n, table);
    if (width != Width::Plain) {
        const Summed rest = ScalarSummed<side>(from + s.done, to + s.done, n - s.done, table);
        s = {s.done + rest.done, s.sum + rest.sum};
    }
#endif
    for (size_t i = s.done; i < n; ++i) {
        const uint8_t in = from[i];
        to[i] = table.bytes[in];
        s.sum += side == PlainSide::Input ? in : to[i];
    }
    return static_cast<uint8_t>(s.sum);
}

}  // namespace

Table::Table(const uint8_t* map) {
    for (int v = 0; v < 256; ++v) {
        bytes[v] = map[v];
        high[v] = static_cast<uint16_t>(map[v] << 8);
    }
}

bool ByteSubstitution::Has(Width width) {
    if (width == Width::Plain) return true;
#if defined(__x86_64__)
    if (width == Width::Scalar) return true;
    static const bool vbmi = (__builtin_cpu_init(), __builtin_cpu_supports("avx512bw") &&
                                                        __builtin_cpu_supports("avx512vbmi"));
    return vbmi;
#else
    return false;
#endif
}

void ByteSubstitution::UseAtMost(Width width) {
    g_cap.store(width, std::memory_order_relaxed);
}

size_t ByteSubstitution::SubstituteAt([[maybe_unused]] Width width, const uint8_t* from,
                                      uint8_t* to, size_t n, const Table& table) {
#if defined(__x86_64__)
    if (width == Width::Vbmi) return VbmiSummed<PlainSide::Input>(from, to, n, table).done;
    if (width == Width::Scalar) return ScalarSummed<PlainSide::Input>(from, to, n, table).done;
#endif
    return Plain(from, to, n, table);
}

uint8_t ByteSubstitution::SubstituteAndSum(PlainSide plain, const uint8_t* from, uint8_t* to,
                                           size_t n, const Table& table) {
    // Decided once: the processor does not change, and the cap only moves in measurements.
    static const Width widest = Has(Width::Vbmi)     ? Width::Vbmi
                                : Has(Width::Scalar) ? Width::Scalar
                                                     : Width::Plain;
    const Width width = std::min(widest, g_cap.load(std::memory_order_relaxed));
    return plain == PlainSide::Input
               ? SubstituteAndSumAt<PlainSide::Input>(width, from, to, n, table)
               : SubstituteAndSumAt<PlainSide::Output>(width, from, to, n, table);
}

// With SSE2 (every x86-64) sixteen bytes are summed per instruction.
uint8_t ByteSubstitution::Sum(const uint8_t* bytes, size_t n) {
    size_t i = 0;
    uint32_t sum = 0;
#if defined(__x86_64__)
    __m128i sums = _mm_setzero_si128();
    for (; i + 16 <= n; i += 16)
        sums = AddSum16(sums, bytes + i);
    sum = Total(sums);
#endif
    return static_cast<uint8_t>(sum + PlainSum(bytes + i, n - i));
}

}  // namespace LumBasic::Net
